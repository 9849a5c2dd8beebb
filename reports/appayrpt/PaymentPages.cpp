/*
 * Builds the payables payment report: the queries, the page header and the writing of the pages.
 * writePayments reads the detail rows into hashes by payment number, then walks the payments and
 * passes drawing pieces to a PageFlow, which settles where they fall. After the payments and their
 * total are flushed, it lists the voids and works out from which page the void titles must replace
 * the payment titles. That page number goes to headVoidPages, so the header can be completed only
 * after the pages are written.
 */
#include "reports/appayrpt/PaymentPages.h"

#include <QHash>
#include <functional>
#include <memory>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace appayrpt {

namespace {

using Module1::nullToEmpty;

// The payment number's column holds the longest numbers the numbering gives ("VPRE000001") on
// one line in the report font.
const QString kPaymentFormat = QStringLiteral("=1050|<1000|<1000|<1000|<1500|<1000|<1200|<3300;");
const QString kInvoiceFormat = QStringLiteral("=2000|=<2000|<1200|>2000|>3300;");
// The first three widths add up to 7200, as do the first four of kInvoiceFormat (2000 + 2000 +
// 1200 + 2000), so the account amounts line up under the invoices' paid amounts. Change the two
// formats together.
const QString kAccountFormat = QStringLiteral("<2000|<2000|<3200|>3300;");
const QString kVoidFormat = QStringLiteral("<500|<1000|<1200|<2000|<1000|>1200|<3300;");
const QString kVoidTitles = QStringLiteral("|Void Date|Type|Ref. No|Date|Check Amount|Pay To;");

// An empty result marks a type the report does not know; writePayments tests for it to leave the
// cells blank and the amount out of the total.
QString typeWord(const QString& type) {
    if (type == u"PAY")
        return QStringLiteral("Payment");
    if (type == u"PRE")
        return QStringLiteral("Prepayment");
    if (type == u"RFN")
        return QStringLiteral("Refund");
    return {};
}

// The detail rows of each vendor payment, by its number.
QHash<QString, QStringList> detailRows(report::ReportReader& reader, const Statement& q,
                                       const std::function<QStringList(const Recordset&)>& cells) {
    QHash<QString, QStringList> rows;
    Recordset rs = reader.query(q.sql, q.params);
    // Rows are appended in the order read, so the ORDER BY of the query decides the order of lines
    // under a payment. Trimming the key lets numbers padded with blanks meet the lookup in
    // writePayments.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows[nullToEmpty(rs.value(u"payment")).trimmed()].append(report::tableRowText(cells(rs)));
    return rows;
}

// The period's vendor payments, their numbers trimmed as the detail rows store them.
QString vendorPayments() {
    // The two placeholders take the start and end of the period, so a query that embeds this text
    // must bind both dates at that position. The type is limited to PAY because writePayments
    // prints detail under no other type.
    return QStringLiteral(
        "(SELECT TRIM(p.transnum) FROM apcheck p WHERE p.paymentdate BETWEEN ? AND ? AND "
        "p.type = 'PAY')");
}

}  // namespace

Statement paymentsQuery(const PaymentRun& run) {
    // The CASE puts payments with a NULL cardno first whatever the engine's own placing of NULL.
    // An empty cardno is not NULL and sorts in the second group.
    return {QStringLiteral(
                "SELECT transnum, type, bankid, paysubtype, cardno, paymentdate, amount, custname "
                "FROM apcheck WHERE paymentdate BETWEEN ? AND ? ORDER BY CASE WHEN cardno IS NULL "
                "THEN 0 ELSE 1 END, cardno, paymentdate, transnum"),
            {run.from, run.to}};
}

Statement accountLinesQuery(const PaymentRun& run) {
    return {QStringLiteral("SELECT g.invno AS payment, g.itemno, g.description, g.amount FROM "
                           "glckdetail g WHERE g.invno IN ") +
                vendorPayments() + QStringLiteral(" ORDER BY g.invno, g.autonum"),
            {run.from, run.to}};
}

