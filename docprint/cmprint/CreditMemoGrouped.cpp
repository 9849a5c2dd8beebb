/*
 * Draws the selected credit memos with their lines grouped, either as one preview document or as a
 * separate print document for each memo. Run::run() sets up the sheet and walks the memos; memo()
 * buffers a memo's lines and draws the groups. In the preview, head and foot are drawn in the page
 * flow and the company block is laid over the finished pages. In print, the groups go first
 * between wide margins, and head, remarks and page label are laid over each page once the page
 * count is known. head() leaves the places that companyLines() and the page label use later, so it
 * must run before them.
 */
#include "docprint/cmprint/CreditMemoGrouped.h"

#include <optional>

#include "base/DbError.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "docprint/cmprint/CreditMemoReg.h"
#include "docprint/cmprint/LineGrouping.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/GroupWalk.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/MemoLayout.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/common/SheetOverlayHead.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace cm {

namespace {

const QString kKind = QStringLiteral("Credit memo");
const QString kCr = QStringLiteral("\r");
const QString kTotalsFormat = QStringLiteral(">1600|>1600");

using memo::text;

// One run over the selection. It holds references to the context and its writer, so both must
// outlive it; printCreditMemoGrpByDesc() uses it as a temporary within one call.
class Run {
public:
    Run(const LayoutContext& ctx, bool preview)
        : m_ctx(ctx),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, QStringLiteral("soinv")) {}

    bool run();

private:
    // False stops the whole run, leaving the remaining memos undrawn.
    bool memo(const Recordset& d);
    // The sheet's head: in the page flow, or at its fixed places over a printed page.
    void head(const Recordset& d, bool fixed);
    // Used by the preview only; without amounts it prints just the captions, for a page that is
    // not the memo's last. The bottom margin is put back at the end.
    void footer(const Recordset& d, bool amounts, long pieces);
    void amountRows(const Recordset& d);
    QString remarkLines(const Recordset& d) const;
    // The company block at the head's top, in the room the head leaves it.
    void companyLines();

    const LayoutContext& m_ctx;
    const bool m_preview;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    // Lowest position at which the preview still goes on with another group on the same page; the
    // print path does not use it.
    int m_limit = 0;
    // True until the first head is drawn; keeps the preview from starting with a blank page.
    bool m_first = true;
    // Empty before the first head, then the top that the last head reported.
    std::optional<int> m_titleTop;
    QPoint m_label;
    QPoint m_company;  // the company block's right edge and bottom (sheethead::Places)
};

bool Run::run() {
    return docrun::markedRun(m_ctx, m_marks, [this] {
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        if (!m_preview) {
            // Keeps room for what is drawn outside the flow: the fixed head above, and the foot,
            // whose rule stands 2120 above the sheet's bottom edge, 140 below the end of the
            // groups.
            m_w.setMarginTop(6400);
            m_w.setMarginBottom(2260);
        }
        Recordset memos = creditMemoSelection(m_ctx.db, m_ctx.window);
        if (!docrun::foundAny(memos, m_ctx.window, QStringLiteral("Credit Memo")))
            return false;
        // footer() draws its rule 1400 above the bottom margin, so the limit lies 240 above that
        // rule. With a page height of 15840 and a bottom margin of 720 the limit is 13480 and the
        // rule 13720. The result must fit 16 bits.
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - 1640);
        m_w.setTableBorder(0);
        // memo() expects an open document. This one serves the whole preview or the first printed
        // memo; memo() opens the next ones itself.
        m_w.startDoc();
        m_first = true;
        for (; !memos.eof(); memos.moveNext()) {
            if (!memo(memos))
                return false;
        }
        if (m_preview) {
            m_w.endDoc();
            m_w.setPreview(true);
            // Overlays go on finished pages, so they follow endDoc(). The company block takes its
            // places from the last head drawn.
            const int count = m_w.pageCount();
            for (int p = 1; p <= count; ++p) {
                m_w.startOverlay(p);
                companyLines();
                m_w.endOverlay();
            }
            m_ctx.preview.showModal();
            // A preview answers false like a run without memos; only a print run that gets through
            // the loop returns true.
            return false;
        }
        docrun::endPrintRun(m_ctx);
        return true;
    });
}

