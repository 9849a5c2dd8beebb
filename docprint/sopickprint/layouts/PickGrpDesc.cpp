#include "docprint/sopickprint/layouts/PickGrpDesc.h"

#include <optional>

#include "base/DbError.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "docprint/common/DescriptionGroups.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/OrderRun.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/common/SheetOverlayHead.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
constexpr QStringView kGroupFormat = u">1000|<130|<6460|>1600|>1600;";
constexpr QStringView kVariantFormat = u">1000|>100|>10|<20|<9660";
constexpr QStringView kFootFormat = u">1600|>1600";

struct MarkFailed {
    DbError error;
};

// One order's lines as the grouping takes them, and its total quantity.
struct OrderLines {
    QList<grouping::DescriptionLine> lines;
    qint32 total = 0;
};

class Run {
public:
    Run(const LayoutContext& ctx, bool preview, const QString& title)
        : m_ctx(ctx),
          m_preview(preview),
          m_title(title),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, QStringLiteral("so")) {}

    void run();

private:
    bool order(const Recordset& so);
    OrderLines linesOf(const Recordset& so) const;
    sheethead::Texts headTexts(const Recordset& so, const std::optional<Recordset>& c) const;
    void group(const grouping::DescriptionGroup& g);
    void previewFoot(const Recordset& so, const OrderLines& lines, bool rowsRemain);
    void closingFoot(const OrderLines& lines);
    void stamp(const Recordset& so, const sheethead::Texts& texts, int n, int count);

    const LayoutContext& m_ctx;
    const bool m_preview;
    const QString m_title;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    int m_limit = 0;
    bool m_first = true;
    std::optional<int> m_top;
    QPoint m_label;
};

void Run::run() {
    docrun::OneAttempt once(m_ctx.db);
    m_w.setPrintSink(m_ctx.sink);
    try {
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        if (!m_preview) {
            m_w.setMarginTop(6400);
            m_w.setMarginBottom(2260);
        }
        Recordset orders = orderSelection(m_ctx.db, m_ctx.window);
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - 1640);
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_first = true;
        for (; !orders.eof(); orders.moveNext()) {
            if (!order(orders))
                return;
        }
        if (m_preview) {
            m_w.endDoc();
            m_w.setPreview(true);
            const int count = m_w.pageCount();
            for (int p = 1; p <= count; ++p) {
                m_w.startOverlay(p);
                sheethead::companyBlock(m_w, m_ctx.company, m_label.x(), m_top.value_or(720));
                m_w.endOverlay();
            }
            m_ctx.preview.showModal();
            return;
        }
        if (m_w.documentOpen())
            m_w.killDoc();
        m_ctx.preview.unload();
        return;
    } catch (const MarkFailed& f) {
        docrun::reportMarkFailure(f.error);
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
    }
    m_marks.takeBack();
    m_w.killDoc();
}

OrderLines Run::linesOf(const Recordset& so) const {
    Recordset rows = docquery::rows(
        m_ctx.db,
        QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY linenum, autonum"),
        {so.value(u"invno")});
    OrderLines out;
    double total = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant description = rows.value(u"Description");
        const QVariant qord = rows.value(u"qord");
        const QVariant unit = rows.value(u"unit");
        if (description.isNull() || qord.isNull() || unit.isNull())
            throw LayoutError(QStringLiteral("A line of sales order %1 has no description, "
                                             "quantity or price.")
                                  .arg(so.text(u"invno")));
        out.lines.append({description.toString(), docfmt::number(unit, u"######.00"),
                          ItemNumberSplit::of(rows.text(u"itemno")).suffix, qord.toDouble()});
        total = Rounding::wholeHalfEven(total + qord.toDouble());
    }
    out.total = qint32(total);
    return out;
}

