#include "common/ReportServer.h"

#include "base/Passwords.h"

#include <QRegularExpression>
#include <cmath>

#include "base/Dates.h"
#include "base/SqlText.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/UserPassword.h"

namespace report {

namespace {

const QString kNoRight = QStringLiteral("This User doesn't have the right for this transaction !");

// The start value of the second sort column as a parameter: "^d" + a date, "^c" + a number,
// one blank for the empty text, anything else as text. Throws DbError when the date or the
// number cannot be read.
QVariant startValue(const QString& desc) {
    if (desc == u" ")
        return QString();
    if (desc.startsWith(u"^d")) {
        const QString rest = desc.mid(2);
        QDate d = Dates::parseMdy(rest);
        if (!d.isValid())
            d = Dates::fromIsoDate(rest);
        if (!d.isValid())
            throw DbError(DbError::Kind::Other, 13,
                          QStringLiteral("Type mismatch: '%1' is no date.").arg(rest));
        return d;
    }
    if (desc.startsWith(u"^c")) {
        const QString rest = desc.mid(2).trimmed();
        bool ok = false;
        const double n = rest.toDouble(&ok);
        if (!ok || !std::isfinite(n))
            throw DbError(DbError::Kind::Other, 13,
                          QStringLiteral("Type mismatch: '%1' is no number.").arg(rest));
        // A whole number compares as one, also with a text column ("-9999999", not
        // "-9999999.0").
        if (std::abs(n) < 9.0e15 && n == std::trunc(n))
            return qlonglong(n);
        return n;
    }
    return desc;
}

}  // namespace

clsServer::clsServer(const QString& configPath) {
    gConfigPath = configPath;
    m_databasePath =
        Module1::readIniValue(QStringLiteral("Access"), QStringLiteral("DBName"), configPath);
    m_databaseType =
        Module1::readIniValue(QStringLiteral("Access"), QStringLiteral("DBType"), configPath);
    try {
        m_server = isServerDatabaseType(m_databaseType);
    } catch (const DbError& e) {
        throw DbError(e.kind(), e.number(), e.text() + QStringLiteral(" (") + configPath + u')');
    }
    gDateDelimiter = m_server ? QStringLiteral("'") : QStringLiteral("#");
    // The database password of the installation has no counterpart on the file engine.
    m_dataSource = dataSourceFor(m_databaseType, m_databasePath);
    m_conn = Connection::forDataSource(m_dataSource);
}

clsServer::~clsServer() = default;

bool clsServer::isServerDatabaseType(const QString& dbType) {
    bool ok = false;
    const double type = dbType.trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(DbError::Kind::Other, 13,
                      QStringLiteral("Type mismatch: DBType of section Access is '%1', not a "
                                     "number.")
                          .arg(dbType));
    return std::lround(type) == kServerDatabase;
}

QString clsServer::dataSourceFor(const QString& dbType, const QString& dbName) {
    if (isServerDatabaseType(dbType))
        return QStringLiteral("DSN=") + QString::fromLatin1(kDataSourceName);
    return dbName;
}

Connection& clsServer::connection() {
    m_conn->ensureOpen();
    return *m_conn;
}

Recordset clsServer::Get_Blank_Recordset() {
    return Recordset::blank();
}

Recordset clsServer::Get_sqlResult(const QString& strSql, const QVariantList& params) {
    m_strSql = strSql;
    try {
        return connection().query(strSql, params);
    } catch (const DbError& e) {
        m_lastError = e;
        return Recordset::blank();
    }
}

clsServer::SelectClause clsServer::splitTop(const QString& selectStr) {
    static const QRegularExpression top(
        QStringLiteral("^\\s*(select(?:\\s+distinct)?)\\s+top\\s+(\\d+)\\b(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = top.match(selectStr);
    if (!m.hasMatch())
        return {selectStr.trimmed(), 0};
    QString select = m.captured(1);
    const QString rest = m.captured(3).trimmed();
    if (!rest.isEmpty())
        select += u' ' + rest;
    return {select, m.captured(2).toInt()};
}

Recordset clsServer::Get_ListData(const QString& strStartID, const QString& strStartDesc,
                                  const QString& selectStr, const QString& strTableName,
                                  const QString& strExtendedWhere, const QString& strOrderBy,
                                  const QString& strAscDes, const QString& strUniqueField,
                                  const QString& strUniqueFieldOp, const QString& strDescField,
                                  const QString& strDescFieldOp, const QString& strSelectedField,
                                  const QString& strSqlStr) {
    try {
        QVariantList params;
        if (!strSqlStr.isEmpty()) {
            m_strSql = strSqlStr;
        } else {
            const SelectClause select = splitTop(selectStr);
            const QString head =
                select.select + u' ' + strSelectedField + QStringLiteral(" FROM ") + strTableName;
            const QString tail = u' ' + strOrderBy + u' ' + strAscDes;
            if (strStartDesc.isEmpty()) {
                m_strSql = head + QStringLiteral(" where ") + strUniqueField + u' ' +
                           strUniqueFieldOp + QStringLiteral(" ? ") + strExtendedWhere + tail;
                params = {strStartID};
            } else {
                const QVariant v = startValue(strStartDesc);
                m_strSql = head + QStringLiteral(" where (") + strUniqueField + u' ' +
                           strUniqueFieldOp + QStringLiteral(" ? and ") + strDescField +
                           QStringLiteral(" = ? ") + strExtendedWhere + QStringLiteral(") or (") +
                           strDescField + u' ' + strDescFieldOp + QStringLiteral(" ? ") +
                           strExtendedWhere + u')' + tail;
                params = {strStartID, v, v};
            }
            if (select.limit > 0)
                m_strSql = m_strSql.trimmed() + sql::limit(select.limit);
        }
        return connection().query(m_strSql, params);
    } catch (const DbError& e) {
        m_lastError = e;
        Module1::showErrorMessage(6);
        return Recordset::blank();
    }
}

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
        const Recordset right = db.query(m_strSql, {user.text(u"slevel"), argFormid});
        if (right.recordCount() == 0)
            return kNoRight;
        return right.toInt(u"pwr") == 1 ? QString() : kNoRight;
    } catch (const DbError& e) {
        m_lastError = e;
        return Gets_ErrorText(e);
    }
}

QString clsServer::Gets_ErrorText(const DbError& error) {
    // This class only reads, so the duplicate-key advice of the posting class cannot arise.
    return QStringLiteral("Error :") + QString::number(error.number()) + u' ' + error.text();
}

}  // namespace report
