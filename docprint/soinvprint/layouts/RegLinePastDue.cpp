/*
 * Prints an invoice in two passes: body lets the line table, totals, account sections and closing
 * flow down the pages, then frame draws the head, addresses, information bar and foot at fixed
 * heights on each finished page. The passes meet in m_pastDue, which body takes from the account
 * sections and the last page's footer prints, so body has to come first. Most drawing is cut into
 * named steps run through job.steps, which decides what a failure costs. The fixed heights in
 * frame and the margins in setup depend on each other and have to be changed together.
 */
#include "docprint/soinvprint/layouts/RegLinePastDue.h"

#include <algorithm>

#include "docprint/common/AccountSections.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FootFit.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/InvoiceAddresses.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/soinvprint/layouts/PackingList.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QColor kLightGrey(220, 220, 220);
const QString kHeadFormat = QStringLiteral("^=1660|^4140|^800|^800|^1200|^1480;");
// The same six widths as kHeadFormat, 10080 in all; a width changed in one string has to change in
// the other, or the headings no longer stand over their values.
const QString kRowFormat = QStringLiteral("<=1660|<4140|>800|^800|>1200|>1480;");
// The bar, its salesperson's code column's width left open.
const QString kBarFormat = QStringLiteral("^1200|^1240|^1580|^=%1|^1250|^1080|^1320|^1380;");
// The seven fixed widths of kBarFormat add up to 9050, and 9050 + 980 is this total. A changed
// column width has to be carried over here, as barFormat measures the spare room from it.
constexpr int kBarWidth = 10030;  // with the code column at its 980
constexpr int kCodeColumn = 980;

// The salesperson's code takes the room the bar leaves inside the margins first, then the rest
// from the bar's short values (boxes, weight, ship-via, F.O.B), none of which could give it
// alone: a ship-via code of two words keeps room to stand whole.
QString barFormat(const page::PageWriter& w) {
    // Held at 0 or more for a page narrower than the bar, because std::clamp below needs an upper
    // bound that is not under its lower one.
    const int spare = std::max(0, w.pageWidth() - w.marginLeft() - w.marginRight() - kBarWidth);
    // With a code width of 1500 and 300 to spare, the wish is 520 but the column grows by 300, to
    // 1280; the missing 220 is left for fitted to find in columns 4 to 7, counted from 0.
    const int grown = std::clamp(codecols::width(w) - kCodeColumn, 0, spare);
    return codecols::fitted(w, kBarFormat.arg(kCodeColumn + grown), {4, 5, 6, 7}, 1000);
}

// Without a customer record the whole block stays empty; with one, the three labels print even
// where their values are blank.
QString contact(const std::optional<Recordset>& c) {
    if (!c)
        return {};
    return QStringLiteral("ATTN : ") + c->text(u"contact") + kCr + QStringLiteral("Tel. ") +
           c->text(u"tel") + kCr + QStringLiteral("Fax. ") + c->text(u"fax");
}

}  // namespace

flow::Setup RegLinePastDue::setup() const {
    flow::Setup s;
    s.spacing = 0;
    // The bar that frame draws at 4464 has 576 down to this margin for its headings and one line
    // of values. A taller bar would run into the line table.
    s.marginTop = 5040;
    s.marginBottom = 2376;
    s.fontName = QStringLiteral("Arial");
    return s;
}

const QString& RegLinePastDue::builtInStatement() {
    static const QString text = QStringLiteral(
        "The Perishable agricultural commodities listed on this invoice are sold subject to the "
        "statutory trust authorized by section 5(C) of the Perishable Agricultural Commodities "
        "Act, 1930 (7 U.S.C. 499E(C)) The seller of these commodities retains a trust claim over "
        "these commodities, all inventories of food or other products derived from these "
        "commodities, and any receivables or proceeds from the sale of these commodities until "
        "full payment is received. Interest and attorney fees necessary to collect payment are "
        "sums owing in connection with the transaction");
    return text;
}

