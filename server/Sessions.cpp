// Workstation sessions and the server agent queue.
#include "base/Clock.h"
#include "base/SessionHolder.h"
#include "server/Leases.h"
#include "server/clsServer.h"

namespace {

// Writes (action 1) or removes (any other) the session row of a computer; the day written.
QDate writeSession(Connection& c, int action, const QString& computer, const QString& user,
                   const QString& holder) {
    Transaction t(c);
    Recordset rows =
        c.openTable(QStringLiteral("loginuser"), QStringLiteral("computername = ?"), {computer});
    const QDate today = Clock::today();
    if (action == 1) {
        if (rows.eof()) {
            rows.addNew();
            rows.setValue(u"computername", computer);
        }
        rows.setValue(u"userid", user);
        rows.setValue(u"loggeddate", today);
        rows.setValue(u"holder", holder);
        rows.setValue(u"renewed", leases::renewalValue(c));
        rows.update();
    } else {
        while (!rows.eof())
            rows.deleteRecord();
    }
    t.commit();
    return today;
}

}  // namespace

QString clsServer::Sets_User(int argAction, const QString& argComputerName,
                             const QString& argUserName) {
    try {
        prepare(CursorGroup::Server);
        const QDate date =
            writeSession(*m_conn, argAction, argComputerName, argUserName, session::ownHolder());
        // The session's lease is renewed while this program runs.
        if (argAction == 1) {
            setIdentity(argComputerName, argUserName);
            leases::signedIn(m_conn->dataSource(), argComputerName, argUserName, date);
        } else {
            leases::signedOut(m_conn->dataSource());
        }
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::handSessionTo(const QString& computerName, const QString& userName, qint64 pid) {
    try {
        prepare(CursorGroup::Server);
        writeSession(*m_conn, 1, computerName, userName, session::holderOfProcess(pid));
        leases::signedOut(m_conn->dataSource());
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

void clsServer::clearEndedSessions() {
    try {
        prepare(CursorGroup::Server);
        session::Liveness alive(*m_conn);
        for (const char* table : {"locktable", "loginuser"}) {
            const bool locks = qstrcmp(table, "locktable") == 0;
            QSet<QString> ended, living;
            for (Recordset r = m_conn->query(
                     QStringLiteral(
                         "SELECT holder, renewed, computername FROM %1 WHERE holder <> ''")
                         .arg(QLatin1String(table)));
                 !r.eof(); r.moveNext()) {
                const QString holder = r.text(u"holder");
                // A session whose lease ran out is written back by its program if it comes
                // back. A lock is left to it: its program, back, renews it and saves under it,
                // unless another workstation has taken it over meanwhile; it blocks no one.
                if (locks ? session::knownEnded(holder)
                          : !alive.isAlive({QLatin1String(table), r.text(u"computername"), holder,
                                            r.value(u"renewed")}))
                    ended.insert(holder);
                else
                    living.insert(holder);
            }
            // Sessions of one program renewed at different times: only a program none of whose
            // rows lives has gone.
            ended.subtract(living);
            if (ended.isEmpty())
                continue;
            Transaction t(*m_conn);
            for (const QString& holder : std::as_const(ended))
                m_conn->execute(
                    QStringLiteral("DELETE FROM %1 WHERE holder = ?").arg(QLatin1String(table)),
                    {holder});
            t.commit();
        }
    } catch (const DbError&) {
        // Left for the next start: the rows of a gone program no longer block anyone anyway.
    }
}

int clsServer::connectedComputers(const QString& exceptComputer) {
    try {
        prepare(CursorGroup::Detached);
        QSet<QString> computers;
        session::Liveness alive(*m_conn);
        for (Recordset r = m_conn->query(
                 QStringLiteral("SELECT computername, holder, renewed FROM loginuser WHERE "
                                "computername <> ?"),
                 {exceptComputer});
             !r.eof(); r.moveNext()) {
            if (alive.isAlive({QStringLiteral("loginuser"), r.text(u"computername"),
                               r.text(u"holder"), r.value(u"renewed")}))
                computers.insert(r.text(u"computername").toUpper());
        }
        return int(computers.size());
    } catch (const DbError&) {
        return 0;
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
