/*
 * Saves one row found by its key: an optional check may refuse, then the listed columns are copied
 * over the row and the transaction commits. The result is a text, empty after a commit and
 * otherwise the message of the refusal or database error.
 */
#include "server/SettingRow.h"

#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

QString saveSettingRow(clsServer& server, const QString& table, const QString& keyColumn,
                       const QString& keyValue, const Recordset& from, const QStringList& columns,
                       const QString& caption, const SettingRowCheck& check) {
    Connection& db = server.connection();
    try {
        server.prepare(clsServer::CursorGroup::Server);
        Recordset row = db.openTable(table, keyColumn + QStringLiteral(" = ?"), {keyValue});
        Transaction t(db);
        try {
            PostingRights::require(server, db);
            // What the check sees is read under the transaction's lock: nothing can change it
            // between the check and the write.
            if (check)
                check(db.query(db.withLockingRead(QStringLiteral("SELECT * FROM ") + table +
                                                  QStringLiteral(" WHERE ") + keyColumn +
                                                  QStringLiteral(" = ?")),
                               {keyValue}));
            if (row.eof())
                row.addNew();
            // The cursor is moved on a copy because from is const.
            Recordset source = from;
            source.moveFirst();
            // keyValue only selects the row. The key stored in a new row comes from the source, so
            // columns has to list the key column.
            for (const QString& c : columns)
                row.setValue(c, source.value(c));
            row.update();
            t.commit();
        } catch (const Posting::Refusal& r) {
            return r.message();
        } catch (const DbError& e) {
            return clsServer::Gets_ErrorText(caption, e);
        }
        return {};
    } catch (const DbError& e) {
        // Failures before the inner block, such as opening the table, are reported without the
        // caption.
        return clsServer::Gets_ErrorText({}, e);
    }
}
