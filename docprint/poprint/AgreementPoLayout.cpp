/*
 * Prints purchase orders that end in a block to be signed, and defines the column sets of four
 * such styles. printAgreementPo() makes one Run; its run() goes through the orders by number,
 * body() writes lines, totals, remark and block, and header() is laid over the finished pages,
 * because "Page: n/N" needs the final count. Printing makes one document per order, while a
 * preview gathers the orders in one. AgreementColumns holds what differs between styles. m_invno
 * has to be set before body() or header(), which use it in their texts and error messages.
 */
#include "docprint/poprint/AgreementPoLayout.h"

#include <QHash>

#include "base/DbError.h"
#include "base/Money.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/poprint/PoJobFrame.h"
#include "docprint/poprint/PoRows.h"
#include "ui/page/PageWriter.h"

namespace po {

namespace {

const QString kCr = QStringLiteral("\r");
// The address blocks: the company's and the ship-to address in the last column, as wide as the
// margins leave it (4600 would reach 680 past the right one).
constexpr QStringView kVendorFormat = u"<1040|<4700|<1140|<3920";
// The first two columns add up to 5740 in both formats (1040 + 4700 and 1440 + 4300), so "SHIP
// TO:" stands right under "BILL TO:". Widths may be shifted between those two columns only if the
// sum is kept.
constexpr QStringView kShipToFormat = u"<1440|<4300|<1140|<3920";

// "10", "12.5", "0.5", "0": no separators, no fixed decimals.
QString plainNumber(double v) {
    // Four decimals first, then the zeros go, then a bare point: 12.5 becomes "12.5000" and
    // "12.5", 10 becomes "10.0000", "10." and "10". The point stops the loop, so zeros of the
    // whole part stay.
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims to "-0", which is shown as
    // "0".
    return t == u"-0" ? QStringLiteral("0") : t;
}

// "␠12", "␠2.5", "-3": the quantity as plain decimal text, a blank where a minus would stand.
QString plainQuantity(double q) {
    return q < 0 ? plainNumber(q) : QStringLiteral(" ") + plainNumber(q);
}

// The pointer leads to an optional that is empty when the item is not on file or was not read; the
// cell is then blank. The pointer itself must not be null.
QString itemText(const AgreementLine& l, QStringView column) {
    return *l.item ? (*l.item)->text(column) : QString();
}

QString signatureLine() {
    // 55 + 11 + 25 = 91 characters. The caption lines are spaced with blanks to stand under the
    // two rules, which works only in a fixed-width font.
    return QString(55, u'_') + QString(11, u' ') + QString(25, u'_');
}

// One print or preview of one style. It keeps references to the context, the columns and the
// preview's writer, so these must outlive it.
class Run {
public:
    Run(const LayoutContext& ctx, const AgreementColumns& columns, bool preview)
        : m_ctx(ctx),
          m_columns(columns),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, QStringLiteral("po")) {}

    bool run();

private:
    double value(const Recordset& r, QStringView column) const;
    void body(const Recordset& order);
    void header(const Recordset& order, int n, int count);
    void vendorBlock(const Recordset& order);
    void shipToBlock(const Recordset& order);

