/*
 * Prints customer statements on preprinted two-part paper, one customer after another. For each
 * customer the open documents are read and sorted, formHeader fills the fixed fields, every
 * document prints a row followed by its applied arpay rows, and the aging sums close the
 * statement. The writer's vertical position decides when a page is full, and each new page gets
 * its own formHeader call. A preview keeps all statements in one document, while printing ends and
 * sends each statement separately.
 */
#include <algorithm>
#include <stdexcept>

#include "common/report/ReportReader.h"
#include "reports/custstmt/StatementLayouts.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

// The two-part form: customer part and remittance stub on preprinted paper, the variable data
// at the form's fixed positions.
namespace custstmt {

namespace {

constexpr int kLinesTop = 4416;
// Comes to 12916. Rows start at 4716, the aging sums stand at 13466 and the remarks at 14314, so
// both lie below the row area.
constexpr int kLineLimit = kLinesTop + 8500;
constexpr int kRemarksY = 14314;
const QString kSeven = QStringLiteral("       ");
// The date column holds an eight-character date of Courier New 12 with no room to spare.
const QString kLineFormat = QStringLiteral("^~1250|<1550|^650|<2250|>1500|>1350|150|<1550|>1250");

// Writes the fixed fields of one page and leaves the position where the first row belongs. It
// raises the page number itself, so it must run once per page; startCustomer has put the number
// back to 0, which makes a customer's first page 1.
void formHeader(StatementPager& pager) {
    page::PageWriter& w = pager.writer();
    const StatementRequest& r = pager.request();
    w.setCurrentY(515);
    w.setCurrentX(302);
    w.setTextAlign(6);
    w.paragraph();
    w.setFontSize(10);
    w.setFontBold(false);
    for (int i = 0; i < 3; ++i)
        w.paragraph();
    w.setTextAlign(8);
    pager.setPageNumber(pager.pageNumber() + 1);
    const QString number = QString::number(pager.pageNumber());
    const int y0 = w.currentY() + 15;
    const QString pageFormat = QStringLiteral("^3000|1000|^1600");
    // The page number is written twice, left and right, as two tables because the right one starts
    // 30 higher than the left.
    w.setCurrentY(y0);
    w.addTableCells(pageFormat, {{number, QString(), QString()}});
    w.setCurrentY(y0 - 30);
    w.addTableCells(pageFormat, {{QString(), QString(), number}});
    w.setCurrentY(w.currentY() + 15);
    w.paragraph();
    w.setTextAlign(8);
    // Kept because the number, date and terms rows are drawn first, further down; the bill-to
    // block then returns to this height.
    const int saved = w.currentY();
    w.paragraph();
    w.paragraph();
    w.setFontSize(12);
    const QString asOf = lineDate(r.asOf);
    const QString& custno = pager.customerNumber();
    w.addTableCells(QStringLiteral("^1600|^1400|250|^1550|^1400"),
                    {{custno, asOf, QString(), custno, asOf}});
    w.setTableBorder(0);
    w.setCurrentY(w.currentY() + 600);
    w.addTableCells(QStringLiteral("^3000|^3100"), {{pager.customerText(u"terms"), QString()}});

    w.setTextAlign(6);
    w.setCurrentY(saved);
    w.paragraph();
    w.paragraph(QStringLiteral("     BILL TO:"));
    if (pager.customerFound()) {
        const auto t = [&pager](QStringView c) { return pager.customerText(c); };
        w.paragraph(kSeven + t(u"uname"));
        w.paragraph(kSeven + t(u"address1"));
        // A blank second address line is left out altogether, so the city line moves up.
        if (!t(u"address2").trimmed().isEmpty())
            w.paragraph(kSeven + t(u"address2"));
        w.paragraph(kSeven + t(u"city") + QStringLiteral(", ") + t(u"st") + u' ' + t(u"zip"));
        w.paragraph(kSeven + QStringLiteral("Tel: ") + t(u"tel"));
        w.paragraph(kSeven + QStringLiteral("Contact: ") + t(u"contact"));
    } else {
        if (custno.trimmed().isEmpty())
            w.paragraph(kSeven + QStringLiteral("*** Customer not Specified"));
        else
            w.paragraph(kSeven + custno + QStringLiteral("     *** Not Found ***"));
        for (int i = 0; i < 3; ++i)
            w.paragraph();
    }

    w.setTableBorder(0);
    // An absolute position, so a longer or shorter bill-to block does not shift the remarks. An
    // empty remark still takes its row, which keeps the second one in place.
    w.setCurrentY(kRemarksY);
    const QString remarkFormat = QStringLiteral("100|<8000");
    w.addTableCells(remarkFormat, {{QString(), r.remark1.trimmed()}});
    w.addTableCells(remarkFormat, {{QString(), r.remark2.trimmed()}});
    w.setCurrentY(kLinesTop);
    w.setCurrentX(302);
    // The remarks have left the position near the foot of the page. Without this step the first
    // row would print there and overLimit would hold at once.
    w.setCurrentY(kLinesTop + 300);
}

// The statement's documents: the open ones dated up to the as-of date, by date and then number
// in text order with letter case ignored.
QList<DocumentRow> documentList(report::ReportReader& reader, const StatementRequest& r,
                                const QString& custno) {
    Recordset rs = reader.query(
        QStringLiteral("SELECT invno, type, invdate, duedate, total, balance, memo FROM soinv "
                       "WHERE custno = ? AND balance <> 0 AND invdate <= ? ORDER BY invdate, "
                       "invno"),
        {custno, r.asOf});
    QList<DocumentRow> docs;
    QString last;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DocumentRow d = DocumentRow::of(rs);
        // Of neighbouring rows with the same number only the first counts, so the document is
        // printed and aged once.
        if (d.invno == last)
            continue;
        last = d.invno;
        const QString t = d.trimmedType();
        // INV and DEP are listed whatever their amounts, while B/F needs a total other than zero.
        // The types are compared without the trailing blanks they are stored with, and a type not
        // named here is dropped.
        const bool listed = t == u"INV" || t == u"DEP" || (t == u"B/F" && d.total != Money()) ||
                            ((t == u"C/M" || t == u"D/M") && d.balance != Money());
        if (listed)
            docs.append(std::move(d));
    }
    // Fixes the order of the numbers whatever collation the database sorts by. Within a date A10
    // comes before a9, since the text is compared character by character and 1 is less than 9.
    // Numbers that differ only in case keep the query's order.
    std::stable_sort(docs.begin(), docs.end(), [](const DocumentRow& a, const DocumentRow& b) {
        if (a.invdate != b.invdate)
            return a.invdate < b.invdate;
        return QString::compare(a.invno, b.invno, Qt::CaseInsensitive) < 0;
    });
    return docs;
}

// The text column of one arpay row. An empty result tells the caller to print no row; the kinds
// handled here give some text even when the memo is blank.
QString appliedText(const Recordset& line) {
    const QString p = line.text(u"type").trimmed();
    const QString memo = line.text(u"memo").trimmed();
    if (p == u"PAY")
        return QStringLiteral("CK/Ref: ") + memo;
    if (p == u"NSF")
        return QStringLiteral("CK/Ref: ") + memo + QStringLiteral(" (Not Sufficient Fund)");
    if (p == u"C/A")
        return QStringLiteral("Ref: ") + memo + QStringLiteral(" (Credit Applied)");
    if (p == u"D/A")
        return QStringLiteral("Ref: ") + memo + QStringLiteral(" (Deposit Applied)");
    return {};
}

// Asked after a row has been drawn, so the row that passes 12816 still stays on its page and the
// 100 units held back take up the overrun.
bool overLimit(page::PageWriter& w) {
    return w.currentY() > kLineLimit - 100;
}

}  // namespace