Statement invoicesQuery(const PaymentRun& run) {
    return {QStringLiteral("SELECT a.transnum AS payment, a.invno, a.custno, a.balance, a.invdate, "
                           "a.amount FROM appay a WHERE a.transnum IN ") +
                vendorPayments() + QStringLiteral(" ORDER BY a.transnum, a.transnumseq"),
            {run.from, run.to}};
}

Statement voidsQuery(const PaymentRun& run) {
    // The period is matched against inputdate, so a payment made in an earlier period is listed
    // here if its void was entered in this one.
    return {QStringLiteral("SELECT inputdate, paysubtype, cardno, paymentdate, amount, custname "
                           "FROM apcheckvoid WHERE inputdate BETWEEN ? AND ? ORDER BY paysubtype, "
                           "cardno, inputdate"),
            {run.from, run.to}};
}

// Writes the payments, the total and then the voids. The flow must be flushed before page numbers
// are read, because pieces still waiting in it have not reached a page.
int writePayments(page::PageWriter& w, report::ReportReader& reader, const PaymentRun& run) {
    QHash<QString, QStringList> accounts;
    QHash<QString, QStringList> invoices;
    // Two queries fetch the detail for the whole period up front, so the payment loop needs only a
    // hash lookup per payment. Without detail both hashes stay empty and unused.
    if (run.detail) {
        // The empty first cell moves the account number into the second column, under the heading
        // "Vendor No/GL Acct #" that it shares with the invoices' vendor number.
        accounts = detailRows(reader, accountLinesQuery(run), [](const Recordset& rs) {
            return QStringList{QString(), nullToEmpty(rs.value(u"itemno")),
                               nullToEmpty(rs.value(u"description")),
                               report::fieldMoney(rs.value(u"amount"), u"###,##0.00")};
        });
        invoices = detailRows(reader, invoicesQuery(run), [](const Recordset& rs) {
            return QStringList{nullToEmpty(rs.value(u"invno")), nullToEmpty(rs.value(u"custno")),
                               report::fieldDate(rs.value(u"invdate")),
                               report::fieldMoney(rs.value(u"balance"), u"###,###.00"),
                               report::fieldMoney(rs.value(u"amount"), u"###,##0.00")};
        });
    }
    report::PageFlow flow(w);
    Money total;
    const Statement payments = paymentsQuery(run);
    Recordset rs = reader.query(payments.sql, payments.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString type = nullToEmpty(rs.value(u"type"));
        const QString word = typeWord(type);
        QStringList cells;
        // A payment of another type prints an empty line and counts for nothing.
        if (!word.isEmpty()) {
            cells = {nullToEmpty(rs.value(u"transnum")),
                     nullToEmpty(rs.value(u"bankid")),
                     word,
                     nullToEmpty(rs.value(u"paysubtype")),
                     nullToEmpty(rs.value(u"cardno")),
                     report::fieldDate(rs.value(u"paymentdate")),
                     report::fieldMoney(rs.value(u"amount"), u"######.00"),
                     nullToEmpty(rs.value(u"custname"))};
            // The amount is added with the sign it is stored with; payments, prepayments and
            // refunds are treated alike.
            total += FieldValue::toMoney(rs.value(u"amount"));
        }
        // The row text is captured by value, so the piece does not depend on the loop's variables
        // or on the recordset's position when the flow draws it.
        const auto paymentLine = [row = report::tableRowText(cells)](page::PageWriter& w) {
            w.setFontBold(true);
            w.addTable(kPaymentFormat, {}, row);
            w.setFontBold(false);
        };
        const auto closeLine = [](page::PageWriter& w) {
            report::pageRule(w);
            w.paragraph();
        };
        // Without detail lines the payment and its rule form a single row, so no page break can be
        // placed between them by the flow.
        if (!run.detail || type != u"PAY") {
            flow.row([paymentLine, closeLine](page::PageWriter& w) {
                paymentLine(w);
                closeLine(w);
            });
            continue;
        }
        // A payment's line heads its account and invoice lines; its rule closes them.
        flow.heading(paymentLine);
        // The number is trimmed just as detailRows trims its keys; otherwise a padded number would
        // find no lines. A payment without detail gets an empty list, and only its line and rule
        // print.
        const QString number = nullToEmpty(rs.value(u"transnum")).trimmed();
        for (const QString& row : accounts.value(number))
            flow.row([row](page::PageWriter& w) { w.addTable(kAccountFormat, {}, row); });
        for (const QString& row : invoices.value(number))
            flow.row([row](page::PageWriter& w) { w.addTable(kInvoiceFormat, {}, row); });
        flow.closing(closeLine);
    }
    flow.closing([total](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total Payment : ") +
                    NumberFormat::format(total, u"###,###.00"));
        w.setFontBold(false);
    });
    // The flush puts the total on its page first, so that pageCount gives the page where the
    // payments end. It also keeps the blank paragraphs below, written straight to the writer, from
    // landing ahead of waiting pieces.
    flow.flush();
    const int totalPage = w.pageCount();

    const Statement voids = voidsQuery(run);
    Recordset vs = reader.query(voids.sql, voids.params);
    // The page of the void list's titles, as the page writer drew them.
    auto titlePage = std::make_shared<int>(0);
    bool first = true;
    for (vs.moveFirst(); !vs.eof(); vs.moveNext()) {
        // The caption and titles are added on the first void, so a period without voids prints no
        // empty list.
        if (first) {
            first = false;
            w.paragraph();
            w.paragraph();
            // The caption and the titles stay with the first void.
            const report::PageFlow::Piece titles = [titlePage](page::PageWriter& w) {
                w.setFontBold(true);
                w.paragraph(QStringLiteral(" ** Void Transaction List **"));
                w.setFontBold(false);
                w.addTable(kVoidFormat, {}, kVoidTitles);
                report::pageRule(w);
                // Measuring draws nothing final and a repeat is not the first appearance, so
                // neither may set the page.
                if (!report::PageFlow::measuring(w) && !w.repeating())
                    *titlePage = w.pageCount();
            };
            // The page header carries the titles on the pages after it.
            flow.heading(titles, {}, report::PageFlow::Again::Never);
        }
        flow.row([row = report::tableRowText(
                      {QString(), report::fieldDate(vs.value(u"inputdate")),
                       nullToEmpty(vs.value(u"paysubtype")), nullToEmpty(vs.value(u"cardno")),
                       report::fieldDate(vs.value(u"paymentdate")),
                       report::fieldMoney(vs.value(u"amount"), u"######.00"),
                       nullToEmpty(vs.value(u"custname"))})](page::PageWriter& w) {
            w.addTable(kVoidFormat, {}, row);
        });
    }
    // The titles may still be waiting in the flow, so titlePage can be trusted only after this
    // flush.
    flow.flush();
    if (*titlePage == 0)
        return 0;
    // The page of the titles holds the payments' end too, unless they went over.
    return *titlePage > totalPage ? *titlePage : *titlePage + 1;
}

// The rows reuse the format and titles of the list itself, so columns on later pages match those
// under the caption. A page of 0, returned when there are no voids, is stored unchanged.
void headVoidPages(report::PageHeader& header, int firstOwnPage) {
    header.laterHeadingsFrom = firstOwnPage;
    header.laterHeadingRows = {{kVoidFormat, kVoidTitles}};
}

report::PageHeader paymentHeader(const QString& fromText, const QString& toText, bool detail,
                                 const QString& userId) {
    report::PageHeader header;
    header.title = QStringLiteral("A/P Payment Report");
    header.criteriaLines = {QStringLiteral("Selected Date :") + fromText + u'~' + toText};
    header.userId = userId;
    // The empty title between Type and CK/Ref No belongs to the paysubtype column. Removing it
    // would shift the later titles off the eight columns of kPaymentFormat.
    header.headingRows = {
        {kPaymentFormat, QStringLiteral("Trans. No.|Bank No|Type||CK/Ref No|Date|Amount|Pay To;")}};
    if (detail)
        header.headingRows.append(
            {kInvoiceFormat,
             QStringLiteral(
                 "Invoice No.|Vendor No/GL Acct #|Invoice Date|Amount Due|Amount Paid;")});
    return header;
}

}  // namespace appayrpt
