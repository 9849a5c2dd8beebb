#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/Recordset.h"

class SqliteRow;

// How a report reads: every query of one run inside one read transaction, so that what it
// prints is one snapshot of the database even while postings commit meanwhile. A failing query
// throws DbError, which ends the run; nothing of it is shown. The transaction ends with end()
// (before a modal preview shows) or when the reader goes away.
namespace report {

class ReportReader {
public:
    explicit ReportReader(Connection& connection);
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    Connection& connection() { return m_conn; }
    Recordset query(const QString& sql, const QVariantList& params = {});
    // On a company file, the statement's rows handed to each one after the other without a
    // record set (SqliteConnection::eachRow), and true; on the server nothing is run: false.
    bool eachRow(const QString& sql, const QVariantList& params,
                 const std::function<void(const SqliteRow&)>& each);
    // On a company file, the first column's texts of a statement without parameters in its
    // order: from the file on the first run and, while the database is unchanged, as the
    // connection kept them (SqliteConnection::keptTexts); on the server nothing is run: none.
    std::shared_ptr<const std::vector<std::string>> keptTexts(const QString& sql);
    // The same when the connection has them at hand (SqliteConnection::keptTextsAtHand), else
    // nullptr: nothing is read.
    std::shared_ptr<const std::vector<std::string>> keptTextsAtHand(const QString& sql);
    void end();

    // A long statement read a piece at a time in the order of its key, each piece a statement
    // of its own in the reader's one snapshot, handed to `each` as it comes: a report lays out
    // its first page once about a page of rows is read, not after the whole statement. The
    // first piece asks for firstRows rows, each next one for twice as many, so that the pieces
    // of the longest statement are a few dozen.
    struct Pieces {
        // "SELECT ... FROM ... WHERE ...": the statement up to its conditions, naming the key's
        // value "piecekey" among its columns.
        QString select;
        QVariantList params;
        // The key's expression, compared with the last one read: its values are unique over
        // the rows, a group's key where the rows are groups.
        QString key;
        QString groupBy;  // " GROUP BY ..." for rows that are groups by the key
        int firstRows = 100;
        // When more than 0 and fewer than firstRows: the rows the first piece asks for, as many
        // as it takes to finish the report's first page (PageFlow::rowsToFinishPage), so that
        // it shows after no row it does not print is read; the pieces after it go on as after
        // a first piece of firstRows, and a short selection is read as by firstRows.
        int pageRows = 0;
        // For a selection that may be short, all or none: the same statement up to its
        // conditions with them searched by their own index (a period by its date) rather than
        // met in the key's order; "SELECT 1 FROM ... WHERE ..." of at least as many rows, on
        // fewParams; and the same of the other rows the key's index holds for the statement
        // (the rest: few's and rest's rows are every one of them, each once), on restParams.
        // The rows are read in one by the searched statement, sorted, when they are no more
        // than firstRows, or no more than kFewPieces times firstRows and at most a kShare-th
        // part of the key's rows: walking the key's whole index for a small share of its rows
        // costs more than sorting them, and page 1 still waits for no more than some ten
        // pieces' rows.
        QString searched;
        QString few;
        QVariantList fewParams;
        QString rest;
        QVariantList restParams;
        static constexpr int kFewPieces = 10;
        static constexpr int kShare = 20;

        // Which count readInOne asks for, and up to how many rows: an answer of that many
        // means at least so many.
        enum class Counted { Few, Rest };
        using CountUpTo = std::function<qint64(Counted, qint64 most)>;
        // Whether the rows are read in one by the searched statement, by that rule, from
        // counts asked only as far as they can change the answer: a selection of most of the
        // rows is told by the few rows left out of it, without counting ten pieces of its own.
        static bool readInOne(int firstRows, const CountUpTo& countUpTo);

        // The whole statement in one, ordered by the key.
        QString whole() const;
        // A next piece's statement, after the key's value and the count of rows.
        QString next() const;
    };
    void eachPiece(const Pieces& pieces, const std::function<void(Recordset&)>& each);

    // The rows every reader of this program has read so far: how far a report had read when
    // it showed its first page.
    static quint64 rowsRead();

    // The statements this reader ran, with their values, for the benchmarks' query plans.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    const QList<Statement>& statements() const { return m_statements; }

private:
    Connection& m_conn;
    bool m_open = false;
    QList<Statement> m_statements;
};

}  // namespace report