    const LayoutContext& m_ctx;
    const AgreementColumns& m_columns;
    const bool m_preview;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    // Set by run() before the first order and the same for the whole run.
    bool m_shipTo = false;
    // Keeps misses too, as an empty optional, so an item that is not on file is also looked up
    // only once.
    QHash<QString, std::optional<Recordset>> m_items;
    QString m_invno;
};

double Run::value(const Recordset& r, QStringView column) const {
    const QVariant v = r.value(column);
    // A Null in a figure that goes into an amount stops the run with the order and column named,
    // rather than counting as zero.
    if (v.isNull())
        throw LayoutError(
            QStringLiteral("Purchase order %1: %2 has no value").arg(m_invno, column.toString()));
    return v.toDouble();
}

bool Run::run() {
    // The result is true only when every order was printed. Nothing found, a print that did not
    // end well and a preview all give false.
    return docrun::markedRun(m_ctx, m_marks, [this] {
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        // Both ends of the range are included: the same number in from and to gives that one
        // order.
        Recordset orders = docquery::rows(
            m_ctx.db,
            QStringLiteral("SELECT * FROM po WHERE invno >= ? AND invno <= ? ORDER BY invno"),
            {m_ctx.window.from, m_ctx.window.to});
        if (!docrun::foundAny(orders, m_ctx.window, QStringLiteral("Purchase Order")))
            return false;
        QString names;
        for (int i = 0; i < orders.fieldCount(); ++i)
            names += u',' + orders.field(i).name;
        // The ship-to address is used only where the style wants it and the po table has the
        // columns; otherwise shipToBlock() writes "SAME AS ABOVE".
        m_shipTo =
            m_columns.shipTo && names.contains(u"sadressname") && names.contains(u"scountry");
        m_w.setMarginLeft(720);
        m_w.setMarginRight(720);
        // The body starts below the band that header() fills later from 720 down. With a top
        // margin of 4608 the head has 3888 twips; a taller head would run into the lines.
        m_w.setMarginTop(m_columns.topMargin);
        m_w.setMarginBottom(720);
        m_w.setTableBorder(0);
        m_w.startDoc();
        // A preview holds every order in page order: each order's pages, numbered on their own.
        struct Range {
            int first;
            int last;
            Recordset order;
        };
        // Each entry has its own Recordset standing on its order, since the heads are drawn after
        // the loop has moved orders to the end.
        QList<Range> ranges;
        for (; !orders.eof(); orders.moveNext()) {
            m_invno = orders.text(u"invno");
            const int first = m_w.pageCount();
            if (m_preview && !ranges.isEmpty())
                m_w.newPage();
            // Counted before newPage(), so the order starts one page later. If the first order
            // fills pages 1 to 2, the second starts at 3; if it ends at 5, its heads read 1/3 to
            // 3/3.
            const int start = m_preview && !ranges.isEmpty() ? first + 1 : 1;
            body(orders);
            if (m_preview) {
                ranges.append({start, m_w.pageCount(), orders});
                continue;
            }
            docrun::markUnprinted(m_marks, orders);
            // The document has to end before the heads are drawn: only then is the page count that
            // they print final.
            m_w.endDoc();
            const int count = m_w.pageCount();
            for (int p = 1; p <= count; ++p) {
                m_w.startOverlay(p);
                header(orders, p, count);
                m_w.endOverlay();
            }
            m_w.setPreview(false);
            // A failure ends the whole run here, so the orders after this one are not printed.
            if (!docrun::printEnded(m_w, m_ctx.window.copies, m_marks,
                                    QStringLiteral("Purchase Order ") + m_invno))
                return false;
            m_w.startDoc();
        }
        if (m_preview) {
            m_w.endDoc();
            for (const Range& r : ranges) {
                m_invno = r.order.text(u"invno");
                for (int p = r.first; p <= r.last; ++p) {
                    m_w.startOverlay(p);
                    header(r.order, p - r.first + 1, r.last - r.first + 1);
                    m_w.endOverlay();
                }
            }
            m_w.setPreview(true);
            m_ctx.preview.showModal();
            return false;
        }
        docrun::endPrintRun(m_ctx);
        return true;
    });
}

void Run::body(const Recordset& order) {
    Recordset lines = docquery::rows(m_ctx.db, m_columns.linesQuery, {order.value(u"invno")});
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(10);
    // A Null payflag reads as a finished order, a Null ordtype as a back order.
    const QVariant payflag = order.value(u"payflag");
    const QVariant ordtype = order.value(u"ordtype");
    // Styles without nullBasis leave the choice to basisOf(). With it, a payflag of 3 or more
    // gives Received; below that ordtype decides: payflag 1 with ordtype 0 gives Ordered, with
    // ordtype 1 or Null BackOrdered.
    const Basis basis = !m_columns.nullBasis                          ? basisOf(order)
                        : payflag.isNull() || payflag.toDouble() >= 3 ? Basis::Received
                        : ordtype.isNull() || ordtype.toDouble() != 0 ? Basis::BackOrdered
                                                                      : Basis::Ordered;
    Money subtotal;
    double quantityTotal = 0;
    // Lives across the loop so that its number counts on from 1 within the order; the other fields
    // are set anew for each line.
    AgreementLine l;
    std::optional<Recordset> item;
    for (; !lines.eof(); lines.moveNext()) {
        ++l.number;
        // Emptied for every line, so a style that does not read items, or a missing item, never
        // shows the item of the line before.
        item.reset();
        if (m_columns.readsItem) {
            // One seek per item number of the run: the orders of a run share their items.
            const QString itemno = lines.text(u"itemno");
            auto found = m_items.constFind(itemno);
            if (found == m_items.constEnd())
                found = m_items.insert(
                    itemno,
                    m_ctx.db.seekEqual(QStringLiteral("item"), QStringLiteral("uididx"), itemno));
            item = *found;
        }
        // Called for the check alone: a Null price or quantity is reported here, before
        // lineAmount() works with it. Which quantity column counts depends on the basis.
        value(lines, u"unit");
        value(lines, basis == Basis::Ordered       ? u"qord"
                     : basis == Basis::BackOrdered ? u"qbord"
                                                   : u"qshp");
        // The extended column is required only for an order on the Ordered basis; on the others it
        // may be Null.
        if (basis == Basis::Ordered)
            value(lines, u"extended");
        const LineAmount a = lineAmount(basis, lines);
        // These point at locals of body(), so a cells callback may use them during its call but
        // must not keep them.
        l.line = &lines;
        l.item = &item;
        l.quantity = a.quantity;
        l.amount = a.amount.toDouble();
        m_w.setFontBold(false);
        m_w.addTableCells(m_columns.lineFormat, {m_columns.cells(l)});
        subtotal += a.amount;
        // Rounded after each line, with halves going to the even number: 0 + 2.5 gives 2, then 2 +
        // 1.5 = 3.5 gives 4. The total is therefore always whole, and the cast to qint32 below
        // drops no fraction.
        quantityTotal = Rounding::wholeHalfEven(quantityTotal + a.quantity);
    }

    // The totals between two rules.
    m_w.setLineSpacing(100);
    const int left = m_w.marginLeft();
    const int right = m_w.pageWidth() - m_w.marginRight();
    // The rule stands 100 below the last line and the totals start 300 below it, which leaves 200
    // between them; the second rule closes the row in the same way.
    m_w.drawLine(left, m_w.currentY() + 100, right, m_w.currentY() + 100);
    m_w.setCurrentY(m_w.currentY() + 300);
    m_w.setFontBold(true);
    // Lines of 1000 with freight 50, tax 80 and discount 30 give 1100. The three order fields must
    // have a value: a Null stops the run.
    const Money grand = subtotal + Money::fromDouble(value(order, u"freight")) +
                        Money::fromDouble(value(order, u"tax")) -
                        Money::fromDouble(value(order, u"dc"));
    // On its line, its total whole: smaller where a large one would not fit.
    headfit::figures(m_w, m_columns.lineFormat,
                     m_columns.totals(qint32(quantityTotal), grand.toDouble()));
    m_w.setFontBold(false);
    m_w.drawLine(left, m_w.currentY() + 100, right, m_w.currentY() + 100);
    m_w.setCurrentY(m_w.currentY() + 400);

    // The remark.
    m_w.setFontBold(true);
    m_w.addTableCells(u"10800", {{QStringLiteral("Special Instruction/Remark:")}});
    m_w.setFontBold(false);
    const QString remark = order.text(u"Remark");
    // A remark of blanks only adds no row; the caption above is printed in either case.
    if (!remark.trimmed().isEmpty())
        m_w.addTableCells(u"10800", {{remark}});

    // The agreement block from its fixed height of the last page.
    m_w.paragraph();
    m_w.paragraph();
    // Text that already reaches below blockTop sends the block to a page of its own. With blockTop
    // 12500, text ending at 12000 keeps the block on this page and text ending at 12800 opens a
    // new one; the block's height on the page is the same both times.
    if (m_w.currentY() > m_columns.blockTop)
        m_w.newPage();
    m_w.setCurrentY(m_columns.blockTop);
    m_w.setFontBold(m_columns.blockBold);
    m_w.setFontName(QStringLiteral("Courier New"));
    // The block keeps to its band above the bottom margin: this writer's lines are taller than
    // the band was measured for, so they close up as far as it needs.
    // A line wider than the page (the signature rules at 10 pt) prints smaller rather than
    // wrapping.
    const int room = m_w.pageHeight() - m_w.marginBottom() - m_columns.blockTop;
    const int width = m_w.pageWidth() - m_w.marginLeft() - m_w.marginRight();
    // The heights below must be measured at full spacing, since the percentage worked out from
    // them is relative to it.
    m_w.setLineSpacing(100);
    QList<double> sizes;
    int height = 0;
    for (const auto& [size, text] : m_columns.block) {
        double points = size;
        m_w.setFontSize(points);
        // A 91-character signature rule at 10 points is about 91 x 120 = 10920 twips wide, over
        // the 10800 between the margins; at 9.5 points it is about 10374 and fits. The loop stops
        // at 6 points even if the text is still too wide.
        while (points > 6 && m_w.textWidth(text) > width)
            m_w.setFontSize(points -= 0.5);
        sizes << points;
        height += m_w.textHeight(text);
    }
    // A room of 2620 for a height of 3000 gives 87 %. The integer division rounds down, so the
    // closed-up lines do not come out taller than the room.
    if (height > room)
        m_w.setLineSpacing(100 * room / height);
    // The sizes were collected in the order of the block, so the same index gives a line its
    // measured size.
    for (qsizetype i = 0; i < m_columns.block.size(); ++i) {
        m_w.setFontSize(sizes[i]);
        m_w.paragraph(m_columns.block[i].second);
    }
    // In a preview the next order's body follows on the same writer and sets no spacing before its
    // lines.
    m_w.setLineSpacing(100);
    m_w.setFontBold(false);
}

// Draws on a page whose body is already there: it starts at a fixed height and must end above the
// style's top margin, whatever the length of the texts. n and count are the order's own page
// numbers, not those of the preview document.
void Run::header(const Recordset& order, int n, int count) {
    m_w.setCurrentY(720);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontBold(false);
    m_w.setFontSize(10);
    m_w.setTextAlign(8);
    m_w.paragraph(QStringLiteral("Page: %1/%2").arg(n).arg(count));
    m_w.setTextAlign(6);
    // This page writer's lines are taller than the header's band was measured for: at 80 % the
    // header ends above the body's top margin.
    m_w.setLineSpacing(80);
    const CompanyHeader& c = m_ctx.company;
    // Every line of the head keeps to its one line: the body starts at a fixed height under it.
    const int right = m_w.pageWidth() - m_w.marginRight();
    headfit::line(m_w, c.name, m_w.marginLeft(), right);
    headfit::line(m_w, c.tel + QStringLiteral("  ") + c.fax, m_w.marginLeft(), right);
    m_w.paragraph();
    m_w.setFontBold(true);
    m_w.setFontSize(18);
    // Title and order number share one line in two sizes; the line ends with the "\r" after the
    // number.
    m_w.text(QStringLiteral("  PURCHASE ORDER"));
    m_w.setFontSize(m_columns.numberPoints);
    m_w.text(QString(21, u' ') + QStringLiteral("P.O NO :") + m_invno + kCr);
    m_w.setFontSize(10);
    m_w.setFontBold(false);
    m_w.paragraph();
    vendorBlock(order);
    shipToBlock(order);
    m_w.setFontBold(true);
    // Room under the letters of the two rows that a rule follows 100 above their end.
    const int datesTop = m_w.currentY();
    m_w.setTableSpacing(0, 100);
    m_w.addTableCells(
        u"<1440|<4300|<1740|<4000",
        {{QStringLiteral("*SHIP DATE:"), date(order.value(u"orddate"), m_invno, u"orddate"),
          QStringLiteral("*CANCEL DATE:"),
          date(order.value(u"CancelDate"), m_invno, u"CancelDate")}});
    m_w.setFontBold(false);

    m_w.setPen(20, 0);
    m_w.setCurrentY(m_w.currentY() - 100);
    framerule::acrossUnder(m_w, datesTop);
    m_w.setCurrentY(m_w.currentY() + 400);
    const int headsTop = m_w.currentY();
    m_w.setFontBold(true);
    m_w.addTable(m_columns.headFormat, u"", m_columns.heads);
    // Back to no extra spacing, so that the 100 meant for the two ruled rows does not stay set for
    // later tables.
    m_w.setTableSpacing(0, 0);
    m_w.setFontBold(false);
    m_w.setPen(10, 0);
    m_w.setCurrentY(m_w.currentY() - 100);
    // The double rule keeps its gap under the first, which runs clear of the heads' letters.
    const int first = framerule::acrossUnder(m_w, headsTop);
    m_w.setCurrentY(m_w.currentY() + 50);
    framerule::across(m_w, first + 50);
    m_w.setPen(0, 0);
    m_w.setFontSize(12);
    // Undoes the 80 % of the head, which would otherwise close up the lines written next.
    m_w.setLineSpacing(100);
}

void Run::vendorBlock(const Recordset& order) {
    const std::optional<Recordset> v = m_ctx.db.seekEqual(
        QStringLiteral("vendor"), QStringLiteral("uididx"), order.value(u"CustNo"));
    QString vendor = QStringLiteral("*** Vendor Not Fount ***");
    // No vendor row: no second address line, so the filler keeps the blocks below in place.
    bool filler = true;
    if (v) {
        const QString address2 = v->text(u"address2");
        // Three lines (name, address, city) and the blank one take the same four lines as an
        // address with a second line. The country is added only in that four-line form.
        filler = address2.isEmpty();
        vendor = v->text(u"uname") + kCr + v->text(u"address1") + kCr;
        if (!filler)
            vendor += address2 + kCr;
        vendor += v->text(u"city") + QStringLiteral(", ") + v->text(u"st") + QStringLiteral(" ") +
                  v->text(u"zip");
        if (!filler)
            vendor += QStringLiteral(" ") + v->text(u"country");
    }
    const CompanyHeader& c = m_ctx.company;
    // The head's band holds the block's lines only: each keeps to its line.
    headfit::rowOfLines(m_w, kVendorFormat,
                        {QStringLiteral("VENDOR:"), vendor, QStringLiteral("BILL TO:"),
                         c.name + kCr + c.address1 + kCr + c.address2},
                        filler ? 3 : 4);
    // The fourth line of the shorter form; without it the ship-to block and everything below would
    // move up by a line.
    if (filler)
        m_w.paragraph();
}

void Run::shipToBlock(const Recordset& order) {
    constexpr QStringView format = kShipToFormat;
    const QString d = date(order.value(u"invdate"), m_invno, u"invdate");
    const QString name = m_shipTo ? order.text(u"sadressname") : QString();
    // Always four entries, blank where unused, so the block is four rows high for any address.
    QStringList shipTo(4);
    // The match with " None" is exact, including its leading blank; such a name, like an empty
    // one, means no separate address.
    if (!m_shipTo || name == u" None" || name.isEmpty()) {
        shipTo[0] = QStringLiteral("SAME AS ABOVE");
    } else {
        const QString city = order.text(u"sCity") + QStringLiteral(", ") + order.text(u"sstate") +
                             QStringLiteral(" ") + order.text(u"szip") + QStringLiteral(" ") +
                             order.text(u"sCountry");
        const QString address2 = order.text(u"sAddress2");
        shipTo[0] = name;
        shipTo[1] = order.text(u"sAddress1");
        // Without a second address line the city moves up to the third row, and the blank row
        // comes last instead of in the middle.
        if (address2.trimmed().isEmpty()) {
            shipTo[2] = city;
        } else {
            shipTo[2] = address2;
            shipTo[3] = city;
        }
    }
    // Each row on its one line.
    const QStringList rows[] = {
        {QStringLiteral("*DATE     :"), d, QStringLiteral("SHIP TO:"), shipTo[0]},
        {QStringLiteral("*SHIP VIA :"), order.text(u"shipvia"), QString(), shipTo[1]},
        {QStringLiteral("*TERM     :"), order.text(u"terms"), QString(), shipTo[2]},
        {QStringLiteral("*F.O.B.   :"), order.text(u"fob"), QString(), shipTo[3]}};
    // The limit of one line per row keeps a long ship via or terms text from pushing the column
    // heads into the body.
    for (const QStringList& row : rows)
        headfit::rowOfLines(m_w, format, row, 1);
}

}  // namespace

