#include "docprint/sopickprint/layouts/StandardOrderFrame.h"

#include <algorithm>
#include <cmath>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QString kDateFormat = QStringLiteral("^1440|^1640;");
const QString kAddressFormat = QStringLiteral("<5760|<5760;");
const QString kTermsFormat = QStringLiteral("^2000|^1440|^1440|^1440|^1440|^1440|^1440;");
const int kLetterWidth = 12240;
const int kTermsTop = 4320;

NullJoin& put(NullJoin& j, const QVariant& v, bool nullAsEmpty) {
    return nullAsEmpty ? j.guarded(v) : j.field(v);
}

NullJoin billToBlock(const Recordset& c, bool nullAsEmpty) {
    NullJoin j;
    put(j, c.value(u"uname"), nullAsEmpty).text(kCr);
    put(j, c.value(u"address1"), nullAsEmpty).text(kCr);
    put(j, c.value(u"address2"), nullAsEmpty).text(kCr);
    put(j, c.value(u"City"), nullAsEmpty).text(QStringLiteral(", "));
    put(j, c.value(u"st"), nullAsEmpty).text(QStringLiteral(", "));
    put(j, c.value(u"zip"), nullAsEmpty).text(kCr);
    put(j, c.value(u"tel"), nullAsEmpty).text(QStringLiteral("  "));
    put(j, c.value(u"contact"), nullAsEmpty);
    return j;
}

// The ship-to name is guarded everywhere: no name is an empty first line.
NullJoin shipToBlock(const Recordset& o, bool nullAsEmpty) {
    NullJoin j;
    j.guarded(o.value(u"sadressname")).text(kCr);
    put(j, o.value(u"sAddress1"), nullAsEmpty).text(kCr);
    put(j, o.value(u"sAddress2"), nullAsEmpty).text(kCr);
    put(j, o.value(u"sCity"), nullAsEmpty).text(QStringLiteral(", "));
    put(j, o.value(u"sstate"), nullAsEmpty).text(QStringLiteral(", "));
    put(j, o.value(u"szip"), nullAsEmpty);
    return j;
}

}  // namespace

QString leader(int textWidth, int fillWidth, QChar fill) {
    if (fillWidth <= 0)
        return {};
    const int n = int(std::floor(double(4460 - textWidth - 2 * fillWidth) / fillWidth));
    return n < 1 ? QString() : QString(n, fill);
}

QString OrderRowContext::filled(const QString& text, QChar fill) const {
    return text + u' ' + leader(writer.textWidth(text), writer.textWidth(QString(fill)), fill);
}

QVariant OrderRowContext::quantity(const Recordset& line) const {
    return docfmt::quantity(line.value(backOrder ? u"qbord" : u"qord"));
}

bool isMatrixLine(const Recordset& line) {
    const QVariant t = line.value(u"itype");
    if (t.isNull())
        return false;
    const QString s = t.toString();
    return s == u"m" || s == u"mp";
}

QString StandardOrderFrame::addressRow(const Recordset& order,
                                       const std::optional<Recordset>& customer, bool nullAsEmpty) {
    const QVariant name = order.value(u"sadressname");
    const bool none = !name.isNull() && name.toString() == head::kShipToNone;
    const bool same = !name.isNull() && name.toString() == head::kShipToSameAsBillTo;
    if (!customer) {
        // Nothing to bill to: an empty cell, and where the order names its own ship-to, that.
        if (nullAsEmpty || none || same)
            return QStringLiteral("|");
        return u'|' + shipToBlock(order, false).take() + u';';
    }
    const QString bill = billToBlock(*customer, nullAsEmpty).take();
    if (none)
        return bill + u'|';
    if (same)
        return bill + u'|' + bill;
    return bill + u'|' + shipToBlock(order, nullAsEmpty).take() + u';';
}

namespace {

// A grouped order's mark: held in a transaction of its own until the printer took the
// document. A failing step is repeated at once while the run's count allows; the count rises
// with every repeat and is set back to 1 before each mark.
class HeldMarks : public OrderMarks {
public:
    HeldMarks(DirectTable& db, std::function<void(int)> beforeAttempt)
        : m_conn(db.connection()), m_beforeAttempt(std::move(beforeAttempt)) {}
    ~HeldMarks() override { takeBack(); }