void printTwoPartForm(StatementPager& pager, report::ReportReader& reader,
                      const QStringList& customers, bool preview) {
    page::PageWriter& w = pager.writer();
    const StatementRequest& r = pager.request();
    for (qsizetype c = 0; c < customers.size(); ++c) {
        const QString& custno = customers.at(c);
        // Must come before formHeader, which prints the customer row read here and counts on from
        // the page number reset here.
        pager.startCustomer(custno);
        const QList<DocumentRow> docs = documentList(reader, r, custno);
        formHeader(pager);
        for (qsizetype i = 0; i < docs.size(); ++i) {
            const DocumentRow& d = docs.at(i);
            const bool last = i + 1 == docs.size();
            // Only a document whose balance has moved away from its total has its arpay rows read:
            // 500.00 with 200.00 open does, 500.00 with 500.00 open does not.
            const bool applied = d.total != d.balance;
            const QString total = lineAmount(d.total);
            const QString balance = lineAmount(d.balance);
            const QString date = lineDate(d.invdate);
            // Nine cells per row: six for the customer part, an empty one as the gap, then number
            // and balance again for the stub.
            if (d.trimmedType() == u"B/F")
                w.addTableCells(kLineFormat, {{date, d.invno, d.type,
                                               QStringLiteral("CK/Ref: ") + d.memo.trimmed() +
                                                   QStringLiteral(" (Bounce Fee)"),
                                               total, balance, QString(), d.invno, balance}});
            else
                w.addTableCells(kLineFormat, {{date, d.invno, d.type, QString(), total, balance,
                                               QString(), d.invno, balance}});
            // The page is turned only when rows may follow, either another document or the arpay
            // rows of this one. Otherwise the aging sums go on this page.
            if (overLimit(w) && (!last || applied)) {
                w.newPage();
                formHeader(pager);
            }
            if (applied) {
                Recordset lines = reader.query(
                    QStringLiteral("SELECT invdate, paydate, transnum, amount, type, memo FROM "
                                   "arpay WHERE invno = ? ORDER BY invdate, paydate, transnum, "
                                   "transnumseq"),
                    {d.invno});
                for (lines.moveFirst(); !lines.eof();) {
                    const QString text = appliedText(lines);
                    // Lines of other kinds (prepayments applied, post-dated checks, refunds)
                    // print no row.
                    if (!text.isEmpty())
                        w.addTableCells(
                            kLineFormat,
                            {{lineDate(lines.date(u"invdate")), QString(), lines.text(u"type"),
                              text, lineAmount(lines.money(u"amount")), QString(), QString(),
                              QString(), QString()}});
                    // Moved on before the limit test, so that eof() tells whether the row just
                    // handled was the last. The final row of the final document then turns no
                    // page, while the final row of an earlier one does, because another document
                    // follows.
                    lines.moveNext();
                    if (overLimit(w) && !(last && lines.eof())) {
                        w.newPage();
                        formHeader(pager);
                    }
                }
            }
            pager.age(d);
        }
        // A fixed place, 12916 + 550 = 13466, however few rows the page holds.
        w.setCurrentY(kLineLimit + 550);
        w.setFontSize(12);
        w.addTableCells(QStringLiteral(">1417|>1417|>1417|>1417|>1417|>1417|>2500"),
                        {{footerAmount(pager.agingSum(0)), footerAmount(pager.agingSum(1)),
                          footerAmount(pager.agingSum(2)), footerAmount(pager.agingSum(3)),
                          footerAmount(pager.overNinety()), footerAmount(pager.agingSum(4)),
                          footerAmount(pager.agingSum(4))}});
        // With three customers this is true after the first and second and false after the third,
        // so no empty page ends a preview.
        pager.setNewPagePending(c + 1 < customers.size());
        if (!preview) {
            // Each statement is a print job of its own, on a fresh page. A job the printer does
            // not take ends the run: those before it are printed, the rest are not.
            w.endDoc();
            w.setJobTitle(QStringLiteral("Statement ") + custno);
            if (!w.printDoc())
                throw std::runtime_error(
                    (QStringLiteral("The statement of customer %1 could not be printed on %2.")
                         .arg(custno, w.device().isEmpty() ? QStringLiteral("the default printer")
                                                           : w.device()) +
                     (w.printError().isEmpty() ? QString() : u' ' + w.printError()))
                        .toStdString());
            // Opens the document for the next statement. It already begins on a fresh page, so the
            // pending flag is cleared; left set, it would make startCustomer add another page.
            // After the last customer this document stays unused and runStatements discards it.
            w.startDoc();
            pager.setNewPagePending(false);
        }
    }
}

}  // namespace custstmt
