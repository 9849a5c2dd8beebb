#include "server/Leases.h"

#include <QCoreApplication>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/SessionHolder.h"

namespace leases {

namespace {

struct Session {
    QString computer;
    QString user;
    QDate date;
};

// What this program holds in one database.
struct Held {
    QSet<QString> locks;      // record locks by table, key and computer, case folded
    QSet<QString> resources;  // whole-resource locks by table, case folded
    std::optional<Session> session;
    bool empty() const { return locks.isEmpty() && resources.isEmpty() && !session; }
};

QString lockKey(const QString& table, const QString& uid, const QString& computer) {
    return table.toCaseFolded() + u'\x1f' + uid.toCaseFolded() + u'\x1f' + computer.toCaseFolded();
}

// Writes the session row of this program back when it has gone: no row for the computer, or
// one whose program has gone. Another program at work under the same computer name keeps it.
bool takeBackSession(Connection& c, const Session& s, double now) {
    Recordset rows =
        c.openTable(QStringLiteral("loginuser"), QStringLiteral("computername = ?"), {s.computer});
    if (rows.eof()) {
        rows.addNew();
        rows.setValue(u"computername", s.computer);
    } else if (session::Liveness(c).isAlive(rows.text(u"holder"), rows.value(u"renewed"))) {
        return false;
    }
    rows.setValue(u"userid", s.user);
    rows.setValue(u"loggeddate", s.date);
    rows.setValue(u"holder", session::ownHolder());
    rows.setValue(u"renewed", now);
    rows.update();
    return true;
}

// One renewal of this program's rows in one database, on a connection of its own (the
// program's connections may be inside a posting, or waiting for one); whether it found any.
bool renewIn(const QString& source, const std::optional<Session>& held) {
    std::unique_ptr<Connection> c = Connection::forDataSource(source);
    // A company file that a maintenance program holds is left alone until next time.
    c->setHoldsPresenceLock(true);
    bool found = false;
    {
        Transaction t(*c);
        const double now = renewalTime(*c);
        const QString me = session::ownHolder();
        const QString renew = QStringLiteral("UPDATE %1 SET renewed = ? WHERE holder = ?");
        found = c->execute(renew.arg(QLatin1String("locktable")), {now, me}) > 0;
        const bool session = c->execute(renew.arg(QLatin1String("loginuser")), {now, me}) > 0;
        if (!session && held)
            takeBackSession(*c, *held, now);
        found = found || session || held.has_value();
        t.commit();
    }
    c->close();
    return found;
}

class Renewer {
public:
    static Renewer& instance() {
        static Renewer renewer;
        return renewer;
    }
    ~Renewer() { stop(); }

    void change(const QString& source, const std::function<void(Held&)>& how) {
        std::lock_guard lock(m_mutex);
        Held& held = m_held[source];
        how(held);
        if (m_thread.joinable())
            return;
        if (held.empty()) {
            m_held.erase(source);
            return;
        }
        if (!m_stopping) {
            m_thread = std::thread([this] { run(); });
            // Stopped before the program's statics go, the connections' own among them.
            qAddPostRoutine(stopAll);
            std::atexit(stopAll);
        }
    }

    bool holds(const QString& source, const QString& key) {
        std::lock_guard lock(m_mutex);
        const auto it = m_held.find(source);
        return it != m_held.end() && it->second.locks.contains(key);
    }

    // Every database's rows, one after the other; a database that cannot be reached now is
    // tried again next time. A database where this program holds nothing any more is
    // forgotten.
    void renewAll() {
        std::lock_guard round(m_round);
        std::vector<std::pair<QString, std::optional<Session>>> work;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [source, held] : m_held)
                work.emplace_back(source, held.session);
        }
        for (const auto& [source, session] : work) {
            bool found = false;
            try {
                found = renewIn(source, session);
            } catch (const DbError&) {
                found = false;
            }
            std::lock_guard lock(m_mutex);
            const auto it = m_held.find(source);
            if (it != m_held.end() && !found && it->second.empty())
                m_held.erase(it);
        }
    }

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

private:
    static void stopAll() { instance().stop(); }

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_wake.wait_for(lock, std::chrono::seconds(session::kRenewSeconds),
                                [this] { return m_stopping; }))
                return;
            lock.unlock();
            renewAll();
            lock.lock();
        }
    }

    std::mutex m_mutex;  // m_held, m_stopping, m_thread
    std::mutex m_round;  // one renewal at a time
    std::condition_variable m_wake;
    std::map<QString, Held> m_held;
    std::thread m_thread;
    bool m_stopping = false;
};

}  // namespace

double renewalTime(Connection& connection) {
    return connection.databaseClock().now;
}

void lockTaken(const QString& source, const QString& table, const QString& uid,
               const QString& computer) {
    Renewer::instance().change(source,
                               [&](Held& h) { h.locks.insert(lockKey(table, uid, computer)); });
}

void lockReleased(const QString& source, const QString& table, const QString& uid,
                  const QString& computer) {
    Renewer::instance().change(source,
                               [&](Held& h) { h.locks.remove(lockKey(table, uid, computer)); });
}

bool holdsLock(const QString& source, const QString& table, const QString& uid,
               const QString& computer) {
    return Renewer::instance().holds(source, lockKey(table, uid, computer));
}

void resourceTaken(const QString& source, const QString& table) {
    Renewer::instance().change(source, [&](Held& h) { h.resources.insert(table.toCaseFolded()); });
}

void resourceReleased(const QString& source, const QString& table) {
    Renewer::instance().change(source, [&](Held& h) { h.resources.remove(table.toCaseFolded()); });
}

void signedIn(const QString& source, const QString& computer, const QString& user,
              const QDate& date) {
    Renewer::instance().change(source, [&](Held& h) { h.session = Session{computer, user, date}; });
}

void signedOut(const QString& source) {
    Renewer::instance().change(source, [](Held& h) { h.session.reset(); });
}

void renewNowForTesting() {
    Renewer::instance().renewAll();
}

}  // namespace leases
