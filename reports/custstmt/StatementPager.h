#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include "base/Money.h"
#include "base/Recordset.h"
#include "reports/aging/AgingRules.h"
#include "reports/custstmt/StatementRequest.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The page frame of the customer statements: the print set-up, the header block of every page
// (title, company block, as-of line, statement boxes, bill-to box, the lines box), the room
// tests, the remark lines and the aging footer of each customer. The layouts print their own
// sections between the header block and the remark lines.
namespace custstmt {

// One document line of the statement.
struct DocumentRow {
    QString invno;
    QString type;  // as stored, trailing blanks and all
    QDate invdate;
    QDate duedate;
    Money total;
    Money balance;
    QString memo;

    static DocumentRow of(const Recordset& rs);
    QString trimmedType() const { return type.trimmed(); }
};

// The customer columns of the bill-to block.
QString billToColumns();

// The texts of the statements' amounts and dates.
QString lineAmount(Money m);    // "###,##0.00": 0.00
QString footerAmount(Money m);  // "###,###.00": .00
QString checkAmount(Money m);   // "######.00"
QString lineDate(QDate d);      // mm/dd/yy, empty for no date

class StatementPager {
public:
    StatementPager(page::PageWriter& writer, report::ReportReader& reader,
                   const StatementRequest& request, const CompanyHeader& company);

    page::PageWriter& writer() { return m_w; }
    const StatementRequest& request() const { return m_request; }

    // The document begun on the chosen printer: the page measured from the sheet's edges,
    // top and bottom margins of 540 (left and right as the page control has them; the
    // two-part form's 300 each), Courier New 12.
    void setUp(const QString& device, bool twoPartForm = false);
    // A customer's statement begins: on a new page after the first, page number and aging
    // sums back to 0; its customer row read for the bill-to block, or taken from a set read
    // ahead (positioned on the row; nullptr: the customer is not on file).
    void startCustomer(const QString& custno);
    void startCustomer(const QString& custno, const Recordset* customerRow);
    // The header block of a page of the current customer, down to the lines box, leaving the
    // position at its first line in Times New Roman 10. Unnumbered: the company block shows
    // no page number.
    void pageHeader(bool numbered = true);

    // The room tests: the lines box is full after a line; n more lines of the closing stage's
    // line height do not fit.
    bool linesBoxFull() const;
    bool noRoomFor(int lines) const;
    // The closing stage's line height: the height of "A" in the font now current.
    void measureLineHeight();
    int lineHeight() const { return m_h; }

    // The lines box's table format and one document line in it.
    QString linesFormat() const;
    QString laidLinesFormat();
    void documentLine(const DocumentRow& row);
    // A row of the lines box from its cells.
    void linesRow(const QStringList& cells);

    // A printed document enters the aging: its balance into the column of its reference date
    // (the due date of an invoice, else the document date) and into the total.
    void age(const DocumentRow& row);
    Money agingSum(int column) const { return m_sums[column]; }  // 0-3, 4 the total
    Money overNinety() const;

    // The two remark lines when either is given. False when they need more room than the page
    // has left (nothing printed); force prints them whatever room is left.
    bool remarks(bool force = false);
    // The aging footer under the lines box; the next customer starts on a new page.
    void agingFooter();

    // The customer's row (found() false when customer holds no such number).
    const QString& customerNumber() const { return m_custno; }
    bool customerFound() const { return m_found; }
    QString customerText(QStringView column) const;

    int pageNumber() const { return m_pageNumber; }
    int bottomLimit() const { return m_L; }
    int printableWidth() const { return m_W; }
    // Whether a customer has been finished in this document, so the next starts on a new page.
    bool newPagePending() const { return m_newPage; }
    void setNewPagePending(bool on) { m_newPage = on; }
    void setPageNumber(int n) { m_pageNumber = n; }

private:
    void billTo();

    page::PageWriter& m_w;
    report::ReportReader& m_reader;
    const StatementRequest& m_request;
    const CompanyHeader& m_company;
    aging::AgingRules m_rules;

    bool m_newPage = false;
    bool m_headerTopSet = false;
    int m_headerTop = 0;
    int m_pageNumber = 0;
    int m_W = 0;
    QString m_linesFormat;
    int m_Y1 = 0;
    int m_Y2 = 0;
    int m_L = 0;
    int m_h = 0;
    Money m_sums[5];
    QString m_custno;
    bool m_found = false;
    QHash<QString, QString> m_billTo;
};

}  // namespace custstmt
