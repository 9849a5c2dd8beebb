/*
 * Fills companyinfo with chosen rows and checks which of them comes out, first through
 * readCompanyInfo and then on the printed pages of the programs. Installation opens each program's
 * window over one database and returns a Printed, the text and the messages of that run. preview()
 * collects the text by script from the preview window, while order() reads it from a recording
 * sink. The tests depend on the testing time of Clock, which init() sets and cleanup() clears.
 */
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "desktop/DesktopState.h"
#include "desktop/sy/mm_prtShipLabel.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
#include "reports/bankrecrpt/br_rptbankrec.h"
#include "reports/custstmt/ar_stment.h"
#include "server/clsServer.h"
#include "server/schema/SampleCompany.h"
#include "terminal/handorder/mm_prtinv.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/Document.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

// The company header as every program that prints it reads it: the one row of companyinfo,
// and where a database holds more, the same first row for all of them on both engines; and the
// sample company's documents, which print the sample's own company.
namespace {

// A new database's own companyinfo row has this name, so finding it on a page shows that the wrong
// row was taken.
const QString kPlaceholder = u"Your Company Name"_s;
const QString kSampleCompany = u"Harbor Supply Wholesale (Sample)"_s;

// Travels through the data tables as an int and is cast back in the test. The sample test takes
// any value but Statement for the invoice program, so a further reader there needs a branch of its
// own.
enum class Reader { Statement, BankReconciliation, InvoicePrint, OrderTerminal, ShippingLabel };

// The text lines of a run's pages, and the messages it gave.
struct Printed {
    // All pages in one list, in page order; a search covers the whole run and does not tell on
    // which page a text stood.
    QStringList lines;
    QStringList messages;
};

// Runs run, which ends in the preview window, and keeps the text lines of its pages. The
// script fails the test when no preview comes.
Printed preview(const std::function<void()>& run) {
    Printed out;
    Dialogs::Script script;
    // Message boxes are answered by the script, so one cannot hold up the run; the tests then
    // compare the messages with an empty list.
    script.acknowledgeOkBoxes();
    // The handler has to be in place before run() opens the window, because the document is read
    // from within it.
    script.onForm(u"fVantorPrint"_s, [&out](QDialog&) {
        // Without a document no lines are added, and the caller's search for the company name then
        // fails. Pages count from 1, so the last one is pageCount() itself.
        if (const auto doc = fVantorPrint::instance().vsPrinter().document())
            for (int p = 1; p <= doc->pageCount(); ++p)
                out.lines += doc->textLines(p);
    });
    run();
    out.messages = script.messages();
    // The preview window is one shared instance, so it is unloaded here to keep this run's
    // document out of the next one. isLoaded() is asked first, so instance() is not called for a
    // window that is already gone.
    if (fVantorPrint::isLoaded())
        fVantorPrint::instance().unload();
    return out;
}

// Looks for text inside single lines, with case counting; a text broken over two lines is not
// found. An empty list gives false, so a check that something is absent proves something only
// beside one that something is present.
bool printed(const QStringList& lines, const QString& text) {
    for (const QString& line : lines)
        if (line.contains(text))
            return true;
    return false;
}

// A print program's installation over a fresh company database; each reader below runs its
// own program's window on it, as that program starts and prints.
struct Installation : PrintProgramFixture {
    Installation() : PrintProgramFixture(u"soinvprint"_s) {}

