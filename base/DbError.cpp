#include "base/DbError.h"

DbError::DbError(Kind kind, int number, QString text)
    : m_kind(kind), m_number(number), m_text(std::move(text)), m_what(shownText().toUtf8()) {}

DbError::DbError(Kind kind, int number, QString text, QString statement)
    : m_kind(kind),
      m_number(number),
      m_text(std::move(text)),
      m_statement(std::move(statement)),
      m_what(shownText().toUtf8()) {}

DbError DbError::pausedInTransaction(int number, QString text, QString statement) {
    DbError e(Kind::ConnectionLost, number, std::move(text), std::move(statement));
    e.m_paused = true;
    e.m_what = e.shownText().toUtf8();
    return e;
}

QString DbError::shownText() const {
    if (!isServerUnreachable() || m_paused)
        return m_text;
    QString said = m_text.simplified();
    while (said.endsWith(u'.'))
        said.chop(1);
    return QLatin1String(kServerUnreachable) + said + u'.';
}
