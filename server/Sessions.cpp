// Workstation sessions and the server agent queue.
#include "base/Clock.h"
#include "server/clsServer.h"

QString clsServer::Sets_User(int argAction, const QString& argComputerName,
                             const QString& argUserName) {
    try {
        prepare(CursorGroup::Server);
        Transaction t(*m_conn);
        Recordset rows = m_conn->openTable(QStringLiteral("loginuser"),
                                           QStringLiteral("computername = ?"), {argComputerName});
        if (argAction == 1) {
            if (rows.eof()) {
                rows.addNew();
                rows.setValue(u"computername", argComputerName);
            }
            rows.setValue(u"userid", argUserName);
            rows.setValue(u"loggeddate", Clock::today());
            rows.update();
        } else {
            while (!rows.eof())
                rows.deleteRecord();
        }
        t.commit();
        if (argAction == 1)
            setIdentity(argComputerName, argUserName);
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Sets_ServerAgent(int argAction, const QString& argTrNo, const QString& argTrType,
                                    const QVariant& argTrFlag, const QVariant& argTrPriority) {
    try {
        prepare(CursorGroup::Server);
        Recordset rows =
            m_conn->openTable(QStringLiteral("transtable"),
                              QStringLiteral("trno = ? AND trtype = ?"), {argTrNo, argTrType});
        if (argAction == 1) {
            if (!rows.eof())
                return QStringLiteral("FALSE");
            rows.addNew();
            rows.setValue(u"trno", argTrNo);
            rows.setValue(u"trtype", argTrType);
            rows.setValue(u"trflag", argTrFlag);
            rows.setValue(u"trpriority", argTrPriority);
            rows.setValue(u"trtime", Clock::now());
            rows.update();
        } else {
            for (; !rows.eof(); rows.moveNext()) {
                rows.setValue(u"trupd", 1);
                rows.update();
            }
        }
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}
