#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "base/SqlText.h"
#include "server/schema/Schema.h"

namespace {

QString serverText() {
    return qEnvironmentVariable("LEDGER_TEST_ODBC");
}

std::unique_ptr<Connection> serverAdmin() {
    return Connection::forDataSource(serverText() + QStringLiteral(";Database=postgres"));
}

// QTemporaryDir's own name in the test's temporary folder, or a folder of its own in base.
QString folderTemplate(const QString& base) {
    if (!base.isEmpty())
        return base + QStringLiteral("/company-XXXXXX");
    const QString program = QCoreApplication::applicationName();
    return QDir::tempPath() + u'/' + (program.isEmpty() ? QStringLiteral("qt_temp") : program) +
           QStringLiteral("-XXXXXX");
}

}  // namespace

bool TestDatabase::onServer() {
    return !serverText().isEmpty();
}

TestDatabase::TestDatabase() : TestDatabase(QString()) {}

TestDatabase::TestDatabase(const QString& base) : m_dir(folderTemplate(base)) {
    if (!onServer()) {
        m_source = m_dir.filePath(QStringLiteral("tovandata.tdb"));
        schema::createCompanyDatabase(m_source);
        return;
    }
    static int n = 0;
    m_serverDatabase =
        QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    QString templateName = qEnvironmentVariable("LEDGER_TEST_ODBC_TEMPLATE");
    if (templateName.isEmpty())
        templateName = QStringLiteral("ledger_template");
    Q_ASSERT(sql::isIdentifier(templateName));
    auto admin = serverAdmin();
    admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_serverDatabase);
    admin->execute(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverDatabase, templateName));
    m_source = serverText() + QStringLiteral(";Database=") + m_serverDatabase;
}

TestDatabase::~TestDatabase() {
    m_db.reset();
    if (!m_serverDatabase.isEmpty()) {
        try {
            serverAdmin()->execute(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const DbError& e) {
            qWarning("could not drop %s: %s", qPrintable(m_serverDatabase), qPrintable(e.text()));
        }
    }
}

std::unique_ptr<Connection> TestDatabase::connect() const {
    return Connection::forDataSource(m_source);
}

Connection& TestDatabase::db() {
    if (!m_db)
        m_db = connect();
    return *m_db;
}

int TestDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    Q_ASSERT(sql::isIdentifier(table));
    QString text = QStringLiteral("SELECT COUNT(*) AS n FROM ") + table;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return db().query(text, params).toInt(u"n");
}

QString TestDatabase::nextNumber(const QString& source) {
    return db()
        .query(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = ?"), {source})
        .text(u"nnextno");
}

double TestDatabase::cellQuantity(const QString& column, const QString& item, const QString& row,
                                  const QString& col) {
    Q_ASSERT(sql::isIdentifier(column));
    const Recordset r = db().query(QStringLiteral("SELECT ") + column +
                                       QStringLiteral(" FROM item WHERE uid = ? AND itemrow = ? "
                                                      "AND itemcol = ?"),
                                   {item, row, col});
    return r.eof() ? -1.0 : r.toDouble(column);
}