QString RegLinePastDue::receivedLine(Money pastDue) {
    // Only an amount above zero is printed. Zero and a negative balance both give the blank to be
    // filled in by hand.
    const QString amount = pastDue > Money()
                               ? QStringLiteral("$ ") + docfmt::amount(QVariant::fromValue(pastDue))
                               : QStringLiteral("_________");
    return QStringLiteral("Past Due Amount : ") + amount +
           QStringLiteral("     Amount Received (CASH) $ ______") +
           QStringLiteral("    (CHECK) $ ______ (CK. No.) ______");
}

void RegLinePastDue::body(flow::Job& job) {
    lineTable(job);
    accounts::Differences totals = accounts::regLinePastDue();
    totals.taxRow = true;
    accounts::totals(job.w, job.steps, job.row, job.ctx.window, totals);
    // One layout object serves the whole run. Clearing the amount first means that, should
    // sections not come back with one, the footer shows the blank and not the figure of the
    // invoice before.
    m_pastDue = Money();
    m_pastDue = accounts::sections(job.w, job.steps, job.ctx.db, job.row, job.ctx.window,
                                   job.ctx.now().date());
    accounts::closing(job.w, job.steps, job.ctx.db, job.ctx.configPath, job.row);
}

void RegLinePastDue::lineTable(flow::Job& job) {
    page::PageWriter& w = job.w;
    flow::Steps& steps = job.steps;
    w.setFontSize(10);
    w.setFontBold(false);
    w.setCurrentY(w.marginTop());
    w.setPen(10, 0);
    w.setTableBorder(7);
    flow::setSpacing(w, 50);
    steps.run(u"column heads", [&] {
        w.setFontBold(true);
        w.addTable(codecols::fitted(w, kHeadFormat), u"",
                   u"Item No.|Description|Qty|U/M|Unit Price|Amount;", std::nullopt, kLightGrey);
        w.setFontBold(false);
    });
    steps.run(u"store row", [&] {
        const QVariant remark = job.row.value(u"Remark");
        if (!dun::isStoreRemark(remark))
            return;
        w.setTableBorder(0);
        w.setFontBold(true);
        // The item cell stays empty and the remark goes under Description. The row is drawn
        // without borders, so the border has to be set back to 7 before the lines follow.
        w.addTableCells(codecols::fitted(w, kRowFormat), {{QString(), u' ' + remark.toString()}});
        w.setFontBold(false);
        w.setTableBorder(7);
    });
    Recordset& lines = this->lines();
    bool more = false;
    // Reading is a fatal step, unlike drawing. If a failed move were merely skipped, more would
    // stay true and the loop would stay on the same line for good; a skipped line row costs just
    // that row.
    steps.fatal(u"more lines", [&] { more = !lines.eof(); });
    while (more) {
        steps.run(u"line row", [&] {
            w.addTableCells(
                codecols::fitted(w, kRowFormat),
                {{cell::stored(lines.value(u"itemno")), cell::stored(lines.value(u"Description")),
                  cell::plain(lines.value(u"qshp")), cell::stored(lines.value(u"um")),
                  cell::masked(lines.value(u"unit"), u"###,###.00#"),
                  cell::masked(lines.value(u"extended"))}});
        });
        steps.fatal(u"next line", [&] {
            lines.moveNext();
            more = !lines.eof();
        });
    }
    steps.run(u"closing rows", [&] {
        // This stands outside the loop, so an invoice without lines still gets its two empty rows
        // under the headings.
        for (int i = 0; i < 2; ++i)
            w.addTable(codecols::fitted(w, kRowFormat), u"", u";", std::nullopt,
                       QColor(255, 255, 255), true);
    });
}