    void mark(const QVariant& key) override {
        m_count = 1;
        for (;;) {
            if (m_beforeAttempt)
                m_beforeAttempt(m_count);
            try {
                m_conn.begin();
                if (m_conn.execute(QStringLiteral("UPDATE so SET ordstatus = 1 WHERE invno = ?"),
                                   {key}) == 0)
                    throw DbError(
                        DbError::Kind::Conflict, 3021,
                        QStringLiteral("Selected record not found: so %1").arg(key.toString()));
                m_open = true;
                return;
            } catch (const DbError& e) {
                m_conn.rollback();
                if (e.kind() == DbError::Kind::Conflict || m_count > 5)
                    throw;
                ++m_count;
            }
        }
    }
    void printed() override {
        if (m_open)
            m_conn.commit();
        m_open = false;
    }
    bool takeBack() noexcept override {
        if (!m_open)
            return true;
        m_open = false;
        try {
            m_conn.rollback();
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    Connection& m_conn;
    std::function<void(int)> m_beforeAttempt;
    int m_count = 0;
    bool m_open = false;
};

}  // namespace

std::unique_ptr<OrderMarks> StandardOrderFrame::marks(DirectTable& db) const {
    if (m_style.grouped)
        return std::make_unique<HeldMarks>(db, m_style.beforeMarkAttempt);
    return OrderLayout::marks(db);
}

Recordset StandardOrderFrame::selection(DirectTable& db, const PrintWindow& window) const {
    return m_style.generic ? openOrderSelection(db, window) : orderSelection(db, window);
}

void StandardOrderFrame::begin(page::PageWriter& w, const LayoutContext& ctx) {
    m_company = ctx.company;
    if (m_style.generic)
        w.setMarginTop(300);
    if (m_style.grouped) {
        Connection& c = ctx.db.connection();
        const std::optional<QVariant> rows =
            c.queryValue(QStringLiteral("SELECT COUNT(*) FROM config"));
        if (rows && rows->toInt() == 0)
            c.execute(QStringLiteral("INSERT INTO config (trdate, trno) VALUES (?, ?)"),
                      {ctx.now().date(), 0});
    }
    page::Font rowFont = w.font();
    rowFont.name = QStringLiteral("Courier New");
    rowFont.size = 12;
    rowFont.bold = false;
    const int bottom = w.pageHeight() - w.marginBottom();
    page::FontMetricsCache metrics;
    m_limit = qint16(
        qMin(bottom - m_style.limitAbove, bottom - m_style.footTop - metrics.lineHeight(rowFont)));
    m_top.reset();
}

Recordset StandardOrderFrame::lines(DirectTable& db, const Recordset& order) const {
    if (m_style.lines)
        return m_style.lines(db, order.value(u"invno"));
    return docquery::rows(
        db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY linenum, autonum"),
        {order.value(u"invno")});
}

void StandardOrderFrame::dateBox(page::PageWriter& w, const Recordset& o, bool nullAsEmpty,
                                 int width, const QString& format) {
    const int right = w.pageWidth() - w.marginRight();
    // DATE|ORDER NO against the page's right margin; the rows keep room under their letters
    // for the rules drawn 100 and 50 above their ends.
    const int boxLeft = right - width;
    w.setCurrentX(boxLeft);
    const int boxTop = w.currentY();
    w.drawLine(boxLeft, boxTop, right, boxTop);
    w.setCurrentY(w.currentY() + 350);
    w.setTableBorder(0);
    w.setTableSpacing(0, 70);
    w.addTable(format, u"", u"DATE|ORDER NO;");
    w.setTableSpacing(0, 40);
    w.drawLine(boxLeft, w.currentY() - 100, right, w.currentY() - 100);
    w.setCurrentY(w.currentY() + 250);
    w.setCurrentX(right - 2880);
    NullJoin values(docfmt::date(o.value(u"invdate")));
    values.text(QStringLiteral("|"));
    put(values, o.value(u"invno"), nullAsEmpty).text(QStringLiteral(";"));
    w.addTable(format, u"", values.take());
    w.setTableSpacing(0, 0);
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50);
    const int boxBottom = w.currentY();
    w.drawLine(boxLeft, boxBottom, right, boxBottom);
    w.drawLine(boxLeft, boxTop, boxLeft, boxBottom);
    w.drawLine(boxLeft + 1440, boxTop, boxLeft + 1440, boxBottom);
    w.drawLine(right, boxTop, right, boxBottom);
    w.setCurrentY(w.currentY() + 250);
}

void StandardOrderFrame::pageHead(page::PageWriter& w, const Recordset& o,
                                  const std::optional<Recordset>& customer,
                                  const OrderPageKind& kind) {
    if (m_style.generic) {
        genericHead(w, o, customer, kind);
        return;
    }
    if (m_style.grouped) {
        groupedHead(w, o, customer, kind);
        return;
    }
    if (m_style.numbered) {
        numberedHead(w, o, customer, kind);
        return;
    }
    const bool nullAsEmpty = m_style.nullAsEmpty;
    const int left = w.marginLeft();

    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    m_titleX = w.currentX();
    m_titleY = w.currentY();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.paragraph();
    w.setFontSize(12);

    dateBox(w, o, nullAsEmpty);

    w.setTableBorder(0);
    w.setCurrentX(left);
    NullJoin heading(QStringLiteral("BILL TO ( Acct # : "));
    put(heading, o.value(u"CustNo"), nullAsEmpty).text(QStringLiteral(" )|SHIP TO"));
    w.addTable(kAddressFormat, u"", heading.take());
    w.addTable(kAddressFormat, u"", addressRow(o, customer, nullAsEmpty));

    termsAndFrame(w, o, nullAsEmpty, kind);
}

void StandardOrderFrame::termsAndFrame(page::PageWriter& w, const Recordset& o, bool nullAsEmpty,
                                       const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int fixedRight = kLetterWidth - w.marginRight();
    const int bottom = w.pageHeight() - w.marginBottom();
    // The terms box at a fixed height, whatever the addresses took.
    w.setCurrentY(kTermsTop);
    w.drawLine(left, kTermsTop, fixedRight, kTermsTop);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    w.addTable(kTermsFormat, u"", u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    const int barBottom = w.currentY();
    w.drawLine(left, barBottom, fixedRight, barBottom);
    w.drawLine(left, kTermsTop, left, barBottom);
    w.drawLine(fixedRight, kTermsTop, fixedRight, barBottom);
    w.setCurrentY(w.currentY() + 300);
    NullJoin terms;
    put(terms, o.value(u"custpo"), nullAsEmpty).text(QStringLiteral("|"));
    put(terms, o.value(u"terms"), nullAsEmpty).text(QStringLiteral("|"));
    put(terms, o.value(u"salesman"), nullAsEmpty).text(QStringLiteral("|"));
    terms.text(docfmt::date(o.value(u"orddate")) + u'|');
    put(terms, o.value(u"shipvia"), nullAsEmpty).text(QStringLiteral("|"));
    put(terms, o.value(u"fob"), nullAsEmpty).text(QStringLiteral("||;"));
    w.addTable(kTermsFormat, u"", terms.take());

    // The frame of the item area, down to the bottom limit.
    m_itemTop = w.currentY();
    w.drawLine(left, m_itemTop, fixedRight, m_itemTop);
    w.drawLine(left, m_itemTop, left, bottom);
    w.drawLine(fixedRight, m_itemTop, fixedRight, bottom);
    w.drawLine(left, bottom, fixedRight, bottom);
    w.setCurrentY(w.currentY() + 430);

    w.addTable(kind.headingFormat, u"", kind.headingCaptions);
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setTableBorder(0);
}

void StandardOrderFrame::numberedHead(page::PageWriter& w, const Recordset& o,
                                      const std::optional<Recordset>& customer,
                                      const OrderPageKind& kind) {
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.paragraph();
    w.text(QStringLiteral("Page:") + docfmt::quantityText(++m_pageNo));
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(m_style.titlePoints);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);
    dateBox(w, o, false, 2880, QStringLiteral("^1440|^1440;"));

    w.setTableBorder(0);
    w.setCurrentX(w.marginLeft());
    w.addTable(kAddressFormat, u"", u"BILL TO|SHIP TO");
    QString bill;
    if (customer) {
        const Recordset& c = *customer;
        bill = NullJoin()
                   .field(c.value(u"uname"))
                   .text(kCr)
                   .field(c.value(u"address1"))
                   .text(kCr)
                   .field(c.value(u"address2"))
                   .text(kCr)
                   .field(c.value(u"City"))
                   .text(QStringLiteral(", "))
                   .field(c.value(u"st"))
                   .text(QStringLiteral(", "))
                   .field(c.value(u"zip"))
                   .take();
    }
    const QString ship = NullJoin(m_style.shipToBlankLine ? kCr : QString())
                             .field(o.value(u"sAddress1"))
                             .text(kCr)
                             .field(o.value(u"sAddress2"))
                             .text(kCr)
                             .field(o.value(u"sCity"))
                             .text(QStringLiteral(", "))
                             .field(o.value(u"sstate"))
                             .text(QStringLiteral(", "))
                             .field(o.value(u"szip"))
                             .take();
    w.addTable(kAddressFormat, u"", bill + u'|' + ship + u';');
    termsAndFrame(w, o, false, kind);
}

void StandardOrderFrame::groupedHead(page::PageWriter& w, const Recordset& o,
                                     const std::optional<Recordset>& customer,
                                     const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int fixedRight = kLetterWidth - w.marginRight();
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.paragraph();
    w.text(QStringLiteral("Page:      "));
    m_titleX = w.currentX();
    m_titleY = w.currentY();
    w.paragraph();
    w.setFontSize(12);
    dateBox(w, o, false);

    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTable(kAddressFormat, u"", u"BILL TO|SHIP TO");
    QString bill;
    if (customer) {
        const Recordset& c = *customer;
        bill = NullJoin()
                   .field(c.value(u"uname"))
                   .text(kCr)
                   .field(c.value(u"address1"))
                   .text(kCr)
                   .field(c.value(u"address2"))
                   .text(kCr)
                   .field(c.value(u"City"))
                   .text(QStringLiteral(", "))
                   .field(c.value(u"st"))
                   .text(QStringLiteral(", "))
                   .field(c.value(u"zip"))
                   .text(kCr)
                   .field(c.value(u"country"))
                   .take();
    }
    const QString ship = NullJoin(kCr)
                             .field(o.value(u"sAddress1"))
                             .text(kCr)
                             .field(o.value(u"sAddress2"))
                             .text(kCr)
                             .field(o.value(u"sCity"))
                             .text(QStringLiteral(", "))
                             .field(o.value(u"sstate"))
                             .text(QStringLiteral(", "))
                             .field(o.value(u"szip"))
                             .text(kCr)
                             .field(o.value(u"sCountry"))
                             .take();
    w.addTable(kAddressFormat, u"", bill + u'|' + ship + u';');

    w.setCurrentY(kTermsTop);
    w.drawLine(left, kTermsTop, fixedRight, kTermsTop);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    w.addTable(kTermsFormat, u"", u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 300);
    w.addTable(kTermsFormat, u"",
               NullJoin()
                   .field(o.value(u"custpo"))
                   .text(QStringLiteral("|"))
                   .field(o.value(u"terms"))
                   .text(QStringLiteral("|"))
                   .field(o.value(u"salesman"))
                   .text(u'|' + docfmt::date(o.value(u"orddate")) + u'|')
                   .field(o.value(u"shipvia"))
                   .text(QStringLiteral("|"))
                   .field(o.value(u"fob"))
                   .text(QStringLiteral("||;"))
                   .take());
    m_itemTop = w.currentY();
    w.drawLine(left, m_itemTop, fixedRight, m_itemTop);
    w.setCurrentY(w.currentY() + 430);
    w.addTable(kind.headingFormat, u"", kind.headingCaptions);
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setTableBorder(0);
}

void StandardOrderFrame::genericHead(page::PageWriter& w, const Recordset& o,
                                     const std::optional<Recordset>& customer,
                                     const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    const int fixedRight = kLetterWidth - w.marginRight();
    const int bottom = w.pageHeight() - w.marginBottom();

    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    const int companyTop = w.currentY();
    w.setTextAlign(6);
    w.text(m_company.name + kCr + m_company.address1 + kCr + m_company.address2 + kCr +
           m_company.tel + kCr + m_company.fax);
    w.setCurrentY(companyTop);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    m_titleX = w.currentX();
    m_titleY = w.currentY();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);

