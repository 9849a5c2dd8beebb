/*
 * Draws the parts of a statement page through the page writer and keeps the state of the customer
 * being printed. setUp begins the document, startCustomer clears the sums and page number and
 * copies the bill-to texts, and pageHeader lays out each page and fixes the limits of the lines
 * box. The line, room and footer methods measure against those limits, so they need a heading
 * printed first. age gathers the balances that agingFooter prints.
 */
#include "reports/custstmt/StatementPager.h"

#include "base/NumberFormat.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

const QString kFive = QStringLiteral("     ");
// The right edge of the bill-to box, and the room its lines keep from it.
constexpr int kBillToRight = 6000;
constexpr int kBillToPadding = 60;

// The layouts place their boxes for a page control that draws text on its baseline; this writer
// draws it from the top of its line, about one ascent lower. The boxes stand as much lower, so
// that they keep to the text as the layouts drew them: under the "BILL TO:" caption, the column
// headings on the top of the lines box.
constexpr int kBaselineShift = 200;

QString table2(const QString& a, const QString& b) {
    return a + u'|' + b;
}

}  // namespace

// Reads the row the set stands on, so the caller positions it first, and the query must supply all
// seven columns.
DocumentRow DocumentRow::of(const Recordset& rs) {
    DocumentRow r;
    r.invno = rs.text(u"invno");
    r.type = rs.text(u"type");
    r.invdate = rs.date(u"invdate");
    r.duedate = rs.date(u"duedate");
    r.total = rs.money(u"total");
    r.balance = rs.money(u"balance");
    r.memo = rs.text(u"memo");
    return r;
}

QString lineAmount(Money m) {
    return NumberFormat::format(m, u"###,##0.00");
}

QString footerAmount(Money m) {
    return NumberFormat::format(m, u"###,###.00");
}

QString checkAmount(Money m) {
    return NumberFormat::format(m, u"######.00");
}

QString lineDate(QDate d) {
    return NumberFormat::formatDate(d, u"mm/dd/yy");
}

StatementPager::StatementPager(page::PageWriter& writer, report::ReportReader& reader,
                               const StatementRequest& request, const CompanyHeader& company)
    : m_w(writer),
      m_reader(reader),
      m_request(request),
      m_company(company),
      m_rules(aging::BucketSet::Five, request.today) {}

void StatementPager::setUp(const QString& device, bool twoPartForm) {
    m_w.setDevice(device);
    m_w.setPhysicalPage(true);
    m_w.setMarginTop(540);
    m_w.setMarginBottom(540);
    if (twoPartForm) {
        m_w.setMarginLeft(300);
        m_w.setMarginRight(300);
    }
    page::ProgressTexts texts;
    texts.caption = QStringLiteral("Printing ...");
    texts.button = QStringLiteral("Cancel");
    texts.pageText = QStringLiteral("Now printing page %d");
    texts.deviceText = QStringLiteral("on the %s on %s");
    texts.window = true;
    texts.windowPos = 1;
    m_w.setProgressTexts(texts);
    m_w.setLineSpacing(100);
    m_w.setTextAlign(6);
    m_w.setFontBold(false);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(12);
    m_w.setTableBorder(0);
    m_w.startDoc();
    // The first customer of a document asks for no page break, and the first heading records
    // afresh where headings begin.
    m_newPage = false;
    m_headerTopSet = false;
}

namespace {

// This one list makes both the SELECT columns and the texts startCustomer copies, so a name added
// here is read and kept without further change.
const QStringList& billToNames() {
    static const QStringList names{"uname", "address1", "address2", "city",  "st",
                                   "zip",   "tel",      "fax",      "terms", "contact"};
    return names;
}

}  // namespace

QString billToColumns() {
    return billToNames().join(QStringLiteral(", "));
}

void StatementPager::startCustomer(const QString& custno) {
    Recordset row = m_reader.query(QStringLiteral("SELECT ") + billToColumns() +
                                       QStringLiteral(" FROM customer WHERE uid = ?"),
                                   {custno});
    row.moveFirst();
    // The row lives only as long as this call, which is enough because its texts are copied.
    startCustomer(custno, row.eof() ? nullptr : &row);
}