void RegLinePastDue::frame(flow::Job& job, int n, int count) {
    page::PageWriter& w = job.w;
    flow::Steps& steps = job.steps;
    const Recordset& inv = job.row;
    const CompanyHeader& company = job.ctx.company;
    steps.run(u"page head", [&] {
        w.setMarginBottom(2880);
        w.setCurrentY(720);
        w.setFontName(QStringLiteral("Arial"));
        w.setFontBold(false);
        w.setFontSize(10);
        w.setTextAlign(8);
        w.paragraph();
        w.setFontBold(true);
        w.setFontSize(8);
        w.paragraph(QStringLiteral("Page : %1/%2  ").arg(n).arg(count));
        w.paragraph();
        // The company's lines centred on the page, each on its line, as wide as they can stand
        // clear of the title and the number right of them (which end their lines).
        const int left = w.marginLeft();
        const int right = w.pageWidth() - w.marginRight();
        const int centre = (left + right) / 2;
        const auto centred = [&](const QString& text, int besideWidth) {
            // The room is measured from the centre to the text at the right and used on both
            // sides, which keeps the block centred. With the centre at 6000, the right edge at
            // 11000 and a title 1500 wide, half is 3500 less the gap. It stops at 0 when the text
            // at the right reaches the centre.
            const int half = std::max(0, right - besideWidth - head::kBesideGap - centre);
            w.setTextAlign(7);
            headfit::block(w, {{text, w.fontSize(), w.fontBold()}},
                           QRect(centre - half, w.currentY(), 2 * half, w.textHeight(text)));
        };
        w.setFontSize(20);
        w.setTextAlign(8);
        // The title is written without ending its line, so that centred, which starts at the
        // current height, puts the company name beside it.
        w.text(QStringLiteral("INVOICE"));
        centred(company.name, w.textWidth(QStringLiteral("INVOICE")));
        w.setFontSize(10);
        w.paragraph();
        w.setFontSize(5);
        w.paragraph();
        w.setFontSize(15);
        w.setTextAlign(8);
        const QString number = cell::stored(inv.value(u"invno")) + QStringLiteral("    ");
        w.text(number);
        // Measured while the font is still at 15 points. After the change to 10 the width would
        // come out too small and the address could run into the number.
        const int numberWidth = w.textWidth(number);
        w.setFontSize(10);
        centred(company.address1 + u' ' + company.address2, numberWidth);
        w.paragraph();
        headfit::line(w, company.tel + QStringLiteral("  ") + company.fax, left, right);
        w.setTableBorder(0);
        w.setCurrentX(w.marginLeft());
        w.paragraph();
        w.paragraph();
    });
    steps.run(u"addresses", [&] {
        w.setFontBold(true);
        w.addTable(QStringLiteral("<3760|<3760|<3000;"), u"", u"BILL TO :|SHIP TO :|Contact:");
        const std::optional<Recordset>& c = customer();
        // The bar stands at its fixed height: the addresses keep above it.
        const QString format = QStringLiteral("<560|<3200|<560|<3200|<560|<2440");
        w.setCurrentX(w.marginLeft());
        // The first two columns, 560 + 3200, make the 3760 of a caption above, and the last two,
        // 560 + 2440, its 3000, so each block stands indented under its own caption.
        headfit::row(w, format,
                     {QString(), invaddr::customerLines(c), QString(), invaddr::shipTo(inv, c),
                      QString(), contact(c)},
                     4464 - framerule::kClearance);
    });
    steps.run(u"information bar", [&] {
        // Set outright and not taken from where the addresses ended, as the line table's top
        // margin counts on the bar being here.
        w.setCurrentY(4464);
        w.setPen(10, 0);
        flow::setSpacing(w, 50);
        w.setTableBorder(7);
        w.setFontBold(true);
        w.addTable(barFormat(w), u"", u"Inv. Date|Po. No|Terms|Rep.|# Of Box|Wt.|Shipvia|F.O.B;",
                   std::nullopt, kLightGrey);
        w.setPenWidth(10);
        w.setFontBold(false);
        // The line table starts at its fixed place under the bar: each value keeps to one line,
        // smaller where a code of two words would wrap.
        headfit::rowOfLines(
            w, barFormat(w),
            {docfmt::date(inv.value(u"invdate")), cell::stored(inv.value(u"custpo")), termsText(),
             cell::stored(inv.value(u"salesman")), docfmt::number(inv.value(u"nofbox"), u"#####0"),
             docfmt::number(inv.value(u"Weight"), docfmt::kWeight),
             cell::stored(inv.value(u"shipvia")), cell::stored(inv.value(u"fob"))},
            1);
    });
    // These settings stand outside the steps, so pageEnd starts from the same state even when the
    // bar's step broke off halfway.
    w.setFontBold(false);
    flow::setSpacing(w, 0);
    w.setPen(20, 0);
    pageEnd(job, n == count);
}

