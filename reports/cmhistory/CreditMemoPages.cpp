/*
 * Prints the credit memos of a date range as one document per salesperson, with sums by customer,
 * optionally by reference, and overall. The memos are read once into a list whose sort order
 * everything else relies on: salespersonDocuments cuts it into index ranges, and writeSalesperson
 * and its helpers cut those again by reference and customer. Ranges are half-open, and each level
 * returns its Sums to the one above. printCreditMemos drives this, either printing document after
 * document or collecting all of them in one preview, and adds the page heads once the pages are
 * written.
 */
#include "reports/cmhistory/CreditMemoPages.h"

#include <QCoreApplication>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace cmhistory {

namespace {

using Module1::nullToEmpty;

// This and the memo format also lay out the two title rows of the page head, so the titles stay
// above their columns.
const QString kCustomerFormat = QStringLiteral("<3000|<4000|<1500;");
const QString kMemoFormat = QStringLiteral("=2000|<2000|<3500|>1500|>1500;");

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString cellAmount(const QVariant& value) {
    return NumberFormat::format(FieldValue::toMoney(value), u"###,##0.00");
}

// Runs from the left margin to the same distance from the right edge, less 60. The pen width goes
// back to 0, so a thick group rule does not affect later lines.
void rule(page::PageWriter& w, int pen = 0) {
    w.setPenWidth(pen);
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    w.setPenWidth(0);
}

struct Sums {
    Money applied;
    Money remained;
    void add(const Sums& o) {
        applied += o.applied;
        remained += o.remained;
    }
};

// Gives five cells: label, amount, an empty spacer, label, amount. The sum formats passed to the
// writers have five columns to match.
QString sumRow(const QString& applied, const QString& remained, const Sums& s) {
    return applied + u'|' + amountText(s.applied) + QStringLiteral("||") + remained + u'|' +
           amountText(s.remained);
}

// One customer's memos [first, last): its row, its memos, its sums.
Sums writeCustomer(report::PageFlow& flow, const QList<CreditMemo>& memos, int first, int last,
                   const QString& sumFormat) {
    // The range must hold at least one memo. All of them share one custno, so the first supplies
    // the customer's name and telephone.
    const CreditMemo& c = memos.at(first);
    QStringList cells;
    // Three cases: a matched customer, a memo with a blank custno, and a custno that no customer
    // row has. The second shows a fixed text in place of the number; the third keeps the number so
    // it can be traced.
    if (c.customerFound)
        cells = {c.custno, nullToEmpty(c.customerName), nullToEmpty(c.tel)};
    else if (c.custno.trimmed().isEmpty())
        cells = {QStringLiteral("** NO CUSTOMER NO"), QStringLiteral("*** Customer not Specified"),
                 QString()};
    else
        cells = {c.custno, QStringLiteral("*** Not Found ***"), QString()};
    // A page the customer's memos run onto starts with its line again.
    const QString customerRow = report::tableRowText(cells);
    const report::PageFlow::Piece heading = [customerRow](page::PageWriter& w) {
        w.setFontBold(true);
        w.addTable(kCustomerFormat, {}, customerRow);
        w.setFontBold(false);
    };
    flow.heading(heading);
    Sums sums;
    for (int i = first; i < last; ++i) {
        const CreditMemo& m = memos.at(i);
        // The heading goes along with the row so the flow can repeat it on a new page.
        flow.row([row = report::tableRowText(
                      {nullToEmpty(m.invno),
                       NumberFormat::formatDate(FieldValue::toDate(m.invdate), u"mm/dd/yy"),
                       nullToEmpty(m.memo), cellAmount(m.total), cellAmount(m.balance)})](
                     page::PageWriter& w) { w.addTable(kMemoFormat, {}, row); },
                 heading);
        // The "applied" sum adds up the memos' totals and the "remained" sum their balances.
        sums.applied += FieldValue::toMoney(m.total);
        sums.remained += FieldValue::toMoney(m.balance);
    }
    flow.closing(
        [sumFormat, row = sumRow(QStringLiteral("Credit Applied :"),
                                 QStringLiteral("Credit Remained :"), sums)](page::PageWriter& w) {
            w.paragraph();
            w.addTable(sumFormat, {}, row);
            rule(w);
            w.paragraph();
        });
    return sums;
}

// The customers of the memos [first, last), which stand in customer order.
Sums writeCustomers(report::PageFlow& flow, const QList<CreditMemo>& memos, int first, int last,
                    const QString& sumFormat) {
    Sums sums;
    int start = first;
    // The loop runs one past the range so that the last customer is closed too. For customers A,
    // A, B in [0, 3), i = 2 writes [0, 2) and i = 3 writes [2, 3). The end test must come first,
    // since an index equal to last may lie outside the list.
    for (int i = first + 1; i <= last; ++i) {
        if (i == last || memos.at(i).custno != memos.at(start).custno) {
            sums.add(writeCustomer(flow, memos, start, i, sumFormat));
            start = i;
        }
    }
    return sums;
}

}  // namespace

