#include "server/SettingRow.h"

#include "server/clsServer.h"

QString saveSettingRow(clsServer& server, const QString& table, const QString& keyColumn,
                       const QString& keyValue, const Recordset& from, const QStringList& columns,
                       const QString& caption) {
    Connection& db = server.connection();
    try {
        server.prepare(clsServer::CursorGroup::Server);
        Recordset row = db.openTable(table, keyColumn + QStringLiteral(" = ?"), {keyValue});
        Transaction t(db);
        try {
            if (row.eof())
                row.addNew();
            Recordset source = from;
            source.moveFirst();
            for (const QString& c : columns)
                row.setValue(c, source.value(c));
            row.update();
            t.commit();
        } catch (const DbError& e) {
            return clsServer::Gets_ErrorText(caption, e);
        }
        return {};
    } catch (const DbError& e) {
        return clsServer::Gets_ErrorText({}, e);
    }
}