    w.setCurrentX(right - 3080);
    w.setCurrentY(w.currentY() + 350);
    w.setTableBorder(0);
    w.addTable(kDateFormat, u"", u"DATE|ORDER NO.;");
    w.setCurrentX(right - 2880);
    w.addTable(kDateFormat, u"",
               NullJoin(docfmt::date(o.value(u"invdate")))
                   .text(QStringLiteral("|"))
                   .field(o.value(u"invno"))
                   .text(QStringLiteral(";"))
                   .take());
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50 + 250);
    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTable(kAddressFormat, u"",
               NullJoin(QStringLiteral("BILL TO ( Acct # : "))
                   .field(o.value(u"CustNo"))
                   .text(QStringLiteral(" )|SHIP TO"))
                   .take());
    w.addTable(kAddressFormat, u"", addressRow(o, customer, false));

    const QString barFormat = QStringLiteral("^1600|^1000|^1400|^2080|^1440|^1600|^1750;");
    w.setCurrentY(kTermsTop);
    w.drawLine(left, kTermsTop, fixedRight, kTermsTop);
    w.setTableBorder(0);
    w.addTable(barFormat, u"", u"PO. NO|TERMS|REP|SHIPPING DATE|VIA|F.O.B|CANCEL DATE;");
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.drawLine(left, kTermsTop, left, w.currentY());
    w.drawLine(fixedRight, kTermsTop, fixedRight, w.currentY());
    NullJoin bar;
    bar.field(o.value(u"custpo"))
        .text(QStringLiteral("|"))
        .field(o.value(u"terms"))
        .text(QStringLiteral("|"))
        .field(o.value(u"salesman"))
        .text(u'|' + docfmt::date(o.value(u"orddate")) + u'|')
        .field(o.value(u"shipvia"))
        .text(QStringLiteral("|"))
        .field(o.value(u"fob"))
        .text(u'|' + docfmt::date(o.value(u"CancelDate")) + QStringLiteral("|;"));
    w.addTable(barFormat, u"", bar.take());

    m_itemTop = w.currentY();
    w.drawLine(left, m_itemTop, fixedRight, m_itemTop);
    w.drawLine(left, m_itemTop, left, bottom);
    w.drawLine(fixedRight, m_itemTop, fixedRight, bottom);
    w.drawLine(left, bottom, fixedRight, bottom);
    w.setCurrentY(w.currentY() + 430);
    w.addTable(kind.headingFormat, u"", kind.headingCaptions);
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setTableBorder(0);
}