    // The statement of customers from..to (all customers when both are empty).
    Printed statement(const QString& from = {}, const QString& to = {}) {
        // Declared before the form, which is given its address, so that it is destroyed after the
        // form.
        DirectTable direct(db.connect());
        ar_stment form;
        form.Form_Load(&direct);
        // Only from decides whether a range is set: with from empty, the form keeps the choice it
        // loaded with and to is not used.
        if (!from.isEmpty()) {
            form.criteria().option(1)->click();
            form.criteria().rangeBox(0)->setText(from);
            form.criteria().rangeBox(1)->setText(to);
        }
        return preview([&] { form.btnpreview_Click(); });
    }
    Printed bankReconciliation(const QString& account) {
        DirectTable direct(db.connect());
        br_rptbankrec form;
        form.Form_Load(&direct);
        // The account has to be in its box before the report runs, since the call below does not
        // pass it.
        form.bankCode()->setText(account);
        return preview([&] { form.printBankReconciliation(true); });
    }
    Printed invoice(const QString& invno) {
        mm_prtsoinv form;
        // A failed load gives back an empty Printed. Its message list equals the empty one the
        // tests expect, so the failure shows only when the company name is looked for.
        if (!form.Form_Load(database()))
            return {};
        // The controls are found by object name, so these strings have to match the names the form
        // gives them.
        form.findChild<QRadioButton*>(u"Option1_1"_s)->click();
        // Both ends get the same number, which makes the range this one invoice.
        form.findChild<QLineEdit*>(u"txtfrom_0"_s)->setText(invno);
        form.findChild<QLineEdit*>(u"txtfrom_1"_s)->setText(invno);
        return preview([&] { form.btnpreview_Click(); });
    }
    // Printed rather than previewed: the order layouts stamp the company block on the
    // printed pages only.
    Printed order(const QString& invno) {
        handorder::mm_prtinv form(configPath());
        page::RecordingPrintSink sink;
        // Set before printing, so that the jobs are kept in memory and can be read back below.
        form.setPrintSink(&sink);
        form.Form_Load(database());
        QString from = invno, to = invno;
        Printed out;
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        form.Print_So(false, from, to);
        out.messages = script.messages();
        // The pages of all jobs go into one list, in the order the sink holds them.
        for (const page::RecordingPrintSink::Job& job : sink.jobs())
            for (int p = 1; p <= job.document.pageCount(); ++p)
                out.lines += job.document.textLines(p);
        return out;
    }
    Printed shippingLabel(const QString& invno) {
        // The label form is given no server or database here; the global server is set up for it
        // first and taken away again at the end.
        desk::gServer = std::make_unique<clsServer>();
        desk::gServer->setDataSource(db.dataSource());
        Printed out;
        {
            // The inner block ends the form's life before gServer is reset, so the server is still
            // there while the form is destroyed. The result is assigned to the outer variable to
            // outlive the block.
            mm_prtShipLabel form;
            form.setInvoiceRange(invno);
            out = preview([&form] { form.btnpreview_Click(); });
        }
        desk::gServer.reset();
        return out;
    }
};

}  // namespace

class TestCompanyHeader : public QObject {
    Q_OBJECT

private slots:
    // A fixed time keeps ages and due dates on the pages the same on any day: INV1, dated March 1
    // and due March 31, is 16 days old here and not yet due.
    void init() { Clock::setForTesting(QDateTime(QDate(2024, 3, 17), QTime(9, 0))); }
    // Runs after a failed test too, so neither this time nor the one the sample test sets reaches
    // a later test.
    void cleanup() { Clock::setForTesting(std::nullopt); }

    void firstRowInOrder_data();
    void firstRowInOrder();
    void everyReaderPrintsTheFirstRow_data();
    void everyReaderPrintsTheFirstRow();
    void sampleDocumentsPrintTheSampleCompany_data();
    void sampleDocumentsPrintTheSampleCompany();
};

void TestCompanyHeader::firstRowInOrder_data() {
    QTest::addColumn<QList<QVariantList>>("rows");  // in the order written
    QTest::addColumn<QStringList>("expected");      // name, address1, address2, tel, fax
    // An invalid QVariant is bound as NULL, unlike the "" of the other cells, which is an empty
    // text.
    const QVariant null;
    QTest::newRow("no row") << QList<QVariantList>{} << QStringList{"", "", "", "", ""};
    QTest::newRow("the one row") << QList<QVariantList>{{"Acme Supply", "1 Main St", "Salem",
                                                         "555-0100", "555-0101"}}
                                 << QStringList{"Acme Supply", "1 Main St", "Salem", "555-0100",
                                                "555-0101"};
    // "Acme" sorts before "Your", so the row written second is expected: the order of the names
    // counts, not that of writing.
    QTest::newRow("a company written after the placeholder")
        << QList<QVariantList>{{"Your Company Name", "Address", "City, State Zip", "", ""},
                               {"Acme Supply", "1 Main St", "Salem", "555-0100", "555-0101"}}
        << QStringList{"Acme Supply", "1 Main St", "Salem", "555-0100", "555-0101"};
    // With equal names "1 Main St" sorts before "9 Dock Rd", so again the second row is expected.
    QTest::newRow("the same name: the address decides")
        << QList<QVariantList>{{"Acme Supply", "9 Dock Rd", "Salem", "", ""},
                               {"Acme Supply", "1 Main St", "Salem", "", ""}}
        << QStringList{"Acme Supply", "1 Main St", "Salem", "", ""};
    // By character code "B" (66) comes before "a" (97) and BETA SUPPLY would be first; acme supply
    // is first only when case is ignored.
    QTest::newRow("case does not decide")
        << QList<QVariantList>{{"BETA SUPPLY", "2 Elm St", "", "", ""},
                               {"acme supply", "1 Main St", "", "", ""}}
        << QStringList{"acme supply", "1 Main St", "", "", ""};
    // Left to themselves SQLite sorts NULL first and PostgreSQL last, so one answer on both needs
    // an order that places NULL explicitly.
    QTest::newRow("a Null name after every name")
        << QList<QVariantList>{{null, "0 Null Rd", "", "", ""},
                               {"Zenith Supply", "3 Oak St", "", "", ""}}
        << QStringList{"Zenith Supply", "3 Oak St", "", "", ""};
    // Both addresses read as empty text, so address2 tells the rows apart: "Salem" shows that the
    // row with the empty address was taken and not the one with NULL.
    QTest::newRow("a Null address after every address")
        << QList<QVariantList>{{"Acme Supply", null, "", "", ""},
                               {"Acme Supply", "", "Salem", "", ""}}
        << QStringList{"Acme Supply", "", "Salem", "", ""};
    QTest::newRow("Null columns read empty")
        << QList<QVariantList>{{"Acme Supply", null, null, null, null}}
        << QStringList{"Acme Supply", "", "", "", ""};
}

