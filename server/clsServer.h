#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"

// The posting library's one class: the desktop's way to read and write the company database.
// Operations keep their established names, argument order and results: a text result is
// empty on success and otherwise the complete message to show. A text argument that an
// operation writes back is a QString&. Each area's operations live in a source file of their
// own; they are declared here in the order of the class's interface.
class clsServer {
public:
    clsServer();
    ~clsServer();
    clsServer(const clsServer&) = delete;
    clsServer& operator=(const clsServer&) = delete;

    // --- operations, in interface order ---

    // Points the instance at the company database file; throws DbError when its connection
    // is open already (a new instance serves another database).
    void setDataSource(const QVariant& argDataSourceName);
    QString is_Closed(const QDate& argOrgDate, const QDate& argNewDate, bool argStockRelated,
                      bool argArRelated, bool argApRelated);
    QString Update_DaysToClose(const Recordset& rstBlank);
    // Every row of a table of the schema; throws DbError for any other name or a failure.
    Recordset Get_Table_Recordset(const QString& strTable);
    Recordset Get_Blank_Recordset();
    QString Get_ConnStatus(bool argClearLock);
    // Runs a SELECT; the blank record set when it fails. Values go in params ("?").
    Recordset Get_sqlResult(const QString& strSql, const QVariantList& params = {});
    QString Gets_FindRecord(const QString& strSql, const QVariantList& params = {});
    QString Gets_Description(const QString& argTableName, const QString& argUniqueFieldName,
                             const QString& argDescFieldName, const QString& argUniqueValue,
                             QString& argDescription, const QString& argNotFoundHeader);
    QString Delete_A_Record(const QString& strSql, const QVariantList& params = {});
    QString Gets_NextNo(const QString& argSourceName);
    QString Gets_NoOfDigit(const QString& argSourceName);
    QString Gets_NextNoMethod(const QString& argSourceName);
    QString Gets_NextNoWhenSaved(const QString& argSourceName);
    QString Cancels_NextNo(const QString& argTableName, QString& argNextNo);
    QString Update_NextNoSetup(const QString& argSourceName, const Recordset& rstBlank);
    QString Sets_Lock(const QString& argTableName, const QString& argFieldName,
                      const QString& argFormName, const QString& argUidValue, int argAction,
                      const QString& argComputerName, const QString& argUserName);
    QString Sets_User(int argAction, const QString& argComputerName, const QString& argUserName);
    QString Sets_LockWithoutOpenConn(const QString& argTableName, const QString& argFieldName,
                                     const QString& argFormName, const QString& argUidValue,
                                     int argAction, const QString& argComputerName,
                                     const QString& argUserName);
    QString Sets_UpdateLock(const QString& argTableName, const QString& argFieldName,
                            const QString& argFormName, const QString& argUidValue, int argAction,
                            const QString& argComputerName, const QString& argUserName);
    QString Sets_ServerAgent(int argAction, const QString& argTrNo, const QString& argTrType,
                             const QVariant& argTrFlag, const QVariant& argTrPriority);
    QString ckPosted(const QString& argTableName, const QString& argFieldName,
                     const QString& argTransnum, bool argDeleteSource);

    // --- helpers of the library ---

    // The message of a failed operation: the duplicate-key advice around the caption, or the
    // engine's number and description.
    static QString Gets_ErrorText(const QString& caption, const DbError& error);

    // Who this instance works for: the computer (this machine by default) and the user that
    // Sets_User logged in. Postings release edit locks as this holder.
    QString computerName() const { return m_computerName; }
    QString userName() const { return m_userName; }
    void setIdentity(const QString& computerName, const QString& userName);

    // Whether the last operation worked with server-side cursors (see modServer).
    bool usesServerCursor() const { return m_serverCursor; }

    Connection& connection() { return *m_conn; }

    // Operation frame: open the connection when closed and choose the cursor kind.
    enum class CursorGroup { Detached, Server };
    void prepare(CursorGroup group);

private:
    std::unique_ptr<Connection> m_conn;
    QString m_computerName;
    QString m_userName;
    bool m_serverCursor = false;
};