sheethead::Texts Run::headTexts(const Recordset& so, const std::optional<Recordset>& c) const {
    NullJoin address;
    if (c)
        address.field(c->value(u"uname"))
            .text(kCr)
            .field(c->value(u"address1"))
            .text(kCr)
            .field(c->value(u"address2"))
            .text(kCr)
            .field(c->value(u"City"))
            .text(QStringLiteral(", "))
            .field(c->value(u"st"))
            .text(QStringLiteral(" "))
            .field(c->value(u"zip"))
            .text(kCr)
            .text(QStringLiteral("Phone : "))
            .field(c->value(u"tel"));
    address.cell();
    const QVariant name = so.value(u"sadressname");
    const auto shipTo = [&](NullJoin& j) {
        j.guarded(so.value(u"sAddress1"))
            .text(kCr)
            .guarded(so.value(u"sAddress2"))
            .text(kCr)
            .guarded(so.value(u"sCity"))
            .text(QStringLiteral(", "))
            .guarded(so.value(u"sstate"))
            .text(QStringLiteral(" "))
            .guarded(so.value(u"szip"));
    };
    if (name.isNull()) {
        address.text(kCr);
        shipTo(address);
    } else if (name.toString() == u" Same As Bill To") {
        if (!c)
            throw NullValueError();
        address.field(c->value(u"uname"))
            .text(kCr)
            .field(c->value(u"address1"))
            .text(kCr)
            .guarded(c->value(u"address2"))
            .text(kCr)
            .field(c->value(u"City"))
            .text(QStringLiteral(", "))
            .field(c->value(u"st"))
            .text(QStringLiteral(" "))
            .field(c->value(u"zip"));
    } else if (name.toString() != u" None") {
        address.text(name.toString()).text(kCr);
        shipTo(address);
    }

    NullJoin bar;
    bar.field(so.value(u"CustNo"))
        .cell()
        .field(so.value(u"terms"))
        .cell()
        .field(so.value(u"salesman"))
        .cell()
        .text(docfmt::date(so.value(u"orddate")))
        .cell()
        .field(so.value(u"shipvia"))
        .cell()
        .field(so.value(u"custpo"))
        .cell()
        .text(docfmt::date(so.value(u"invdate")))
        .cell();

    sheethead::Texts t;
    t.title = m_title;
    t.dateCaptions = {QStringLiteral("DATE"), QStringLiteral("ORDER NO")};
    t.dateCells = {docfmt::date(m_ctx.now().date()), so.text(u"invno")};
    t.addressCaptions = {QStringLiteral("BILL TO :"), QStringLiteral("SHIP TO :")};
    t.addressCells = address.takeCells();
    t.barCaptions = {QStringLiteral("Acct. No."), QStringLiteral("TERMS"),
                     QStringLiteral("REP"),       QStringLiteral("SHIP"),
                     QStringLiteral("VIA"),       QStringLiteral("PO. No."),
                     QStringLiteral("ORD DATE")};
    t.barCells = bar.takeCells();
    t.columnCaptions =
        m_preview ? QStringLiteral("QTY||DESCRIPTION||;") : QStringLiteral("QTY||DESCRIPTION|||;");
    return t;
}

void Run::group(const grouping::DescriptionGroup& g) {
    m_w.setCurrentX(m_w.marginLeft());
    m_w.setFontBold(true);
    m_w.addTableCells(kGroupFormat, {{docfmt::number(g.quantity, u"###0"), QString(), g.description,
                                      QString(), QString()}});
    m_w.setFontBold(false);
    m_w.setCurrentX(m_w.marginLeft());
    m_w.addTableCells(kVariantFormat, {{QString(), QString(), QString(), QString(), g.variants}});
}

bool Run::order(const Recordset& so) {
    const OrderLines lines = linesOf(so);
    if (!m_first)
        m_w.newPage();
    m_w.setTableBorder(0);
    const std::optional<Recordset> customer = m_ctx.db.seekEqual(
        QStringLiteral("customer"), QStringLiteral("uididx"), so.value(u"CustNo"));
    const sheethead::Texts texts = headTexts(so, customer);
    const auto head = [&] {
        const sheethead::Places at = sheethead::draw(m_w, texts, sheethead::Mode::Flow, m_top);
        m_top = at.top;
        m_label = at.pageLabel;
        m_first = false;
    };

    grouping::DescriptionGrouping grouping;
    if (m_preview) {
        const auto newPage = [&] {
            previewFoot(so, lines, true);
            m_w.newPage();
            head();
            m_w.setTableBorder(0);
        };
        // A group's two rows never cross the foot's rule: one that would starts the next page.
        const int footRule = m_w.pageHeight() - m_w.marginBottom() - 1400;
        const auto draw = [&](const grouping::DescriptionGroup& g) {
            if (m_w.currentY() + 2 * m_w.textHeight(QStringLiteral("X")) > footRule)
                newPage();
            group(g);
        };
        head();
        for (qsizetype r = 0; r < lines.lines.size(); ++r) {
            if (const auto g = grouping.add(lines.lines[r]))
                draw(*g);
            // The row that passes the limit stays on its page; the rest goes on under a new head.
            if (m_w.currentY() > m_limit)
                newPage();
        }
        if (const auto g = grouping.finish())
            draw(*g);
        previewFoot(so, lines, false);
        m_first = false;
        return true;
    }

    m_w.setFontBold(false);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(12);
    m_w.setTableBorder(0);
    m_w.setCurrentY(m_w.marginTop());
    for (const grouping::DescriptionLine& line : lines.lines) {
        if (const auto g = grouping.add(line))
            group(*g);
    }
    if (const auto g = grouping.finish())
        group(*g);

    // Marked before the order goes to the printer; taken back when it does not get there.
    const QVariant status = so.value(u"ordstatus");
    if (!status.isNull() && status.toInt() == 0) {
        try {
            m_marks.mark(so.value(u"invno"));
        } catch (const DbError& e) {
            throw MarkFailed{e};
        }
    }
    closingFoot(lines);

    m_w.endDoc();
    const double fontSize = m_w.fontSize();
    const int align = m_w.textAlign();
    const int count = m_w.pageCount();
    for (int p = 1; p <= count; ++p)
        stamp(so, texts, p, count);
    m_w.setPreview(false);
    if (!docrun::printEnded(m_w, QStringLiteral("1"), m_marks,
                            QStringLiteral("Sales Order ") + so.text(u"invno")))
        return false;
    m_w.setFontSize(fontSize);
    m_w.setTextAlign(align);
    m_first = true;
    m_w.startDoc();
    return true;
}

