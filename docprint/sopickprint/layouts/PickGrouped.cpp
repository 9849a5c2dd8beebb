/*
 * Prints picking sheets for one sales order or a range, gathering lines of the same item base and
 * unit price under one group row. Run::run selects the orders, sets up the page and, order by
 * order, draws the head and then the lines, which repeat the head at their own page breaks. Page
 * numbers and the packer's line are overlaid once the document is complete. A preview marks
 * nothing; a print marks the fresh orders first and takes the marks back if the printer refuses
 * the document. Failures travel to run() as exceptions.
 */
#include "docprint/sopickprint/layouts/PickGrouped.h"

#include <QMap>
#include <QRect>
#include <vector>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FootFit.h"
#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
// The 101st order stops the selection with message 5000; the first 100 are still printed.
constexpr int kMaxOrders = 100;
constexpr int kMarkErrors = 10;

// Errors of the marks, counted over the whole marking; the next one ends it.
struct MarksFailed {};
// The day's number could not be drawn (its row held elsewhere past the busy timeout).
struct NumberFailed {
    // The original error travels along, so run() can report its cause.
    DbError error;
};

QString text(const Recordset& r, QStringView field) {
    return r.text(field);
}

// One print or preview run. The line height and printable width are measured once in run() and
// used by the drawing methods after that; the back-order flag changes with each order. The context
// and the writer are held by reference and must outlive the object.
class Run {
public:
    Run(const LayoutContext& ctx, bool preview)
        : m_ctx(ctx), m_preview(preview), m_w(ctx.preview.writer()) {}

    void run();

private:
    Recordset select();
    // The head is drawn in blocks, each taking the y to start at and returning the y where the
    // next one begins.
    int header(const Recordset& so);
    int topHeader(const Recordset& so, const QString& transaction);
    int titleTop(const std::vector<QRect>& info, const QStringList& lines, int top, int gap) const;
    int customerBlock(const Recordset& so, int y);
    int infoRow(const Recordset& so, int y);
    int columnTitles(int y);
    void lines(const Recordset& so, int y);
    void breakPage(const Recordset& so);
    void number(const QList<std::pair<int, int>>& orderPages);
    void mark(const QVariantList& keys);

    const LayoutContext& m_ctx;
    const bool m_preview;
    page::PageWriter& m_w;
    int m_lineHeight = 0;
    // Chooses qbord or qord in lines(); run() sets it before an order's lines are drawn.
    bool m_backOrder = false;
    QString m_transaction;
    int m_printable = 0;
};

Recordset Run::select() {
    const PrintWindow& win = m_ctx.window;
    const QString from = win.from.trimmed();
    const QString to = win.to.trimmed();
    // A From without a To means that single order. In the other query both ends are included, and
    // a From above the To finds nothing, which run() reports as not found.
    if (to.isEmpty())
        return docquery::rows(
            m_ctx.db, QStringLiteral("SELECT * FROM so WHERE invno = ? ORDER BY invno"), {from});
    return docquery::rows(
        m_ctx.db, QStringLiteral("SELECT * FROM so WHERE invno BETWEEN ? AND ? ORDER BY invno"),
        {from, to});
}