void StatementPager::startCustomer(const QString& custno, const Recordset* customerRow) {
    // Set by agingFooter, so the break comes before the next customer and no blank page follows
    // the last one.
    if (m_newPage)
        m_w.newPage();
    m_pageNumber = 0;
    // The sums belong to one customer and run on over all of that customer's pages, so they are
    // cleared here and not in pageHeader.
    for (Money& m : m_sums)
        m = Money();
    m_custno = custno;
    m_found = customerRow != nullptr;
    m_billTo.clear();
    if (customerRow) {
        for (const QString& name : billToNames())
            m_billTo.insert(name, customerRow->text(name));
    }
}

// Gives an empty text for a column outside billToNames and for a customer that was not found.
QString StatementPager::customerText(QStringView column) const {
    return m_billTo.value(column.toString());
}

void StatementPager::pageHeader(bool numbered) {
    page::PageWriter& w = m_w;
    w.paragraph();
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(14);
    w.setFontBold(true);
    w.setTextAlign(8);
    if (numbered)
        ++m_pageNumber;
    // The first heading of the document records its top; later ones go back to that height, so all
    // pages line up.
    if (!m_headerTopSet) {
        m_headerTop = w.currentY();
        m_headerTopSet = true;
    } else {
        w.setCurrentY(m_headerTop);
    }
    const QString title = QStringLiteral("STATEMENT");
    // Measured while the title's font is still set; the font changes below would give another
    // width.
    const int titleWidth = w.textWidth(title);
    w.paragraph(title);

    // The company block stands left of the title and of the page number, its lines wrapped
    // between their words in the room they leave: a long name or address goes on below,
    // moving what follows down, never under the title or the number.
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    w.setFontName(QStringLiteral("Times New Roman"));
    w.setFontSize(10);
    w.setFontBold(false);
    const QString pageText = QStringLiteral("Page: ") + QString::number(m_pageNumber);
    // A little more than the text's width, which is rounded to the twip.
    const int pageWidth = w.textWidth(pageText) + 2;
    // With 11000 between the margins and a title of 1700, wider than the page number, the company
    // lines get 11000 - 1700 - 300 = 9000. The lower limit of 1 keeps the width positive.
    const int room = qMax(1, right - left - qMax(titleWidth, pageWidth) - 300);
    // An empty text still takes the height of one letter, so a missing address line leaves a gap
    // instead of pulling up the lines below. The returned top lets the page number stand level
    // with a line.
    const auto line = [&](const QString& text) {
        const int top = w.currentY();
        const int height = qMax(w.boxTextHeight(text, room), w.textHeight(QStringLiteral("A")));
        w.boxText(text, left, top, room, height);
        w.setCurrentY(top + height);
        return top;
    };
    w.setFontSize(11);
    w.setFontBold(true);
    w.setTextAlign(6);
    w.setCurrentY(m_headerTop);
    line(m_company.name);
    w.setFontSize(10);
    w.setFontBold(false);
    line(m_company.address1);
    const int address2 = line(m_company.address2);
    if (numbered) {
        // The page number on the second address line's first line, against the right margin,
        // whole on that line.
        w.boxText(pageText, right - pageWidth, address2, pageWidth,
                  w.textHeight(QStringLiteral("A")));
    }
    line(m_company.tel);
    line(m_company.fax);
    // The last company line left the position below itself; going back up by one line puts
    // "Statement As Of" level with it.
    w.setCurrentX(left);
    w.setCurrentY(w.currentY() - w.textHeight(QStringLiteral("A")));

    w.setTextAlign(8);
    w.setFontSize(12);
    w.paragraph(QStringLiteral("Statement As Of : ") + lineDate(m_request.asOf));
    w.paragraph();
    w.setTableBorder(7);
    // The customer number as wide as a code.
    const QString boxFormat = QStringLiteral("=^2000|^2000");
    w.addTable(boxFormat, {},
               table2(QStringLiteral("Customer #"), QStringLiteral("Statement Date")));
    w.addTableCells(boxFormat, {{m_custno, lineDate(m_request.statementDate)}});
    w.setTextAlign(6);
    w.setTableBorder(0);

    w.paragraph(QStringLiteral("BILL TO:"));
    m_Y1 = w.currentY();
    // The shift cancels the 200 taken off, so the box runs from m_Y1 to m_Y1 + 1450.
    w.drawRectangle(w.marginLeft(), m_Y1 - 200 + kBaselineShift, kBillToRight,
                    m_Y1 + 1250 + kBaselineShift, QColor(Qt::white));
    w.setCurrentY(m_Y1 + 100);
    w.setFontSize(11);
    billTo();

    w.setFontSize(12);
    w.setFontBold(true);
    // Needed before laidLinesFormat, which gives the memo column what is left of this width; the
    // heading table then uses the format made there.
    m_W = w.pageWidth() - w.marginLeft() - w.marginRight();
    m_linesFormat = laidLinesFormat();
    w.setTableBorder(4);
    w.addTable(linesFormat(), {}, u"Invoice No.|Type|Date|Amount|Balance|Memo;");
    w.setTableBorder(0);
    w.setFontBold(false);
    m_Y2 = w.currentY();
    // The limit that linesBoxFull, noRoomFor and agingFooter measure from. The box is drawn from
    // m_Y2 down to m_L + 200, so its lower edge lies a little below the limit.
    m_L = m_Y2 + 8700;
    w.drawRectangle(w.marginLeft(), m_Y2 - 200 + kBaselineShift, w.marginLeft() + m_W,
                    m_L + kBaselineShift, QColor(Qt::white));
    w.setCurrentY(m_Y2 + 200);
    // The same size laidLinesFormat measured the columns with; another size here would no longer
    // match them.
    w.setFontSize(10);
}