// The confirmation and agreement block of the three styles told together.
QList<std::pair<double, QString>> agreementBlock() {
    const QString captions = QStringLiteral("   Signature,      Title,        Name        ") +
                             QString(11, u' ') + QStringLiteral("              Confirmation Date");
    // Each pair is a size in points and a line of text, printed in this order; an empty text gives
    // a blank line. A line added here makes body() close up the spacing once the block outgrows
    // its room.
    return {
        {8, QStringLiteral("Please fax/mail back this purchase order with confirmation date and "
                           "signature of authorized person")},
        {8, QStringLiteral("Signature from both parties are required prior to production.")},
        {8, QString()},
        {10, QStringLiteral("I,_____________________ AGREE TO THE ABOVE INFORMATION AND "
                            "CERTIFY THAT")},
        {10, QStringLiteral("THIS AGREEMENT WILL BE MET IN COMPLETION AND ITS ENTIRETY.")},
        {10, QString()},
        {8, signatureLine()},
        {8, captions},
        {8, QString()},
        {8, signatureLine()},
        {8, QStringLiteral("Consignee Authorized signature,  Title,   Name ") + QString(11, u' ') +
                QStringLiteral("                  Date")}};
}

AgreementColumns vendItemColumns() {
    AgreementColumns c;
    c.block = agreementBlock();
    c.lineFormat = QStringLiteral("<500|<1200|<1500|<3800|<800|>800|>1000|>1200;");
    // The head of the second column is 100 wider than its cells and that of the third 100 narrower
    // (1300 + 1400 = 1200 + 1500), so the heads from DESCRIPTION on still stand over their
    // columns.
    c.headFormat = QStringLiteral("<500|<1300|<1400|<3800|<800|>800|>1000|>1200;");
    c.heads = QStringLiteral("NO|VENDOR NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL;");
    c.cells = [](const AgreementLine& l) {
        const Recordset& line = *l.line;
        // From the item row that body() looked up; blank where the item is not on file.
        const QString vendorNo = *l.item ? (*l.item)->text(u"custom2") : QString();
        return QStringList{QString::number(l.number),
                           vendorNo,
                           line.text(u"itemno"),
                           line.text(u"Description"),
                           line.text(u"um"),
                           plainQuantity(l.quantity),
                           money(line.value(u"unit").toDouble()),
                           money(l.amount)};
    };
    // Eight cells for the eight widths of lineFormat, because the totals row is drawn in that
    // format: the quantity has to stay in the seventh-from-first order of the heads, under QTY.
    c.totals = [](qint32 quantity, double grand) {
        return QStringList{QString(), QString(),
                           QString(), QStringLiteral("TOTAL"),
                           QString(), QString::number(quantity),
                           QString(), money(grand)};
    };
    return c;
}

