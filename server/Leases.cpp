#include "server/Leases.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/Clock.h"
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

// A row this program let go of that may still be there (releaseFailed).
struct Release {
    QString table;
    QString uid;
    QString computer;
    QString user;
    bool resource = false;  // every row of the resource table, whatever the key
    bool operator==(const Release&) const = default;
    bool sameLock(const QString& t, const QString& u) const {
        return table.compare(t, Qt::CaseInsensitive) == 0 &&
               (resource || uid.compare(u, Qt::CaseInsensitive) == 0);
    }
};

// What this program holds in one database.
struct Held {
    QSet<QString> locks;      // record locks by table, key and computer, case folded
    QSet<QString> resources;  // whole-resource locks by table, case folded
    std::optional<Session> session;
    std::vector<Release> releases;
    bool empty() const {
        return locks.isEmpty() && resources.isEmpty() && !session && releases.empty();
    }
};

QString lockKey(const QString& table, const QString& uid, const QString& computer) {
    return table.toCaseFolded() + u'\x1f' + uid.toCaseFolded() + u'\x1f' + computer.toCaseFolded();
}

// The folder of the notes of locks taken over on this computer (lockTakenOver); empty without a
// run-time folder.
QString takeoverFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/ledger-takeovers");
}

// The note that holder's lock was taken over: named by a digest, as the data source text may
// hold a password.
QString takeoverNote(const QString& holder, const QString& source, const QString& key) {
    const QString folder = takeoverFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(
        (holder + u'\x1e' + source + u'\x1e' + key).toUtf8(), QCryptographicHash::Sha256);
    return folder + u'/' + QString::fromLatin1(digest.toHex());
}

// This program's note of that lock goes: it took the lock again or let it go.
void forgetTakeover(const QString& source, const QString& key) {
    const QString note = takeoverNote(session::ownHolder(), source, key);
    if (note.isEmpty() || !QFile::remove(note))
        return;
    QDir().rmdir(takeoverFolder());
}

// Writes the session row of this program back when it has gone: no row for the computer, or
// one whose program has gone. Another program at work under the same computer name keeps it.
bool takeBackSession(Connection& c, const Session& s, double now) {
    Recordset rows =
        c.openTable(QStringLiteral("loginuser"), QStringLiteral("computername = ?"), {s.computer});
    if (rows.eof()) {
        rows.addNew();
        rows.setValue(u"computername", s.computer);
    } else if (session::Liveness(c).isAlive({QStringLiteral("loginuser"), s.computer,
                                             rows.text(u"holder"), rows.value(u"renewed")})) {
        return false;
    }
    rows.setValue(u"userid", s.user);
    rows.setValue(u"loggeddate", s.date);
    rows.setValue(u"holder", session::ownHolder());
    rows.setValue(u"renewed", now);
    rows.update();
    return true;
}

void removeLeftBehind(Connection& c, const Release& r, const QString& me) {
    if (r.resource)
        c.execute(QStringLiteral("DELETE FROM locktable WHERE tablename = ? AND holder = ? AND "
                                 "computername = ? AND username = ?"),
                  {r.table, me, r.computer, r.user});
    else
        c.execute(QStringLiteral("DELETE FROM locktable WHERE tablename = ? AND uidvalue = ? AND "
                                 "holder = ? AND computername = ?"),
                  {r.table, r.uid, me, r.computer});
}

// One renewal of this program's rows in one database, on a connection of its own (the
// program's connections may be inside a posting, or waiting for one): first the rows it let go
// of that may still be there are removed, then the rest renewed; whether it holds any.
bool renewIn(Connection& c, const std::optional<Session>& held,
             const std::vector<Release>& releases) {
    Transaction t(c);
    const double now = renewalValue(c);
    const QString me = session::ownHolder();
    for (const Release& r : releases)
        removeLeftBehind(c, r, me);
    const QString renew = QStringLiteral("UPDATE %1 SET renewed = ? WHERE holder = ?");
    bool found = c.execute(renew.arg(QLatin1String("locktable")), {now, me}) > 0;
    const bool session = c.execute(renew.arg(QLatin1String("loginuser")), {now, me}) > 0;
    if (!session && held)
        takeBackSession(c, *held, now);
    found = found || session || held.has_value();
    t.commit();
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
        struct Work {
            QString source;
            std::optional<Session> session;
            std::vector<Release> releases;
        };
        std::vector<Work> work;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [source, held] : m_held)
                work.push_back({source, held.session, held.releases});
        }
        for (const Work& w : work) {
            bool found = false;
            bool done = false;
            try {
                Connection& c = connectionFor(w.source);
                found = renewIn(c, w.session, w.releases);
                done = true;
                if (c.engine() != Connection::Engine::Odbc)
                    m_connections.erase(w.source);
            } catch (const DbError&) {
                m_connections.erase(w.source);
            }
            std::lock_guard lock(m_mutex);
            const auto it = m_held.find(w.source);
            if (it == m_held.end())
                continue;
            if (done)
                std::erase_if(it->second.releases, [&](const Release& r) {
                    return std::find(w.releases.begin(), w.releases.end(), r) != w.releases.end();
                });
            if (!found && it->second.empty()) {
                m_held.erase(it);
                m_connections.erase(w.source);
            }
        }
    }

    // Before a lock is taken again: a removal of it still waiting (releaseFailed) is dropped,
    // once no renewal that may be carrying it out is under way.
    void cancelRelease(const QString& source, const QString& table, const QString& uid) {
        const auto matching = [&] {
            const auto it = m_held.find(source);
            return it == m_held.end() ? nullptr : &it->second.releases;
        };
        {
            std::lock_guard lock(m_mutex);
            const std::vector<Release>* releases = matching();
            if (!releases || std::none_of(releases->begin(), releases->end(),
                                          [&](const Release& r) { return r.sameLock(table, uid); }))
                return;
        }
        std::lock_guard round(m_round);
        std::lock_guard lock(m_mutex);
        if (const auto it = m_held.find(source); it != m_held.end())
            std::erase_if(it->second.releases,
                          [&](const Release& r) { return r.sameLock(table, uid); });
    }

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
        std::lock_guard round(m_round);
        m_connections.clear();
    }

