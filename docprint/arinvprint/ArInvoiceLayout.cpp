/*
 * Supplies the layout and the record selection for printing receivables invoices and credit memos.
 * Two styles come from one builder and differ in the zip separator and the preview's print
 * setting. Documents are soinv rows with arinvflag 1, picked by number range or by a list of
 * numbers, and their lines come from arinvdetail.
 */
#include "docprint/arinvprint/ArInvoiceLayout.h"

#include "docprint/common/CodeColumns.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/Queries.h"

namespace arinv {

namespace {

const QString kKind = QStringLiteral("Receivables document");
const QString kCr = QStringLiteral("\r");

using memo::text;

memo::Style makeStyle(bool list) {
    memo::Style s;
    s.kind = kKind;
    s.title = [](const Recordset& d) {
        // Any type other than exactly "C/M", an empty one included, prints as an invoice.
        return d.value(u"Type").toString() == u"C/M" ? QStringLiteral("CREDIT MEMO")
                                                     : QStringLiteral("INVOICE");
    };
    s.pageLabel = QStringLiteral("Page:     ");
    s.dateBoxWidth = 3080;
    s.dateValuesInset = 200;
    // The two widths add up to the date box: 1440 + 1640 = 3080.
    s.dateFormat = QStringLiteral("^1440|^=1640;");
    s.dateCaptions = QStringLiteral("DATE|INVOICE NO;");
    s.partyCaptions = QStringLiteral("BILL TO|");
    const QString zipSeparator = list ? QStringLiteral(", ") : QStringLiteral(" ");
    // The separator is captured by value because the style outlives this call. A list prints "ST,
    // 12345", a range "ST 12345".
    s.partyBody = [zipSeparator](const Recordset&, const std::optional<Recordset>& c) {
        // Without a customer record both cells stay blank, matching the two party columns.
        if (!c)
            return QStringList{QString(), QString()};
        return QStringList{text(*c, u"uname") + kCr + text(*c, u"address1") + kCr +
                               text(*c, u"address2") + kCr + text(*c, u"city") +
                               QStringLiteral(", ") + text(*c, u"st") + zipSeparator +
                               text(*c, u"zip"),
                           QString()};
    };
    s.referenceFormat = codecols::kReferenceBarFormat.toString();
    s.referenceCaptions = QStringLiteral("PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    // SHIP shows the order date.
    s.referenceValues = [](const Recordset& d, const std::optional<Recordset>&) {
        return QStringList{text(d, u"custpo"),
                           text(d, u"terms"),
                           text(d, u"salesman"),
                           memo::date(d, d, u"orddate", kKind),
                           text(d, u"shipvia"),
                           text(d, u"fob"),
                           memo::date(d, d, u"duedate", kKind),
                           QString()};
    };
    s.lineCaptionFormat = QStringLiteral("^1640|^4960|^1000|^1600|^1600;");
    s.lineCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
    // Widths repeat those of the caption format, so values stay under their captions.
    s.lineFormat = QStringLiteral("<1640|<4960|>1000|>1600|>1600;");
    s.linesSql = QStringLiteral("SELECT * FROM arinvdetail WHERE invno = ? ORDER BY linenum");
    // One of each account line: its amount as the unit price and the total.
    s.lineBody = [](const Recordset& d, const Recordset& l) {
        const QString amount = memo::amount(d, l, u"amount", kKind);
        return QStringList{text(l, u"acctno"), text(l, u"acctname"), QStringLiteral("1"), amount,
                           amount};
    };
    // Running sums of the column widths: 1640, then 1640 + 4960 = 6600, + 1000 = 7600, + 1600 =
    // 9200. Changing a width means changing these and throughFoot.
    s.columnRules = {1640, 6600, 7600, 9200};
    s.throughFoot = {7600};
    s.totalsBelowRule = 200;
    s.totalsFormat = QStringLiteral(">1600|>1600");
    // Keeps just the pointer to the column name, so it must be given string literals, which
    // outlive the style.
    const auto stored = [](const char* column) {
        return [column](const Recordset& d) {
            return memo::amount(d, d, QString::fromLatin1(column), kKind);
        };
    };
    s.totals = {{QStringLiteral("Sub Total"), stored("amount"), false, true},
                {QStringLiteral("Tax"), stored("tax")},
                {QStringLiteral("TOTAL"), stored("total"), true}};
    s.remarksHeight = 1200;
    s.overlay.numbered = true;
    s.overlay.addressPoints = 10;
    s.previewPrintable = list;
    return s;
}

}  // namespace

const memo::Style& rangeStyle() {
    static const memo::Style s = makeStyle(false);
    return s;
}

const memo::Style& listStyle() {
    static const memo::Style s = makeStyle(true);
    return s;
}

// Both bounds are included: equal bounds select that one number, and from above to selects
// nothing. An empty result is returned without an error.
Recordset rangeSelection(DirectTable& db, const PrintWindow& window) {
    return docquery::rows(db,
                          QStringLiteral("SELECT * FROM soinv WHERE invno >= ? AND invno <= ? "
                                         "AND arinvflag = ? ORDER BY invno"),
                          {window.from, window.to, 1});
}

memo::Documents listSelection(DirectTable& db, const QStringList& entries) {
    // The callback holds db by reference, so db must live for as long as it is called.
    return memo::byNumber(entries, [&db](const QString& entry) {
        const QString number = entry.trimmed();
        Recordset rs = docquery::rows(
            db, QStringLiteral("SELECT * FROM soinv WHERE invno = ? AND arinvflag = ?"),
            {number, 1});
        // One number not found stops the selection, also when the row exists but its arinvflag is
        // not 1. Entry " 1001 " gives "Receivables document 1001 is not on file".
        if (rs.eof())
            throw LayoutError(QStringLiteral("%1 %2 is not on file").arg(kKind, number));
        return rs;
    });
}

}  // namespace arinv
