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

bool ReportReader::Pieces::readInOne(int firstRows, const CountUpTo& countUpTo) {
    const qint64 first = qMax(1, firstRows);
    if (countUpTo(Counted::Few, first + 1) <= first)
        return true;
    // More than the first piece: a share of a kShare-th part needs kShare - 1 times as many
    // rows left out as read. Fewer than that for the least the selection now holds decide it
    // without counting the selection on.
    const qint64 fewestRest = (kShare - 1) * (first + 1);
    const qint64 rest = countUpTo(Counted::Rest, fewestRest);
    if (rest < fewestRest)
        return false;
    const qint64 most = first * kFewPieces;
    const qint64 few = countUpTo(Counted::Few, most + 1);
    if (few > most)
        return false;
    const qint64 neededRest = (kShare - 1) * few;
    return neededRest <= rest || countUpTo(Counted::Rest, neededRest) >= neededRest;
}

void ReportReader::eachPiece(const Pieces& pieces, const std::function<void(Recordset&)>& each) {
    if (!pieces.searched.isEmpty() && !pieces.few.isEmpty() && !pieces.rest.isEmpty()) {
        // The rows of a statement, counted up to most; not among the rows read, being none of
        // the report's. The last count of the selection's rows is the one read in one by.
        qint64 few = 0;
        const auto countUpTo = [&](Pieces::Counted which, qint64 most) {
            const bool isFew = which == Pieces::Counted::Few;
            const QString count = QStringLiteral("SELECT count(*) AS n FROM (") +
                                  (isFew ? pieces.few : pieces.rest) + QStringLiteral(" LIMIT ?)");
            const QVariantList params =
                (isFew ? pieces.fewParams : pieces.restParams) + QVariantList{most};
            m_statements.append({count, params});
            // One number, without a record set around it.
            const std::optional<QVariant> counted = m_conn.queryValue(count, params);
            const qint64 n = counted ? qint64(counted->toDouble()) : most;
            if (isFew)
                few = n;
            return n;
        };
        if (Pieces::readInOne(pieces.firstRows, countUpTo)) {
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

std::shared_ptr<const std::vector<std::string>> ReportReader::keptTextsAtHand(const QString& sql) {
    auto* file = dynamic_cast<SqliteConnection*>(&m_conn);
    auto kept = file ? file->keptTextsAtHand(sql) : nullptr;
    if (kept)
        m_statements.append({sql, {}});
    return kept;
}

void ReportReader::end() {
    if (!m_open)
        return;
    m_open = false;
    if (m_conn.inTransaction())
        m_conn.rollback();
}

}  // namespace report
