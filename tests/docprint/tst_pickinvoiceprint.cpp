/*
 * Posts two pick tickets through the server, gives one of them freight data, turns both into
 * invoices in one batch and prints these in the style named by the current data row. The steps
 * build on each other: the server gets its data source and user before the tickets are posted, the
 * freight update comes before the batch, and the invoice numbers are read back from the database
 * to set the print range. The check is broad: no message box may appear, and both numbers must
 * occur in the printed text.
 */
#include <QHash>
#include <QTest>

#include "base/Money.h"
#include "desktop/so/PickTicketInvoicing.h"
#include "server/clsServer.h"
#include "server/forms/FormRecord.h"
#include "server/forms/SalesForms.h"
#include "tests/docprint/InvoiceStyleRuns.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/support/CompanyUser.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The invoices that the batch invoicing of pick tickets makes, through the invoicing screen's
// own record sets and the posting, printed in every invoice style: a ticket that no freight
// update weighed has no box count and no weight, and its invoice prints as the other does.

class TestPickInvoicePrint : public QObject {
    Q_OBJECT

    // An open pick ticket of customer ACME, as the generation run posts it: no box count and no
    // weight until a freight update.
    static void addTicket(clsServer& server, const QString& number, const QString& item) {
        const QDate day(2026, 3, 20);
        // The amounts agree with the single line posted below: 2 at 12.00 make 24.00, and with
        // freight, tax and dc at zero the total and the balance are the same 24.00. The ticket
        // number is not among these values; it goes to the server as a separate argument.
        const Recordset header =
            forms::record(forms::salesHeaderFields(), {{u"custno"_s, u"ACME"_s},
                                                       {u"invdate"_s, day},
                                                       {u"shipdate"_s, day.addDays(2)},
                                                       {u"canceldate"_s, day.addDays(30)},
                                                       {u"amount"_s, 24.0},
                                                       {u"total"_s, 24.0},
                                                       {u"balance"_s, 24.0},
                                                       {u"freight"_s, 0.0},
                                                       {u"tax"_s, 0.0},
                                                       {u"dc"_s, 0.0},
                                                       {u"payflag"_s, 0},
                                                       {u"ordtype"_s, 0},
                                                       {u"ordstatus"_s, 1},
                                                       {u"terms"_s, u"NET30"_s},
                                                       {u"salesman"_s, u"JD"_s},
                                                       {u"shipvia"_s, u"UPS"_s},
                                                       {u"custpo"_s, u"PO-9"_s},
                                                       {u"badressname"_s, u"Acme Stores"_s},
                                                       {u"sadressname"_s, u"MAIN"_s},
                                                       {u"taxrate"_s, 0.0},
                                                       {u"commission"_s, 0.0},
                                                       {u"tdcpercent"_s, 0.0},
                                                       {u"dcamtentered"_s, u"N"_s},
                                                       {u"userid"_s, u"ANN"_s}});
        Recordset lines = Recordset::inMemory(forms::salesLineFields());
        forms::addRow(lines, {{u"invno"_s, number},
                              {u"linenum"_s, 1},
                              {u"itemno"_s, item},
                              {u"rowtext"_s, QString()},
                              {u"coltext"_s, QString()},
                              {u"itype"_s, u"nm"_s},
                              {u"description"_s, u"Widget "_s + item},
                              {u"qord"_s, 2.0},
                              {u"qshp"_s, 0.0},
                              {u"qbord"_s, 0.0},
                              {u"um"_s, u"EA"_s},
                              {u"unit"_s, 12.0},
                              {u"extended"_s, 24.0},
                              {u"applytax"_s, u"0"_s},
                              {u"commission"_s, u"1"_s},
                              {u"actualqty"_s, 1.0},
                              {u"scalefactor"_s, 1.0},
                              {u"dcpercent"_s, 0.0},
                              {u"dcamount"_s, 0.0},
                              {u"invdate"_s, day}});
        // Whatever the call does to its number argument stays in this copy.
        QString n = number;
        // QCOMPARE returns from the enclosing function on failure, so this helper has to return
        // void.
        QCOMPARE(server.Update_PickTicket(n, 1, header, lines, 0), QString());
    }

private slots:
    void everyStylePrintsTheTicketInvoices_data();
    void everyStylePrintsTheTicketInvoices();
};