bool Run::memo(const Recordset& d) {
    Recordset lines = docquery::rows(
        m_ctx.db, QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY autonum"),
        {d.value(u"invno")});
    // All lines are read before drawing, so the total of pieces is known even for the foot of the
    // memo's first page.
    const cmgroup::LineBuffer buffer = cmgroup::fill(lines);
    const std::optional<Recordset> customer = m_ctx.db.seekEqual(
        QStringLiteral("customer"), QStringLiteral("uididx"), d.value(u"CustNo"));
    // Two tables for each group: the group's own cells in bold, then its suffix cells. The
    // position is set back to the left margin before each.
    const auto drawGroup = [this](const cmgroup::Group& g) {
        m_w.setCurrentX(m_w.marginLeft());
        m_w.setFontBold(true);
        m_w.addTableCells(grouping::kGroupFormat, {g.cells()});
        m_w.setFontBold(false);
        m_w.setCurrentX(m_w.marginLeft());
        m_w.addTableCells(grouping::kMembersFormat, {g.suffixCells()});
    };

    if (m_preview) {
        if (!m_first)
            m_w.newPage();
        m_w.setTableBorder(0);
        head(d, false);
        // For a memo without lines this is -1, and the page break below cannot apply.
        const int last = int(buffer.rows.size()) - 1;
        // A page the groups fill ends with the labels of the foot; the rows and the totals
        // are drawn once each, the totals on the memo's last page.
        cmgroup::pass(buffer, drawGroup, [&](int row) {
            // No break after the last row, even below the limit: a new page there would hold a
            // head and totals but no lines.
            if (row < last && m_w.currentY() > m_limit) {
                footer(d, false, buffer.totalPieces);
                m_w.newPage();
                head(d, false);
                m_w.setTableBorder(0);
            }
        });
        footer(d, true, buffer.totalPieces);
        return true;
    }

    m_w.setFontBold(false);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(12);
    m_w.setTableBorder(0);
    m_w.setCurrentY(m_w.marginTop());
    // No row callback here: page breaks are left to the writer and its margins, and the heads
    // follow as overlays.
    cmgroup::pass(buffer, drawGroup);

    // Marked before the memo goes to the printer; taken back when it does not get there.
    docrun::markUnprinted(m_marks, d);

    // The totals once, at the foot of the memo's last page.
    const int left = m_w.marginLeft();
    const int ph = m_w.pageHeight();
    // Starts the amounts 4000 twips wide of the right side; 12240 is the width of a letter sheet
    // in twips, 8.5 times 1440.
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.setCurrentY(ph - 2120);
    m_w.drawLine(left, ph - 2120, 12240 - m_w.marginRight(), ph - 2120);
    m_w.setCurrentY(ph - 2120 + 200);
    m_w.setTextAlign(2);
    // The amounts start 1920 above the sheet's edge, below the end of the normal text area.
    // Lowering the margin while they are drawn keeps the writer from moving them to a new page.
    m_w.setMarginBottom(720);
    amountRows(d);
    m_w.setMarginBottom(2360);
    m_w.setTextAlign(0);
    m_w.setFontBold(true);
    m_w.boxText(QStringLiteral("Total Pcs.:") + QString::number(buffer.totalPieces), left + 400,
                ph - 2020, 7000, 1300);
    m_w.setFontBold(false);

    // The document must end before the overlays, as only then is the page count for the "1/3"
    // label final.
    m_w.endDoc();
    // Kept because the overlays change both; they are put back before the next memo's document
    // starts.
    const double fontSize = m_w.fontSize();
    const int align = m_w.textAlign();
    const int count = m_w.pageCount();
    for (int p = 1; p <= count; ++p) {
        m_w.startOverlay(p);
        // Reset for every page, since head() overwrites it with the top it gets back; each page's
        // head thus starts from the same height.
        m_titleTop = 720;
        head(d, true);
        m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
        m_w.drawLine(left, ph - 2120, 12240 - m_w.marginRight(), ph - 2120);
        m_w.setTextAlign(0);
        m_w.setFontBold(true);
        // The same box as "Total Pcs.:" above. The blank fills its first line and remarkLines()
        // starts with a line break, so on the last page the remarks come under the piece count
        // instead of over it.
        m_w.boxText(QStringLiteral(" ") + remarkLines(d), left + 400, ph - 2020, 7000, 1300);
        m_w.setFontBold(false);
        m_w.setFontSize(12);
        m_w.setTextAlign(8);
        m_w.setCurrentX(m_label.x());
        m_w.setCurrentY(m_label.y());
        m_w.text(QStringLiteral("%1/%2").arg(p).arg(count));
        companyLines();
        m_w.endOverlay();
    }
    m_w.setPreview(false);
    docrun::PrintMarks& marks = m_marks;
    // A memo that did not get to the printer ends the run here, before another document is opened.
    if (!docrun::printEnded(m_w, QStringLiteral("1"), marks, kKind + u' ' + text(d, u"invno")))
        return false;
    m_w.setFontSize(fontSize);
    m_w.setTextAlign(align);
    // The next memo is a document of its own.
    m_w.startDoc();
    return true;
}

