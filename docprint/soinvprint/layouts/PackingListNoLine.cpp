/*
 * Draws a packing list without rules, writing plain lines at once and holding matrix lines back
 * until a plain line or the end of the lines comes. The held lines are then packed into running
 * texts by measured width and written under the description column. PackingRun carries the writer,
 * the limits and the waiting lines across page breaks. Its draw() must come before finish(), which
 * closes the document and stamps the pages at the label position that the heads recorded.
 */
#include "docprint/soinvprint/layouts/PackingListNoLine.h"

#include "base/Rounding.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace nolinepacking {

namespace {

const QString kRun = QStringLiteral("    ");

}  // namespace

QString baseOf(const Pending& p) {
    const qsizetype at = p.description.indexOf(kRun);
    return at < 0 ? p.description : p.description.left(at);
}

// The cut is made at the first blank of the run and trimmed() drops the others. "SHIRT    RED"
// with 5 shipped and 2 back-ordered gives "RED(5/2) "; a description without the run gives just
// "(5/2) ". The closing blank separates the piece from the next one.
QString pieceOf(const Pending& p) {
    const qsizetype at = p.description.indexOf(kRun);
    const QString variant = at < 0 ? QString() : p.description.mid(at + 1).trimmed();
    return variant + u'(' + p.shipped.trimmed() + u'/' + QString::number(p.backOrdered) +
           QStringLiteral(") ");
}

QString groupStartOf(const Pending& p) {
    return baseOf(p) + QStringLiteral("  ") + pieceOf(p);
}

// Example with one unit per character and a limit of 22: SHIRT in RED(5/2), BLUE(3/0) and
// TAN(1/0). The first text "SHIRT  RED(5/2) " is 16 wide and BLUE's piece 10, so 26 does not fit
// and BLUE opens a second text. TAN's 9 then makes 19 and fits. The result is "SHIRT  RED(5/2)"
// and "BLUE(3/0) TAN(1/0)"; a continued text does not repeat the base.
QStringList matrixTexts(const std::vector<Pending>& pending,
                        const std::function<int(const QString&)>& width, int limit) {
    QStringList rows;
    if (pending.empty())
        return rows;
    QString text = groupStartOf(pending[0]);
    QString group = baseOf(pending[0]);
    int textWidth = width(text);
    // A single line never enters the loop below, where the last text is otherwise added.
    if (pending.size() == 1) {
        rows << text.trimmed();
        return rows;
    }
    for (std::size_t i = 1; i < pending.size(); ++i) {
        QString next;
        // Compared with the group before it only, so a base that returns after another one is
        // written out again. A new base does not force a new row; it joins the current text when
        // it fits.
        if (baseOf(pending[i]) == group) {
            next = pieceOf(pending[i]);
        } else {
            next = groupStartOf(pending[i]);
            group = baseOf(pending[i]);
        }
        const bool fits = textWidth + width(next) <= limit;
        if (i + 1 == pending.size()) {
            // With a limit of 18 in the example above, TAN's 19 would not fit and the last row
            // would be "BLUE(3/0) ", a carriage return, then " TAN(1/0)".
            text += fits ? next : QStringLiteral("\r ") + next;
            rows << text.trimmed();
        } else {
            if (fits) {
                text += next;
            } else {
                rows << text.trimmed();
                text = next;
            }
            // Measured afresh from the whole text, so the next test starts from the joined text's
            // real width and not from a sum of pieces.
            textWidth = width(text);
        }
    }
    return rows;
}

}  // namespace nolinepacking

namespace {

using nolinepacking::Pending;

// Both formats have the same five widths and differ in the alignment of the last two columns, so
// plain and matrix rows line up.
const QString kPlainFormat = QStringLiteral("<1640|<7060|>1000|^1000|^100;");
const QString kMatrixFormat = QStringLiteral("<1640|<7060|>1000|>1000|>100;");

head::Style packingHead() {
    head::Style s = head::oneBarHead(QStringLiteral("PACKING LIST"));
    s.billToZipSeparator = QStringLiteral(", ");
    s.zipSeparator = QStringLiteral(", ");
    s.shipToName = false;
    return s;
}

// A Null cannot be rounded: it fails the step.
int backOrdered(const QVariant& qbord) {
    if (qbord.isNull())
        throw NullValueError();
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(Rounding::wholeHalfEven(qbord.toDouble()));
}

// Serves one packing list. It keeps references to the call and the writer, so both must outlive
// it.
class PackingRun {
public:
    PackingRun(PackingListCall& call) : m_call(call), m_w(call.ctx.preview.writer()) {}

