/*
 * Prints, customer by customer, the documents of a statement with their payment lines beneath,
 * then the closing part, over as many pages as that takes. documentList picks and orders the
 * documents first, and printAllTransactions then walks them with a position that survives page
 * breaks. Each document is aged after its last payment line, and the closing stage starts only
 * when all documents are done. The pager and the reader are shared throughout, and startCustomer
 * comes before any output for a customer.
 */
#include <QSet>
#include <algorithm>

#include "common/report/ReportReader.h"
#include "reports/custstmt/ClosingStage.h"
#include "reports/custstmt/StatementLayouts.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

// Both document queries select these columns, so DocumentRow::of can read a row from either.
const QString kDocumentColumns =
    QStringLiteral("invno, type, invdate, duedate, total, balance, memo");

// Selects by document number alone; documentList applies its own customer and date test to the
// result. The ordering matters beyond printing, because documentList lets the first suitable line
// decide whether a paid document is listed.
Recordset paymentLines(report::ReportReader& reader, const QString& invno) {
    return reader.query(QStringLiteral("SELECT custno, invdate, paydate, transnum, amount, "
                                       "balance, type, paysubtype, cardno FROM arpay WHERE invno "
                                       "= ? ORDER BY paydate, transnum, transnumseq"),
                        {invno});
}

// The type is the document's, but for a paid document the amounts are those of its payment line. A
// paid C/M whose deciding line is a C/A with balance 0 is therefore left out, and with a balance
// of 20 it is listed.
bool listedByOwnType(const QString& type, Money total, Money balance) {
    if (type == u"INV")
        return true;
    if (type == u"B/F")
        return total != Money();
    if (type == u"C/M" || type == u"D/M")
        return balance != Money();
    return false;
}

// The documents of a customer's statement, in document number order: its open documents dated
// up to the as-of date, and its documents so dated that are paid in full and have payment lines
// of the customer carrying a date from the from date on. A document counts by its first row:
// an open one by its own type; a paid one by its first payment line, which, unless it reads as
// a document itself, counts by the document's type.
QList<DocumentRow> documentList(report::ReportReader& reader, const StatementRequest& r,
                                const QString& custno) {
    // doc is what gets printed; the three row fields only decide whether it is. For an open
    // document they repeat its own values, for a paid one they come from a payment line.
    struct Candidate {
        DocumentRow doc;
        QString rowType;
        Money rowTotal;
        Money rowBalance;
    };
    QList<Candidate> candidates;
    Recordset open = reader.query(QStringLiteral("SELECT ") + kDocumentColumns +
                                      QStringLiteral(" FROM soinv WHERE custno = ? AND balance <> "
                                                     "0 AND invdate <= ?"),
                                  {custno, r.asOf});
    for (open.moveFirst(); !open.eof(); open.moveNext()) {
        const DocumentRow d = DocumentRow::of(open);
        candidates.append({d, d.trimmedType(), d.total, d.balance});
    }
    Recordset paid = reader.query(
        QStringLiteral("SELECT ") + kDocumentColumns +
            QStringLiteral(" FROM soinv WHERE custno = ? AND balance = 0 AND invdate <= ? AND "
                           "EXISTS (SELECT 1 FROM arpay WHERE arpay.invno = soinv.invno AND "
                           "arpay.custno = ? AND arpay.invdate >= ?)"),
        {custno, r.asOf, custno, r.from});
    for (paid.moveFirst(); !paid.eof(); paid.moveNext()) {
        const DocumentRow d = DocumentRow::of(paid);
        Recordset lines = paymentLines(reader, d.invno);
        // Takes the first line in payment order that belongs to the customer and is dated late
        // enough, then stops, so a paid row yields at most one candidate. With a from date of 1
        // March and lines dated 10 February, 5 March and 20 March, the 5 March line decides.
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            if (lines.textView(u"custno").compare(custno, Qt::CaseInsensitive) != 0 ||
                lines.date(u"invdate") < r.from)
                continue;
            candidates.append({d, lines.text(u"type").trimmed(), lines.money(u"amount"),
                               lines.money(u"balance")});
            break;
        }
    }
    // Open documents were appended first and the sort is stable, so for equal numbers an open row
    // stays ahead of a paid one and wins below. Numbers compare as text: "1000" comes before
    // "999".
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return QString::compare(a.doc.invno, b.doc.invno, Qt::CaseInsensitive) < 0;
                     });
    QList<DocumentRow> listed;
    QSet<QString> seen;
    for (const Candidate& c : std::as_const(candidates)) {
        const QString key = c.doc.invno.toUpper();
        if (seen.contains(key))
            continue;
        // Marked as seen before the listing test, so a first row that is rejected also shuts out
        // later rows with the same number. The upper-case key matches the case-insensitive sort.
        seen.insert(key);
        bool list = false;
        // PRE is accepted only as the row's type. A paid invoice whose deciding line is PAY
        // matches none of these branches and is listed through its own type, INV.
        if (c.rowType == u"INV" || c.rowType == u"PRE")
            list = true;
        else if (c.rowType == u"B/F")
            list = c.rowTotal != Money();
        else if (c.rowType == u"C/M" || c.rowType == u"D/M")
            list = c.rowBalance != Money();
        else
            list = listedByOwnType(c.doc.trimmedType(), c.rowTotal, c.rowBalance);
        if (list)
            listed.append(c.doc);
    }
    return listed;
}

