#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// A failure of the database layer: a number and a description as the engine gives them, and
// the kind that callers test for (a duplicate key is DuplicateKey whatever the engine's words).
class DbError : public std::exception {
public:
    enum class Kind {
        DuplicateKey,    // a unique or primary key refused the row
        Busy,            // the database stayed locked past the busy timeout
        NotADatabase,    // the file is not a database of this engine
        CannotOpen,      // the database could not be opened
        ConnectionLost,  // the database server could not be reached; the connection reopens
        // The connection went while a commit was under way and the server could not be asked
        // afterwards, or could not tell yet: the transaction may or may not have been stored.
        OutcomeUnknown,
        Conflict,         // an optimistic update or delete found the row changed or gone
        MissingField,     // a record set field that does not exist was named
        NoCurrentRecord,  // a record set was read or written at BOF or EOF
        Other,
    };

    // How a failure to reach the database server reads for a user (shownText): this, what
    // happened in the system's words, then what to do (kTryAgain); the driver's and the
    // server's words, when they say anything, last, on a line of their own after kDetails.
    static constexpr char kServerUnreachable[] = "The database server cannot be reached: ";
    static constexpr char kTryAgain[] = " Try again when the server is back.";
    static constexpr char kDetails[] = "\nDetails: ";
    // A shown text without its details line.
    static QString withoutDetails(const QString& shown);
    // A shown text with more said before its details line, which stays last.
    static QString withBeforeDetails(const QString& shown, const QString& more);
    // The same with what it says to do (kTryAgain, when it says that) replaced by closing: a
    // save says what became of it.
    static QString withClosing(const QString& shown, const QString& closing);

    DbError(Kind kind, int number, QString text);
    // The same with the statement that failed, kept apart from the text: a statement is for
    // the developer, never for a message.
    DbError(Kind kind, int number, QString text, QString statement);

    Kind kind() const { return m_kind; }
    int number() const { return m_number; }
    const QString& text() const { return m_text; }
    const QString& statement() const { return m_statement; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }
    // Whether the database server could not be reached (the outcome of a commit unknown
    // included).
    bool isServerUnreachable() const {
        return m_kind == Kind::ConnectionLost || m_kind == Kind::OutcomeUnknown;
    }
    // A lost connection whose session the server ended because it lay idle inside a
    // transaction past the server's limit: this workstation paused (the server was fine), and
    // nothing of the transaction was stored. text says so in plain words, and is shown as it
    // stands.
    static DbError pausedInTransaction(int number, QString text, QString statement);
    bool isPausedInTransaction() const { return m_paused; }
    // For Busy: the text values bound to the statement that waited, which name the record it
    // waited for (its key), for the message; never shown on their own.
    const QStringList& values() const { return m_values; }
    void setValues(QStringList values) { m_values = std::move(values); }
    // What a user is told: for a server that cannot be reached kServerUnreachable, what
    // happened and what to do, then the details line; else the engine's description.
    QString shownText() const;
    // The shown text, for the callers that show what() as it stands.
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    int m_number;
    QString m_text;
    QString m_statement;
    bool m_paused = false;
    QStringList m_values;
    QByteArray m_what;
};