    void draw() {
        m_w.setDevice(m_call.ctx.window.printer);
        m_w.setTableBorder(0);
        // The last 300 above the bottom margin count as full. The result passes through 16 bits
        // and must stay within 32767: a page height of 15840 with a margin of 720 gives 14820.
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - 300);
        // Read once before the first head, since each page head prints it.
        m_shipped = docquery::shippedTotal(m_call.ctx.db, m_call.invoice.value(u"invno"));
        if (!m_call.preview)
            m_w.startDoc();
        pageHead();
        lineArea();
        Recordset& lines = m_call.lines;
        while (!lines.eof()) {
            if (lines.textView(u"itype").startsWith(u'm')) {
                // Only stored here; nothing is drawn, so the position on the page does not move.
                m_pending.push_back(
                    {NullJoin().field(lines.value(u"Description")).take(),
                     NullJoin().number(docfmt::quantity(lines.value(u"qshp"))).take(),
                     backOrdered(lines.value(u"qbord"))});
            } else {
                // Written before the plain row to keep the order of the lines, and before the room
                // test below because it moves currentY().
                writePending();
                const QStringList row = NullJoin()
                                            .field(lines.value(u"itemno"))
                                            .cell()
                                            .field(lines.value(u"Description"))
                                            .cell()
                                            .number(docfmt::quantity(lines.value(u"qshp")))
                                            .cells({QString(), QString()})
                                            .takeCells();
                // A row of several lines (a long description wrapped) that would pass the bottom
                // margin opens the next page under its head instead.
                if (m_w.currentY() + m_w.rowHeight(kPlainFormat, row) >
                    m_w.pageHeight() - m_w.marginBottom()) {
                    m_w.newPage();
                    pageHead();
                    lineArea();
                }
                m_w.addTableCells(kPlainFormat, {row});
                m_pending.clear();
            }
            lines.moveNext();
            // Asked after moveNext(), so that a full page opens another one only while lines
            // remain.
            if (m_w.currentY() > m_limit && !lines.eof()) {
                m_w.newPage();
                pageHead();
                lineArea();
            }
        }
        // Matrix lines at the very end have no plain line after them to write them out.
        writePending();
    }

    void finish() {
        // In a preview the document is the caller's, which must stay open.
        if (m_call.preview)
            return;
        m_w.endDoc();
        // Without a header top from the caller the overlay starts at the top margin.
        docrun::Overlay overlay{m_labelAt, m_call.headerTop.value_or(m_w.marginTop()), true, 12};
        overlay.labelPoints = 10;
        overlay.companyBlock = false;
        docrun::finishPages(m_w, m_call.ctx.company, overlay);
        // Printed once, whatever the copies.
        m_w.setJobTitle(QStringLiteral("Packing List"));
        if (docrun::printCopies(m_w, QStringLiteral("1")) < 1)
            throw std::runtime_error(
                (QStringLiteral("The packing list did not print. ") + m_w.printError())
                    .trimmed()
                    .toStdString());
        pagecontrol::refresh(m_w);
    }

private:
    void pageHead() {
        static const head::Style style = packingHead();
        const head::Positions pos = head::draw(m_w, style, m_call.invoice, m_call.customer,
                                               m_shipped, m_call.headerTop, !m_call.preview);
        // Overwritten by each page; finish() uses the last one for the whole document.
        m_labelAt = pos.pageLabel;
        m_w.setTableBorder(0);
        head::columnHeading(m_w, QStringLiteral("^1640|^7060|^1200|^800|^100;"),
                            QStringLiteral("ITEM NO|DESCRIPTION|SHIPPED||;"));
        m_w.setTableBorder(0);
    }

    // Empties the waiting lines, so it must not run while some are still to be written. It also
    // has to run before writePending(), which needs the width limit set here.
    void lineArea() {
        m_w.setTableBorder(0);
        m_pending.clear();
        // One blank less than the column, because each matrix row is written with a blank in
        // front.
        m_widthLimit = 7060 - m_w.textWidth(QStringLiteral(" "));
    }

    void writePending() {
        if (m_pending.empty())
            return;
        const QStringList rows = nolinepacking::matrixTexts(
            m_pending, [this](const QString& t) { return m_w.textWidth(t); }, m_widthLimit);
        for (const QString& row : rows) {
            m_w.addTableCells(kMatrixFormat, {{QString(), u' ' + row}});
            // The check within the matrix text asks not whether lines remain.
            if (m_w.currentY() > m_limit) {
                m_w.newPage();
                pageHead();
            }
        }
        m_pending.clear();
    }

    PackingListCall& m_call;
    page::PageWriter& m_w;
    int m_limit = 0;
    int m_widthLimit = 0;
    double m_shipped = 0;
    QPoint m_labelAt;
    std::vector<Pending> m_pending;
};

}  // namespace

// The result is true on every path, so a caller cannot tell a failure from it.
bool printPackingListNoLine(PackingListCall& call) {
    PackingRun run(call);
    try {
        run.draw();
        run.finish();
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        if (!call.preview)
            call.ctx.preview.writer().killDoc();
    }
    // The caller's preview document keeps the pages drawn so far.
    return true;
}
