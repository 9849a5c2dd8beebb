#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"

#include <algorithm>

#include "docprint/common/AccountSections.h"
#include "docprint/common/AppliedBlocks.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FootFit.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/InvoiceAddresses.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/soinvprint/layouts/PackingList.h"
#include "ui/page/CellText.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QString kLineFormat = QStringLiteral(">800|>800|>800|^800|<1660|<3280|>1000|>1600;");
const QString kCreditFormat = QStringLiteral("<2160|<1680|>1500|>800|>800|>2200|>1600;");
const QString kPaymentFormat = QStringLiteral(">1640|<3500|>1200|>800|>2200|>1600;");
// The terms' name whole on one line, the salesperson's code at the code width (out of the
// F.O.B column); the bar spans the text width, its F.O.B. inside the right margin.
const QString kBarFormat = QStringLiteral("^1200|^1240|^1500|^=980|^1100|^1100|^1680|^2000;");
const QString kBarHeads = QStringLiteral("INV DATE|PO. NO|TERMS|REP|# OF BOX|WT.|SHIPVIA|F.O.B;");
const QString kColumnHeads = QStringLiteral("ORD|SHIP|B/O|U/M|ITEM NO|DESCRIPTION|PRICE|TOTAL;");

// A label in a box of that height, middle-aligned on the amount's line from top.
void middleBox(page::PageWriter& w, const QString& text, int left, int top, int width, int height,
               int lineHeight) {
    w.boxText(text, left, top + (height - lineHeight) / 2, width, height);
}

constexpr int kTotalsGap = 50;

// The information bar's values.
QStringList barValues(const Recordset& inv, const QString& terms) {
    return {cell::date(inv.value(u"invdate")),
            cell::stored(inv.value(u"custpo")),
            terms,
            cell::stored(inv.value(u"salesman")),
            cell::masked(inv.value(u"nofbox"), u"#####0"),
            cell::masked(inv.value(u"Weight"), docfmt::kWeight),
            cell::stored(inv.value(u"shipvia")),
            cell::stored(inv.value(u"fob"))};
}

// How far the bar's values reach below their one line where one wraps, in the writer's font.
int barGrowth(const page::PageWriter& w, const QStringList& values) {
    const QString format = codecols::fitted(w, kBarFormat);
    QStringList oneLine;
    for (const QString& v : values)
        oneLine << (v.isEmpty() ? v : QStringLiteral("0"));
    return qMax(0, w.rowHeight(format, values) - w.rowHeight(format, oneLine));
}

// Where the totals rows start under the foot rule at rule, in the size they print in: 320 under
// it in 10 points while they end no lower than five such rows do (the balance due always has),
// and never below the sheet's margin.
// More rows (a taxed invoice with its balance due) start higher, 150 under the rule, in a size
// smaller by half points until they end there too, so that they stay on the page.
int fitTotals(page::PageWriter& w, int rule, int rows) {
    constexpr int kTop = 600 - 280;
    constexpr int kHighest = 150;
    constexpr int kRoomRows = 5;
    constexpr double kSmallest = 5;
    const auto height = [&w](int n) {
        return n * w.textHeight(QStringLiteral("0")) + (n - 1) * kTotalsGap;
    };
    w.setFontSize(10);
    // A twip a row for the rounding of line heights in sizes of half points.
    const int bottom = std::min(rule + kTop + height(kRoomRows), footfit::lowest(w) - rows);
    if (rule + kTop + height(rows) <= bottom)
        return rule + kTop;
    while (rule + kHighest + height(rows) > bottom && w.fontSize() > kSmallest)
        w.setFontSize(w.fontSize() - 0.5);
    return rule + kHighest;
}

// uname, address1, address2 when it holds text, the city line, then TEL: and ATTN :.
QString billTo(const Recordset& c) {
    return NullJoin(invaddr::customerLines(c) + kCr + QStringLiteral("TEL:"))
        .field(c.value(u"tel"))
        .text(kCr + QStringLiteral("ATTN :"))
        .field(c.value(u"contact"))
        .take();
}

}  // namespace

flow::Setup OsbLine1BarNoSort::setup() const {
    flow::Setup s;
    s.physicalPage = true;
    s.marginLeft = 720;
    s.marginRight = 720;
    s.marginTop = 6048;
    s.marginBottom = 1944;
    s.fontName = QStringLiteral("Courier New");
    return s;
}