void StandardOrderFrame::pageFoot(page::PageWriter& w, const OrderPageKind& kind,
                                  const OrderFootCall& call) {
    if (!kind.foot)
        return;
    const OrderFoot& foot = *kind.foot;
    if (foot.lastPageOnly && !call.lastPage)
        return;
    if (foot.draw) {
        const double bottomMargin = w.marginBottom();
        w.setMarginBottom(0);
        foot.draw(w, call);
        w.setMarginBottom(bottomMargin);
        return;
    }
    const int left = w.marginLeft();
    const int bottom = w.pageHeight() - w.marginBottom();
    const int rule = bottom - 1400;
    // The foot is a band of fixed place: nothing of it flows onto a page of its own.
    const double bottomMargin = w.marginBottom();
    w.setMarginBottom(0);

    w.setCurrentX(kLetterWidth - 4000 - left - w.marginRight());
    w.setCurrentY(rule);
    if (foot.rule)
        w.drawLine(left, rule, kLetterWidth - w.marginRight(), rule);
    for (int x : foot.dividers)
        w.drawLine(left + x, m_itemTop, left + x, x == foot.toBottom ? bottom : rule);
    w.setCurrentY(rule + foot.totalsBelow);
    w.setTextAlign(2);
    bool first = true;
    for (const OrderFoot::Total& t :
         foot.totals ? foot.totals(call.order) : std::vector<OrderFoot::Total>{}) {
        w.setFontBold(t.bold);
        w.addTable(foot.totalsFormat, u"",
                   t.label.isEmpty() && t.amount.isEmpty() ? QStringLiteral(";")
                                                           : t.label + u'|' + t.amount + u';',
                   std::nullopt, std::nullopt, !first);
        first = false;
        w.setFontBold(false);
    }
    if (foot.remark) {
        const QString remark = foot.remark(call);
        w.setTextAlign(0);
        w.boxText(remark, left + 400, bottom - 1250, 6000, 1200);
    }
    w.setMarginBottom(bottomMargin);
}