private:
    static void stopAll() { instance().stop(); }

    // The renewal's connection to a database: kept open on a server, so that the server lists
    // this program while it runs; a company file is opened for each renewal only, so that a
    // maintenance program may have it between two. Under m_round.
    Connection& connectionFor(const QString& source) {
        std::unique_ptr<Connection>& c = m_connections[source];
        if (!c) {
            c = Connection::forDataSource(source);
            // A company file that a maintenance program holds is left alone until next time.
            c->setHoldsPresenceLock(true);
        }
        return *c;
    }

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
    std::mutex m_round;  // one renewal at a time; m_connections
    std::map<QString, std::unique_ptr<Connection>> m_connections;
    std::condition_variable m_wake;
    std::map<QString, Held> m_held;
    std::thread m_thread;
    bool m_stopping = false;
};

}  // namespace

double renewalValue(Connection& connection) {
    if (connection.engine() == Connection::Engine::Odbc)
        return connection.databaseClock().now;
    // This computer's clock in seconds, kept growing so that two renewals never write the same.
    static std::mutex mutex;
    static double last = 0;
    std::lock_guard lock(mutex);
    last = std::max(last + 0.001, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    return last;
}

Stamp stampNow(Connection& connection) {
    if (connection.engine() == Connection::Engine::Odbc) {
        const Connection::Clock clock = connection.databaseClock();
        return {QDateTime::fromSecsSinceEpoch(qint64(std::floor(clock.now))), clock.now, clock};
    }
    return {Clock::now(), renewalValue(connection), std::nullopt};
}

void lockTaken(const QString& source, const QString& table, const QString& uid,
               const QString& computer) {
    const QString key = lockKey(table, uid, computer);
    forgetTakeover(source, key);
    Renewer::instance().change(source, [&](Held& h) { h.locks.insert(key); });
}

void lockReleased(const QString& source, const QString& table, const QString& uid,
                  const QString& computer) {
    const QString key = lockKey(table, uid, computer);
    forgetTakeover(source, key);
    Renewer::instance().change(source, [&](Held& h) { h.locks.remove(key); });
}

void lockTakenOver(const QString& source, const QString& table, const QString& uid,
                   const QString& computer, const QString& formerHolder) {
    // A program that has ended saves nothing more.
    if (formerHolder.isEmpty() || session::knownEnded(formerHolder))
        return;
    const QString note = takeoverNote(formerHolder, source, lockKey(table, uid, computer));
    QFile file(note);
    if (!note.isEmpty() && QDir().mkpath(takeoverFolder()))
        (void)file.open(QIODevice::WriteOnly);
}

bool lockTakenOverHere(const QString& source, const QString& table, const QString& uid,
                       const QString& computer) {
    const QString note = takeoverNote(session::ownHolder(), source, lockKey(table, uid, computer));
    return !note.isEmpty() && QFile::exists(note);
}

bool holdsLock(const QString& source, const QString& table, const QString& uid,
               const QString& computer) {
    return Renewer::instance().holds(source, lockKey(table, uid, computer));
}

void resourceTaken(const QString& source, const QString& table) {
    Renewer::instance().change(source, [&](Held& h) { h.resources.insert(table.toCaseFolded()); });
}

void cancelRelease(const QString& source, const QString& table, const QString& uid) {
    Renewer::instance().cancelRelease(source, table, uid);
}

void releaseFailed(const QString& source, const QString& table, const QString& uid,
                   const QString& computer, const QString& user) {
    forgetTakeover(source, lockKey(table, uid, computer));
    Renewer::instance().change(source, [&](Held& h) {
        h.locks.remove(lockKey(table, uid, computer));
        const Release r{table, uid, computer, user, false};
        if (std::find(h.releases.begin(), h.releases.end(), r) == h.releases.end())
            h.releases.push_back(r);
    });
}

void resourceReleaseFailed(const QString& source, const QString& table, const QString& computer,
                           const QString& user) {
    Renewer::instance().change(source, [&](Held& h) {
        h.resources.remove(table.toCaseFolded());
        const Release r{table, {}, computer, user, true};
        if (std::find(h.releases.begin(), h.releases.end(), r) == h.releases.end())
            h.releases.push_back(r);
    });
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
