// The instance, its connection and the generic queries.
#include <QVariant>

#include "base/SqlText.h"
#include "base/Workstation.h"
#include "server/OpenItemBounds.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/ProtectedRows.h"
#include "server/SaveTokens.h"
#include "server/ScreenDeletion.h"
#include "server/clsServer.h"
#include "server/modServer.h"
#include "server/schema/Schema.h"

namespace {

// Opens the company database when it is closed; true when this call opened it. A database of an
// earlier release is brought up to the current schema first; when that fails the connection is
// closed again, so that the next operation tries once more.
bool openCompany(Connection& connection) {
    if (!connection.ensureOpen())
        return false;
    try {
        schema::upgrade(connection);
    } catch (...) {
        connection.close();
        throw;
    }
    return true;
}

}  // namespace

clsServer::clsServer()
    : m_conn(Connection::sqliteFile(QString())), m_computerName(Workstation::name()) {
    m_conn->setHoldsPresenceLock(true);
    m_conn->setCompanyTables(schema::tableNames());
    OpenItemBounds::guard(*m_conn);
}

clsServer::~clsServer() = default;

void clsServer::setIdentity(const QString& computerName, const QString& userName) {
    if (userName.compare(m_userName, Qt::CaseInsensitive) != 0)
        m_editOverrides.clear();
    m_computerName = computerName;
    m_userName = userName;
}

void clsServer::prepare(CursorGroup group) {
    openCompany(*m_conn);
    m_serverCursor = group == CursorGroup::Server && modServer::gUseServerCursor;
}

void clsServer::setDataSource(const QVariant& argDataSourceName) {
    // A file path names the SQLite company database, an ODBC text ("DSN=...") the server
    // database; a connection that is open keeps its database.
    const QString source = argDataSourceName.toString();
    if (m_conn->isOpen())
        m_conn->setDataSource(source);  // refused: throws
    m_conn = Connection::forDataSource(source);
    // Seen by every other program as long as this instance lives: the desktop's start-up
    // clears locks and sessions only when no program has the company file open.
    m_conn->setHoldsPresenceLock(true);
    // Nothing is written into a file before it is known to be a company database.
    m_conn->setCompanyTables(schema::tableNames());
    OpenItemBounds::guard(*m_conn);
    modServer::gUseServerCursor = true;
}

QString clsServer::Gets_ErrorText(const QString& caption, const DbError& error) {
    if (error.kind() == DbError::Kind::OutcomeUnknown)
        return DbError::withClosing(error.shownText(), Posting::kSaveOutcomeUnknown);
    if (error.isServerUnreachable())
        return error.shownText();
    const QString number = QString::number(error.number());
    if (error.isDuplicateKey()) {
        if (caption.isEmpty())
            return QStringLiteral("Error :") + number +
                   QStringLiteral(
                       " (Duplicate Entry) If you are using Auto No. or Next No option "
                       "then change 'Next No.' in the corresponding Next Number Setup "
                       "Screen. If you typed in a number then change to the other "
                       "number then try again.");
        return QStringLiteral("Error :") + number +
               QStringLiteral(
                   " (Duplicate Entry) If you are using Auto No. or Next No option then "
                   "change 'Next No.' in the ") +
               caption + QStringLiteral(" Setup Screen. If you typed in the ") + caption +
               QStringLiteral(" field then change the ") + caption +
               QStringLiteral(" then try again.");
    }
    // A lock wait that ran out (or a conflict that kept coming back) reads the same on every
    // engine: the record is in use elsewhere, and nothing was written.
    if (error.kind() == DbError::Kind::Busy)
        return QStringLiteral("Error :") + number + u' ' + Posting::kRecordInUse;
    return QStringLiteral("Error :") + number + u' ' + error.text();
}

QString clsServer::Get_ConnStatus(bool argClearLock) {
    try {
        const bool opened = openCompany(*m_conn);
        // Only a connection opened here may clear the tables: an open one means this
        // workstation is already at work.
        if (opened && argClearLock) {
            // One commit for both, and none when both are empty already (the last session
            // ended as it should): each commit waits for the disk.
            const bool locks =
                !m_conn->query(QStringLiteral("SELECT 1 FROM locktable LIMIT 1")).eof();
            const bool sessions =
                !m_conn->query(QStringLiteral("SELECT 1 FROM loginuser LIMIT 1")).eof();
            if (locks || sessions) {
                Transaction transaction(*m_conn);
                if (locks)
                    m_conn->execute(QStringLiteral("DELETE FROM locktable"));
                if (sessions)
                    m_conn->execute(QStringLiteral("DELETE FROM loginuser"));
                transaction.commit();
            }
        }
        m_serverCursor = false;
        return {};
    } catch (const DbError& e) {
        return QString::number(e.number()) + u'|' + e.shownText();
    }
}