listing::ListingQuery creditMemoQuery(const CreditMemoRun& run) {
    // LEFT JOINs keep memos whose salesman or customer has no master row; efound and cfound are
    // then NULL, which is how readCreditMemos tells a missing row from one with an empty name.
    QString sql = QStringLiteral(
        "SELECT COALESCE(d.salesman, '') AS salesman, employee.uid AS efound, "
        "employee.uname AS ename, COALESCE(d.custno, '') AS custno, customer.uid AS cfound, "
        "customer.uname AS cname, customer.tel AS ctel, COALESCE(d.custpo, '') AS reference, "
        "d.invno, d.invdate, d.memo, d.total, d.balance FROM soinv d"
        " LEFT JOIN employee ON employee.uid = d.salesman"
        " LEFT JOIN customer ON customer.uid = d.custno"
        " WHERE d.invdate BETWEEN ? AND ? AND d.type = 'C/M'");
    // BETWEEN takes in both end dates and drops memos without a date. Values are bound by
    // position, so the salesman range has to follow the dates.
    QVariantList params{run.from, run.to};
    if (run.range) {
        sql += QStringLiteral(" AND d.salesman BETWEEN ? AND ?");
        params << run.rangeFrom << run.rangeTo;
    }
    // The grouping only compares neighbours, so the sort must run salesman, reference if wanted,
    // then customer. COALESCE matches the selected columns: NULL and empty codes sort together and
    // form one group instead of two.
    sql += QStringLiteral(" ORDER BY COALESCE(d.salesman, '')");
    if (run.byReference)
        sql += QStringLiteral(", COALESCE(d.custpo, '')");
    sql += QStringLiteral(", COALESCE(d.custno, ''), d.invdate, d.invno");
    return {sql, params};
}

QList<CreditMemo> readCreditMemos(report::ReportReader& reader, const CreditMemoRun& run) {
    const listing::ListingQuery q = creditMemoQuery(run);
    Recordset rs = reader.query(q.sql, q.params);
    QList<CreditMemo> memos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CreditMemo m;
        m.salesman = nullToEmpty(rs.value(u"salesman"));
        // The name stays a null variant only when no employee matched; salespersonHeader tests for
        // that. An employee without a name gives an empty text instead.
        if (!rs.value(u"efound").isNull())
            m.salesmanName = QVariant(nullToEmpty(rs.value(u"ename")));
        m.custno = nullToEmpty(rs.value(u"custno"));
        m.customerFound = !rs.value(u"cfound").isNull();
        m.customerName = rs.value(u"cname");
        m.tel = rs.value(u"ctel");
        m.reference = nullToEmpty(rs.value(u"reference"));
        m.invno = rs.value(u"invno");
        m.invdate = rs.value(u"invdate");
        m.memo = rs.value(u"memo");
        m.total = rs.value(u"total");
        m.balance = rs.value(u"balance");
        memos.append(m);
    }
    return memos;
}

// Makes one range per run of equal salesman codes. For codes A, A, B the result is A [0, 2) and B
// [2, 3); an empty list gives no documents.
QList<SalespersonDocument> salespersonDocuments(const QList<CreditMemo>& memos) {
    QList<SalespersonDocument> documents;
    for (int i = 0; i < memos.size(); ++i) {
        if (documents.isEmpty() || documents.last().code != memos.at(i).salesman) {
            if (!documents.isEmpty())
                documents.last().last = i;
            // The end is provisional: it is set when the next code appears, or after the loop for
            // the last document.
            documents.append({memos.at(i).salesman, memos.at(i).salesmanName, i, i});
        }
    }
    if (!documents.isEmpty())
        documents.last().last = int(memos.size());
    return documents;
}

void writeSalesperson(page::PageWriter& w, const QList<CreditMemo>& memos,
                      const SalespersonDocument& document, bool byReference) {
    report::PageFlow flow(w);
    Sums total;
    // Without references the customers follow directly under the salesperson, and their sums are
    // already the document's total.
    if (!byReference) {
        total = writeCustomers(flow, memos, document.first, document.last,
                               QStringLiteral("<1500|<1500|2000|<1500|<1500"));
    } else {
        const QString format = QStringLiteral("<2100|<1500|2000|<2100|<1500");
        int start = document.first;
        // Goes one past the end like the customer loop, but skips ahead while the reference is
        // unchanged. At i == document.last the first test fails, so the memo there, which belongs
        // to the next document or to none, is not read.
        for (int i = document.first + 1; i <= document.last; ++i) {
            if (i < document.last && memos.at(i).reference == memos.at(start).reference)
                continue;
            // Size 10 applies to this line alone; going back to 8 keeps the rows after it at the
            // body size.
            flow.heading([reference = memos.at(start).reference](page::PageWriter& w) {
                w.setFontBold(true);
                w.setFontSize(10);
                w.paragraph(QStringLiteral(" Group Field: ") + reference);
                w.setFontBold(false);
                w.setFontSize(8);
                w.paragraph();
            });
            // Customers are grouped anew within a reference, so one with memos under two
            // references gets two blocks, and each counts towards its own group.
            const Sums group = writeCustomers(flow, memos, start, i, format);
            flow.closing([format, row = sumRow(QStringLiteral("Credit Applied (Group) :"),
                                               QStringLiteral("Credit Remained (Group):"),
                                               group)](page::PageWriter& w) {
                w.addTable(format, {}, row);
                rule(w, 20);
                w.paragraph();
            });
            total.add(group);
            start = i;
        }
    }
    flow.closing([total](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total Credit Applied (ALL)     : ") +
                    amountText(total.applied));
        w.paragraph(QStringLiteral(" Total Credit Remained (ALL) : ") + amountText(total.remained));
        w.setFontBold(false);
    });
    // The grand total may still be held by the flow; it has to be on the page before the caller
    // ends the document.
    flow.flush();
}

