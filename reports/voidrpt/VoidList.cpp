/*
 * Prints one section per kind of void from a fixed table of section descriptions. voidSections
 * supplies the table, columns and captions; printVoidList queries each in turn, and rowCells turns
 * a record into nine texts that fit kColumnFormat. Position in the column list carries the
 * meaning, so the columns, the captions, rowCells and kColumnFormat have to change together.
 */
#include "reports/voidrpt/VoidList.h"

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace voidrpt {

// The list is static and built on the first call, so the returned reference stays valid and
// printVoidList's heading can hold a reference to a section.
const QList<VoidSection>& voidSections() {
    // rowCells relies on these positions: 2 and 5 are dates, 4 is the amount, 6 the time and the
    // rest plain text. A new kind of void has to keep that order, whatever its columns are called.
    const QStringList documents{"invno",    "badressname", "invdate",  "salesman", "balance",
                                "voiddate", "voidtime",    "voiduser", "memo"};
    const QStringList payments{"transnum",  "custname",  "paymentdate", "paysubtype", "amount",
                               "inputdate", "inputtime", "userid",      "memo"};
    QStringList invoices = documents;
    // Invoices share the layout of the other documents but show the total at position 4 instead of
    // the balance.
    invoices[4] = QStringLiteral("total");
    static const QList<VoidSection> sections{
        {"sovoid", "voiddate", "invno", "  ** Voided Sales Order List **",
         "Order No|Customer|Ord Date|Sales Rep|UnShipped|Void Date|Time|Void By|Memo", documents},
        {"soinvvoid", "voiddate", "invno", "  ** Voided Invoice List **",
         "Invoice No|Customer|Inv. Date|Sales Rep|Total|Void Date|Time|Void By|Memo", invoices},
        {"povoid", "voiddate", "invno", "  ** Voided Purchase Order List **",
         "Order No|Vendor|Ord Date|Purchaser|UnShipped|Void Date|Time|Void By|Memo", documents},
        {"arpayheadervoid", "inputdate", "transnum", "  ** Voided Customer Payment List **",
         "Tarans. No|Customer|Pay. Date|Type|Total|Void Date|Time|Void By|Memo", payments},
        {"apcheckvoid", "inputdate", "transnum", "  ** Voided A/P Payment List **",
         "Tarans. No|Vendor|Pay. Date|Type|Total|Void Date|Time|Void By|Memo", payments},
    };
    return sections;
}

namespace {

// The row as printed; a Null prints as empty text (a Null amount as 0).
QStringList rowCells(const Recordset& rs, const QStringList& columns) {
    const auto text = [&](int i) { return Module1::nullToEmpty(rs.value(columns.at(i))); };
    const auto date = [&](int i) {
        return NumberFormat::formatDate(FieldValue::toDate(rs.value(columns.at(i))), u"mm/dd/yy");
    };
    // Converted ahead of the list because it needs a check: a value that gives no valid time
    // prints as an empty cell.
    const QTime time = FieldValue::toTime(rs.value(columns.at(6)));
    return {text(0),
            text(1),
            date(2),
            text(3),
            NumberFormat::format(FieldValue::toMoney(rs.value(columns.at(4))), u"###,###.00"),
            date(5),
            time.isValid() ? NumberFormat::formatTime(time, u"h:m") : QString(),
            text(7),
            text(8)};
}

}  // namespace

// Queries the kinds one after another and passes every piece to a single PageFlow, so a section
// can follow on the page where the last one ended.
void printVoidList(page::PageWriter& w, report::ReportReader& reader, QDate from, QDate to) {
    const QString format = QString::fromLatin1(kColumnFormat);
    report::PageFlow flow(w);
    for (const VoidSection& section : voidSections()) {
        // Only the printed columns: an archive row has the whole document's layout.
        Recordset rs =
            reader.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ? ORDER BY %4")
                             .arg(section.columns.join(QStringLiteral(", ")), section.table,
                                  section.dateColumn, section.orderColumn),
                         {from, to});
        // Skips the kind before its heading is added, so neither captions nor a count of 0 appear
        // for it.
        if (rs.recordCount() == 0)
            continue;
        qint64 count = 0;
        // The section's title and captions; a page its rows run onto starts with them again.
        const report::PageFlow::Piece heading = [format, &section](page::PageWriter& w) {
            w.setFontBold(true);
            w.setFontSize(11);
            w.paragraph(section.title);
            w.setFontSize(9);
            w.addTable(format, {}, section.captions);
            w.setFontBold(false);
        };
        flow.heading(heading);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The row text is built now and moved into the piece, which therefore does not depend
            // on the recordset once moveNext has gone on.
            flow.row([format, row = report::tableRowText(rowCells(rs, section.columns))](
                         page::PageWriter& w) { w.addTable(format, {}, row); },
                     heading);
            ++count;
        }
        // The rule is drawn at the height reached after the count, from 480 to 540 short of the
        // page width; the blank paragraph after it sets off the next section.
        flow.closing([count](page::PageWriter& w) {
            w.paragraph();
            w.setFontBold(true);
            w.paragraph(QStringLiteral("# Of Voided Transactions: ") + QString::number(count));
            w.drawLine(480, w.currentY(), w.pageWidth() - 540, w.currentY());
            w.paragraph();
            w.setFontBold(false);
        });
    }
    // Called once after all sections, since they share the one flow.
    flow.flush();
}

}  // namespace voidrpt
