/*
 * Writes the selected sales invoices to text files, one per invoice, and marks them printed as it
 * goes. exportInvoiceText reads the invoices and all their lines in two queries with the same
 * order, then walks both side by side. For each invoice it joins headLines, a lineOf per detail
 * line and trailer, writes the file and only then sets the mark. Names of sales representatives,
 * carriers and terms come from caches that last for the whole run. A problem ends the run at that
 * invoice, so the work on earlier ones stands.
 */
#include "docprint/soinvprint/InvoiceExport.h"

#include <QFile>

#include "base/DbError.h"
#include "base/FileMoves.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "docprint/soinvprint/TextLines.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

using textlines::Line;

namespace soinv {

namespace {

const QString kTitle = QString::fromLatin1(Module1::kReportTitle);

// The export ends here, its message shown.
struct Stop {};

// Builds everything above the first detail line from the current row of inv. customer is empty
// when the invoice's customer number was not found; the head is then still complete, with "*Not
// Found*" as the bill-to name and blank address lines.
QStringList headLines(const CompanyHeader& c, const Recordset& inv,
                      const std::optional<Recordset>& customer, textinv::Names& reps,
                      textinv::Names& carriers, textinv::Names& terms) {
    QStringList out;
    out << QString() << c.name << c.address1 << c.address2;
    out << Line()
               .left(c.tel, 65)
               .left(QStringLiteral("Invoice#:"), 10)
               .left(textlines::value(inv.value(u"invno")), 11)
               .take();
    textlines::require(inv.value(u"invdate"));
    out << Line()
               .left(c.fax, 65)
               .left(QStringLiteral("Date:"), 10)
               .left(docfmt::shortDate(inv.value(u"invdate")), 11)
               .take();
    out << QString() << QString();

    const QString name = textlines::value(inv.value(u"sadressname"));
    const QString billName =
        customer ? textlines::value(customer->value(u"uname")) : QStringLiteral("*Not Found*");
    QString shipName = name;
    // Both special names begin with a blank and must match exactly. With " Same As Bill To" the
    // bill-to name is printed, which is "*Not Found*" if the customer is missing; " None" blanks
    // the name but not the address lines below it.
    if (name == u" Same As Bill To")
        shipName = billName;
    else if (name == u" None")
        shipName.clear();
    const QString shipCity = textlines::value(inv.value(u"sCity")) + QStringLiteral(", ") +
                             textlines::value(inv.value(u"sstate")) + u' ' +
                             textlines::value(inv.value(u"szip"));
    // Three blank entries stand in for a missing customer, because the loop below reads bill[0] to
    // bill[2] in either case.
    QStringList bill{QString(), QString(), QString()};
    QString phone = QStringLiteral("Phone:");
    if (customer) {
        const Recordset& cu = *customer;
        bill = {textlines::value(cu.value(u"address1")), textlines::value(cu.value(u"address2")),
                textlines::value(cu.value(u"City")) + QStringLiteral(", ") +
                    textlines::value(cu.value(u"st")) + QStringLiteral(", ") +
                    textlines::value(cu.value(u"zip"))};
        phone += textlines::value(cu.value(u"tel"));
    }
    const QStringList ship{textlines::value(inv.value(u"sAddress1")),
                           textlines::value(inv.value(u"saddress2")), shipCity};
    // The widths 8, 32, 16 and 32 are repeated in the address lines below, so both addresses start
    // under their names, the ship-to side after 8 + 32 + 16 = 56 characters.
    out << Line()
               .right(QStringLiteral("Bill To:"), 8)
               .left(billName, 32)
               .right(QStringLiteral("Ship To:"), 16)
               .left(shipName, 32)
               .take();
    for (int i = 0; i < 3; ++i)
        out << Line().blanks(8).left(bill[i], 32).blanks(16).left(ship[i], 32).take();
    out << Line().blanks(8).left(phone, 32).take();
    out << QString() << QString();

    out << Line()
               .blanks(2)
               .left(QStringLiteral("PO#"), 19)
               .blanks(3)
               .left(QStringLiteral("OrderDate"), 23)
               .blanks(1)
               .left(QStringLiteral("Cust#"), 20)
               .blanks(1)
               .left(QStringLiteral("SalesRep."), 18)
               .take();
    // Same widths as the captions above; change both together, or the values leave their headings.
    out << Line()
               .blanks(2)
               .left(textlines::value(inv.value(u"custpo")), 19)
               .blanks(3)
               .left(docfmt::date(inv.value(u"invdate")), 23)
               .blanks(1)
               .left(textlines::value(inv.value(u"CustNo")), 20)
               .blanks(1)
               .left(reps.of(inv.value(u"salesman")), 18)
               .take();
    out << QString();
    out << Line()
               .blanks(2)
               .left(QStringLiteral("Terms"), 19)
               .blanks(3)
               .left(QStringLiteral("ShipVia"), 23)
               .blanks(1)
               .left(QStringLiteral("DueDate"), 20)
               .take();
    textlines::value(inv.value(u"duedate"));
    out << Line()
               .blanks(2)
               .left(terms.of(inv.value(u"terms")), 19)
               .blanks(3)
               .left(carriers.of(inv.value(u"shipvia")), 23)
               .blanks(1)
               .left(docfmt::shortDate(inv.value(u"duedate")), 20)
               .take();
    out << QString();
    // These widths are shared with lineOf: 15, 35, 6, 6, 10 and 12 with the gaps between them, 91
    // characters in all.
    out << Line()
               .left(QStringLiteral("ItemNo"), 15)
               .blanks(2)
               .left(QStringLiteral("Description"), 35)
               .blanks(1)
               .right(QStringLiteral("Qty"), 6)
               .blanks(2)
               .left(QStringLiteral("Unit"), 6)
               .blanks(1)
               .right(QStringLiteral("Price"), 10)
               .blanks(1)
               .right(QStringLiteral("Extended"), 12)
               .take();
    return out;
}

// One detail line in the columns of the captions that end headLines. The extended price is worked
// out here from unit price and shipped quantity, so 2 pieces at 1.50 extend to 3.00; it is not
// read from the record.
QString lineOf(const Recordset& l) {
    const QVariant qshp = l.value(u"qshp");
    const Money extended = l.money(u"unit").timesQuantity(textlines::number(qshp).toDouble());
    return Line()
        .left(textlines::value(l.value(u"itemno")), 15)
        .blanks(2)
        .left(textlines::value(l.value(u"Description")), 35)
        .blanks(1)
        .right(textlines::number(qshp), 6)
        .blanks(2)
        .left(textlines::value(l.value(u"um")), 6)
        .blanks(1)
        .right(textlines::amount(l.value(u"unit"), docfmt::kAmount), 10)
        .blanks(1)
        .right(docfmt::number(QVariant::fromValue(extended), docfmt::kAmount), 12)
        .take();
}

// The money comes from the invoice record and is not added up from the lines, so it can differ
// from the sum of the extended column. Only the quantity is a total made by this export.
QStringList trailer(const Recordset& inv, double totalQty) {
    const auto total = [&](QStringView field) {
        return Line().right(textlines::amount(inv.value(field), docfmt::kLongAmount), 11).take();
    };
    QStringList out;
    out << QString();
    out << Line()
               .blanks(1)
               .text(QStringLiteral("Remark:"))
               .blanks(1)
               .left(textlines::value(inv.value(u"Remark")), 66)
               .take();
    out << Line().right(QStringLiteral("Sub Total:"), 75).text(total(u"amount")).take();
    // 1 + 8 + 6 + 60 = 75 characters come before the amount, as on the other total lines, which
    // keeps the amounts in one column. The cast loses nothing, since the caller keeps totalQty
    // whole.
    out << Line()
               .blanks(1)
               .left(QStringLiteral("Tot Qty:"), 8)
               .left(QString::number(qint64(totalQty)), 6)
               .right(QStringLiteral("Misc.:"), 60)
               .text(total(u"dc"))
               .take();
    out << Line().right(QStringLiteral("Freight:"), 75).text(total(u"freight")).take();
    out << Line().right(QStringLiteral("Total:"), 75).text(total(u"total")).take();
    out << QString() << QString() << QString();
    return out;
}

// The file at path holding lines, written whole; empty, else why it could not be.
QString writeFile(const QString& path, const QStringList& lines) {
    QString error;
    FileMoves::saveWhole(path, textlines::encode(lines), error);
    return error;
}

}  // namespace

// The number goes into the path as it stands, so a separator would lead to another folder: "A/1"
// would mean file 1 in folder A. "A-1" passes, while an empty number or one holding a tab does
// not.
bool isPlainFileName(const QString& invno) {
    if (invno.isEmpty() || invno == u"." || invno == u"..")
        return false;
    for (const QChar c : invno)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void exportInvoiceText(DirectTable& db, const PrintWindow& window, const CompanyHeader& company,
                       const QString& folder) {
    BusyCursor busy;
    // An invoice's mark is written once its file is; the marks are committed before any message.
    docrun::PrintMarks marks(db, QStringLiteral("soinv"));
    const auto message = [&](const QString& text, const QString& title, MsgIcon icon) {
        // The message box waits for the user, so the marks set so far are committed first and do
        // not hang on an unanswered dialog.
        marks.commit();
        Dialogs::message(text, title, icon);
    };
    try {
        // Created outside the loop so that a salesman, carrier or terms code shared by many
        // invoices is looked up once.
        textinv::Names reps(db, QStringLiteral("employee"));
        textinv::Names carriers(db, QStringLiteral("shipvia"));
        textinv::Names terms(db, QStringLiteral("terms"));
        // This query and the one for the lines use the same filter and both sort by invoice
        // number; the single pass through lines below depends on that.
        Recordset invoices = textinv::selection(db, window);
        // The lines of all of them in one read, in the invoices' order, with whether their item
        // is on file.
        Recordset lines = textinv::selectionLines(
            db, window,
            QStringLiteral("d.*, CASE WHEN EXISTS (SELECT 1 FROM item i WHERE i.uid = d.itemno) "
                           "THEN 1 ELSE 0 END AS itemfound"));
        while (!invoices.eof()) {
            const QString invno = textlines::value(invoices.value(u"invno"));
            // Checked before the path is built and before anything is written or marked for this
            // invoice.
            if (!isPlainFileName(invno)) {
                message(QStringLiteral("Invoice No : %1 cannot be used as a file name!").arg(invno),
                        kTitle, MsgIcon::Information);
                return;
            }
            // A missing customer does not stop the export; headLines prints its substitute text.
            const std::optional<Recordset> customer = db.seekEqual(
                QStringLiteral("customer"), QStringLiteral("uididx"), invoices.value(u"CustNo"));

            // Each file written whole beside its name and renamed onto it: a disk that cannot
            // take it leaves the earlier file, and says so.
            const QString path = folder + invno + QStringLiteral(".txt");
            QStringList text = headLines(company, invoices, customer, reps, carriers, terms);
            double totalQty = 0;
            // Takes the lines of this invoice and leaves the cursor on the first line of the next
            // one. An invoice without lines skips the loop and gets a file of head and trailer.
            // Case is ignored, so "a12" in the lines still belongs to invoice "A12".
            for (;
                 !lines.eof() && lines.textView(u"invno").compare(invno, Qt::CaseInsensitive) == 0;
                 lines.moveNext()) {
                // The file then holds the head and the lines before the missing item, without a
                // trailer, and the invoice is not marked.
                if (lines.value(u"itemfound").toInt() == 0) {
                    writeFile(path, text);
                    message(QStringLiteral("Item No : %1 not found!").arg(lines.text(u"itemno")),
                            QStringLiteral("ERROR"), MsgIcon::Critical);
                    return;
                }
                text << lineOf(lines);
                // Rounded after each line, not once at the end, so fractions do not add up: with
                // halves going to even, 2.5 gives 2, and another 2.5 gives 4.5 and then 4, not 5.
                totalQty = Rounding::wholeHalfEven(totalQty + lines.value(u"qshp").toDouble());
            }
            text << trailer(invoices, totalQty);
            // Thrown to the outer handler, which reports it and ends the run. As this comes before
            // the mark, an invoice whose file failed stays unmarked.
            if (const QString error = writeFile(path, text); !error.isEmpty())
                throw std::runtime_error(error.toStdString());

            const QVariant status = invoices.value(u"ordstatus");
            // Only status 0 is marked. The null test is needed because a null value also converts
            // to 0.
            if (!status.isNull() && status.toInt() == 0) {
                try {
                    marks.mark(invno);
                } catch (const DbError& e) {
                    // Caught here and not by the outer handler, so a failed mark gets its own
                    // report. The file of this invoice is already written by then.
                    docrun::reportMarkFailure(e);
                    return;
                }
                // Called per invoice, so a failure further on does not undo this mark.
                // printGeneric does it once at the end, because there all invoices go out in one
                // job.
                marks.printed();
            }
            invoices.moveNext();
        }
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        return;
    }
    message(QStringLiteral("Invoice(s) exported successfully! Text file(s) with file "
                           "names(s) of Invoice No. is the exported file(s) and saved "
                           "in ") +
                folder,
            kTitle, MsgIcon::Information);
}

}  // namespace soinv