QString OsbLine1BarNoSort::label(const QString& words) {
    return words.leftJustified(20) + u':';
}

QString OsbLine1BarNoSort::discountLabel(const QVariant& tdcpercent) {
    bool numeric = false;
    if (!tdcpercent.isNull())
        tdcpercent.toString().trimmed().toDouble(&numeric);
    if (!numeric)
        return QStringLiteral("DISCOUNT (  )%      :");
    const QString words = QStringLiteral("DISCOUNT (") +
                          docfmt::number(tdcpercent, docfmt::kWeight) + QStringLiteral(")%");
    if (words.size() > 20)
        throw LayoutError(QStringLiteral("The discount percent %1 does not fit its label.")
                              .arg(tdcpercent.toString()));
    return label(words);
}

void OsbLine1BarNoSort::body(flow::Job& job) {
    lineTable(job);
    accountLines(job);
    closingMessage(job);
}

void OsbLine1BarNoSort::lineTable(flow::Job& job) {
    page::PageWriter& w = job.w;
    // The lines start under the frame's column heading, lower where a bar value wraps.
    w.setFontSize(10);
    w.setFontBold(true);
    w.setMarginTop(
        setup().marginTop +
        barGrowth(w, barValues(job.row, flow::termsText(job.ctx.db, job.row.value(u"terms")))));
    w.setFontBold(false);
    w.setCurrentY(w.marginTop());
    const QVariant remark = job.row.value(u"Remark");
    if (dun::isStoreRemark(remark)) {
        w.setFontBold(true);
        w.addTableCells(kLineFormat, {{QString(), u' ' + remark.toString()}});
        w.setFontBold(false);
    }
    Recordset& lines = this->lines();
    bool more = false;
    job.steps.fatal(u"more lines", [&] { more = !lines.eof(); });
    while (more) {
        job.steps.run(u"line row", [&] {
            w.setFontSize(10);
            w.addTableCells(
                kLineFormat,
                {{cell::plain(lines.value(u"qord")), cell::plain(lines.value(u"qshp")),
                  cell::plain(lines.value(u"qbord")), cell::stored(lines.value(u"um")),
                  cell::stored(lines.value(u"itemno")), cell::stored(lines.value(u"Description")),
                  cell::masked(lines.value(u"unit")), cell::masked(lines.value(u"extended"))}});
        });
        job.steps.fatal(u"next line", [&] {
            lines.moveNext();
            more = !lines.eof();
        });
    }
}

void OsbLine1BarNoSort::accountLines(flow::Job& job) {
    page::PageWriter& w = job.w;
    const PrintWindow& win = job.ctx.window;
    const QVariant invno = job.row.value(u"invno");
    m_accountLinesPrinted = false;
    QString memo;
    const auto boldRow = [&w](const QString& format, const QStringList& cells) {
        w.setFontSize(10);
        w.setFontBold(true);
        w.addTableCells(format, {cells});
        w.setFontBold(false);
    };
    if (win.showCM) {
        Recordset credits = applied::credits(job.ctx.db, invno);
        if (credits.recordCount() > 0)
            w.paragraph();
        for (; !credits.eof(); credits.moveNext()) {
            boldRow(kCreditFormat,
                    {QString(), QString(), QString(), QString(), QString(),
                     QStringLiteral("Credit Applied:"), cell::masked(credits.value(u"amount"))});
            m_accountLinesPrinted = true;
            memo = cell::stored(credits.value(u"transnum")).trimmed();
        }
    }
    if (win.showPayment) {
        Recordset payments = applied::payments(job.ctx.db, invno, applied::PaymentLabels{});
        if (payments.recordCount() > 0 && !m_accountLinesPrinted)
            w.paragraph();
        for (; !payments.eof(); payments.moveNext()) {
            const QString kind = payments.text(u"Type") == u"P/A" ? QStringLiteral("Payment (Pre):")
                                                                  : QStringLiteral("Payment :");
            boldRow(
                kPaymentFormat,
                {QString(), kind + QStringLiteral("   ") + cell::date(payments.value(u"paydate")),
                 QString(), cell::stored(payments.value(u"paysubtype")),
                 cell::masked(payments.value(u"amount"))});
            m_accountLinesPrinted = true;
        }
    }
    if (win.showCMDetail && !memo.isEmpty()) {
        Recordset memoLines = applied::memoLines(job.ctx.db, memo);
        if (memoLines.recordCount() > 0) {
            w.setFontSize(10);
            w.setFontBold(true);
            w.addTable(kLineFormat, u"", u"|");
            w.addTable(kLineFormat, u"", u"||||| Credit Memo Detail ============");
            w.setFontBold(false);
            for (; !memoLines.eof(); memoLines.moveNext()) {
                w.setFontSize(10);
                w.addTableCells(kLineFormat, {{QString(), cell::plain(memoLines.value(u"qshp")),
                                               QString(), cell::stored(memoLines.value(u"um")),
                                               cell::stored(memoLines.value(u"itemno")),
                                               cell::stored(memoLines.value(u"Description")),
                                               cell::masked(memoLines.value(u"unit")),
                                               cell::masked(memoLines.value(u"extended"))}});
                m_accountLinesPrinted = true;
            }
        }
    }
}