void Run::run() {
    try {
        Recordset orders = select();
        // Leaves before startDoc, so there is no document to kill.
        if (orders.eof()) {
            docrun::tell(loadMessage(3000, m_ctx.window.from.trimmed()), Module1::messageTitle(),
                         MsgIcon::Critical);
            return;
        }
        m_w.setPrintSink(m_ctx.sink);
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        m_w.setPreview(m_preview);
        m_w.setPhysicalPage(true);
        m_w.setFontName(QStringLiteral("Courier New"));
        m_w.setFontSize(12);
        m_w.startDoc();
        m_w.setLineSpacing(100);
        // The line height is measured by ending one empty line and taking the distance moved. The
        // font, its size and the line spacing must be set before this, or the room kept for the
        // packer's line would be wrong.
        const int y = m_w.currentY();
        m_w.paragraph();
        m_lineHeight = m_w.currentY() - y;
        for (auto set : {&page::PageWriter::setMarginLeft, &page::PageWriter::setMarginRight,
                         &page::PageWriter::setMarginTop, &page::PageWriter::setMarginBottom})
            (m_w.*set)(720);
        // The body (the remarks flowing on as the page writer lays them out) ends over the
        // packer's line on the last line over the margin.
        m_w.setMarginBottom(720 + m_lineHeight);
        // Back to the top left corner, because the measuring moved the cursor down.
        m_w.setCurrentX(720);
        m_w.setCurrentY(720);
        m_w.setTableBorder(0);
        // On a letter page 12240 twips wide, two margins of 720 leave 10800.
        m_printable = m_w.pageWidth() - (m_w.marginLeft() + m_w.marginRight());

        // Each order's pages, read from the document's own count, the flow's pages included.
        QList<std::pair<int, int>> orderPages;
        // The invoice numbers whose status is 0; these alone are marked as printed later.
        QVariantList fresh;
        bool firstOrder = true;
        for (; !orders.eof(); orders.moveNext()) {
            // Tested before newPage, so the order over the limit leaves no empty page behind.
            if (orderPages.size() == kMaxOrders) {
                docrun::tell(loadMessage(5000, text(orders, u"invno")), Module1::messageTitle(),
                             MsgIcon::Critical);
                break;
            }
            if (!firstOrder)
                m_w.newPage();
            firstOrder = false;
            // Read after newPage, so it is the number of this order's first page. If the first
            // order fills pages 1 to 3, its pair is 1 and 3, and the next order starts at 4.
            const int first = m_w.pageCount();
            m_backOrder = orders.value(u"ordtype").toInt() == 1;
            lines(orders, header(orders));
            orderPages.append({first, m_w.pageCount()});
            // A Null status counts as not fresh, in line with header(), which calls such an order
            // a reprint.
            const QVariant status = orders.value(u"ordstatus");
            if (!status.isNull() && status.toInt() == 0)
                fresh << orders.value(u"invno");
        }
        // The numbering needs the finished document: the total of an order's pages is known only
        // now.
        m_w.endDoc();
        number(orderPages);
        // A preview leaves here, before the marking, so the orders stay fresh for a later print.
        if (m_preview) {
            m_ctx.preview.showModal();
            return;
        }
        // The marks are committed before the document goes to the printer; if they cannot be set,
        // MarksFailed ends the run and nothing is printed.
        mark(fresh);
        m_w.setJobTitle(QStringLiteral("Picking Sheets"));
        if (!m_w.printDoc()) {
            // The marks stand only for a document the printer took.
            try {
                // An error while taking the marks back is dropped, so the report that the sheets
                // were not printed still follows.
                m_ctx.db.resetPrinted(QStringLiteral("so"), fresh);
            } catch (const DbError&) {
            }
            docrun::reportNotPrinted(QStringLiteral("The picking sheets"), true, m_w.printError());
            m_w.killDoc();
            return;
        }
        m_ctx.preview.unload();
    } catch (const NumberFailed& f) {
        // NumberFailed and MarksFailed do not derive from std::exception, so the last handler
        // would not catch them; they need handlers of their own.
        docrun::reportMarkFailure(f.error);
        m_w.killDoc();
    } catch (const MarksFailed&) {
        docrun::tell(QStringLiteral("Sales Order Status Cannot be updated! Please try later..."),
                     Module1::messageTitle(), MsgIcon::None);
        m_w.killDoc();
        m_ctx.preview.unload();
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        m_w.killDoc();
    }
}

// Draws the complete head of a page and returns the y for the first row. It serves an order's
// first page and, through breakPage, the later ones that lines() opens.
int Run::header(const Recordset& so) {
    QString transaction;
    const QVariant status = so.value(u"ordstatus");
    // A Null or non-zero status is shown as a reprint, in a preview too. A fresh order in a
    // preview gets a fixed word instead of a number, so looking at a sheet uses up none.
    if (status.isNull() || status.toInt() != 0)
        transaction = QStringLiteral("Reprint...");
    else if (m_preview)
        transaction = QStringLiteral("Preview...");
    else {
        const QDate today = m_ctx.now().date();
        int n = 0;
        try {
            n = drawTransactionNumber(m_ctx.db.connection(), today);
        } catch (const DbError& e) {
            // Wrapped so that run() can tell a failed draw from other database errors.
            throw NumberFailed{e};
        }
        // The day's number is padded to four digits: 7 becomes 0007, while 12345 keeps all five.
        transaction =
            today.toString(u"MMddyyyy") + u'-' + QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
    }
    int y = topHeader(so, transaction);
    y = customerBlock(so, y);
    y = infoRow(so, y);
    return columnTitles(y);
}

