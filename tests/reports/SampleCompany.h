#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "base/Connection.h"
#include "common/DirectTable.h"

// The staged sample company, copied where the test may open it for writing; no table when the
// build staged none.
class SampleCompany {
public:
    SampleCompany() {
        const QString staged =
            qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb");
        const QString copy = m_dir.filePath(QStringLiteral("sample.tdb"));
        if (!m_dir.isValid() || !QFile::exists(staged) || !QFile::copy(staged, copy))
            return;
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        m_table = std::make_unique<DirectTable>(Connection::forDataSource(copy));
    }

    DirectTable* table() const { return m_table.get(); }
    Connection& db() const { return m_table->connection(); }

    // One figure of a statement's first row (0 when it has none).
    double figure(const QString& sql, const QVariantList& params = {}) const {
        Recordset rs = db().query(sql, params);
        return rs.eof() ? 0 : rs.value(0).toDouble();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DirectTable> m_table;
};
