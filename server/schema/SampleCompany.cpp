// The frame of the sample company's build: the fixed clock, the seed, the checked postings and
// the order of the sections.
#include "server/schema/SampleCompany.h"

#include <stdexcept>

#include "base/Clock.h"
#include "server/clsServer.h"
#include "server/schema/SampleBuilder.h"

namespace sample {

// Drives the build of the sample company and supplies the tools its sections share. build() makes
// a Builder and calls run(), which signs on and works through the sections in a fixed order.
// Postings hand their answers to ok(), which throws on a refusal, or counts the posting and moves
// the clock. The day, minute, user, counts and random state live in the Builder, so a posting
// added or moved shifts the times of those after it.
QDateTime fixedNow() {
    return QDateTime(QDate(2026, 4, 1), QTime(8, 0, 0));
}

QDate firstDay() {
    return QDate(2026, 1, 2);
}

QDate lastDay() {
    return QDate(2026, 3, 31);
}

QList<User> users() {
    return {{QStringLiteral("ADMIN"), QStringLiteral("Sam Harbor"), QStringLiteral("ADMIN"),
             QStringLiteral("harbor-adm")},
            {QStringLiteral("MARY"), QStringLiteral("Mary Olsen"), QStringLiteral("SALES"),
             QStringLiteral("harbor-sal")},
            {QStringLiteral("TOM"), QStringLiteral("Tom Reyes"), QStringLiteral("WAREHOUSE"),
             QStringLiteral("harbor-stk")}};
}

quint32 Rng::next() {
    // splitmix64: fixed arithmetic, the same numbers everywhere.
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return quint32((z ^ (z >> 31)) >> 32);
}

QVariantMap formValues(const FieldList& fields, QVariantMap values) {
    static const QStringList kKeys = {QStringLiteral("invno"), QStringLiteral("uid"),
                                      QStringLiteral("transnum")};
    // Names are compared in lower case, so a value given as "Memo" keeps a field "memo" from
    // getting a second entry. The three keys and fields that are not text stay absent.
    QStringList given;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        given << it.key().toLower();
    for (const FieldDef& f : fields)
        if (f.type == FieldType::Text && !given.contains(f.name.toLower()) &&
            !kKeys.contains(f.name.toLower()))
            values.insert(f.name, QStringLiteral(""));
    return values;
}

Builder::Builder(clsServer& server) : m_server(server), m_rng(20260401) {}

void Builder::on(const QDate& date) {
    if (date != m_day) {
        m_day = date;
        m_minute = 0;
    }
    // The first call for a day gives 8:03, the next 8:06; the 200th reaches 600 minutes and wraps
    // to 8:00.
    m_minute += 3;
    Clock::setForTesting(QDateTime(m_day, QTime(8, 0).addSecs(60 * (m_minute % 600))));
}

void Builder::signOn(const QString& user) {
    m_user = user;
    m_server.setIdentity(QStringLiteral("SAMPLE"), user);
}

void Builder::ok(const QString& what, const QString& answer, bool document) {
    // An empty answer means success; a refusal throws before anything is counted.
    if (!answer.isEmpty())
        throw std::runtime_error((what + QStringLiteral(": ") + answer).toStdString());
    ++m_summary.postings;
    if (document)
        ++m_summary.documents;
    on(m_day);  // the next posting comes a little later
}

Recordset Builder::query(const QString& sql, const QVariantList& params) {
    return m_server.connection().query(sql, params);
}

QString Builder::scalar(const QString& sql, const QVariantList& params) {
    const Recordset r = query(sql, params);
    return r.eof() ? QString() : r.value(0).toString();
}

QList<Line> Builder::someLines(int minLines, int maxLines, int minQty, int maxQty) {
    QList<Line> lines;
    const int n = m_rng.between(minLines, maxLines);
    QList<int> used;
    while (lines.size() < n) {
        const int i = m_rng.below(cellCount());
        // A cell already used is drawn again, so the lines name different cells. This needs at
        // least n cells, or the loop would not end.
        if (used.contains(i))
            continue;
        used << i;
        Line l;
        // Points into m_cells, so no cell may be added while the lines are in use.
        l.cell = &m_cells.at(i);
        l.ordered = m_rng.between(minQty, maxQty);
        l.shipped = l.ordered;
        lines << l;
    }
    return lines;
}

Totals Builder::salesTotals(const QList<Line>& lines, bool byShipped, double taxrate,
                            Money freight) {
    Totals t;
    Money taxable;
    for (const Line& l : lines) {
        // Each line is rounded before it is added, the tax once on the taxable sum: 10.00 and 5.50
        // at 8.5 percent give 1.3175, so 1.32. Freight is added untaxed.
        const Money ext = Money::fromDouble(l.cell->price)
                              .timesQuantity(byShipped ? l.shipped : l.ordered)
                              .roundedToCents();
        t.amount += ext;
        if (l.cell->taxable)
            taxable += ext;
    }
    t.tax = taxable.timesPercent(taxrate).roundedToCents();
    t.freight = freight;
    t.total = t.amount + t.tax + t.freight;
    return t;
}

Summary Builder::run() {
    on(firstDay().addDays(-1));
    // The company has no users yet: the sample's session sets up its levels and users first
    // (its administrator first), then posts as them.
    signOn(QStringLiteral("ADMIN"));
    usersAndRights();
    settings();
    codeTables();
    accounts();
    vendors();
    customers();
    items();
    stock();
    purchasing();
    sales();
    openItems();
    cash();
    bank();
    Clock::setForTesting(fixedNow());
    return m_summary;
}

Summary build(clsServer& server) {
    Builder b(server);
    try {
        const Summary s = b.run();
        Clock::setForTesting(std::nullopt);
        return s;
    } catch (...) {
        // The clock override outlives the Builder, so it is lifted on the failing way out too.
        Clock::setForTesting(std::nullopt);
        throw;
    }
}

}  // namespace sample