void Run::head(const Recordset& d, bool fixed) {
    m_first = false;
    // Sold to, with the customer's telephone.
    const std::optional<Recordset> c = m_ctx.db.seekEqual(
        QStringLiteral("customer"), QStringLiteral("uididx"), d.value(u"CustNo"));
    QString soldTo;
    // An unknown customer leaves the address empty and the memo is still drawn. Each part has its
    // own line, so an empty address2 leaves a blank one.
    if (c)
        soldTo = text(*c, u"uname") + kCr + text(*c, u"address1") + kCr + text(*c, u"address2") +
                 kCr + text(*c, u"city") + QStringLiteral(", ") + text(*c, u"st") + u' ' +
                 text(*c, u"zip") + kCr + QStringLiteral("Phone : ") + text(*c, u"tel");
    sheethead::Texts t;
    t.title = QStringLiteral("CREDIT MEMO");
    t.dateCaptions = {QStringLiteral("DATE"), QStringLiteral("MEMO NO")};
    t.dateCells = {memo::date(d, d, u"invdate", kKind), text(d, u"invno")};
    t.addressCaptions = {QStringLiteral("SOLD TO"), QString()};
    t.addressCells = {soldTo, QString()};
    // Seven captions, the last one empty; the cells of referenceRow() have to come in the same
    // order.
    t.barCaptions = {QStringLiteral("REFERENCE"),
                     QStringLiteral("TERMS"),
                     QStringLiteral("REP"),
                     QStringLiteral("SHIP"),
                     QStringLiteral("VIA"),
                     QStringLiteral("F.O.B"),
                     QString()};
    t.barCells = referenceRow(d);
    t.columnCaptions = grouping::kGroupCaptions.toString();
    // The first head has no top to pass on; later ones pass the one stored below. The label and
    // company places stored with it serve the overlays.
    const sheethead::Places at =
        sheethead::draw(m_w, t, fixed ? sheethead::Mode::Fixed : sheethead::Mode::Flow, m_titleTop);
    m_titleTop = at.top;
    m_label = at.pageLabel;
    m_company = QPoint(at.companyRight, at.companyBottom);
}

// The caller sets the vertical position, the text alignment and a bottom margin low enough for
// four rows. The horizontal position is set anew for each row, and bold is off on return.
void Run::amountRows(const Recordset& d) {
    const int x = 12240 - m_w.marginLeft() - m_w.marginRight() - 4000;
    // Each row on its line, its amount whole: smaller where a large one would not fit.
    const auto row = [&](const QString& label, QStringView column, bool bold) {
        m_w.setCurrentX(x);
        m_w.setFontBold(bold);
        headfit::figures(m_w, kTotalsFormat, {label, memo::amount(d, d, column, kKind)});
    };
    row(QStringLiteral("Sub Total"), u"amount", false);
    row(QStringLiteral("Freight"), u"freight", false);
    row(QStringLiteral("Discount"), u"dc", false);
    row(QStringLiteral("TOTAL"), u"total", true);
    m_w.setFontBold(false);
}

QString Run::remarkLines(const Recordset& d) const {
    QString s = kCr + IniFile::read(m_ctx.configPath, QStringLiteral("DunMessage"),
                                    QStringLiteral("DunMessage"));
    const QString remark = text(d, u"Remark");
    // A remark of blanks alone adds no line; any other is added as stored, untrimmed. It comes
    // after the configured message.
    if (!remark.trimmed().isEmpty())
        s += kCr + remark;
    return s;
}

void Run::footer(const Recordset& d, bool amounts, long pieces) {
    const int left = m_w.marginLeft();
    const int bottom = m_w.pageHeight() - m_w.marginBottom();
    const int bottomMargin = m_w.marginBottom();
    // The foot must not cause a page break of its own while it is drawn near the margin; bottom
    // was worked out from the real margin beforehand.
    m_w.setMarginBottom(0);
    const int x = 12240 - left - m_w.marginRight() - 4000;
    m_w.setCurrentX(x);
    m_w.setCurrentY(bottom - 1400);
    m_w.drawLine(left, bottom - 1400, 12240 - m_w.marginRight(), bottom - 1400);
    m_w.setCurrentY(bottom - 1400 + 200);
    m_w.setTextAlign(2);
    if (amounts) {
        amountRows(d);
    } else {
        bool first = true;
        for (const char* label : {"Sub Total|", "Freight|", "Discount|", "Total|"}) {
            m_w.setCurrentX(x);
            // Matches the last entry of the list by its text, so a changed caption must be changed
            // in both places to stay bold.
            const bool bold = QLatin1String(label) == QLatin1String("Total|");
            m_w.setFontBold(bold);
            if (first)
                m_w.addTable(kTotalsFormat, u"", QString::fromLatin1(label), std::nullopt,
                             std::nullopt, false);
            else
                m_w.addTable(kTotalsFormat, u"", QString::fromLatin1(label));
            first = false;
        }
        m_w.setFontBold(false);
    }
    m_w.setTextAlign(0);
    m_w.setFontBold(true);
    // The box is 1300 high and starts 1300 above the bottom margin, so it ends exactly there. The
    // piece count fills the first line and the remarks follow below it.
    m_w.boxText(QStringLiteral("Total Pcs.:") + QString::number(pieces) + remarkLines(d),
                left + 400, bottom - 1300, 7000, 1300);
    m_w.setFontBold(false);
    m_w.setMarginBottom(bottomMargin);
}

void Run::companyLines() {
    // Falls back to 720, the top the printed heads use, when no head has stored one.
    sheethead::companyBlock(m_w, m_ctx.company, m_titleTop.value_or(720), 24, m_company.x(),
                            m_company.y());
}

}  // namespace

bool printCreditMemoGrpByDesc(const LayoutContext& ctx, bool preview) {
    return Run(ctx, preview).run();
}

}  // namespace cm
