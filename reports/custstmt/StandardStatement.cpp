/*
 * Prints the Standard statement, one customer after another, each over as many pages as it needs.
 * StandardRows holds the read-ahead queries, and the helpers copy one customer's rows from them
 * into plain lists. printStandard hands these to the pager page by page and leaves the end of the
 * statement to a ClosingStage, which can stop at a full page and go on after the next heading.
 */
#include <optional>

#include "common/report/ReportReader.h"
#include "reports/custstmt/ClosingStage.h"
#include "reports/custstmt/ReadAhead.h"
#include "reports/custstmt/StatementLayouts.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

// What the Standard statement reads of its customers, read ahead a block of customers at a time:
// the bill-to rows, the open documents, the payments and credits of the period and the post-dated
// checks, the lists only when they are asked for.
struct StandardRows {
    // The bill-to query returns uid as custno because ReadAhead groups rows by that column. In
    // each statement the dates come after IN (%1), as the customer numbers are bound first. ORDER
    // BY sorts the whole block, and grouping keeps that order within each customer.
    StandardRows(report::ReportReader& reader, const QStringList& customers,
                 const StatementRequest& r)
        : billTo(reader, customers,
                 QStringLiteral("SELECT uid AS custno, ") + billToColumns() +
                     QStringLiteral(" FROM customer WHERE uid IN (%1)")),
          documents(reader, customers,
                    QStringLiteral("SELECT custno, invno, type, invdate, duedate, total, balance, "
                                   "memo FROM soinv WHERE custno IN (%1) AND balance <> 0 AND "
                                   "invdate <= ? ORDER BY invdate, invno"),
                    {r.asOf}) {
        if (r.showPayments)
            payments.emplace(reader, customers,
                             QStringLiteral("SELECT custno, paymentdate, amount, type, "
                                            "paysubtype, cardno FROM arpayheader WHERE custno IN "
                                            "(%1) AND paymentdate BETWEEN ? AND ? AND type IN "
                                            "('PAY', 'NSF', 'PRE') ORDER BY paymentdate, transnum"),
                             QVariantList{r.from, r.asOf});
        if (r.showCredits)
            credits.emplace(reader, customers,
                            QStringLiteral("SELECT custno, paydate, amount, transnum FROM arpay "
                                           "WHERE custno IN (%1) AND paydate BETWEEN ? AND ? AND "
                                           "type = 'C/A' ORDER BY paydate, transnum"),
                            QVariantList{r.from, r.asOf});
        if (r.showPostdated)
            checks.emplace(reader, customers,
                           QStringLiteral("SELECT custno, paymentdate, amount, cardno FROM "
                                          "arpayheader WHERE custno IN (%1) AND type = 'PDC' "
                                          "ORDER BY paymentdate, transnum"));
    }

    ReadAhead billTo;
    ReadAhead documents;
    // These three stay empty when the request leaves their section out; no query is run for them,
    // and periodLists and checksOf add nothing.
    std::optional<ReadAhead> payments;
    std::optional<ReadAhead> credits;
    std::optional<ReadAhead> checks;
};