void TestCompanyHeader::firstRowInOrder() {
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QStringList, expected);
    TestDatabase db;
    // The new database has its placeholder row; without this the "no row" case would have one and
    // the others one too many.
    db.db().execute(u"DELETE FROM companyinfo"_s);
    for (const QVariantList& row : rows)
        db.db().execute(
            u"INSERT INTO companyinfo (CompanyName, address1, address2, tel, fax) "
            "VALUES (?, ?, ?, ?, ?)"_s,
            row);
    const CompanyInfo c = readCompanyInfo(db.db());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE((QStringList{c.name, c.address1, c.address2, c.tel, c.fax}), expected);
    // The desktop's way in: a statement handed to the posting library as text.
    clsServer server;
    server.setDataSource(db.dataSource());
    const CompanyInfo viaServer =
        readCompanyInfo([&server](const QString& sql) { return server.Get_sqlResult(sql); });
    // The first reading has just been checked against expected, so it serves as the measure here.
    // Name and address1 are the columns the cases above are ordered by.
    QCOMPARE(viaServer.name, c.name);
    QCOMPARE(viaServer.address1, c.address1);
}

void TestCompanyHeader::everyReaderPrintsTheFirstRow_data() {
    QTest::addColumn<int>("reader");
    QTest::newRow("customer statement") << int(Reader::Statement);
    QTest::newRow("bank reconciliation report") << int(Reader::BankReconciliation);
    QTest::newRow("sales invoice print program") << int(Reader::InvoicePrint);
    QTest::newRow("order terminal's print form") << int(Reader::OrderTerminal);
    QTest::newRow("desktop's shipping label") << int(Reader::ShippingLabel);
}

