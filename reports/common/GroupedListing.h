#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The listing of master keys (customers, vendors) with their documents of a period: one block
// per key (its heading row, its body rows, its totals), optionally grouped by a master column
// with group headings and totals, and the report totals. A report is a descriptor; the rows of
// every block come from one ordered query with the master columns joined. A block that runs
// over a page break starts the new page with its heading row again; closing lines never start
// a page without the last row above them, and a heading never ends one.
namespace listing {

// What a block's body holds: its documents, its items summed over the documents, or each
// document with its items.
enum class BodyKind { Documents, Items, DocumentsWithItems };

// The cells of a document row.
enum class DocumentCells {
    Typed,      // number, type, date, due date, total, balance
    Memo,       // number, date, memo, total, balance
    Reference,  // reference (custpo), number, type, date, due date, total, balance
};

// The sums of a block, a group and the report.
enum class Sum { Amount, Balance };

// A label and the sum printed after it.
struct TotalCell {
    QString label;
    Sum sum = Sum::Amount;
};

// How a block or a group closes: a paragraph of a label and the amount, a row of two labelled
// sums (label, amount, empty cell, label, amount), or (blocks of items) the summary row with
// the quantity and average price.
struct Footer {
    enum class Kind { Paragraph, Table, ItemSummary };
    Kind kind = Kind::Paragraph;
    QString label;  // Paragraph, ItemSummary
    // Table: the two labelled sums; the formats ungrouped and grouped. Paragraph: when given,
    // the labelled sums in place of label, joined by separator.
    QString separator;
    QList<TotalCell> cells;
    QString format;
    QString groupedFormat;
    // Table of a group: an empty line before the row when a group changes.
    bool blankBefore = false;
};

struct Master {
    QString table;      // customer, vendor
    QString blankKey;   // "** NO CUSTOMER NO"
    QString blankName;  // "*** Customer not Specified"
    QString notFound = QStringLiteral("*** Not Found ***");
    QString notFoundGrouped = QStringLiteral("*** Not Found ***");
    // The group columns by the group list's index from 1.
    QStringList groupColumns;
    // The documents' column that names the master (custno, salesman) and the master's telephone
    // column (empty: the heading row has none).
    QString keyColumn = QStringLiteral("custno");
    QString telColumn = QStringLiteral("tel");
    // Masters joined to the documents by LEFT JOIN: a key without a master row heads its own
    // block ("*** Not Found ***", or the blank texts for a blank key).
    bool outerJoin = false;
    // The blank texts of a grouped listing (empty: as ungrouped).
    QString blankKeyGrouped;
    QString blankNameGrouped;
};

struct ListingDescriptor {
    Master master;
    QString documents;  // soinv, poinv
    QString lines;      // soinvdetail, poinvdetail
    // Which documents count, on the documents' alias d.
    QString documentCondition;
    // Which of those documents' lines enter the item sums (empty: all of them).
    QString lineCondition;
    BodyKind body = BodyKind::Documents;
    DocumentCells documentCells = DocumentCells::Typed;
    int marginTop = 1900;

    QString masterFormat;
    QString masterTitles;
    QString documentFormat;
    QString documentTitles;
    QString itemFormat;
    QString itemTitles;
    // Item rows end in an empty cell.
    bool itemTrailingCell = false;
    // The heading row at 10 point, the body after it at 8.
    bool largeMasterRow = false;
    // Document rows bold, an empty line before each.
    bool spacedDocuments = false;
    bool boldHeadings = true;  // the column titles of the page header

    Footer keyFooter;
    Footer groupFooter;
    // Group footer paragraphs: the label when a group changes and after the last one.
    QString groupTotalLabel = QStringLiteral(" Group Total");
    QString lastGroupTotalLabel = QStringLiteral(" Group Total");
    QString firstGroupField = QStringLiteral(" Group Field: ");
    QString nextGroupField = QStringLiteral(" Group Field: ");
    // Empty lines after the last group's footer.
    int lastGroupBlankLines = 1;
    // An empty line between a group's total and its heavy rule when the group changes.
    bool groupChangeBlankLine = false;
    QList<TotalCell> reportTotals;
    QList<TotalCell> groupedReportTotals;
    // Further tables joined to the documents (" LEFT JOIN customer ON ..."), for the columns of
    // the run's row criteria.
    QString joins;
    // The report totals on one line, joined by this text (empty: a line each).
    QString totalsSeparator;
    // Item rows round their whole quantities half to even (2.5 gives 2) rather than by the mask.
    bool evenQuantities = false;
};

// One run's choice: the period, the criteria on the master table (terms after " AND ") and the
// group list index (0: none).
struct ListingRun {
    QDate from;
    QDate to;
    QString masterWhere;
    QVariantList masterParams;
    int groupIndex = 0;
    // Terms (after " AND ") that a document must meet to print and count: the others are read
    // but left out, so their master still heads its block.
    QString rowWhere;
    QVariantList rowParams;
};

// The one statement of a run and its values.
struct ListingQuery {
    QString sql;
    QVariantList params;
};
ListingQuery listingQuery(const ListingDescriptor& descriptor, const ListingRun& run);

// Writes the body on an open document.
void writeListing(page::PageWriter& writer, report::ReportReader& reader,
                  const ListingDescriptor& descriptor, const ListingRun& run);

// The column titles of the page header.
QList<report::PageHeader::HeadingRow> headingRows(const ListingDescriptor& descriptor);

}  // namespace listing