AgreementColumns longDescRemarkColumns() {
    AgreementColumns c;
    c.block = agreementBlock();
    // The left join keeps lines whose item is not on file; their unamelong is then Null. The query
    // takes the order number as its one parameter.
    c.linesQuery = QStringLiteral(
        "SELECT podetail.*, item.unamelong FROM podetail LEFT JOIN item ON podetail.itemno = "
        "item.uid WHERE podetail.invno = ? ORDER BY autonum");
    c.lineFormat = QStringLiteral("<500|<1500|<4800|<800|>1000|>900|>1300;");
    c.headFormat = c.lineFormat;
    c.heads = QStringLiteral("NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL;");
    // The join already brings the long name, so body() needs no lookup per line.
    c.readsItem = false;
    c.cells = [](const AgreementLine& l) {
        const Recordset& line = *l.line;
        // Only a Null falls back to the line's own description; a long name that is stored but
        // empty prints as empty.
        const QVariant longName = line.value(u"unamelong");
        return QStringList{QString::number(l.number),
                           line.text(u"itemno"),
                           longName.isNull() ? line.text(u"Description") : longName.toString(),
                           line.text(u"um"),
                           plainQuantity(l.quantity),
                           plainNumber(line.value(u"unit").toDouble()),
                           plainNumber(l.amount)};
    };
    c.totals = [](qint32 quantity, double grand) {
        return QStringList{QString(),
                           QString(),
                           QStringLiteral("TOTAL"),
                           QString(),
                           QString::number(quantity),
                           QString(),
                           money(grand, u"###,###.00##")};
    };
    return c;
}