int Run::topHeader(const Recordset& so, const QString& transaction) {
    const QDateTime now = m_ctx.now();
    const int left = m_w.marginLeft();
    m_w.setCurrentY(m_w.marginTop());
    // Leaves the first line under the margin empty; number() writes the page count there
    // afterwards.
    m_w.paragraph();
    const int y0 = m_w.currentY();
    m_w.setFontBold(false);
    m_w.setTextAlign(6);
    m_w.setCurrentX(left);
    m_w.setCurrentY(y0);
    m_w.setFontSize(12);
    // The line spacing of 100 taken as twips, as the sheet has always drawn it: each line is
    // ended and followed by an empty one, which the 100 twips tighten.
    const int spacing = m_w.lineSpacing();
    // Where each line of the information block stands, for the title to keep clear of it.
    std::vector<QRect> infoBoxes;
    // The box is recorded before the text is drawn, because drawing moves the cursor. titleTop
    // later measures the title against these boxes.
    const auto infoText = [&](const QString& line) {
        m_w.setCurrentX(left);
        infoBoxes.emplace_back(left, m_w.currentY(), m_w.textWidth(line), m_w.textHeight(line));
        m_w.text(line);
    };
    const auto infoLine = [&](const QString& line, bool tighten) {
        infoText(line);
        m_w.paragraph();
        m_w.paragraph();
        if (tighten)
            m_w.setCurrentY(m_w.currentY() - spacing);
    };
    infoLine(QStringLiteral("PRINT DATE: ") + now.date().toString(u"MM/dd/yyyy") +
                 QStringLiteral("   PRINT TIME: ") + now.time().toString(u"HH:mm:ss") +
                 QStringLiteral("   USER: ") + report::gReportUserId,
             true);
    infoLine(QStringLiteral("DATE: ") + docfmt::date(so.value(u"invdate"), u"MM/DD/YYYY") +
                 QStringLiteral("   SORDER NO: ") + text(so, u"invno"),
             true);
    const QVariant version = so.value(u"versionstamp");
    // Uses infoText and a single paragraph, without the empty line that follows the two lines
    // above, so infoBottom lies directly under the block.
    infoText(QStringLiteral("MODIFIED: ") +
             (version.isNull() ? QStringLiteral("0") : version.toString()) +
             QStringLiteral("   SHEET TYPE: FULL"));
    m_w.paragraph();
    const int infoBottom = m_w.currentY();
    // Measured while the 12-point regular font is still set; the switch to bold 15 points would
    // make the gap wider.
    const int gap = m_w.textWidth(QStringLiteral(" "));
    m_w.setTextAlign(8);
    m_w.setFontBold(true);
    m_w.setFontSize(15);
    const QStringList title{QStringLiteral("PICKING SHEET"),
                            QStringLiteral("TRANSACTION: ") + transaction};
    // Must come after the bold 15-point font is set, since titleTop measures the title in the
    // current font.
    m_w.setCurrentY(titleTop(infoBoxes, title, y0, gap));
    m_w.text(title[0]);
    m_w.paragraph();
    m_w.text(title[1]);
    m_w.paragraph();
    m_w.setFontBold(false);
    m_w.setFontSize(12);
    // The rule under both blocks, never through their letters.
    m_w.setCurrentY(qMax(m_w.currentY(), infoBottom) + spacing);
    m_w.drawLine(left, m_w.currentY(), m_w.pageWidth() - m_w.marginRight(), m_w.currentY());
    m_w.paragraph();
    return m_w.currentY();
}