// The empty database's placeholder row first, then the company's own, which comes first in the
// order: every program prints the company's own.
void TestCompanyHeader::everyReaderPrintsTheFirstRow() {
    QFETCH(int, reader);
    Installation fx;
    Connection& c = fx.db.db();
    // Makes sure the placeholder is there to be chosen wrongly; without it the last check of this
    // test would prove nothing.
    QCOMPARE(fx.db.count(u"companyinfo"_s, u"CompanyName = ?"_s, {kPlaceholder}), 1);
    c.execute(
        u"INSERT INTO companyinfo (CompanyName, address1, address2, tel, fax) VALUES ('Acme "
        "Supply', '1 Main St', 'Salem, MA 01970', '555-0100', '555-0101')"_s);
    QCOMPARE(fx.db.count(u"companyinfo"_s), 2);
    c.execute(
        u"INSERT INTO customer (uid, uname, address1, city, st, zip) VALUES ('C1', "
        "'Harbor Stores', '12 Pier Rd', 'Portland', 'ME', '04101')"_s);
    // The figures agree with each other: one Widget at 25 gives an extended amount, a total and a
    // balance of 25, with freight and tax 0. The invoice and the label case both ask for this
    // INV1.
    c.execute(
        u"INSERT INTO soinv (invno, type, arinvflag, custno, invdate, duedate, terms, "
        "nofbox, sadressname, saddress1, scity, sstate, szip, amount, freight, tax, dc, "
        "total, balance, ordstatus) VALUES ('INV1', 'INV', 0, 'C1', ?, ?, 'NET30', 1, "
        "'Harbor Stores', '12 Pier Rd', 'Portland', 'ME', '04101', 25, 0, 0, 0, 25, 25, "
        "0)"_s,
        {QDate(2024, 3, 1), QDate(2024, 3, 31)});
    c.execute(
        u"INSERT INTO soinvdetail (autonum, invno, linenum, itemno, itype, description, "
        "qshp, um, unit, extended) VALUES ('INV1-1', 'INV1', 1, 'W1', 'I', 'Widget', 1, "
        "'EA', 25, 25)"_s);
    // The order terminal's case asks for this number, which is in so and not in soinv.
    c.execute(
        u"INSERT INTO so (invno, custno, invdate, ordstatus) VALUES ('000555', 'C1', ?, "
        "0)"_s,
        {QDate(2024, 3, 15)});
    c.execute(u"INSERT INTO glacct (uid, uname, accttype) VALUES ('1010', 'Checking', 'Bank')"_s);
    // The statement date, February 29, lies before the day init() sets; the bank reconciliation
    // case asks for account 1010.
    c.execute(
        u"INSERT INTO bankrec (transnum, accountno, statementdate, endbal) VALUES ('R1', "
        "'1010', ?, 100)"_s,
        {QDate(2024, 2, 29)});

    Printed out;
    // All rows above are written whichever reader runs, so the programs are compared on the same
    // data.
    switch (Reader(reader)) {
        case Reader::Statement:
            out = fx.statement();
            break;
        case Reader::BankReconciliation:
            out = fx.bankReconciliation(u"1010"_s);
            break;
        case Reader::InvoicePrint:
            out = fx.invoice(u"INV1"_s);
            break;
        case Reader::OrderTerminal:
            out = fx.order(u"000555"_s);
            break;
        case Reader::ShippingLabel:
            out = fx.shippingLabel(u"INV1"_s);
            break;
    }
    // Checked first, because a message usually tells more about a missing page than the missing
    // text does.
    QCOMPARE(out.messages, QStringList());
    QVERIFY2(printed(out.lines, u"Acme Supply"_s), qPrintable(out.lines.join(u'\n')));
    // Holds for an empty page as well, which is why the company's own name is looked for before
    // it.
    QVERIFY2(!printed(out.lines, kPlaceholder), qPrintable(out.lines.join(u'\n')));
}

void TestCompanyHeader::sampleDocumentsPrintTheSampleCompany_data() {
    QTest::addColumn<int>("reader");
    QTest::newRow("customer statement") << int(Reader::Statement);
    QTest::newRow("sales invoice") << int(Reader::InvoicePrint);
}

// The sample company generated on the test's engine, as mksample makes it: a statement and an
// invoice of it through their print programs' windows.
void TestCompanyHeader::sampleDocumentsPrintTheSampleCompany() {
    QFETCH(int, reader);
    Installation fx;
    {
        // The block destroys this server before the print windows open the same database.
        clsServer server;
        server.setDataSource(fx.db.dataSource());
        sample::build(server);
    }
    // Replaces the time set by init(), so the documents are printed on the sample's own day.
    Clock::setForTesting(sample::fixedNow());
    Connection& c = fx.db.db();
    Printed out;
    if (Reader(reader) == Reader::Statement) {
        // MIN picks the same customer on each run. With no open invoice it gives NULL, which
        // becomes an empty text and stops the test at the next check.
        const QString customer =
            c.queryValue(u"SELECT MIN(custno) FROM soinv WHERE type = 'INV' AND balance > 0"_s)
                ->toString();
        QVERIFY(!customer.isEmpty());
        out = fx.statement(customer, customer);
        // Shows that the statement is of the customer asked for, and not just a page with the
        // right header.
        QVERIFY2(printed(out.lines, customer), qPrintable(out.lines.join(u'\n')));
    } else {
        // As with the customer, MIN makes the choice repeatable and an empty text means the sample
        // has no such invoice.
        const QString invno =
            c.queryValue(u"SELECT MIN(invno) FROM soinv WHERE type = 'INV' AND arinvflag = 0"_s)
                ->toString();
        QVERIFY(!invno.isEmpty());
        out = fx.invoice(invno);
        QVERIFY2(printed(out.lines, invno), qPrintable(out.lines.join(u'\n')));
    }
    QCOMPARE(out.messages, QStringList());
    QVERIFY2(printed(out.lines, kSampleCompany), qPrintable(out.lines.join(u'\n')));
    QVERIFY2(!printed(out.lines, kPlaceholder), qPrintable(out.lines.join(u'\n')));
}

// The print programs are widgets and need the QApplication this macro makes.
QTEST_MAIN(TestCompanyHeader)
#include "tst_companyheader.moc"