void StandardOrderFrame::drawOrder(page::PageWriter& w, const Recordset& order, Recordset& lines,
                                   const std::optional<Recordset>& customer, bool picking) {
    const OrderPageKind& kind = picking ? m_style.picking : m_style.order;
    const QVariant type = order.value(u"ordtype");
    double totalQty = 0;
    Money orderTotal;
    OrderRowContext rc{w, type.isNull() || type.toDouble() != 0, m_style.nullAsEmpty, &totalQty,
                       &orderTotal};
    // Every order starts on a fresh page: a document of its own, or a new page of the run's.
    bool firstPage = true;
    m_pageNo = 0;
    for (;;) {
        if (!firstPage)
            w.newPage();
        firstPage = false;
        pageHead(w, order, customer, kind);
        QString lastItemNo;
        bool more = false;
        while (!lines.eof()) {
            if (rc.backOrder && lines.toDouble(u"qbord") <= 0) {
                lines.moveNext();
                continue;
            }
            bool consumed = true;
            QString body;
            QString format = kind.rowFormat;
            if (kind.matrixHeading && isMatrixLine(lines)) {
                const QString item = lines.text(u"itemno");
                if (item != lastItemNo) {
                    body = kind.matrixHeading(lines, rc);
                    lastItemNo = item;
                    consumed = false;
                } else {
                    body = kind.matrixCell(lines, rc);
                    if (!kind.matrixCellFormat.isEmpty())
                        format = kind.matrixCellFormat;
                }
            } else {
                body = kind.plainRow(lines, rc);
                if (kind.ruleBeforePlain) {
                    w.setCurrentY(w.currentY() + 115);
                    w.drawLine(w.marginLeft(), w.currentY() + 15, w.pageWidth() - w.marginRight(),
                               w.currentY() + 15);
                }
            }
            w.addTable(format, u"", body);
            if (consumed)
                lines.moveNext();
            if (w.currentY() > m_limit) {
                more = !lines.eof();
                break;
            }
        }
        pageFoot(w, kind, {order, !more, totalQty, orderTotal});
        if (!more)
            return;
    }
}

