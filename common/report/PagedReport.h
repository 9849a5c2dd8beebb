#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/report/ReportOptions.h"

class Connection;
namespace page {
class PageWriter;
struct Document;
struct Page;
}  // namespace page

// A report printed as pages on the page preview's page control: the page set-up, the body the
// builder writes and the page breaks it flows into, the header drawn over every finished page,
// and the output to the modal preview or at once to the chosen printer. A failure anywhere
// shows its description, discards the document and shows or prints nothing.
namespace report {

struct PageSetup {
    QString device;  // the printer chosen in the form's list
    ReportOptions options;
    int marginTop = 1700;
    int marginLeft = 480;
    int marginRight = 480;
    int marginBottom = 480;
    bool landscape = false;
    // The title of the failure's message box; empty: "Tovan".
    QString failureTitle;
};

struct PageHeader {
    QString title;              // 12 point bold, centred, at titleY
    QString companyLine;        // when not empty: under the title, 10 point bold, centred
    QStringList criteriaLines;  // 8 point, at the left
    QString userId;             // after " By:"
    QString timeFormat = QStringLiteral("hh:mm");
    // The page control's alignment codes: 6 to 8 (on the baseline), or 3 to 5 (on the bottom).
    int leftAlignCode = 6;
    int titleY = 500;
    int ruleY = 1150;
    int rulePen = 20;
    // When set: the header's font (otherwise the report font stays) and the date line of each
    // page in place of dateLine().
    QString fontName;
    std::function<QString()> dateText;
    // Column titles under the rule, each a one-row table, closed by a second rule. The titles
    // stand shifted by headingShift twips (raised when negative) and the closing rule as far
    // back; the last row keeps headingLastRowSpacing twips below it.
    struct HeadingRow {
        QString format;
        QString row;
    };
    QList<HeadingRow> headingRows;
    // From page laterHeadingsFrom on (0: never) laterHeadingRows stand in place of headingRows:
    // the pages of a closing part that has columns of its own.
    int laterHeadingsFrom = 0;
    QList<HeadingRow> laterHeadingRows;
    bool headingBold = false;
    int headingShift = -100;
    int headingLastRowSpacing = 0;
};

// One body row of a page table from its cells: joined with "|". A cell's own "|" or ";" would
// start another column or row, so they print as look-alike characters instead.
QString tableRowText(const QStringList& cells);
// One cell as a table shows it: its own "|" or ";" would start another column or row, so they
// become look-alike characters.
QString tableCell(const QString& cell);
// The same row as its cells, for PageWriter::addTableCells, each shown by tableCell as
// tableRowText shows it: drawn alike, without the row's text joined and split again.
QStringList tableRowCells(QStringList cells);

// A table row drawn again at the top of a page that goes on with what it heads (a document over
// its items): its first cell followed by the mark "(continued)", so that it is not counted twice.
QString continuedRow(const QString& row);
// The same for a row given as its cells.
QStringList continuedCells(QStringList cells);

// Starts a new page when `height` twips of body no longer fit above the bottom margin of the
// current page; true when it did. A fresh page takes anything, as the page control's own
// breaks do. The page control breaks pages by itself where the body reaches the bottom margin;
// the builders keep the parts of a body together through the one rule of report::PageFlow,
// which asks this before it draws them.
bool keepTogether(page::PageWriter& writer, int height);

class PagedReport {
public:
    // The preview window's page control unless another is given (tests).
    explicit PagedReport(page::PageWriter* writer = nullptr);

    page::PageWriter& writer() { return *m_writer; }

    // One run: set-up and StartDoc, the body (whose reads, in one ReportReader, end with it, so
    // before the preview proper shows), EndDoc, the header on
    // every page, then the preview (modal) or the print on the chosen printer after which the
    // preview window is unloaded. False when the run failed: its description was shown
    // (OK, "Tovan"), the document discarded and nothing shown or printed. To the preview
    // window, page 1 shows as soon as it is laid out, with its header but for the count of
    // pages, while the rest is laid out: a body that reads in pieces as it lays out
    // (ReportReader::eachPiece) shows it after about a page of rows is read.
    using Body = std::function<void(page::PageWriter&)>;
    bool run(const PageSetup& setup, const PageHeader& header, bool preview, const Body& body);
    // The same run with a report's own headers, drawn by `headers` over the ended document.
    bool runWithHeaders(const PageSetup& setup, const std::function<void()>& headers, bool preview,
                        const Body& body);

    // The set-up with room for the header: where the header's column titles take more lines in
    // the report's size than in the default size (titles of columns narrowed for the codes), the
    // body starts as much lower, so that the titles stay above it. run() takes it by itself.
    static PageSetup withRoomForHeader(PageSetup setup, const PageHeader& header);

    // The body as a run lays it out: the set-up (with room for the header, when one is given),
    // StartDoc, the body and EndDoc. A body in a size larger than the default whose tables the
    // page cannot hold (their figures narrowed to keep inside the margins) is laid out again on
    // a landscape page, then in the next smaller size the report options offer, in the report's
    // own orientation and then landscape, down to the default size. The set-up it was laid out
    // with.
    PageSetup layOut(const PageSetup& setup, const PageHeader* header, const Body& body);

    // The steps of a run, for builders that need them apart. The header is laid out at single
    // spacing whatever line spacing the body left set.
    void start(const PageSetup& setup);
    void drawHeaders(const PageHeader& header);
    // The header over the pages first to last of a document that holds several: numbered from
    // 1 with their own count.
    void drawHeaders(const PageHeader& header, int firstPage, int lastPage);
    bool output(bool preview);

    // "Date :" + mm/dd/yy + " " + the time + " " + " By:" + user.
    static QString dateLine(const PageHeader& header);

private:
    bool runLaidOut(const PageSetup& setup, const PageHeader* header,
                    const std::function<void()>& headers, bool preview, const Body& body);
    // Page 1 as the preview shows it while the rest is laid out: the laid page with the header
    // drawn over it, its count of pages left out.
    std::shared_ptr<const page::Document> firstPageWithHeader(const page::Page& laid,
                                                              const PageHeader& header);

    page::PageWriter* m_writer;
    // For the next run: what the preview shows of page 1 before the end; empty: nothing.
    std::function<std::shared_ptr<const page::Document>(const page::Page&)> m_firstPage;
    QString m_earlyDate;  // the date line page 1 was shown with
    bool m_own;
    QString m_failureTitle;  // the title of the last start's failure box
};

}  // namespace report