void TestPickInvoicePrint::everyStylePrintsTheTicketInvoices_data() {
    QTest::addColumn<QString>("style");
    // The style code serves as the row name too, so a failure names the style, and a code added to
    // the list is tested without a change here.
    for (const QString& code : invoicestyles::codes())
        QTest::newRow(qPrintable(code)) << code;
}

void TestPickInvoicePrint::everyStylePrintsTheTicketInvoices() {
    QFETCH(QString, style);
    PrintFixture f;
    // The ticket lines refer to items A and B and the headers to the terms NET30, so these rows
    // are stored before the tickets.
    for (const char* item : {"A", "B"})
        f.db.db().execute(
            u"INSERT INTO item (uid, itemrow, itemcol, uname, stock, onso, socut, "
            "avecost) VALUES (?, '', '', ?, 50, 0, 0, 5)"_s,
            {QString::fromLatin1(item), u"Widget "_s + QLatin1String(item)});
    f.db.db().execute(u"INSERT INTO terms (uid, tdays, ddays) VALUES ('NET30', 30, 10)"_s);

    clsServer server;
    // Server and fixture work on the same database, which lets the queries and the print below see
    // what the server posts.
    server.setDataSource(f.db.dataSource());
    testsupport::signInAs(server, f.db.db(), u"PC1"_s, u"ANN"_s);
    // One ticket never weighed, one weighed by the freight update.
    addTicket(server, u"PT1"_s, u"A"_s);
    addTicket(server, u"PT2"_s, u"B"_s);
    // PT2 gets one box of weight 7.5 and a freight of 6.50; PT1 gets no such call and keeps the
    // state in which it was posted.
    Recordset box = Recordset::inMemory(forms::freightBoxFields());
    forms::addRow(box, {{u"invno"_s, u"PT2"_s}, {u"boxno"_s, u"1"_s}, {u"weight"_s, 7.5}});
    QCOMPARE(server.Update_PickTicketFreight(u"PT2"_s, Money::fromCents(650), box), QString());

    pickinvoice::Choice choice;
    choice.invoiceDate = QDate(2026, 3, 23);
    pickinvoice::Batch batch = pickinvoice::build(server, choice, u"ANN"_s);
    QCOMPARE(batch.invoices, 2);
    QString none;
    QCOMPARE(server.Update_PickTicketInvoice(none, 1, batch.headers, batch.lines, batch.boxes, 0),
             QString());
    // The test does not know the new numbers in advance and finds them by their source ticket.
    // Sorting by invno makes the first and the last the ends of a range that takes in both.
    QStringList invoices;
    for (Recordset r = f.db.db().query(
             u"SELECT invno FROM soinv WHERE srcpickno IN ('PT1', 'PT2') ORDER BY invno"_s);
         !r.eof(); r.moveNext())
        invoices << r.text(u"invno");
    QCOMPARE(invoices.size(), 2);

    const QString layout = invoicestyles::layoutOf(style);
    const QHash<QString, invoicestyles::Layout> known = invoicestyles::layouts();
    // QHash::value gives a default-constructed entry for an unknown key, so a missing layout has
    // to be caught before the call below.
    QVERIFY2(known.contains(layout), qPrintable(layout));

    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    PrintWindow w = PrintFixture::range(invoices.first(), invoices.last());
    w.printPackingList = true;
    w.showCM = w.showCMDetail = w.showPayment = w.showTotalQty = w.showOverdue = true;
    if (invoicestyles::printsText(layout))
        w.printer = u"Text Q"_s;
    invoicestyles::KeptRawSink raw;
    known.value(layout)(f.context(w), raw);
    QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join(u'\n')));

    // The output can be raw text or page documents, depending on the layout, so both are joined
    // before the search.
    QString printed = raw.texts;
    for (const auto& job : f.sink.jobs())
        for (int n = 1; n <= job.document.pageCount(); ++n)
            printed += job.document.textLines(n).join(u'\n') + u'\n';
    for (const QString& invno : invoices)
        QVERIFY2(printed.contains(invno), qPrintable(invno));
}

QTEST_MAIN(TestPickInvoicePrint)
#include "tst_pickinvoiceprint.moc"