// The top of the title and its transaction line, flush right in the font in force: the
// information block's first line, or lower, below each line of the block that one of them would
// come nearer than gap to (a long user id reaches under the title).
int Run::titleTop(const std::vector<QRect>& info, const QStringList& lines, int top,
                  int gap) const {
    const int right = m_w.pageWidth() - m_w.marginRight();
    const int height = m_w.textHeight(QString());
    // Passes repeat until one finds no contact. A contact means the box reaches below the top of
    // the title, so the first one in a pass always moves top down; with finitely many boxes the
    // loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int width = m_w.textWidth(lines[i]) + gap;
            // The gap widens the box on its left side, so text that merely comes too close counts
            // as a contact.
            const QRect box(right - width, top + int(i) * height, width, height);
            for (const QRect& b : info) {
                if (box.intersects(b)) {
                    // QRect::bottom() is the last row inside the box, hence the + 1: a box at 1000
                    // with height 270 has bottom 1269 and moves top to 1270. box keeps its old
                    // position during this inner loop, so qMax stops a later, higher box from
                    // pulling top back up.
                    top = qMax(top, b.bottom() + 1);
                    moved = true;
                }
            }
        }
    }
    return top;
}

// Draws the billing and shipping addresses side by side. The billing address comes from the
// customer record, the shipping address from the order; when no customer is found, the left cell
// stays empty and the sheet is printed all the same.
int Run::customerBlock(const Recordset& so, int y) {
    const std::optional<Recordset> c = m_ctx.db.seekEqual(
        QStringLiteral("customer"), QStringLiteral("uididx"), so.value(u"CustNo"));
    m_w.setFontSize(12);
    m_w.setFontBold(false);
    m_w.setTextAlign(6);
    m_w.setCurrentY(y);
    m_w.setCurrentX(m_w.marginLeft());
    // Two equal columns: a printable width of 10800 gives 5400 each.
    const int h = int(Rounding::wholeHalfEven(m_printable / 2.0));
    const QString format = QStringLiteral("<%1|<%1;").arg(h);
    m_w.addTableCells(
        format, {{QStringLiteral("BILL TO  ( Acct #:") + text(so, u"CustNo") + QStringLiteral(" )"),
                  QStringLiteral("SHIP TO")}});
    QString billTo;
    if (c)
        billTo = text(*c, u"uname") + kCr + text(*c, u"address1") + kCr + text(*c, u"address2") +
                 kCr + text(*c, u"City") + QStringLiteral(", ") + text(*c, u"st") +
                 QStringLiteral(", ") + text(*c, u"zip") + kCr + text(*c, u"country");
    // Starts with a line break because the order side has no name line; the address lines then
    // stand level with those of the billing side.
    const QString shipTo = kCr + text(so, u"sAddress1") + kCr + text(so, u"sAddress2") + kCr +
                           text(so, u"sCity") + QStringLiteral(", ") + text(so, u"sstate") +
                           QStringLiteral(", ") + text(so, u"szip") + kCr + text(so, u"sCountry");
    m_w.setCurrentX(m_w.marginLeft());
    // Both addresses go in as one table row, so the rule below clears the longer of them.
    m_w.addTableCells(format, {{billTo, shipTo}});
    m_w.setCurrentY(m_w.currentY() + m_w.lineSpacing());
    m_w.drawLine(m_w.marginLeft(), m_w.currentY(), m_w.pageWidth() - m_w.marginRight(),
                 m_w.currentY());
    m_w.paragraph();
    return m_w.currentY();
}

