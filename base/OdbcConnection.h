#pragma once

#include <QString>

#include "base/Connection.h"

class QSqlError;

// The company database on a database server, reached through an ODBC data source (Qt Sql's
// QODBC over unixODBC; PostgreSQL's driver is the tested one). The data source is an ODBC
// connection text ("DSN=vk2002sql;UID=...;PWD=..." or "Driver={...};Server=...;...").
class OdbcConnection final : public Connection {
public:
    // Seconds to wait for the server when opening: an unreachable server fails, never hangs.
    static constexpr int kLoginTimeoutSeconds = 5;

    explicit OdbcConnection(const QString& connectionText = {});
    ~OdbcConnection() override;

    // True for a data source text that names an ODBC data source or driver rather than a file.
    static bool isOdbcText(const QString& dataSource);

    Engine engine() const override { return Engine::Odbc; }
    bool isOpen() const override;
    void close() override;
    QString nullSafeEquals(const QString& left, const QString& right) const override;
    QString lockingRead() const override { return QStringLiteral(" FOR UPDATE"); }

protected:
    void doOpen() override;
    int doExecute(const QString& sql, const QVariantList& params) override;
    Recordset doQuery(const QString& sql, const QVariantList& params) override;
    Recordset doReadOnlyQuery(const QString& sql, const QVariantList& params) override;
    void doBegin() override;
    void doCommit() override;
    void doRollback() override;
    QStringList doPrimaryKey(const QString& table) override;
    QStringList doTableNames() override;

private:
    // The error of a failed call, noting a transaction the server broke off.
    DbError failure(const QSqlError& e, const QString& context = {});

    QString m_name;                      // the Qt Sql connection name, unique per object
    bool m_readOnlyTransactions = true;  // false once the server has refused them
};
