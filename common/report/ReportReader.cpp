#include "common/report/ReportReader.h"

#include <atomic>

#include "base/SqliteConnection.h"

namespace report {

namespace {
std::atomic<quint64> s_rowsRead{0};
}  // namespace

quint64 ReportReader::rowsRead() {
    return s_rowsRead.load(std::memory_order_relaxed);
}

ReportReader::ReportReader(Connection& connection) : m_conn(connection) {
    m_conn.beginRead();
    m_open = true;
}

ReportReader::~ReportReader() {
    try {
        end();
    } catch (...) {
        // Nothing was written; a failed end of a read leaves nothing to undo.
    }
}

Recordset ReportReader::query(const QString& sql, const QVariantList& params) {
    m_statements.append({sql, params});
    Recordset rows = m_conn.query(sql, params);
    s_rowsRead.fetch_add(quint64(rows.recordCount()), std::memory_order_relaxed);
    return rows;
}

QString ReportReader::Pieces::whole() const {
    return select + groupBy + QStringLiteral(" ORDER BY ") + key;
}

QString ReportReader::Pieces::next() const {
    return select + QStringLiteral(" AND ") + key + QStringLiteral(" > ?") + groupBy +
           QStringLiteral(" ORDER BY ") + key + QStringLiteral(" LIMIT ?");
}

void ReportReader::eachPiece(const Pieces& pieces, const std::function<void(Recordset&)>& each) {
    if (!pieces.searched.isEmpty() && !pieces.few.isEmpty() && !pieces.all.isEmpty()) {
        // The rows of a statement, counted up to most; not among the rows read, being none of
        // the report's.
        const auto countUpTo = [&](const QString& sql, const QVariantList& values, qint64 most) {
            const QString count =
                QStringLiteral("SELECT count(*) AS n FROM (") + sql + QStringLiteral(" LIMIT ?)");
            const QVariantList params = values + QVariantList{most};
            m_statements.append({count, params});
            Recordset counted = m_conn.query(count, params);
            return counted.eof() ? most : qint64(counted.toDouble(u"n"));
        };
        const qint64 first = qMax(1, pieces.firstRows);
        const qint64 most = first * Pieces::kFewPieces;
        const qint64 few = countUpTo(pieces.few, pieces.fewParams, most + 1);
        if (few <= first || (few <= most && countUpTo(pieces.all, {}, few * Pieces::kShare) >=
                                                few * Pieces::kShare)) {
            Recordset rows = query(pieces.searched + pieces.groupBy + QStringLiteral(" ORDER BY ") +
                                       pieces.key + QStringLiteral(" LIMIT ?"),
                                   pieces.params + QVariantList{qMax<qint64>(few, 1)});
            each(rows);
            return;
        }
    }
    const QString first = pieces.whole() + QStringLiteral(" LIMIT ?");
    const QString next = pieces.next();
    constexpr qint64 kMostRows = qint64(1) << 24;
    QVariant after;
    for (qint64 rows = qMax(1, pieces.firstRows);; rows = qMin(rows * 2, kMostRows)) {
        QVariantList params = pieces.params;
        if (!after.isNull())
            params << after;
        const qint64 asked = after.isNull() && pieces.pageRows > 0 && pieces.pageRows < rows
                                 ? qint64(pieces.pageRows)
                                 : rows;
        params << asked;
        Recordset piece = query(after.isNull() ? first : next, params);
        const bool last = piece.recordCount() < asked;
        if (!last) {
            piece.moveLast();
            after = piece.value(u"piecekey");
            // A key read back as Null could not name where the next piece starts.
            if (after.isNull())
                throw DbError(DbError::Kind::Other, 0,
                              QStringLiteral("A report's rows have no key to read on from."), next);
        }
        each(piece);
        if (last)
            return;
    }
}

bool ReportReader::eachRow(const QString& sql, const QVariantList& params,
                           const std::function<void(const SqliteRow&)>& each) {
    auto* file = dynamic_cast<SqliteConnection*>(&m_conn);
    if (!file)
        return false;
    m_statements.append({sql, params});
    // Counted once a statement: a pass over a short table costs no shared count a row, nor a
    // call between the rows and their work.
    s_rowsRead.fetch_add(quint64(file->eachRow(sql, params, each)), std::memory_order_relaxed);
    return true;
}

std::shared_ptr<const std::vector<std::string>> ReportReader::keptTexts(const QString& sql) {
    auto* file = dynamic_cast<SqliteConnection*>(&m_conn);
    if (!file)
        return nullptr;
    m_statements.append({sql, {}});
    return file->keptTexts(sql);
}

void ReportReader::end() {
    if (!m_open)
        return;
    m_open = false;
    if (m_conn.inTransaction())
        m_conn.rollback();
}

}  // namespace report
