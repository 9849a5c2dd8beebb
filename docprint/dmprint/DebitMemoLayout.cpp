/*
 * Describes the debit memo as a memo::Style: texts, column formats, the line query and callbacks
 * that fetch values from the memo, vendor and line rows handed to them. The shipping entries are
 * copied into the callbacks while the style is built, so later changes to them have no effect.
 * debitMemoSelection separately reads the memo rows by number.
 */
#include "docprint/dmprint/DebitMemoLayout.h"

#include "docprint/common/CodeColumns.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace dm {

namespace {

const QString kKind = QStringLiteral("Debit memo");
const QString kCr = QStringLiteral("\r");

using memo::text;

// d is the memo's row and rs the row holding the column: a detail line for the line amounts, the
// memo itself again for the totals.
QString usd(const Recordset& d, const Recordset& rs, QStringView column) {
    return QStringLiteral("USD ") + memo::amount(d, rs, column, kKind);
}

}  // namespace

memo::Style style(const Shipping& shipping) {
    memo::Style s;
    s.kind = kKind;
    const QString title = shipping.title.trimmed();
    // Captured by value because the style can outlive the shipping argument. A title of blanks
    // only counts as empty after the trim.
    s.title = [title](const Recordset&) {
        return title.isEmpty() ? QStringLiteral("DEBIT MEMO") : title;
    };
    // The company as shipper, left of the date box.
    s.besideDateBox = [](page::PageWriter& w, const CompanyHeader& company, int,
                         const QRect& room) {
        w.setTextAlign(6);
        // Read when the block is drawn, so heading and company lines both start from the font size
        // then in use.
        const double points = w.fontSize();
        headfit::block(
            w,
            {{QStringLiteral(" SHIPPER/EXPORTER : "), points, true},
             {u' ' + company.name + kCr + u' ' + company.address1 + kCr + u' ' + company.address2,
              points}},
            room);
    };
    s.dateBoxWidth = 2880;
    s.dateBottomLift = 100;
    s.belowDateBox = 400;
    s.partyTable = QStringLiteral("vendor");
    s.partyCaptions = QStringLiteral("SOLD TO :|For Account And Risks Of Messrs :");
    s.partyCaptionsBold = true;
    // All four entries are joined even when some are empty, so each keeps its own row.
    const QString messrs = shipping.messrs[0] + kCr + shipping.messrs[1] + kCr +
                           shipping.messrs[2] + kCr + shipping.messrs[3];
    // Without a vendor row the left column stays empty and the right one still prints.
    s.partyBody = [messrs](const Recordset&, const std::optional<Recordset>& v) {
        QString left;
        if (v)
            left = QStringLiteral("Vendor # :") + text(*v, u"uid") + kCr + text(*v, u"uname") +
                   kCr + text(*v, u"address1") + kCr + text(*v, u"address2") + kCr +
                   text(*v, u"city") + QStringLiteral(", ") + text(*v, u"st") +
                   QStringLiteral(", ") + text(*v, u"zip");
        return QStringList{left, messrs};
    };
    s.referenceFormat = QStringLiteral("^=1500|^1820|^2160|^2360|^2800;");
    s.referenceCaptions =
        QStringLiteral("REFERENCE|Sailing On|Carrier|Port Of Loading|Final Destination;");
    const QString sailing = shipping.sailingOn;
    // The five values must keep the order of the five captions and of the widths in
    // referenceFormat.
    s.referenceValues = [sailing](const Recordset& d, const std::optional<Recordset>& v) {
        return QStringList{text(d, u"custpo"), sailing, text(d, u"shipvia"), text(d, u"fob"),
                           v ? text(*v, u"country") : QString()};
    };
    // The item numbers at the code width of the memo's 12-point Courier, the description giving
    // up the room; the column rules follow.
    const int code = codecols::width(QStringLiteral("Courier New"), 12);
    // Captions and lines are fitted with the same code width; a different one would shift the
    // captions off their columns.
    s.lineCaptionFormat = codecols::fitted(u"^=1440|^4360|^1000|^1800|^2200;", code);
    s.lineCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
    s.lineFormat = codecols::fitted(u"<=1440|<4360|>1000|>1800|>2200;", code);
    s.linesSql = QStringLiteral("SELECT * FROM poinvdetail WHERE invno = ? ORDER BY autonum");
    s.lineBody = [](const Recordset& d, const Recordset& l) {
        const QString type = text(l, u"itype");
        // Items of type m and mp are described by row text and column text, five blanks between
        // them; other types use their Description.
        const QString description =
            type == u"m" || type == u"mp"
                ? text(l, u"rowtext") + QStringLiteral("     ") + text(l, u"coltext")
                : text(l, u"Description");
        const QVariant q = l.value(u"qord");
        return QStringList{text(l, u"itemno"), description,
                           q.isNull() ? QString() : docfmt::quantityText(q.toDouble()),
                           usd(d, l, u"unit"), usd(d, l, u"extended")};
    };
    // These are running sums of the column widths: 1440 + 4360 = 5800, then + 1000 = 6800 and +
    // 1800 = 8600. At a code width of 2000 the description keeps 3800, so only the first rule
    // moves. A changed width in lineFormat needs the sums changed as well.
    s.columnRules = {code, 5800, 6800, 8600};
    s.throughFoot = {6800};
    s.remarksRuleBelow = 1000;
    s.totalsBelowRule = 400;
    s.totalsFormat = QStringLiteral(">2000|>2500;");
    // The lambda keeps the bare pointer and reads it when the total is drawn, so only string
    // literals, or names that live as long as the style, may be passed.
    const auto stored = [](const char* column) {
        return [column](const Recordset& d) { return usd(d, d, QString::fromLatin1(column)); };
    };
    s.totals = {{QStringLiteral("Sub Total"), stored("amount")},
                {QStringLiteral("Freight"), stored("freight")},
                {QStringLiteral("Discount"), stored("dc")},
                {QStringLiteral("Total"),
                 [](const Recordset& d) {
                     // The text returned here is dropped. The printed one is built from the value
                     // with its sign turned, and "(-)" follows whatever the sign: a stored -125.00
                     // prints as "USD 125.00(-)".
                     memo::amount(d, d, u"total", kKind);
                     return QStringLiteral("USD ") +
                            docfmt::amount(QVariant::fromValue(-d.money(u"total"))) +
                            QStringLiteral("(-)");
                 },
                 true}};
    s.remarksHeight = 800;
    s.signature = QStringLiteral("Signed by:  __________________");
    // The page number alone, on its own line just over the date box (drawn 100 above the box's
    // top it would cross the box's rule).
    s.overlay.numbered = true;
    s.overlay.companyBlock = false;
    s.overlayAbovePageLine = 240;
    return s;
}

Recordset debitMemoSelection(DirectTable& db, const QString& number) {
    // A Null apinvflag counts as 0, so such memos are selected too. The bound values follow the
    // order of the question marks, and an unknown number gives no rows.
    return docquery::rows(db,
                          QStringLiteral("SELECT * FROM poinv WHERE invno = ? AND type = ? "
                                         "AND COALESCE(apinvflag, 0) = ? ORDER BY invno"),
                          {number.trimmed(), QStringLiteral("D/M"), 0});
}

}  // namespace dm
