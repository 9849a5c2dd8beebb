#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"

// The report and print programs' data class. It bears the name of the posting library's
// class and the names of the operations the two share, so it lives in namespace report: the
// report programs read through it and post nothing.
namespace report {

class clsServer {
public:
    // DBType of veskacc.ini [Access]: "1" is the server database (an ODBC data source), any
    // other number the company database file named by DBName.
    static constexpr int kServerDatabase = 1;
    static constexpr const char* kDataSourceName = Connection::kServerDataSourceName;

    // Reads DBName and DBType from section Access of the configuration file configPath and
    // sets gConfigPath and gDateDelimiter ("'" for the server database, else "#"). The
    // connection opens on first use. A DBType that is missing or no number throws DbError
    // (number 13, type mismatch): the program then has no data object.
    explicit clsServer(const QString& configPath);
    ~clsServer();
    clsServer(const clsServer&) = delete;
    clsServer& operator=(const clsServer&) = delete;

    // --- operations, in interface order ---

    // A new empty stand-by result: one text field blankfield, no rows.
    Recordset Get_Blank_Recordset();
    // The rows of a SELECT, values bound to its "?" placeholders; the stand-by result when it
    // fails (the failure is neither shown nor returned; lastError() keeps it). It only reads:
    // a statement that would write is refused and changes nothing.
    Recordset Get_sqlResult(const QString& strSql, const QVariantList& params = {});
    // One page of a lookup list continued from a start key, and optionally a start value of a
    // second sort column ("^d" + a date, "^c" + a number, or a text). The pieces of the
    // statement are the caller's own lookup definition; a select clause "select [distinct] top
    // n" becomes a "LIMIT n" at the end of the statement. The start values are bound. A
    // complete statement in strSqlStr is run instead, as it is, and only reads (a statement
    // that would write is refused). extendedParams are the values of the "?" of
    // strExtendedWhere (or of strSqlStr), bound. Any failure beeps once and gives the stand-by
    // result.
    Recordset Get_ListData(const QString& strStartID, const QString& strStartDesc,
                           const QString& selectStr, const QString& strTableName,
                           const QString& strExtendedWhere, const QString& strOrderBy,
                           const QString& strAscDes, const QString& strUniqueField,
                           const QString& strUniqueFieldOp, const QString& strDescField,
                           const QString& strDescFieldOp, const QString& strSelectedField,
                           const QString& strSqlStr, const QVariantList& extendedParams = {});
    // Whether user argUserId, signing on with argPassword, may confirm the form or program
    // argFormid: empty when the user's level has the override right (pwr 1) for it, else the
    // text to show: "User ID or password is incorrect!" (no such user, or a wrong password:
    // the two are not told apart), "This User doesn't have the right for this transaction !",
    // or "Error :" + number + " " + description.
    QString Gettf_UserRight(const QString& argUserId, const QString& argPassword,
                            const QString& argFormid);

    // --- ours ---

    // The user signed in to the desktop on a computer (loginuser), when the desktop that signed
    // in is still at work: a session left by a desktop that was killed signs no one in. Empty
    // when no one is; nullopt when the database could not be read (lastError() says why).
    std::optional<QString> signedInUser(const QString& computer);

    QString databasePath() const { return m_databasePath; }
    QString databaseType() const { return m_databaseType; }
    bool isServerDatabase() const { return m_server; }
    // What the connection is pointed at: the company database file, or for the server
    // database "DSN=vk2002sql" with the installation's login (dataSourceFor).
    QString dataSource() const { return m_dataSource; }
    // The statement the last operation ran, as built.
    QString lastStatement() const { return m_strSql; }
    // The failure of the last operation that failed; nullopt before the first.
    const std::optional<DbError>& lastError() const { return m_lastError; }

    // A select clause split into its words without the row limit and the limit itself (0 when
    // it has none): "select distinct top 15" gives "select distinct" and 15.
    struct SelectClause {
        QString select;
        int limit = 0;
    };
    static SelectClause splitTop(const QString& selectStr);

    // Whether a DBType text names the server database; throws DbError (number 13, type
    // mismatch) when it is no number.
    static bool isServerDatabaseType(const QString& dbType);
    // The data source of a database type and file as every program of the installation opens
    // it: the file (Connection::installationDataSource), or for the server database the ODBC
    // data source "DSN=vk2002sql" with the user and password of the installation settings
    // (ledger-install.ini in installationFolder, the desktop's folder above Reports/; section
    // Database, keys User and Password) when they are set; the password only from a settings
    // file that no other user of the machine can read (isPrivateFile). The file engine has no
    // password.
    // The text holds the password: it is handed to the connection only, never shown. Throws
    // as isServerDatabaseType does.
    static QString dataSourceFor(const QString& dbType, const QString& dbName,
                                 const QString& installationFolder);
    // The installation settings file in a folder.
    static QString installationSettingsIn(const QString& folder);
    // Whether a settings file is kept from every other user of the machine (mode 600 or
    // less: no access for its group or others), so that its password may be used.
    static bool isPrivateFile(const QString& path);
    // Why the server database may have refused the login, for the message of a failed open:
    // the settings in installationFolder hold a password that dataSourceFor left out because
    // the file is not private. Empty when that is not so.
    static QString passwordNotUsedNote(const QString& installationFolder);

private:
    Connection& connection();
    QString Gets_ErrorText(const DbError& error);

    QString m_databasePath;
    QString m_databaseType;
    QString m_dataSource;
    bool m_server = false;
    QString m_strSql;
    std::unique_ptr<Connection> m_conn;
    std::optional<DbError> m_lastError;
};

}  // namespace report