// The payment and credit lines near the top of every page of a customer: read once, printed
// on each page.
QList<QStringList> periodLists(StandardRows& rows, qsizetype customer) {
    // Each row fills the six columns of the lines table: the label stands under Invoice No., Type
    // and Balance stay blank, and the reference goes under Memo.
    QList<QStringList> lines;
    if (rows.payments) {
        const ReadAhead::Rows p = rows.payments->rows(customer);
        for (int at : p.positions) {
            Recordset& rs = *p.set;
            // The set also holds the other customers of the block, so it is moved to each listed
            // position instead of being walked from its start.
            rs.setAbsolutePosition(at);
            const QString type = rs.text(u"type").trimmed();
            // The query lets through only PAY, PRE and NSF, so what is left for the second label
            // is NSF.
            lines.append({type == u"PAY" || type == u"PRE" ? QStringLiteral("Payment Received : ")
                                                           : QStringLiteral("Check Bounced : "),
                          QString(), lineDate(rs.date(u"paymentdate")),
                          lineAmount(rs.money(u"amount")), QString(),
                          rs.text(u"paysubtype") + QStringLiteral(" : ") + rs.text(u"cardno")});
        }
    }
    if (rows.credits) {
        const ReadAhead::Rows c = rows.credits->rows(customer);
        for (int at : c.positions) {
            Recordset& rs = *c.set;
            rs.setAbsolutePosition(at);
            lines.append({QStringLiteral("Credit Applied : "), QString(),
                          lineDate(rs.date(u"paydate")), lineAmount(rs.money(u"amount")), QString(),
                          QStringLiteral("Ref : ") + rs.text(u"transnum")});
        }
    }
    return lines;
}

QList<DocumentRow> documentsOf(StandardRows& rows, qsizetype customer) {
    const ReadAhead::Rows d = rows.documents.rows(customer);
    // Copied out before printing starts, so that the page loop can go on by index after a break.
    QList<DocumentRow> docs;
    docs.reserve(d.positions.size());
    for (int at : d.positions) {
        d.set->setAbsolutePosition(at);
        docs.append(DocumentRow::of(*d.set));
    }
    return docs;
}

QList<PostdatedCheck> checksOf(StandardRows& rows, qsizetype customer) {
    QList<PostdatedCheck> checks;
    if (!rows.checks)
        return checks;
    const ReadAhead::Rows c = rows.checks->rows(customer);
    for (int at : c.positions) {
        Recordset& rs = *c.set;
        rs.setAbsolutePosition(at);
        checks.append({rs.date(u"paymentdate"), rs.money(u"amount"), rs.text(u"cardno")});
    }
    return checks;
}

}  // namespace

void printStandard(StatementPager& pager, report::ReportReader& reader,
                   const QStringList& customers) {
    page::PageWriter& w = pager.writer();
    StandardRows rows(reader, customers, pager.request());
    // Going through the customers by ascending index lets each query read a block once.
    for (qsizetype c = 0; c < customers.size(); ++c) {
        const ReadAhead::Rows billTo = rows.billTo.rows(c);
        if (!billTo.positions.isEmpty())
            billTo.set->setAbsolutePosition(billTo.positions.front());
        // A null row makes the pager print its not-found line. The bill-to texts are copied during
        // this call, so the set may move afterwards.
        pager.startCustomer(customers.at(c), billTo.positions.isEmpty() ? nullptr : billTo.set);
        const QList<QStringList> lists = periodLists(rows, c);
        const QList<DocumentRow> docs = documentsOf(rows, c);
        // Lives outside the page loop, so a new page goes on with the first document not yet
        // printed.
        qsizetype next = 0;
        // One stage per customer, as it remembers where it stopped. The checks are read only when
        // the stage calls the function.
        ClosingStage closing(
            pager, [&rows, c] { return checksOf(rows, c); }, false);
        for (;;) {
            pager.pageHeader();
            for (const QStringList& row : lists)
                pager.linesRow(row);
            if (!lists.isEmpty()) {
                w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginRight(),
                           w.currentY());
                w.paragraph();
                w.paragraph();
            }
            bool full = false;
            // Room is tested after a line is printed, so every page takes at least one document
            // while any remain. When the last document fills the box, the closing stage still
            // waits for another page.
            while (next < docs.size() && !full) {
                pager.documentLine(docs.at(next));
                // Aged as it is printed, and next moves on at once, so a page break cannot count a
                // document twice.
                pager.age(docs.at(next));
                ++next;
                full = pager.linesBoxFull();
            }
            // The stage runs only on a page where the documents have ended with room to spare; a
            // full page or an unfinished stage leads to the next page.
            if (!full && closing.run())
                break;
            w.newPage();
        }
    }
}

}  // namespace custstmt
