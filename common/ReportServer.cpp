/*
 * Builds the report programs' data source from a configuration file and answers queries, list
 * pages, sign-in lookups and right checks over one connection. The constructor settles the
 * database type first, because the date delimiter, the data source and the kind of connection
 * depend on it. Each operation then reaches the database through connection(), which opens it when
 * needed, inside a try block. A DbError caught there is stored in m_lastError and turned into a
 * stand-by recordset, an empty optional or a text, so callers must look at the result. m_strSql
 * and m_lastError are shared by all operations and overwritten by later ones.
 */
#include "common/ReportServer.h"

#include <QFileInfo>

#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "base/ListPage.h"
#include "base/Passwords.h"
#include "base/SessionHolder.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/UserPassword.h"
#include "server/schema/Schema.h"

namespace report {

namespace {

const QString kNoRight = QStringLiteral("This User doesn't have the right for this transaction !");

}  // namespace

// gConfigPath is set before the type is checked, so it keeps the new path even when the
// constructor throws.
clsServer::clsServer(const QString& configPath) {
    gConfigPath = configPath;
    m_databasePath =
        Module1::readIniValue(QStringLiteral("Access"), QStringLiteral("DBName"), configPath);
    m_databaseType =
        Module1::readIniValue(QStringLiteral("Access"), QStringLiteral("DBType"), configPath);
    try {
        m_server = isServerDatabaseType(m_databaseType);
    } catch (const DbError& e) {
        // Kind and number stay as thrown, and only the text gains the path. A caller that tests
        // for number 13 still finds it, and the message shows which configuration file to correct.
        throw DbError(e.kind(), e.number(), e.text() + QStringLiteral(" (") + configPath + u')');
    }
    gDateDelimiter = m_server ? QStringLiteral("'") : QStringLiteral("#");
    // The folder of the configuration file serves as the installation folder, so the login
    // settings are looked for beside it, whatever the working directory is.
    m_dataSource =
        dataSourceFor(m_databaseType, m_databasePath, QFileInfo(configPath).absolutePath());
    m_conn =
        m_server ? Connection::forDataSource(m_dataSource) : Connection::sqliteFile(m_dataSource);
    // Seen at work by the desktop's start-up, which then leaves the locks and sessions alone.
    m_conn->setHoldsPresenceLock(true);
    // A file of another kind named by DBName is refused as what it is, untouched.
    m_conn->setCompanyTables(schema::tableNames());
}

clsServer::~clsServer() = default;

// The number test comes first so that a blank or misspelt type is refused instead of being taken
// for a file database. " 1 " and "2" pass, while "" and "abc" throw number 13.
bool clsServer::isServerDatabaseType(const QString& dbType) {
    bool ok = false;
    dbType.trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(DbError::Kind::Other, 13,
                      QStringLiteral("Type mismatch: DBType of section Access is '%1', not a "
                                     "number.")
                          .arg(dbType));
    return Connection::isServerDatabaseType(dbType);
}

// dataSourceFor and passwordNotUsedNote both take the path from here, so for the same folder the
// note speaks of the file the login was read from.
QString clsServer::installationSettingsIn(const QString& folder) {
    return resolveCaseInsensitive(folder, QStringLiteral("ledger-install.ini"));
}

// Permission bits of the group and of others must all be clear. Mode 600 leaves none of them and
// passes; mode 640 leaves ReadGroup and fails. The owner's own bits are not looked at, and a
// missing file or a folder gives false.
bool clsServer::isPrivateFile(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo file(path);
    return file.isFile() && (file.permissions() & others) == 0;
}

QString clsServer::passwordNotUsedNote(const QString& installationFolder) {
    const QString settings = installationSettingsIn(installationFolder);
    // Nothing is reported when the file is private, since its password was then used, nor when it
    // holds no password that could have been left out.
    if (isPrivateFile(settings) ||
        IniFile::read(settings, QStringLiteral("Database"), QStringLiteral("Password")).isEmpty())
        return {};
    // The single arg() call fills both %1 markers with the same absolute path, so the chmod
    // command can be copied from the message.
    return QStringLiteral(
               "The password in %1 was not used because other users of this "
               "computer can read that file: it must be mode 600 (chmod 600 %1).")
        .arg(QFileInfo(settings).absoluteFilePath());
}

// For a file database the installation settings are not read at all. For the server database the
// login is appended part by part, so a user without a usable password still gives a source with
// UID and no PWD.
QString clsServer::dataSourceFor(const QString& dbType, const QString& dbName,
                                 const QString& installationFolder) {
    if (!isServerDatabaseType(dbType))  // a type that is no number is refused here
        return Connection::installationDataSource(dbType, dbName);
    QString source = Connection::installationDataSource(dbType, dbName);
    const QString settings = installationSettingsIn(installationFolder);
    const QString section = QStringLiteral("Database");
    const QString user = IniFile::read(settings, section, QStringLiteral("User"));
    // A password in a file that other users of the machine can read is not used (as the
    // database client's own password file): the settings must be kept from them first.
    const QString password = isPrivateFile(settings)
                                 ? IniFile::read(settings, section, QStringLiteral("Password"))
                                 : QString();
    // Semicolons separate the parts of a connection string, so both values go through
    // quoteConnectionValue before they are appended.
    if (!user.isEmpty())
        source += QStringLiteral(";UID=") + Connection::quoteConnectionValue(user);
    if (!password.isEmpty())
        source += QStringLiteral(";PWD=") + Connection::quoteConnectionValue(password);
    return source;
}

// Call this inside the operation's try block: opening may throw DbError, and a failed open is then
// handled like a failed statement.
Connection& clsServer::connection() {
    m_conn->ensureOpen();
    return *m_conn;
}

Recordset clsServer::Get_Blank_Recordset() {
    return Recordset::blank();
}

// The statement is stored before it runs, so lastStatement() shows it after a failure too. A later
// success does not clear lastError(), which therefore cannot tell whether this call worked.
Recordset clsServer::Get_sqlResult(const QString& strSql, const QVariantList& params) {
    m_strSql = strSql;
    try {
        return connection().readOnlyQuery(strSql, params);
    } catch (const DbError& e) {
        m_lastError = e;
        return Recordset::blank();
    }
}

// An empty string and nullopt must be kept apart by callers: the first means that no live session
// was found, the second that the question could not be answered.
std::optional<QString> clsServer::signedInUser(const QString& computer) {
    m_strSql =
        QStringLiteral("SELECT userid, holder, renewed FROM loginuser WHERE computername = ?");
    try {
        session::Liveness alive(connection());
        // A computer may have several loginuser rows. Rows whose session is no longer alive are
        // passed over, and the first live one decides.
        for (Recordset r = connection().query(m_strSql, {computer}); !r.eof(); r.moveNext())
            if (alive.isAlive({QStringLiteral("loginuser"), computer, r.text(u"holder"),
                               r.value(u"renewed")}))
                return r.text(u"userid");
        return QString();
    } catch (const DbError& e) {
        m_lastError = e;
        return std::nullopt;
    }
}

clsServer::SelectClause clsServer::splitTop(const QString& selectStr) {
    const ListPage::Head head = ListPage::splitHead(selectStr);
    return {head.select.trimmed(), head.limit.value_or(0)};
}

Recordset clsServer::Get_ListData(const QString& strStartID, const QString& strStartDesc,
                                  const QString& selectStr, const QString& strTableName,
                                  const QString& strExtendedWhere, const QString& strOrderBy,
                                  const QString& strAscDes, const QString& strUniqueField,
                                  const QString& strUniqueFieldOp, const QString& strDescField,
                                  const QString& strDescFieldOp, const QString& strSelectedField,
                                  const QString& strSqlStr, const QVariantList& extendedParams) {
    try {
        QVariantList params;
        // A complete statement takes precedence: the start keys and all other pieces are then
        // ignored, and extendedParams are bound to it directly.
        if (!strSqlStr.isEmpty()) {
            m_strSql = strSqlStr;
            params = extendedParams;
        } else {
            // The fields are filled by position and nearly all are QString, so two swapped
            // arguments would compile and build a wrong statement. Keep this order equal to that
            // of ListPage::Query.
            const ListPage::Query query{strStartID,   strStartDesc,     selectStr,
                                        strTableName, strExtendedWhere, strOrderBy,
                                        strAscDes,    strUniqueField,   strUniqueFieldOp,
                                        strDescField, strDescFieldOp,   extendedParams};
            // The statement and params are built together, so the list must be passed on unchanged
            // for its values to meet their placeholders.
            m_strSql = ListPage::statement(query, strSelectedField, std::nullopt, false, params);
        }
        // The caller's own statement and the definition's pieces both go in as text: only a
        // read runs.
        return connection().readOnlyQuery(m_strSql, params);
    } catch (const DbError& e) {
        m_lastError = e;
        Module1::showErrorMessage(6);
        return Recordset::blank();
    }
}

// An empty result means the right is granted; any text is a refusal or an error. The check runs in
// two steps: the password is verified first, then the user's level is looked up together with the
// form.
QString clsServer::Gettf_UserRight(const QString& argUserId, const QString& argPassword,
                                   const QString& argFormid) {
    try {
        Connection& db = connection();
        m_strSql = QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?");
        const Recordset user = db.query(m_strSql, {argUserId});
        // An unknown user and a wrong password get the same answer: user ids cannot be probed.
        if (user.recordCount() == 0 || !verifyUserPassword(db, argUserId, argPassword))
            return Passwords::kSignOnRefused;
        // No special case for ADMIN here: confirming takes a userright row of the level.
        m_strSql = QStringLiteral("SELECT pwr FROM userright WHERE slevel = ? AND uid = ?");
        // The uid column of userright is matched with the form id here, not with the user. For
        // level 3 and form "soinvprint" the bound values are 3 and "soinvprint"; pwr 1 in that row
        // gives the empty string, pwr 0 gives kNoRight.
        const Recordset right = db.query(m_strSql, {user.text(u"slevel"), argFormid});
        if (right.recordCount() == 0)
            return kNoRight;
        return right.toInt(u"pwr") == 1 ? QString() : kNoRight;
    } catch (const DbError& e) {
        m_lastError = e;
        return Gets_ErrorText(e);
    }
}

// An unreachable server gets its own text without a number. Other failures are put together, so
// number 13 with text "Type mismatch" reads "Error :13 Type mismatch".
QString clsServer::Gets_ErrorText(const DbError& error) {
    // This class only reads, so the duplicate-key advice of the posting class cannot arise.
    if (error.isServerUnreachable())
        return error.shownText();
    return QStringLiteral("Error :") + QString::number(error.number()) + u' ' + error.text();
}

}  // namespace report