int Run::infoRow(const Recordset& so, int y) {
    m_w.setCurrentY(y);
    m_w.setCurrentX(m_w.marginLeft());
    m_w.setFontSize(12);
    m_w.setFontBold(false);
    m_w.setTextAlign(6);
    // Eighths of the width: with 10800, a is 1350, the first column takes 2700 and the other six
    // 1350 each. The integer division can leave up to seven twips unused at the right.
    const int a = m_printable / 8;
    // arg() replaces all occurrences of the lowest marker, so the single second value fills the
    // six %2 places.
    const QString format = QStringLiteral("<%1|^%2|^%2|^%2|^%2|^%2|^%2;").arg(2 * a).arg(a);
    m_w.setTableBorder(0);
    m_w.addTable(format, u"", u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    m_w.setFontSize(10);
    m_w.setCurrentX(m_w.marginLeft());
    m_w.addTableCells(format, {{text(so, u"custpo"), text(so, u"terms"), text(so, u"salesman"),
                                docfmt::date(so.value(u"orddate"), u"MM/DD/YYYY"),
                                text(so, u"shipvia"), text(so, u"fob"), QString()}});
    m_w.setFontSize(12);
    m_w.paragraph();
    return m_w.currentY();
}

// Tenths of the width in the ratio 3 : 5 : 2, so 10800 gives 3240, 5400 and 2160. Column titles,
// group rows and the row height estimate share this format and therefore stay aligned.
QString lineFormat(int printable) {
    const int u = printable / 10;
    return QStringLiteral("<%1|<%2|>%3;").arg(3 * u).arg(5 * u).arg(2 * u);
}

int Run::columnTitles(int y) {
    m_w.setCurrentY(y);
    m_w.setCurrentX(m_w.marginLeft());
    m_w.setFontBold(true);
    m_w.drawLine(m_w.marginLeft(), y, m_w.pageWidth() - m_w.marginRight(), y);
    m_w.addTable(lineFormat(m_printable), u"", u"ITEM GROUP|DESCRIPTION & ITEM|UNIT PRICE;");
    m_w.setFontBold(false);
    // A gap of 100 under the titles; the y returned is where the rows start.
    m_w.setCurrentY(m_w.currentY() + 100);
    return m_w.currentY();
}

// Opens a page with the full head and leaves the cursor under it. A caller that goes on with rows
// must then set rowsTop to the new position.
void Run::breakPage(const Recordset& so) {
    m_w.newPage();
    m_w.setCurrentY(header(so));
}

void Run::lines(const Recordset& so, int y) {
    // Sorting by itemno puts the members of a group next to each other. The grouping relies on it,
    // because a row is compared with its direct successor and no other.
    Recordset rows = docquery::rows(
        m_ctx.db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY itemno, autonum"),
        {so.value(u"invno")});
    // A line starts no lower than four lines over the bottom margin: the line that ends the
    // group and the packer's line keep their room.
    const int limit = m_w.pageHeight() - footfit::kSheetMargin - 4 * m_lineHeight;
    // The rows end over the packer's line, on the last line over the sheet's margin.
    const int rowsEnd = m_w.pageHeight() - footfit::kSheetMargin - m_lineHeight;
    const QString format = lineFormat(m_printable);
    m_w.setCurrentY(y);
    // Where the rows of the current page begin. Breaks are made only when something already stands
    // below it; without that test a group too tall for a page would open one page after another.
    int rowsTop = y;
    // newGroup asks for a group row before the next sub item, lineStart for the indent at the
    // start of a printed line. A group can run over several lines, so the two change separately.
    bool newGroup = true;
    bool lineStart = true;
    const int count = rows.recordCount();
    for (int i = 0; i < count; ++i) {
        // Positions count from 1, the loop from 0.
        rows.setAbsolutePosition(i + 1);
        // Skipped for printing, yet still seen by the peek of the row before it.
        if (text(rows, u"itype").toUpper() == u"M")
            continue;
        // With a suffix of "." the item number is not divided: it stands whole as the group's base
        // and as the sub item.
        const ItemNumberSplit split = ItemNumberSplit::of(text(rows, u"itemno"));
        const QString base = split.suffix == u"." ? text(rows, u"itemno") : split.base;
        const QString sub = split.suffix == u"." ? text(rows, u"itemno") : split.suffix;
        const QVariant unit = rows.value(u"unit");
        // Rounded to a whole number here, so the conversion to an integer below cuts off no
        // fraction.
        const double quantity =
            Rounding::wholeHalfEven(rows.value(m_backOrder ? u"qbord" : u"qord").toDouble());
        if (newGroup) {
            const QStringList cells{base, text(rows, u"Description"),
                                    docfmt::number(unit, u"###,##0.00")};
            m_w.setFontBold(false);
            // A group whose row (a description of several lines) and first sub item would reach
            // the packer's line opens the next page under its head.
            const int needed = m_w.textHeight(QStringLiteral(" ")) + m_w.rowHeight(format, cells) +
                               2 * m_lineHeight;
            if (m_w.currentY() > rowsTop && m_w.currentY() + needed > rowsEnd) {
                breakPage(so);
                rowsTop = m_w.currentY();
            }
            m_w.paragraph();
            m_w.setCurrentX(m_w.marginLeft());
            m_w.addTableCells(format, {cells});
            lineStart = true;
            newGroup = false;
        }
        // The peek at the very next row, whatever its type.
        bool same = false;
        if (i + 1 < count) {
            rows.setAbsolutePosition(i + 2);
            // The next row belongs to the group if its base is equal and its price matches as text
            // with four decimals, so 2.5 and 2.50001 count as one price.
            const ItemNumberSplit next = ItemNumberSplit::of(text(rows, u"itemno"));
            const QString nextBase = next.suffix == u"." ? text(rows, u"itemno") : next.base;
            same = nextBase == base && docfmt::number(rows.value(u"unit"), u"0.0000") ==
                                           docfmt::number(unit, u"0.0000");
            // Back to the current row, since linenum is still to be read from it.
            rows.setAbsolutePosition(i + 1);
        }
        if (lineStart) {
            m_w.setFontBold(false);
            m_w.setFontSize(10);
            m_w.text(QStringLiteral("    "));
            lineStart = false;
        }
        m_w.setFontBold(true);
        m_w.setFontSize(11);
        m_w.text(QStringLiteral("- ") + sub);
        m_w.setFontSize(13);
        m_w.text(QString::number(qint64(quantity)));
        m_w.setFontSize(11);
        m_w.text(QStringLiteral(" "));
        m_w.setFontBold(false);
        m_w.setFontSize(8);
        const QVariant linenum = rows.value(u"linenum");
        QString tag =
            linenum.isNull() ? QString() : QStringLiteral("(#") + linenum.toString() + u')';
        if (same)
            tag += QStringLiteral("        ");
        if (!tag.isEmpty())
            m_w.text(tag);
        if (same) {
            // Sub items run on along the line until the cursor has passed 8640: at exactly 8640
            // one more is placed, at 8700 a new line begins. The three line ends are made in the
            // 8-point size of the tag.
            if (m_w.currentX() > 8640) {
                m_w.paragraph();
                m_w.paragraph();
                m_w.paragraph();
                lineStart = true;
                // Tested only after a finished line, so a break never splits one. newGroup stays
                // false, and the sub items go on under the new head without repeating the group
                // row.
                if (m_w.currentY() > limit) {
                    breakPage(so);
                    rowsTop = m_w.currentY();
                }
            }
        } else {
            m_w.setFontSize(11);
            m_w.paragraph();
            // Back to 12 points before the next group row is measured and drawn.
            m_w.setFontSize(12);
            lineStart = true;
            newGroup = true;
            if (m_w.currentY() > limit) {
                breakPage(so);
                rowsTop = m_w.currentY();
            }
        }
    }
    const QString remark = text(so, u"Remark");
    // A remark of blanks alone counts as none; any other is printed untrimmed.
    if (!remark.trimmed().isEmpty()) {
        // The remarks keep together over the packer's line: where they would reach it, they
        // open the next page.
        const int line = m_w.textHeight(QStringLiteral(" "));
        const int width = m_w.pageWidth() - m_w.marginLeft() - m_w.marginRight();
        // The two extra lines are the empty one and the caption. One break at most is made here: a
        // remark longer than a page flows on through the writer, and its pages still count, as
        // run() reads pageCount() afterwards.
        if (m_w.currentY() > rowsTop &&
            m_w.currentY() + 2 * line + m_w.boxTextHeight(remark, width) > rowsEnd)
            breakPage(so);
        m_w.paragraph();
        m_w.paragraph(QStringLiteral("*** Remarks ***"));
        m_w.paragraph(remark);
    }
}

void Run::number(const QList<std::pair<int, int>>& orderPages) {
    // The packer's line on the last line over the sheet's margin, under the body's last line.
    const int footY = m_w.pageHeight() - footfit::kSheetMargin - m_lineHeight;
    for (const auto& [first, last] : orderPages) {
        // Both ends of the pair count: pages 4 to 6 give 3, and are labelled 1/3, 2/3 and 3/3.
        const int n = last - first + 1;
        for (int p = first; p <= last; ++p) {
            // Writes onto a page that is already finished; the page line falls on the line
            // topHeader left empty.
            m_w.startOverlay(p);
            m_w.setFontSize(10);
            m_w.setFontBold(false);
            m_w.setTextAlign(8);
            m_w.setCurrentX(m_w.marginLeft());
            m_w.setCurrentY(m_w.marginTop());
            m_w.paragraph(QStringLiteral("Page: %1/%2").arg(p - first + 1).arg(n));
            m_w.setCurrentY(footY);
            m_w.setCurrentX(m_w.marginLeft());
            m_w.paragraph(QStringLiteral("PACKED BY") + QString(35, u'_'));
            m_w.setTextAlign(6);
            m_w.endOverlay();
        }
    }
    m_w.setFontSize(12);
}

// Sets the printed status of all given orders in one transaction, so either all are marked or
// none.
void Run::mark(const QVariantList& keys) {
    if (keys.isEmpty())
        return;
    // A failed attempt is rolled back and repeated from the first key. Ten errors are tolerated;
    // the eleventh raises MarksFailed.
    Connection& c = m_ctx.db.connection();
    int errors = 0;
    for (;;) {
        try {
            c.begin();
            // The condition on ordstatus leaves an order alone that was marked elsewhere in the
            // meantime; it matches no row, which is not an error.
            for (const QVariant& key : keys)
                c.execute(
                    QStringLiteral("UPDATE so SET ordstatus = 1 WHERE invno = ? AND ordstatus = 0"),
                    {key});
            c.commit();
            return;
        } catch (const DbError&) {
            c.rollback();
            if (++errors > kMarkErrors)
                throw MarksFailed{};
        }
    }
}

}  // namespace

