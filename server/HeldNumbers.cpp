#include "server/HeldNumbers.h"

#include <QHash>
#include <QSet>

#include "base/SqlText.h"
#include "server/schema/Schema.h"

namespace HeldNumbers {

namespace {

QList<NumberWidths::Place> searched(const NumberWidths::Source& source) {
    QList<NumberWidths::Place> places;
    QSet<QString> seen;
    for (const NumberWidths::Place& p : source.places) {
        const QString holder = QString::fromLatin1(p.holder);
        const QString field = QString::fromLatin1(p.field);
        if (p.beside != 0 || holder.startsWith(QLatin1String("record ")))
            continue;
        const schema::Table* table = schema::findTable(holder);
        if (!table || table->isView() || !table->hasColumn(field))
            continue;
        const QString key = (holder + u'.' + field).toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        places.append(p);
    }
    return places;
}

// The places of every source, by its folded name.
const QHash<QString, QList<NumberWidths::Place>>& allPlaces() {
    static const QHash<QString, QList<NumberWidths::Place>> all = [] {
        QHash<QString, QList<NumberWidths::Place>> h;
        for (const NumberWidths::Source& s : NumberWidths::sources())
            h.insert(QString::fromLatin1(s.name).toCaseFolded(), searched(s));
        return h;
    }();
    return all;
}

// "SELECT 1 FROM soinv WHERE invno = ? AND invno > '' UNION ALL SELECT 1 FROM soinvvoid WHERE
// invno = ? AND invno > '' ... LIMIT 1": the engine stops at the first place that holds the
// number. The second term (true of every number) is the condition of the indexes made for this
// search alone, which lets the engine use them.
QString lookupText(const QList<NumberWidths::Place>& places, const QString& parameter) {
    QStringList parts;
    for (const NumberWidths::Place& p : places)
        parts << QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3 AND %2 > ''")
                     .arg(QLatin1String(p.holder), QLatin1String(p.field), parameter);
    return parts.join(QStringLiteral(" UNION ALL ")) + sql::limit(1);
}

// The lookup of every source with places, by its folded name; the parameter is typed as the
// engine's text columns are, so that each place's index is sought.
QHash<QString, QString> lookups(const QString& parameter) {
    QHash<QString, QString> h;
    for (auto it = allPlaces().cbegin(); it != allPlaces().cend(); ++it)
        if (!it->isEmpty())
            h.insert(it.key(), lookupText(*it, parameter));
    return h;
}

const QHash<QString, QString>& lookupsFor(const Connection& db) {
    if (db.engine() == Connection::Engine::Sqlite) {
        static const QHash<QString, QString> sqlite = lookups(db.textParameter());
        return sqlite;
    }
    static const QHash<QString, QString> server = lookups(db.textParameter());
    return server;
}

}  // namespace

const QList<NumberWidths::Place>& places(const QString& sourceName) {
    static const QList<NumberWidths::Place> none;
    const auto it = allPlaces().constFind(sourceName.toCaseFolded());
    return it == allPlaces().cend() ? none : *it;
}

QString statement(const Connection& db, const QString& sourceName) {
    return lookupsFor(db).value(sourceName.toCaseFolded());
}

bool held(Connection& db, const QString& sourceName, const QString& number) {
    const QHash<QString, QString>& all = lookupsFor(db);
    const auto it = all.constFind(sourceName.toCaseFolded());
    if (it == all.cend())
        return false;
    const QVariantList params(places(sourceName).size(), number);
    return db.queryValue(*it, params).has_value();
}

}  // namespace HeldNumbers
