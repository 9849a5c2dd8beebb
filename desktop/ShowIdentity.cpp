/*
 * A show's id is looked up first and written only when it is missing; a renewal writes at once.
 * Both ways meet in write(), which leaves one row in the table.
 */
#include "desktop/ShowIdentity.h"

#include <QUuid>

#include "base/Connection.h"

namespace ShowIdentity {

namespace {

// Only show files have it: the company database never needs one.
const QString kTable = QStringLiteral("showidentity");

bool hasTable(Connection& show) {
    return show.tableNames().contains(kTable, Qt::CaseInsensitive);
}

QString write(Connection& show) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Transaction t(show);
    // Older files lack the table, so it is made on first need, within the same transaction.
    if (!hasTable(show))
        show.execute(QStringLiteral("CREATE TABLE %1 (showid VARCHAR(36) NOT NULL)").arg(kTable));
    // Emptied first, so that the table keeps a single row.
    show.execute(QStringLiteral("DELETE FROM %1").arg(kTable));
    show.execute(QStringLiteral("INSERT INTO %1 (showid) VALUES (?)").arg(kTable), {id});
    t.commit();
    return id;
}

}  // namespace

QString renew(Connection& show) {
    return write(show);
}

QString ofShow(Connection& show) {
    if (hasTable(show)) {
        const QString id =
            show.query(QStringLiteral("SELECT showid FROM %1").arg(kTable)).text(u"showid");
        // A blank id counts as none and is replaced.
        if (!id.trimmed().isEmpty())
            return id;
    }
    return write(show);
}

}  // namespace ShowIdentity