void OsbLine1BarNoSort::closingMessage(flow::Job& job) {
    page::PageWriter& w = job.w;
    w.setTextAlign(6);
    const QString message = dun::message(job.ctx.configPath);
    QString text;
    if (message.contains(dun::kCodeMarker)) {
        const dun::Text t = dun::resolve(job.ctx.db, message);
        if (t.fromRemark) {
            w.paragraph();
            text = t.text;
        }
    } else if (!message.isEmpty()) {
        w.paragraph();
        w.paragraph();
        text = message;
    }
    w.setFontBold(true);
    w.paragraph(text);
    w.setFontBold(false);
}

void OsbLine1BarNoSort::frame(flow::Job& job, int n, int count) {
    page::PageWriter& w = job.w;
    const Recordset& inv = job.row;
    const CompanyHeader& company = job.ctx.company;
    w.setMarginBottom(2880);
    w.setCurrentY(720);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontBold(false);
    w.setFontSize(10);
    w.setTextAlign(8);
    w.paragraph(QStringLiteral("Page : %1/%2  ").arg(n).arg(count));
    w.paragraph();
    w.setFontBold(true);
    w.addTableCells(QStringLiteral("<1600|<1500"),
                    {{QStringLiteral("INVOICE NO :"), cell::stored(inv.value(u"invno"))}});
    w.addTableCells(QStringLiteral("<1600|<1500"),
                    {{QStringLiteral("CUSTOMER NO:"), cell::stored(inv.value(u"CustNo"))}});
    w.setFontSize(20);
    w.setTextAlign(7);
    // The company's lines each on its line: the bar below stands at a fixed height.
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    headfit::line(w, company.name, left, right);
    w.setFontSize(10);
    headfit::line(w, company.address1 + u' ' + company.address2, left, right);
    headfit::line(w, company.tel + QStringLiteral("  ") + company.fax, left, right);
    w.setCurrentX(w.marginLeft());
    w.setTableBorder(0);
    w.paragraph();
    // The address tables are wider than the text width: they stand at the left margin.
    w.setTextAlign(6);
    w.addTable(QStringLiteral("<5760|<5040;"), u"", u"BILL TO :|SHIP TO :");
    const std::optional<Recordset>& c = customer();
    // The bar stands at its fixed height: the addresses keep above it.
    const QString addressFormat = QStringLiteral("<1060|<4700|<1060|<3980");
    w.setCurrentX(left);
    headfit::row(w, addressFormat,
                 {QString(), c ? billTo(*c) : QString(), QString(), invaddr::shipTo(inv, c)},
                 4464 - framerule::kClearance);

    w.setCurrentY(4464);
    w.setPen(20, 0);
    framerule::across(w);
    w.setCurrentY(w.currentY() + 300);
    w.setPenWidth(0);
    w.setTableBorder(0);
    framerule::ruledRow(w, codecols::fitted(w, kBarFormat), kBarHeads.chopped(1).split(u'|'));
    w.setCurrentY(w.currentY() - 100);
    w.setPenStyle(2);
    framerule::across(w);
    w.setCurrentY(w.currentY() + 300);
    // The values row keeps a band below its text, as the heads do, for the rule under it; a
    // value that wraps (a terms name, a P.O. of words) takes the lines it needs, the column
    // heading and the lines lower by them (barGrowth).
    w.setTableSpacing(0, 100);
    w.addTableCells(codecols::fitted(w, kBarFormat), {barValues(inv, termsText())});
    w.setTableSpacing(0, 0);
    w.setCurrentY(w.currentY() - 100);
    w.setFontBold(false);
    w.setPen(20, 0);
    framerule::acrossUnder(w);
    w.setCurrentY(w.currentY() + 400);
    w.setFontBold(true);
    framerule::ruledRow(w, kLineFormat, kColumnHeads.chopped(1).split(u'|'));
    w.setFontBold(false);
    w.setCurrentY(w.currentY() - 100);
    w.setPen(10, 0);
    framerule::acrossUnder(w);
    w.setCurrentY(w.currentY() + 50);
    framerule::acrossUnder(w);
    w.setPen(0, 0);

    if (n == count)
        totals(job);
    else
        continuation(job);
}

