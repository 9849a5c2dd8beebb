#pragma once

#include <QString>
#include <exception>

// A failure of the database layer: a number and a description as the engine gives them, and
// the kind that callers test for (a duplicate key is DuplicateKey whatever the engine's words).
class DbError : public std::exception {
public:
    enum class Kind {
        DuplicateKey,     // a unique or primary key refused the row
        Busy,             // the database stayed locked past the busy timeout
        NotADatabase,     // the file is not a database of this engine
        CannotOpen,       // the database could not be opened
        ConnectionLost,   // the database server could not be reached; the connection reopens
        Conflict,         // an optimistic update or delete found the row changed or gone
        MissingField,     // a record set field that does not exist was named
        NoCurrentRecord,  // a record set was read or written at BOF or EOF
        Other,
    };

    DbError(Kind kind, int number, QString text);

    Kind kind() const { return m_kind; }
    int number() const { return m_number; }
    const QString& text() const { return m_text; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    int m_number;
    QString m_text;
    QByteArray m_what;
};
