/*
 * Sets an order's status in a transaction that stays open until printed commits it; takeBack,
 * which the destructor also calls, rolls it back.
 */
#include "docprint/sopickprint/layouts/HeldMarks.h"

#include "base/DbError.h"
#include "common/DirectTable.h"

HeldMarks::HeldMarks(DirectTable& db, std::function<void(int)> beforeAttempt)
    : m_conn(db.connection()), m_beforeAttempt(std::move(beforeAttempt)) {}

HeldMarks::~HeldMarks() {
    takeBack();
}

void HeldMarks::mark(const QVariant& key) {
    m_count = 1;
    for (;;) {
        if (m_beforeAttempt)
            m_beforeAttempt(m_count);
        try {
            m_conn.begin();
            if (m_conn.execute(QStringLiteral("UPDATE so SET ordstatus = 1 WHERE invno = ?"),
                               {key}) == 0)
                throw DbError(
                    DbError::Kind::Conflict, 3021,
                    QStringLiteral("Selected record not found: so %1").arg(key.toString()));
            m_open = true;
            return;
        } catch (const DbError& e) {
            m_conn.rollback();
            // An order that is not found is not tried again. Other database errors at counts 1 to
            // 5 lead to another attempt; the sixth failure is passed on.
            if (e.kind() == DbError::Kind::Conflict || m_count > 5)
                throw;
            ++m_count;
        }
    }
}

void HeldMarks::printed() {
    if (m_open)
        m_conn.commit();
    m_open = false;
}

bool HeldMarks::takeBack() noexcept {
    if (!m_open)
        return true;
    // Cleared before the rollback, so the destructor does not repeat one that failed.
    m_open = false;
    try {
        m_conn.rollback();
        return true;
    } catch (...) {
        return false;
    }
}
