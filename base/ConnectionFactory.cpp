// Which connection a data source text opens: the SQLite company file, or the database server
// through the ODBC connection's library, which is loaded the first time a text names a server.
#include <QLatin1String>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/OdbcConnection.h"
#include "base/OnDemandLibrary.h"
#include "base/ProgramFolderLibrary.h"
#include "base/Recordset.h"
#include "base/SqliteConnection.h"

namespace {

struct OdbcLibrary {
    Connection* (*make)(const QString& connectionText) = nullptr;
};

const OdbcLibrary* odbcLibrary(QString* why) {
    static const BoundFunctions<OdbcLibrary> library =
        bindFunctions<OdbcLibrary>(ProgramFolderLibrary::path(QStringLiteral(LEDGER_ODBC_LIBRARY)),
                                   [](OnDemandLibrary& l, OdbcLibrary& functions) {
                                       l.bind("ledgerOdbcConnection", functions.make);
                                   });
    return library.get(why);
}

// A server connection of a program that cannot load the connection's library: it is never
// open, and every attempt to open it fails with why, as a server that cannot be reached would.
class UnloadableConnection final : public Connection {
public:
    UnloadableConnection(const QString& connectionText, QString why) : m_why(std::move(why)) {
        setDataSource(connectionText);
    }

    Engine engine() const override { return Engine::Odbc; }
    bool isOpen() const override { return false; }
    void close() override {}
    QString nullSafeEquals(const QString& left, const QString& right) const override {
        return left + QStringLiteral(" IS NOT DISTINCT FROM ") + right;
    }

protected:
    void doOpen() override {
        throw DbError(DbError::Kind::CannotOpen, -1,
                      QStringLiteral("The database server connection cannot be made: ") + m_why);
    }
    // Never reached: every statement opens the connection first.
    int doExecute(const QString&, const QVariantList&) override { return refuse<int>(); }
    Recordset doQuery(const QString&, const QVariantList&) override { return refuse<Recordset>(); }
    Recordset doReadOnlyQuery(const QString&, const QVariantList&) override {
        return refuse<Recordset>();
    }
    void doBegin() override { refuse<int>(); }
    void doCommit() override { refuse<int>(); }
    void doRollback() override {}
    QStringList doPrimaryKey(const QString&) override { return refuse<QStringList>(); }
    QStringList doTableNames() override { return refuse<QStringList>(); }

private:
    template <typename T>
    T refuse() {
        doOpen();
        return T();
    }

    QString m_why;
};

}  // namespace

bool OdbcConnection::isOdbcText(const QString& dataSource) {
    const QString t = dataSource.trimmed();
    return t.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive);
}

std::unique_ptr<Connection> Connection::forDataSource(const QString& dataSource) {
    if (!OdbcConnection::isOdbcText(dataSource))
        return std::make_unique<SqliteConnection>(dataSource);
    QString why;
    if (const OdbcLibrary* library = odbcLibrary(&why))
        return std::unique_ptr<Connection>(library->make(dataSource));
    return std::make_unique<UnloadableConnection>(dataSource, why);
}