const QString& RegLinePastDue::statement(flow::Job& job) {
    if (!m_statement) {
        // Set before the query, so a failed read, a missing customer and an empty memo all leave
        // the built-in text in place. It also marks the statement as read: after a failure the
        // query is not repeated for the next invoice.
        m_statement = builtInStatement();
        job.steps.run(u"terms statement", [&] {
            const Recordset rs =
                docquery::rows(job.ctx.db, QStringLiteral("SELECT memo FROM m_cust WHERE uid = ?"),
                               {QStringLiteral("ZZZZZZZZZZ")});
            if (rs.recordCount() > 0 && !rs.textView(u"memo").isEmpty())
                m_statement = rs.text(u"memo");
        });
    }
    return *m_statement;
}

void RegLinePastDue::pageEnd(flow::Job& job, bool last) {
    page::PageWriter& w = job.w;
    job.steps.run(last ? u"past-due footer" : u"continuation", [&] {
        if (!last) {
            w.setCurrentY(w.pageHeight() - 1872);
            framerule::across(w);
            w.setCurrentY(w.currentY() + 400);
            w.setTextAlign(7);
            w.setFontBold(true);
            w.paragraph(QStringLiteral(" CONTINUE .. "));
            w.setFontBold(false);
            return;
        }
        // The footer's lines and the trust statement under them, raised within the band over
        // the sheet's margin as far as they need.
        const int textWidth = w.pageWidth() - w.marginLeft() - w.marginRight();
        // The statement is measured at 6 points because it is printed at 6 points further down;
        // the two sizes have to stay equal for the height to be right.
        w.setFontSize(6);
        const int statementHeight =
            footfit::wrappedLines(w, statement(job), textWidth) * w.textHeight(QStringLiteral(" "));
        w.setFontSize(10);
        // Six lines at 10 points: the received line, three empty ones, the signature line and the
        // one after it. A paragraph added to or taken from the footer has to be counted here.
        const int height = 6 * w.textHeight(QStringLiteral(" ")) + statementHeight;
        w.setCurrentY(
            footfit::top(w, w.pageHeight() - 2160, height, w.pageHeight() - w.marginBottom()));
        w.setFontBold(true);
        w.setTextAlign(6);
        w.paragraph(receivedLine(m_pastDue));
        w.setFontBold(false);
        w.setPenWidth(20);
        framerule::acrossUnder(w);
        w.paragraph();
        w.paragraph();
        w.paragraph();
        w.setFontBold(true);
        w.paragraph(QStringLiteral("     Customer Sign  __________________________________"));
        w.setFontBold(false);
        w.setPenWidth(20);
        framerule::acrossUnder(w);
        w.setPenWidth(0);
        w.paragraph();
        w.setFontSize(6);
        // What does not fit over the margin is left out.
        w.boxText(statement(job), w.marginLeft(), w.currentY(), textWidth,
                  footfit::lowest(w) - w.currentY());
    });
}

void printRegLinePastDue(const LayoutContext& ctx, bool preview) {
    // The layout lives for this one call, and the statement it keeps goes with it, so a changed
    // memo is picked up by the next print or preview.
    RegLinePastDue layout(printPackingList);
    flow::run(ctx, layout, preview);
}