AgreementColumns cardNoColumns() {
    AgreementColumns c;
    c.block = agreementBlock();
    // The nine widths add up to 10800, the width between the margins; a column made wider has to
    // take its room from another.
    c.lineFormat = QStringLiteral("<500|<1000|<1000|<1500|<3000|<800|>800|>1000|>1200;");
    c.headFormat = c.lineFormat;
    c.heads = QStringLiteral("NO|VEND NO|CARD NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL;");
    // Two of the cells come from the item row, so this style relies on body() reading items; for
    // an unknown item both are blank.
    c.cells = [](const AgreementLine& l) {
        const Recordset& line = *l.line;
        return QStringList{QString::number(l.number),
                           itemText(l, u"custom2"),
                           itemText(l, u"custom1"),
                           line.text(u"itemno"),
                           line.text(u"Description"),
                           line.text(u"um"),
                           plainQuantity(l.quantity),
                           money(line.value(u"unit").toDouble()),
                           money(l.amount)};
    };
    c.totals = [](qint32 quantity, double grand) {
        return QStringList{QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("TOTAL"),
                           QString(),
                           QString::number(quantity),
                           QString(),
                           money(grand)};
    };
    return c;
}

AgreementColumns impPoColumns() {
    AgreementColumns c;
    c.lineFormat = QStringLiteral("<500|<1810|<4300|<700|>700|>1100|>1690;");
    c.headFormat = c.lineFormat;
    c.heads = QStringLiteral("NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL;");
    c.readsItem = false;
    // This style's own heights: the lines start at 4608 and the signing block at 12500, so the
    // order's text has the band between them on the last page.
    c.topMargin = 4608;
    c.blockTop = 12500;
    c.blockBold = true;
    c.numberPoints = 14;
    c.shipTo = false;
    // Makes body() choose the basis by its own rule for Null flags instead of basisOf().
    c.nullBasis = true;
    const QString captions = QStringLiteral("   Signature,      Title,        Name        ") +
                             QString(11, u' ') + QStringLiteral("              Confirmation Date");
    // All lines are 10 points here, where about 90 characters fit (10800 / 120). The opening
    // sentence has 98, so it is split by hand instead of being printed smaller.
    c.block = {
        {10, QStringLiteral("Please fax/mail back this purchase order with confirmation date and "
                            "signature of")},
        {10, QStringLiteral("authorized person. Signature from both parties are required prior "
                            "to production.")},
        {10, QString()},
        {10, QStringLiteral("I,_____________________ AGREE TO THE ABOVE INFORMATION AND CERTIFY "
                            "THAT")},
        {10, QStringLiteral("THIS AGREEMENT WILL BE MET IN COMPLETION AND ITS ENTIRETY.")},
        {10, QString()},
        {10, QString()},
        {10, signatureLine()},
        {10, captions},
        {10, QString()},
        {10, signatureLine()},
        {10, QStringLiteral("Consignee Authorized signature,  Title,   Name ") + QString(11, u' ') +
                 QStringLiteral("                  Date")}};
    c.cells = [](const AgreementLine& l) {
        const Recordset& line = *l.line;
        return QStringList{QString::number(l.number),
                           line.text(u"itemno"),
                           line.text(u"Description"),
                           line.text(u"um"),
                           plainQuantity(l.quantity),
                           money(line.value(u"unit").toDouble()),
                           money(l.amount)};
    };
    c.totals = [](qint32 quantity, double grand) {
        return QStringList{
            QString(), QString(),   QStringLiteral("TOTAL"), QString(), QString::number(quantity),
            QString(), money(grand)};
    };
    return c;
}

bool printAgreementPo(const LayoutContext& ctx, const AgreementColumns& columns, bool preview) {
    // The Run lives only for this call, so the references it holds to ctx and columns stay valid.
    return Run(ctx, columns, preview).run();
}

}  // namespace po