void Run::previewFoot(const Recordset& so, const OrderLines& lines, bool rowsRemain) {
    const int left = m_w.marginLeft();
    const int bottom = m_w.pageHeight() - m_w.marginBottom();
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.setCurrentY(bottom - 1400);
    m_w.drawLine(left, bottom - 1400, 12240 - m_w.marginRight(), bottom - 1400);
    m_w.setCurrentY(bottom - 1200);
    m_w.setTextAlign(2);
    m_w.addTable(kFootFormat, u"", rowsRemain ? u" |" : u"Packed By:", std::nullopt, std::nullopt,
                 false);
    QString foot = QStringLiteral("Total Qty:") + docfmt::number(lines.total, u"#####0");
    const QString remark = so.text(u"Remark");
    if (!remark.trimmed().isEmpty())
        foot += kCr + QStringLiteral("** REMARKS **") + kCr + remark;
    m_w.setTextAlign(0);
    m_w.boxText(foot, left + 400, bottom - 1300, 7000, 1300);
}

void Run::closingFoot(const OrderLines& lines) {
    const int left = m_w.marginLeft();
    const int rule = m_w.pageHeight() - 720 - 1400;
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.setCurrentY(rule);
    m_w.drawLine(left, rule, 12240 - m_w.marginRight(), rule);
    m_w.setCurrentY(rule + 200);
    m_w.setTextAlign(2);
    m_w.setMarginBottom(720);
    m_w.addTable(kFootFormat, u"", u"Packed By:", std::nullopt, std::nullopt, false);
    m_w.setMarginBottom(2360);
    m_w.setTextAlign(0);
    m_w.boxText(QStringLiteral("Total Qty:") + docfmt::number(lines.total, u"#####0"), left + 400,
                m_w.pageHeight() - 720 - 1300, 7000, 1300);
}

void Run::stamp(const Recordset& so, const sheethead::Texts& texts, int n, int count) {
    m_w.startOverlay(n);
    const sheethead::Places at = sheethead::draw(m_w, texts, sheethead::Mode::Fixed);
    m_top = at.top;
    m_label = at.pageLabel;
    m_first = false;
    const int left = m_w.marginLeft();
    const int rule = m_w.pageHeight() - 720 - 1400;
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.drawLine(left, rule, 12240 - m_w.marginRight(), rule);
    m_w.setTextAlign(2);
    QString box = QStringLiteral(" ") + kCr;
    const QString remark = so.text(u"Remark");
    if (!remark.trimmed().isEmpty())
        box += kCr + QStringLiteral("** REMARKS **") + kCr + remark;
    m_w.setTextAlign(0);
    m_w.boxText(box, left + 400, m_w.pageHeight() - 720 - 1300, 7000, 1300);
    m_w.setFontSize(12);
    m_w.setTextAlign(8);
    m_w.setCurrentX(at.pageLabel.x());
    m_w.setCurrentY(at.pageLabel.y());
    m_w.paragraph(QStringLiteral("%1/%2").arg(n).arg(count));
    sheethead::companyBlock(m_w, m_ctx.company, at.pageLabel.x(), at.top);
    m_w.endOverlay();
}

}  // namespace

void printPickGrpDesc(const LayoutContext& ctx, bool preview, const QString& title) {
    Run(ctx, preview, title).run();
}

void printRemotePickGrpDesc(const LayoutContext& ctx, bool preview, RemoteOrderArgs args) {
    if (args.from.isEmpty() && args.to.isEmpty()) {
        args.from = args.boxFrom;
        args.to = args.boxTo;
    }
    LayoutContext own = ctx;
    own.window.allNew = false;
    own.window.from = args.from;
    own.window.to = args.to;
    printPickGrpDesc(own, preview, args.title);
}