void OsbLine1BarNoSort::totals(flow::Job& job) {
    page::PageWriter& w = job.w;
    const Recordset& inv = job.row;
    const int rule = w.pageHeight() - 1872;
    w.setCurrentY(rule);
    w.setPen(0, 0);
    framerule::across(w);
    w.setFontBold(true);
    const int textWidth = w.pageWidth() - w.marginLeft() - w.marginRight();
    struct Row {
        QString label;
        QVariant amount;
    };
    std::vector<Row> rows{{label(QStringLiteral("SUB TOTAL")), inv.value(u"amount")},
                          {discountLabel(inv.value(u"tdcpercent")), inv.value(u"dc")},
                          {label(QStringLiteral("SHIPPING CHG")), inv.value(u"freight")}};
    // The tax before the total it is part of: the rows above the total add up to it.
    if (accounts::printsTax(inv.value(u"tax")))
        rows.push_back({label(QStringLiteral("Tax")), inv.value(u"tax")});
    rows.push_back({label(QStringLiteral("TOTAL")), inv.value(u"total")});
    if (m_accountLinesPrinted)
        rows.push_back({label(QStringLiteral("BALANCE DUE")), inv.value(u"balance")});
    w.setCurrentY(fitTotals(w, rule, int(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            w.setCurrentY(w.currentY() + kTotalsGap);
        const int top = w.currentY();
        const int lineHeight = w.textHeight(QStringLiteral(" "));
        // The amount against the right margin keeps right of its label, smaller where a large
        // one would reach it.
        const QString amount = cell::masked(rows[i].amount);
        const double size = w.fontSize();
        const int labelRight = textWidth - 3000 + w.textWidth(rows[i].label);
        const int room = w.pageWidth() - w.marginRight() - labelRight - kTotalsGap;
        w.setFontSize(page::fittingSize(size, room, [&](double points) {
            w.setFontSize(points);
            return double(w.textWidth(amount));
        }));
        w.setTextAlign(8);
        w.text(amount + kCr);
        w.setFontSize(size);
        w.setCurrentY(top + lineHeight);
        w.setTextAlign(6);
        middleBox(w, rows[i].label, textWidth - 3000, top - 180, 3000, 500, lineHeight);
    }
    w.setFontSize(10);
    w.setCurrentY(w.pageHeight() - 1672);
    const QVariant remark = inv.value(u"Remark");
    const QString text = remark.toString().trimmed().isEmpty()
                             ? QString()
                             : QStringLiteral("** REMARKS **") + kCr + remark.toString();
    w.setTextAlign(0);
    w.boxText(text, w.marginLeft() + 400, w.currentY(), 6000,
              std::min(2000, footfit::lowest(w) - w.currentY()));
}

void OsbLine1BarNoSort::continuation(flow::Job& job) {
    page::PageWriter& w = job.w;
    w.setCurrentY(w.pageHeight() - 1872);
    w.setPen(0, 0);
    framerule::across(w);
    w.setCurrentY(w.currentY() + 400);
    w.setTextAlign(7);
    w.setFontBold(true);
    w.paragraph(QStringLiteral(" CONTINUE .. "));
    w.setFontBold(false);
}

void printOsbLine1BarNoSort(const LayoutContext& ctx, bool preview) {
    OsbLine1BarNoSort layout(printPackingList);
    flow::run(ctx, layout, preview);
}
