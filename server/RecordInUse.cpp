// The names that a refusal for a record in use adds to its text: the record and who holds it.
#include <QRegularExpression>

#include "server/Posting.h"

namespace Posting {

namespace {

// The table a statement reads or writes first: what a statement that waited for a row waited
// on.
QString tableOf(const QString& statement) {
    static const QRegularExpression first(
        QStringLiteral("\\b(?:FROM|UPDATE|INTO)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = first.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The workstation a program of the database works as: its session, else a lock it holds, else
// the computer its holder text names.
QString workstationOf(Connection& db, const QString& holder) {
    const Recordset session = db.query(
        QStringLiteral("SELECT computername, userid FROM loginuser WHERE holder = ?"), {holder});
    if (!session.eof())
        return QStringLiteral("User '") + session.text(u"userid") +
               QStringLiteral("' on Machine : '") + session.text(u"computername") + u'\'';
    const Recordset lock = db.query(
        QStringLiteral("SELECT computername, username FROM locktable WHERE holder = ?"), {holder});
    if (!lock.eof())
        return QStringLiteral("User '") + lock.text(u"username") +
               QStringLiteral("' on Machine : '") + lock.text(u"computername") + u'\'';
    const qsizetype at = holder.lastIndexOf(u'@');
    if (holder.startsWith(QLatin1String("lg:")) && at > 0)
        return QStringLiteral("Machine : '") + holder.mid(at + 1) + u'\'';
    return {};
}

}  // namespace

QString inUseNote(clsServer& server, const DbError& error) {
    if (error.kind() != DbError::Kind::Busy)
        return {};
    const QString table = tableOf(error.statement());
    if (table.isEmpty())
        return {};
    // The keys it waited among: a posting reads all the rows it changes in one statement.
    QStringList keys;
    for (const QString& v : error.values())
        if (!v.trimmed().isEmpty() && !keys.contains(u'\'' + v + u'\''))
            keys << u'\'' + v + u'\'';
    QStringList parts;
    parts << (keys.isEmpty() ? table : table + u' ' + keys.join(QStringLiteral(" or ")));
    QStringList holders;
    try {
        Connection& db = server.connection();
        for (const QString& program : db.rowLockHolders(table)) {
            const QString workstation = workstationOf(db, program);
            if (!workstation.isEmpty() && !holders.contains(workstation))
                holders << workstation;
        }
    } catch (const DbError&) {
        // Who holds it is said when it can be asked; the record alone otherwise.
    }
    if (!holders.isEmpty())
        parts << QStringLiteral("in use by ") + holders.join(QStringLiteral(", "));
    return QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
}

}  // namespace Posting
