#include "TestDatabase.h"

#include <QTest>

#include "base/SqlText.h"
#include "server/schema/Schema.h"

TestDatabase::TestDatabase() : m_path(m_dir.filePath(QStringLiteral("tovandata.tdb"))) {
    schema::createCompanyDatabase(m_path);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<Connection> TestDatabase::connect() const {
    return Connection::sqliteFile(m_path);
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