// The header is taken by value, so changes for one salesperson do not reach the base that the next
// one starts from.
report::PageHeader salespersonHeader(report::PageHeader header, const CreditMemoRun& run,
                                     const SalespersonDocument& document) {
    header.criteriaLines = {
        QStringLiteral("Selected Date :") + NumberFormat::formatDate(run.from, u"mm/dd/yy") + u'~' +
        NumberFormat::formatDate(run.to, u"mm/dd/yy") + QStringLiteral(" , ") +
        QStringLiteral("Salesperson: ") + document.code +
        (document.name.isNull() ? QStringLiteral(" ( ") + QStringLiteral(" )")
                                : QStringLiteral(" (") + document.name.toString() + u')')};
    header.headingRows = {
        {kCustomerFormat, QStringLiteral("Cust No|Name|Telephone")},
        {kMemoFormat, QStringLiteral("Credit Memo No.|Date|Comment|Total|Balance;")}};
    header.headingBold = false;
    return header;
}

bool printCreditMemos(page::PageWriter* writer, const report::PageSetup& setup,
                      const report::PageHeader& base, Connection& connection,
                      const CreditMemoRun& run, bool preview) {
    report::PagedReport paged(writer);
    page::PageWriter& w = paged.writer();
    // Ends the body and sets a known font and spacing. The page heads are drawn after this, so
    // they do not inherit what the last piece left behind.
    const auto close = [&w] {
        w.endDoc();
        w.setFontBold(false);
        w.setFontName(QStringLiteral("Times New Roman"));
        w.setFontSize(8);
        w.setLineSpacing(100);
    };
    try {
        // The inner block ends the busy cursor and the reader as soon as the memos are in memory;
        // the output needs neither.
        QList<CreditMemo> memos;
        {
            BusyCursor busy;
            report::ReportReader reader(connection);
            memos = readCreditMemos(reader, run);
        }
        const QList<SalespersonDocument> documents = salespersonDocuments(memos);
        if (!preview) {
            // Each document is printed as soon as it is complete; the preview window goes after
            // the last.
            bool printed = true;
            // The writer is started afresh for each salesperson. With no memos the loop does not
            // run and the result is true.
            for (const SalespersonDocument& d : documents) {
                paged.start(setup);
                writeSalesperson(w, memos, d, run.byReference);
                close();
                paged.drawHeaders(salespersonHeader(base, run, d));
                w.setPreview(true);
                // A failed print stops the run: documents already printed stay printed, the
                // remaining ones are not started, and the result is false.
                if (!w.printDoc()) {
                    printed = false;
                    break;
                }
                // The hand-off with the desktop goes on between two documents.
                QCoreApplication::processEvents();
            }
            // The preview window is unloaded only when the caller passed no writer of its own; the
            // error path below keeps to the same rule.
            if (!writer)
                fVantorPrint::instance().unload();
            return printed;
        }
        // The preview shows them all in order, each numbered on its own.
        paged.start(setup);
        // Holds first and last page per document. If the count is 3 after the first, the page
        // break makes it 4, and a second document of two pages is stored as {4, 5}.
        QList<std::pair<int, int>> pages;
        for (int i = 0; i < documents.size(); ++i) {
            if (i)
                w.newPage();
            const int first = w.pageCount();
            writeSalesperson(w, memos, documents.at(i), run.byReference);
            pages.append({first, w.pageCount()});
        }
        // The heads wait until all pages exist, because drawHeaders needs the complete range of a
        // document.
        close();
        for (int i = 0; i < documents.size(); ++i)
            paged.drawHeaders(salespersonHeader(base, run, documents.at(i)), pages.at(i).first,
                              pages.at(i).second);
        return paged.output(true);
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        // Drops the document that was under way, so a failure during reading or writing does not
        // leave it open. In print mode, documents finished before the error are not affected.
        w.killDoc();
        if (!writer)
            fVantorPrint::instance().unload();
        return false;
    }
}

}  // namespace cmhistory