// Looks up a message and puts insert in place of its first percent sign: 3000 with "1234" begins
// "Sales Order No : 1234 not found!". An unknown number gives an empty string.
QString loadMessage(int number, const QString& insert) {
    static const QMap<int, QString> table = {
        {3000, QStringLiteral("Sales Order No : % not found! No sales order selected.")},
        {5000, QStringLiteral("Only 100 sales orders can be printed at a time! Printing stopped "
                              "at Sales Order No : %")},
    };
    const QString message = table.value(number);
    const qsizetype at = message.indexOf(u'%');
    if (insert.isEmpty() || at < 0)
        return message;
    // Joined from pieces instead of QString::arg, so a percent sign inside the insert stays as it
    // is.
    return message.left(at) + insert + message.mid(at + 1);
}

// Draws the next number of the day in a transaction of its own, so the connection must not have
// one open. The commit stands by itself: a document killed later does not give its number back,
// and gaps can occur.
int drawTransactionNumber(Connection& c, const QDate& today) {
    c.begin();
    try {
        // One draw at a time, the first one adding the row included: SQLite's write transaction
        // holds the whole file, the server database this lock (two first draws each added a row
        // and both printed number 1).
        if (c.engine() != Connection::Engine::Sqlite)
            c.execute(QStringLiteral("LOCK TABLE config IN EXCLUSIVE MODE"));
        const std::optional<QVariant> rows =
            c.queryValue(QStringLiteral("SELECT COUNT(*) FROM config"));
        // The first row starts at 0 with today's date, and the update below turns it into 1.
        if (rows && rows->toInt() == 0)
            c.execute(QStringLiteral("INSERT INTO config (trdate, trno) VALUES (?, 0)"), {today});
        // The right-hand sides read the row as it was before the update, so CASE still sees the
        // old trdate although the same statement replaces it. A stored 7 becomes 8 on the same day
        // and 1 on any other.
        c.execute(QStringLiteral("UPDATE config SET trno = CASE WHEN trdate = ? THEN trno + 1 "
                                 "ELSE 1 END, trdate = ?"),
                  {today, today});
        // Read before the commit, while other draws are still kept out, so it is the number just
        // set.
        const std::optional<QVariant> n = c.queryValue(QStringLiteral("SELECT trno FROM config"));
        c.commit();
        return n ? n->toInt() : 0;
    } catch (...) {
        // Undoes the draw on any exception and passes it on; header() wraps a DbError for run().
        c.rollback();
        throw;
    }
}

void mDBStartPrintDoc(const LayoutContext& ctx, bool preview) {
    // A new Run for each call, so no measurement or flag carries over from one run to the next.
    Run(ctx, preview).run();
}