void StandardOrderFrame::stamp(page::PageWriter& w, const LayoutContext& ctx) {
    if (m_style.numbered)
        return;
    if (m_style.grouped) {
        const int count = w.pageCount();
        const double bottomMargin = w.marginBottom();
        for (int n = 1; n <= count; ++n) {
            w.startOverlay(n);
            w.setFontSize(10);
            w.setTextAlign(8);
            w.setCurrentX(m_titleX);
            w.setCurrentY(m_titleY);
            w.paragraph(QStringLiteral("%1/%2").arg(n).arg(count));
            // The signature line stands under the bottom margin.
            w.setMarginBottom(0);
            w.setCurrentY(w.pageHeight() - int(bottomMargin) + 400);
            w.setCurrentX(w.marginLeft() + 100);
            // Left-aligned, so that it starts where it is placed.
            w.setTextAlign(6);
            w.setFontBold(true);
            w.text(QStringLiteral("PACKED BY ") + QString(35, u'_'));
            w.setFontBold(false);
            w.setMarginBottom(bottomMargin);
            w.endOverlay();
        }
        return;
    }
    if (m_style.generic) {
        const int count = w.pageCount();
        for (int n = 1; n <= count; ++n) {
            w.startOverlay(n);
            w.setFontSize(10);
            w.setTextAlign(8);
            w.setCurrentX(m_titleX);
            w.setCurrentY(m_titleY);
            w.paragraph(QStringLiteral("Page: %1/%2").arg(n).arg(count));
            w.endOverlay();
        }
        return;
    }
    const QDateTime now = ctx.now();
    docrun::Overlay overlay;
    overlay.pageLabel = QPoint(m_titleX, m_titleY);
    overlay.headerTop = m_top.value_or(w.marginTop());
    docrun::finishPages(
        w, ctx.company, overlay,
        docfmt::date(now.date()) + QStringLiteral("  ") + docfmt::time(now) + QStringLiteral("  "));
}
