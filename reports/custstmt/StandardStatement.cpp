#include "common/report/ReportReader.h"
#include "reports/custstmt/ClosingStage.h"
#include "reports/custstmt/StatementLayouts.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

// The payment and credit lines near the top of every page of a customer: read once, printed
// on each page.
QList<QStringList> periodLists(report::ReportReader& reader, const StatementRequest& r,
                               const QString& custno) {
    QList<QStringList> rows;
    if (r.showPayments) {
        Recordset rs = reader.query(
            QStringLiteral("SELECT paymentdate, amount, type, paysubtype, cardno FROM arpayheader "
                           "WHERE custno = ? AND paymentdate BETWEEN ? AND ? AND type IN ('PAY', "
                           "'NSF', 'PRE') ORDER BY paymentdate, transnum"),
            {custno, r.from, r.asOf});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString type = rs.text(u"type").trimmed();
            rows.append({type == u"PAY" || type == u"PRE" ? QStringLiteral("Payment Received : ")
                                                          : QStringLiteral("Check Bounced : "),
                         QString(), lineDate(rs.date(u"paymentdate")),
                         lineAmount(rs.money(u"amount")), QString(),
                         rs.text(u"paysubtype") + QStringLiteral(" : ") + rs.text(u"cardno")});
        }
    }
    if (r.showCredits) {
        Recordset rs = reader.query(
            QStringLiteral("SELECT paydate, amount, transnum FROM arpay WHERE custno = ? AND "
                           "paydate BETWEEN ? AND ? AND type = 'C/A' ORDER BY paydate, transnum"),
            {custno, r.from, r.asOf});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows.append({QStringLiteral("Credit Applied : "), QString(),
                         lineDate(rs.date(u"paydate")), lineAmount(rs.money(u"amount")), QString(),
                         QStringLiteral("Ref : ") + rs.text(u"transnum")});
    }
    return rows;
}

}  // namespace

void printStandard(StatementPager& pager, report::ReportReader& reader,
                   const QStringList& customers) {
    page::PageWriter& w = pager.writer();
    const StatementRequest& r = pager.request();
    for (const QString& custno : customers) {
        pager.startCustomer(custno);
        const QList<QStringList> lists = periodLists(reader, r, custno);
        Recordset docs = reader.query(
            QStringLiteral("SELECT invno, type, invdate, duedate, total, balance, memo FROM soinv "
                           "WHERE custno = ? AND balance <> 0 AND invdate <= ? ORDER BY invdate, "
                           "invno"),
            {custno, r.asOf});
        docs.moveFirst();
        ClosingStage closing(pager, reader, false);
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
            while (!docs.eof() && !full) {
                const DocumentRow row = DocumentRow::of(docs);
                pager.documentLine(row);
                pager.age(row);
                docs.moveNext();
                full = pager.linesBoxFull();
            }
            if (!full && closing.run())
                break;
            w.newPage();
        }
    }
}

}  // namespace custstmt