void StatementPager::billTo() {
    page::PageWriter& w = m_w;
    if (customerFound()) {
        const auto t = [this](QStringView c) { return customerText(c); };
        // Each line on its line of the box, smaller where it would reach past the box's edge.
        const int width = kBillToRight - kBillToPadding - w.marginLeft();
        // With a left margin of 300 the width is 6000 - 60 - 300 = 5640. Each line moves down by
        // one letter height whatever its length, so a long name does not push the address down.
        const auto line = [&](const QString& text) {
            const int top = w.currentY();
            const int height = w.textHeight(QStringLiteral("A"));
            w.boxText(kFive + text, w.marginLeft(), top, width, height);
            w.setCurrentX(w.marginLeft());
            w.setCurrentY(top + height);
        };
        line(t(u"uname"));
        line(t(u"address1"));
        line(t(u"address2"));
        line(t(u"city") + QStringLiteral(", ") + t(u"st") + u' ' + t(u"zip"));
        w.setFontSize(8);
        w.text(QStringLiteral("       Tel: ") + t(u"tel") + QStringLiteral(" Fax: ") + t(u"fax") +
               QStringLiteral(" [") + t(u"terms") + u']');
        w.setCurrentX(w.marginLeft() + 5500);
        w.text(QStringLiteral("Contact: ") + t(u"contact"));
        w.paragraph();
        w.setFontSize(11);
        w.paragraph();
        return;
    }
    // A blank number and a number without a customer row get different messages.
    if (m_custno.trimmed().isEmpty())
        w.paragraph(kFive + QStringLiteral("*** Customer not Specified"));
    else
        w.paragraph(kFive + m_custno + kFive + QStringLiteral("*** Not Found ***"));
    // The lines heading starts at the current position, so these blank lines hold it down as the
    // address lines would.
    for (int i = 0; i < 4; ++i)
        w.paragraph();
}

// Turns true once the position is more than 8690 below m_Y2, and is meant to be asked after a line
// is printed.
bool StatementPager::linesBoxFull() const {
    return m_w.currentY() > m_L - 10;
}

// Relies on the height from measureLineHeight, which has to be taken earlier in the font of the
// lines to come. At a height of 230, three lines have no room once the position is past m_L - 690.
bool StatementPager::noRoomFor(int lines) const {
    return m_w.currentY() > m_L - lines * m_h;
}

void StatementPager::measureLineHeight() {
    m_h = m_w.textHeight(QStringLiteral("A"));
}

