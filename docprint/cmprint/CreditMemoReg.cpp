/*
 * Describes the standard credit memo as data for the shared memo layout and selects the documents
 * it is run over. makeRegStyle fills a memo::Style with captions, column formats, rule positions
 * and small functions that turn a record into cells. Those functions get the memo's header record,
 * and where needed its customer or one of its lines. Nothing is drawn here: regStyle and
 * creditMemoSelection only supply what a run of the layout needs.
 */
#include "docprint/cmprint/CreditMemoReg.h"

#include "docprint/common/CodeColumns.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"

namespace cm {

using namespace Qt::StringLiterals;

namespace {

const QString kKind = QStringLiteral("Credit memo");
const QString kCr = QStringLiteral("\r");

using memo::text;

// The customer with the sales order the memo credits.
QStringList soldTo(const Recordset& d, const std::optional<Recordset>& c) {
    // Without a customer record the whole party box stays empty, the order number included, though
    // that comes from the memo.
    if (!c)
        return {QString(), QString()};
    // One cell holds the whole address, its lines parted by carriage returns; the second cell
    // stays empty like its caption.
    return {QStringLiteral("Customer # :") + text(*c, u"uid") + QStringLiteral("  Credit To : ") +
                text(d, u"soNo") + kCr + text(*c, u"uname") + kCr + text(*c, u"address1") + kCr +
                text(*c, u"address2") + kCr + text(*c, u"city") + QStringLiteral(", ") +
                text(*c, u"st") + QStringLiteral(", ") + text(*c, u"zip"),
            QString()};
}

// Only a Null leaves the cell empty; a stored 0 is still formatted as a quantity.
QString quantity(const Recordset& line, QStringView column) {
    const QVariant v = line.value(column);
    return v.isNull() ? QString() : docfmt::quantityText(v.toDouble());
}

QStringList lineRow(const Recordset& d, const Recordset& l) {
    const QString type = text(l, u"itype");
    const QString description =
        type == u"m" || type == u"mp"
            ? text(l, u"rowtext") + QStringLiteral("     ") + text(l, u"coltext")
            : text(l, u"Description");
    return {text(l, u"itemno"), description, quantity(l, u"qord"),
            memo::amount(d, l, u"unit", kKind), memo::amount(d, l, u"extended", kKind)};
}

memo::Style makeRegStyle() {
    memo::Style s;
    s.kind = kKind;
    s.title = [](const Recordset&) { return QStringLiteral("CREDIT MEMO"); };
    s.partyCaptions = QStringLiteral("SOLD TO|");
    s.partyBody = soldTo;
    // The memo number, the salesperson, the ship-via code and the item numbers as wide as ten
    // characters of the widest letter in the 12 points the box and the lines print in: the
    // date box grows to the left, the last, empty reference column and the description give
    // up the room.
    const int code = codecols::width(QStringLiteral("Courier New"), 12);
    const QString n = QString::number(code);
    s.dateFormat = u"^1440|^"_s + n + u';';
    s.dateBoxWidth = 1440 + code;
    // The fixed columns take 2000 + 3 * 1440 = 6320 of the 10640, the two code columns 2 * code,
    // and the last column the rest. A code width of 1700 leaves 920; from 2160 up nothing would be
    // left.
    s.referenceFormat =
        u"^2000|^1440|^%1|^1440|^%1|^1440|^%2;"_s.arg(n).arg(10640 - 6320 - 2 * code);
    s.referenceCaptions = QStringLiteral("REFERENCE|TERMS|REP|SHIP|VIA|F.O.B|;");
    s.referenceValues = [](const Recordset& d, const std::optional<Recordset>&) {
        return referenceRow(d);
    };
    // Item number and description share 5800, so a wider code column never moves the quantity and
    // price columns. The format of the lines below must keep the same widths.
    s.lineCaptionFormat = u"^%1|^%2|^1000|^2000|^2000;"_s.arg(n).arg(5800 - code);
    s.lineCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
    s.lineFormat = u"<%1|<%2|>1000|>2000|>2000;"_s.arg(n).arg(5800 - code);
    s.linesSql = QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY autonum");
    s.lineBody = lineRow;
    // These are the right edges of the first four line columns, running sums of the widths above:
    // code, 5800, then + 1000 and + 2000. Change them together with the formats.
    s.columnRules = {code, 5800, 6800, 8800};
    s.throughFoot = {6800};
    s.totalsBelowRule = 400;
    s.totalsFormat = QStringLiteral(">2000|>2000;");
    // The returned function keeps only the pointer, and the style lives until the program ends, so
    // column must be a string literal.
    const auto stored = [](const char* column) {
        return [column](const Recordset& d) {
            return memo::amount(d, d, QString::fromLatin1(column), kKind);
        };
    };
    s.totals = {{QStringLiteral("Sub Total"), stored("amount")},
                {QStringLiteral("Freight"), stored("freight")},
                {QStringLiteral("Discount"), stored("dc")},
                {QStringLiteral("Total"),
                 [](const Recordset& d) {
                     memo::amount(d, d, u"total", kKind);
                     // The sign is turned and shown behind the amount instead: a stored -125.50 is
                     // formatted as 125.50 and followed by "(-)".
                     return docfmt::amount(QVariant::fromValue(-d.money(u"total"))) +
                            QStringLiteral("(-)");
                 },
                 true}};
    s.remarksHeight = 1200;
    s.overlay.numbered = true;
    s.overlay.addressPoints = 10;
    // The number on its own line just over the date box.
    s.overlayAbovePageLine = 240;
    return s;
}

}  // namespace

// The order is that of referenceFormat: salesman and shipvia must stay third and fifth, the two
// columns sized for codes.
QStringList referenceRow(const Recordset& d) {
    return {text(d, u"custpo"),
            text(d, u"terms"),
            text(d, u"salesman"),
            QString(),
            text(d, u"shipvia"),
            text(d, u"fob"),
            QString(),
            QString()};
}

// Built on the first call and then shared, so the column width is not measured before main starts.
const memo::Style& regStyle() {
    static const memo::Style s = makeRegStyle();
    return s;
}

// A Null arinvflag counts as 0. As the range is compared as text, From "99" and To "100" finds
// nothing, because "99" sorts after "100".
Recordset creditMemoSelection(DirectTable& db, const PrintWindow& window) {
    return docquery::rows(db,
                          QStringLiteral("SELECT * FROM soinv WHERE invno >= ? AND invno <= ? "
                                         "AND type = ? AND COALESCE(arinvflag, 0) = ? "
                                         "ORDER BY invno"),
                          {window.from, window.to, QStringLiteral("C/M"), 0});
}

}  // namespace cm
