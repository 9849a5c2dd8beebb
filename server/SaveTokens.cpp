#include "server/SaveTokens.h"

#include <QUuid>

#include "base/Connection.h"
#include "base/SessionHolder.h"
#include "server/clsServer.h"

namespace SaveTokens {

bool written(const Connection& db) {
    return db.engine() == Connection::Engine::Odbc;
}

QString write(Connection& db, const QString& reuse) {
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    // One statement a posting in the usual case: the row of the last answered save is renamed.
    if (!reuse.isEmpty() &&
        db.execute(QStringLiteral("UPDATE savetoken SET token = ? WHERE token = ?"),
                   {token, reuse}) == 1)
        return token;
    db.execute(QStringLiteral("INSERT INTO savetoken (token, holder) VALUES (?, ?)"),
               {token, session::ownHolder()});
    return token;
}

std::optional<bool> stored(Connection& db, const QString& token) {
    // The token is written again in a transaction that is rolled back: the server makes the
    // insert wait while the posting's transaction still holds the token, then finds it there
    // (stored) or not (rolled back, or never reached this server). Waiting longer than the lock
    // timeout, it cannot tell yet.
    Transaction probe(db);
    try {
        return db.execute(QStringLiteral("INSERT INTO savetoken (token, holder) VALUES (?, '') "
                                         "ON CONFLICT (token) DO NOTHING"),
                          {token}) == 0;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Busy)
            return std::nullopt;
        throw;
    }
}

void forget(Connection& db, const QString& token) {
    try {
        db.execute(QStringLiteral("DELETE FROM savetoken WHERE token = ?"), {token});
    } catch (const DbError&) {
        // Left for clearEnded, once this program has ended.
    }
}

void clearEnded(Connection& db) {
    const QString holder = session::ownHolder();
    const qsizetype at = holder.indexOf(u'@');
    if (at < 0)
        return;
    // Host names hold letters, digits, "." and "-" only: nothing LIKE reads as a wildcard.
    Recordset rows = db.query(
        QStringLiteral("SELECT DISTINCT holder FROM savetoken WHERE holder LIKE ? AND holder <> ? "
                       "ORDER BY holder"),
        {u'%' + holder.mid(at), holder});
    QVariantList ended;
    for (; !rows.eof(); rows.moveNext()) {
        const QString other = rows.text(u"holder");
        if (session::knownEnded(other))
            ended << other;
    }
    if (ended.isEmpty())
        return;
    // All in one statement.
    QStringList marks(ended.size(), QStringLiteral("?"));
    db.execute(QStringLiteral("DELETE FROM savetoken WHERE holder IN (%1)")
                   .arg(marks.join(QStringLiteral(", "))),
               ended);
}

}  // namespace SaveTokens

QString clsServer::writeSaveToken() {
    if (!SaveTokens::written(*m_conn))
        return {};
    if (!m_endedTokensCleared) {
        m_endedTokensCleared = true;
        SaveTokens::clearEnded(*m_conn);
    }
    return SaveTokens::write(*m_conn, m_answeredToken);
}