// One payment or application line under its document; false for a line that prints no row.
bool paymentRow(StatementPager& pager, const Recordset& line) {
    // The trimmed type is for comparing; the row prints the type as stored.
    const QString type = line.text(u"type").trimmed();
    const QString stored = line.text(u"type");
    const QString date = lineDate(line.date(u"paydate"));
    const QString amount = lineAmount(line.money(u"amount"));
    QString memo;
    if (type == u"PAY" || type == u"NSF") {
        // A subtype "CHECK" with number " 1045 " gives "CHECK : 1045".
        memo = line.text(u"paysubtype") + QStringLiteral(" : ") + line.text(u"cardno").trimmed();
        if (type == u"NSF")
            memo += QStringLiteral(" (Not Sufficient Fund)");
    } else if (type == u"C/A" || type == u"P/A") {
        memo = QStringLiteral("Ref: ") + line.text(u"transnum").trimmed() +
               (type == u"C/A" ? QStringLiteral(" (Credit Applied)")
                               : QStringLiteral(" (Deposit Applied)"));
    } else {
        // Returns before linesRow, so a line of another type takes no room on the page.
        return false;
    }
    pager.linesRow({QString(), stored, date, amount, QString(), memo});
    return true;
}

}  // namespace

void printAllTransactions(StatementPager& pager, report::ReportReader& reader,
                          const QStringList& customers) {
    page::PageWriter& w = pager.writer();
    const StatementRequest& r = pager.request();
    for (const QString& custno : customers) {
        pager.startCustomer(custno);
        const QList<DocumentRow> docs = documentList(reader, r, custno);
        // One stage per customer, kept outside the page loop because it remembers where it
        // stopped. The callback refers to custno, so the stage must not outlive this turn of the
        // loop.
        ClosingStage closing(
            pager, [&reader, &custno] { return postdatedChecks(reader, custno); }, true);
        // Where the next page goes on within the documents: a document's line, or its payment
        // lines from the first or from the open set's cursor; past the last document, the
        // closing stage.
        enum class Step { Line, Payments, NextPayment } step = Step::Line;
        // The step, the document index and the payment cursor live outside the page loop, so a new
        // page goes on exactly where the last one stopped.
        qsizetype current = 0;
        Recordset lines;
        for (;;) {
            pager.pageHeader(false);
            bool full = false;
            while (!full && current < docs.size()) {
                const DocumentRow& doc = docs.at(current);
                const bool last = current + 1 == docs.size();
                if (step == Step::Line) {
                    pager.documentLine(doc);
                    step = Step::Payments;
                    // The step has already moved on, so after a break the document line is not
                    // printed twice. The last document may stay on a full page when its balance
                    // equals its total: at 100 of 100 no break is made, at 40 of 100 one is.
                    if (pager.linesBoxFull() && (!last || doc.balance != doc.total)) {
                        full = true;
                        break;
                    }
                }
                // Queried once per document. After a break among the payments the step is
                // NextPayment, and the open cursor continues with the next unread line.
                if (step == Step::Payments) {
                    lines = paymentLines(reader, doc.invno);
                    lines.moveFirst();
                    step = Step::NextPayment;
                }
                while (!lines.eof()) {
                    paymentRow(pager, lines);
                    lines.moveNext();
                    // The cursor moves before the test, so eof means the line just printed was the
                    // final one. If the page fills there and more documents follow, the next page
                    // finds the cursor at its end and goes straight to ageing.
                    if (pager.linesBoxFull() && !(last && lines.eof())) {
                        full = true;
                        break;
                    }
                }
                if (full)
                    break;
                // Reached once per document, after its last payment line, however many pages it
                // spans.
                pager.age(doc);
                step = Step::Line;
                ++current;
            }
            // The closing stage is not called while documents remain. When it returns false, the
            // next page skips the document loop, as current is already at the end, and calls it
            // again. A customer without documents comes here at once.
            if (!full && closing.run())
                break;
            w.newPage();
        }
    }
}

}  // namespace custstmt