clsServer::SaveOutcome clsServer::saveOutcome(const UnsettledSave& save, QString& message) {
    try {
        prepare(CursorGroup::Detached);
        std::optional<bool> stored;
        if (!save.token.isEmpty())
            stored = SaveTokens::stored(*m_conn, save.token);
        if (stored) {
            if (*stored)
                SaveTokens::forget(*m_conn, save.token);
            return *stored ? SaveOutcome::Saved : SaveOutcome::NotSaved;
        }
    } catch (const DbError& e) {
        if (e.isServerUnreachable()) {
            message = Gets_ErrorText({}, e);
            return SaveOutcome::Unknown;
        }
        // Any other failure of the question is said in the same plain words: the driver's
        // are for the developer.
    }
    message =
        QStringLiteral("The database server could not tell whether the earlier save was stored.");
    return SaveOutcome::Unknown;
}

Recordset clsServer::Get_sqlResult(const QString& strSql, const QVariantList& params) {
    try {
        prepare(CursorGroup::Detached);
        // Statements come in as text from many places: a statement that would write is
        // refused, never run.
        return m_conn->readOnlyQuery(strSql, params);
    } catch (const DbError&) {
        return Recordset::blank();
    }
}

Recordset clsServer::Get_Table_Recordset(const QString& strTable) {
    if (!schema::isTable(strTable))
        throw DbError(DbError::Kind::Other, 3078,
                      QStringLiteral("The table '%1' does not exist.").arg(strTable));
    prepare(CursorGroup::Detached);
    return m_conn->query(QStringLiteral("SELECT * FROM ") + strTable);
}

Recordset clsServer::Get_Blank_Recordset() {
    return Recordset::blank();
}

QString clsServer::Gets_FindRecord(const QString& strSql, const QVariantList& params) {
    try {
        prepare(CursorGroup::Server);
        // A statement handed in as text only reads: one that would write is refused with the
        // error text, never taken for a search that found nothing.
        return m_conn->readOnlyQuery(strSql, params).eof() ? QStringLiteral("Not Found")
                                                           : QString();
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Gets_Description(const QString& argTableName, const QString& argUniqueFieldName,
                                    const QString& argDescFieldName, const QString& argUniqueValue,
                                    QString& argDescription, const QString& argNotFoundHeader) {
    try {
        // The names are spliced into the statement, so they must be names of the schema.
        for (const QString* column : {&argUniqueFieldName, &argDescFieldName}) {
            if (!schema::isColumnOf(argTableName, *column))
                throw DbError(DbError::Kind::Other, 3061,
                              QStringLiteral("'%1' is not a column of table '%2'.")
                                  .arg(*column, argTableName));
        }
        prepare(CursorGroup::Server);
        const Recordset rs =
            m_conn->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(argDescFieldName, argTableName, argUniqueFieldName),
                          {argUniqueValue});
        if (rs.eof()) {
            argDescription.clear();
            return argNotFoundHeader + QStringLiteral(" ' ") + argUniqueValue +
                   QStringLiteral(" '") + QStringLiteral(" Not Found !");
        }
        if (rs.isNull(argDescFieldName))
            throw DbError(DbError::Kind::Other, 94, QStringLiteral("Invalid use of Null"));
        argDescription = rs.text(argDescFieldName);
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Delete_A_Record(const QString& strSql, const QVariantList& params) {
    try {
        prepare(CursorGroup::Server);
        // The master screens delete through here: the void right of the screen whose table the
        // statement names; any other statement is the administrators'.
        std::optional<QList<QVariantList>> named;  // the rows, where they decide the rights
        const QStringList operations =
            PostingRights::statementOperations(*m_conn, strSql, params, named);
        for (const QString& name : operations) {
            const PostingRights::Operation operation(*this, name);
            if (const QString refused = PostingRights::refusal(*this, *m_conn); !refused.isEmpty())
                return refused;
        }
        // In a transaction of its own, so that its commit checks what it changed as every
        // posting's does; the rows no screen deletes stay whatever it says. A screen's
        // condition only reads the rows it names, which are then deleted by key.
        if (operations != QStringList{QStringLiteral("Delete_A_Record")}) {
            const ScreenDeletion deletion = *ScreenDeletion::of(strSql);
            const QList<QVariantList> rows = named ? *named : deletion.namedRows(*m_conn, params);
            return ProtectedRows::run(*m_conn, [&] { deletion.deleteRows(*m_conn, rows); });
        }
        return ProtectedRows::run(*m_conn, strSql, params);
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}
