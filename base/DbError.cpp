#include "base/DbError.h"

DbError::DbError(Kind kind, int number, QString text)
    : m_kind(kind), m_number(number), m_text(std::move(text)), m_what(m_text.toUtf8()) {}