// The lines' columns as the lines lay them out in their font (10 points): the invoice number's
// as wide as a code, the memo giving up the room; the bold heading over them takes the same
// widths.
QString StatementPager::laidLinesFormat() {
    // The caller has already set the heading's bold 12 points, so size and weight are put back
    // after measuring.
    const double size = m_w.fontSize();
    const bool bold = m_w.fontBold();
    m_w.setFontSize(10);
    m_w.setFontBold(false);
    // The fixed columns take 1900 + 900 + 3 * 1400 = 7000, and the memo gets the rest of the box
    // width.
    const QList<int> widths =
        m_w.columnWidths(QStringLiteral("=1900|^900|<1400|>1400|>1400|< %1;").arg(m_W - 7000));
    m_w.setFontSize(size);
    m_w.setFontBold(bold);
    // One alignment mark per column, in the order of the format measured above; the loop stops at
    // six so that it stays within them.
    const char marks[] = "<^<>><";
    QStringList columns;
    for (qsizetype c = 0; c < widths.size() && c < 6; ++c)
        columns << QLatin1Char(marks[c]) + QString::number(widths[c]);
    return columns.join(u'|') + u';';
}

QString StatementPager::linesFormat() const {
    return m_linesFormat;
}

void StatementPager::linesRow(const QStringList& cells) {
    m_w.addTableCells(linesFormat(), {cells});
}

void StatementPager::documentLine(const DocumentRow& row) {
    QStringList cells{row.invno, row.type, lineDate(row.invdate), lineAmount(row.total),
                      lineAmount(row.balance)};
    // Only a B/F document gets a memo cell; the others pass five cells.
    if (row.trimmedType() == u"B/F")
        cells.append(QStringLiteral("CK/Ref: ") + row.memo.trimmed() +
                     QStringLiteral(" (Bounce Fee)"));
    linesRow(cells);
}

void StatementPager::age(const DocumentRow& row) {
    const QDate reference = aging::AgingRules::agingDate(
        aging::AgingBasis::InvoiceDueDate, row.trimmedType(), row.duedate, row.invdate);
    const int column = m_rules.bucketOf(reference);
    // Columns 0 to 3 have sums of their own; anything later goes into the total alone, from which
    // overNinety works it out.
    if (column < 4)
        m_sums[column] += row.balance;
    m_sums[4] += row.balance;
}

Money StatementPager::overNinety() const {
    // With 100 in column 0 and 50 beyond column 3, the total is 150 and this gives 150 - 100 = 50.
    return m_sums[4] - m_sums[0] - m_sums[1] - m_sums[2] - m_sums[3];
}

bool StatementPager::remarks(bool force) {
    const QString first = m_request.remark1.trimmed();
    const QString second = m_request.remark2.trimmed();
    QStringList lines;
    for (const QString& r : {first, second}) {
        if (!r.isEmpty())
            lines.append(r);
    }
    if (lines.isEmpty())
        return true;
    // The extra line is the blank one printed before the remarks, so two remarks need room for
    // three. On false nothing has been printed, and the call can be repeated on the next page;
    // force prints without the test.
    if (!force && noRoomFor(int(lines.size()) + 1))
        return false;
    m_w.paragraph();
    for (const QString& r : lines)
        m_w.paragraph(QString(10, u' ') + r);
    return true;
}

void StatementPager::agingFooter() {
    page::PageWriter& w = m_w;
    // A fixed place 600 below the limit, whatever the number of lines printed, which is 400 below
    // the edge of the drawn box.
    w.setCurrentY(m_L + 600);
    w.setFontBold(true);
    w.setFontSize(12);
    w.setTableBorder(7);
    // The first five columns take 1500 + 3 * 1700 + 1900 = 8500, and the total balance gets what
    // remains.
    const QString format = QStringLiteral("^1500|^1700|^1700|^1700|^1900|^ %1").arg(m_W - 8500);
    w.addTable(format, {},
               u"Current|OverDue 1-30|OverDue 31-60|OverDue 61-90|Over 90 Days|Total Balance");
    w.addTableCells(
        format, {{footerAmount(m_sums[0]), footerAmount(m_sums[1]), footerAmount(m_sums[2]),
                  footerAmount(m_sums[3]), footerAmount(overNinety()), footerAmount(m_sums[4])}});
    w.setTableBorder(0);
    m_newPage = true;
}

}  // namespace custstmt
