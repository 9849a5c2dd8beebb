/*
 * Checks the shipping rate calculator against a small SQLite rate file that init() builds anew
 * beside the company database. Most tests open the calculator alone, on a grid and three boxes
 * owned by the test object, and call its event handlers in the order of a user's work: service and
 * zip code, number of boxes, weights, then the totals when the grid loses focus. The invoice tests
 * reach it through SalesInvoiceForm, where a script handler acts inside the open dialog. The
 * conversion test runs the shell script on CSV files and reads its result with CarrierRates.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "base/IniFile.h"
#include "base/SqliteConnection.h"
#include "desktop/DesktopState.h"
#include "desktop/so/CarrierRates.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/so_frmShippingRate.h"
#include "server/clsServer.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using Col = so_frmShippingRate::Col;

// The carrier rate calculator on a rate file of one carrier: services, zones, rates by weight,
// other charges, hundredweight and declared-value insurance; its hand-over to the invoice, and
// the conversion script that makes the rate file.
class TestCarrierRates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void servicesAndZones();
    void boxRates();
    void declaredValue_data();
    void declaredValue();
    void otherCharges();
    void hundredweight_data();
    void hundredweight();
    void namesOfTheFileFindNothing_data();
    void namesOfTheFileFindNothing();
    void missingRateFile();
    void okWritesTheInvoice();
    void viewModeOnlyShows();
    void savedBoxesShownAgain();
    void conversionScript();
    void render();

private:
    // Lies in the fixture's folder, so it can be asked for only while m_fx exists.
    QString rateFile() const { return m_fx->fx.folder() + "/shippingrate.tdb"; }
    // The carrier code starts the table names, and a rate column is named by service and zone:
    // Ground in zone 2 is read from Ground_2 of UPS_Ratechart. The expected amounts of the tests
    // are worked out from these rows, so a changed number here changes them too.
    void makeRateFile() {
        SqliteConnection db(rateFile());
        db.create();
        // Two services, the one with a quote and bracket in its name and "Missing", have a zone
        // column but no rate column. A lookup for them finds a zone and then no rate, which
        // namesOfTheFileFindNothing() relies on.
        const char* const statements[] = {
            "CREATE TABLE shippingservicesetup (shippingcarriercode TEXT, "
            "shippingservicedescription TEXT)",
            "INSERT INTO shippingservicesetup VALUES ('UPS', 'Ground'), ('UPS', '2nd Day'), "
            "('UPS', 'Bad\"Name]'), ('UPS', 'Missing')",
            "CREATE TABLE UPS_ZoneChart (destinationzipcodefrom TEXT, destinationzipcodeto TEXT, "
            "Ground TEXT, \"2nd Day\" TEXT, \"Bad\"\"Name]\" TEXT, Missing TEXT)",
            "INSERT INTO UPS_ZoneChart VALUES ('01000', '19999', '2', '12', '5', '7'), "
            "('20000', '29999', '3', '13', '5', '7')",
            "CREATE TABLE UPS_Ratechart (weight INTEGER, Ground_2 REAL, Ground_3 REAL, "
            "\"2nd Day_12\" REAL)",
            "INSERT INTO UPS_Ratechart VALUES (5, 7.25, 8.5, 20), (10, 9.75, 11, 30), "
            "(100, 40, 45, 90), (200, 70, 80, 150), (1500, 1234.5, 1300, NULL)",
            "CREATE TABLE UPS_OtherCharges (otherchargedescription TEXT, amount REAL)",
            "INSERT INTO UPS_OtherCharges VALUES ('Residential', 2.5), ('Saturday', 12)",
            "CREATE TABLE UPS_hundredweight (shippingservicecode TEXT, perbox INTEGER, unit "
            "INTEGER, minimum REAL)",
            "INSERT INTO UPS_hundredweight VALUES ('Ground', 5, 100, 50)",
            "CREATE TABLE UPS_declaredValueInsurance (unit INTEGER, rate REAL)",
            "INSERT INTO UPS_declaredValueInsurance VALUES (100, 0.35)",
        };
        for (const char* s : statements)
            db.execute(QString::fromLatin1(s));
    }
    // The calculator gets pointers to members of the test object in place of an invoice's
    // controls. The tests hold it in a local, so it is gone before those members are.
    std::unique_ptr<so_frmShippingRate> calculator() {
        return std::make_unique<so_frmShippingRate>(
            rateFile(), so_frmShippingRate::Invoice{&m_boxes, &m_totbox, &m_totWeight, &m_freight});
    }
    // The service chosen, the zip code and the count of boxes left, as the invoice form does.
    static void choose(so_frmShippingRate& c, const QString& service, const QString& zip,
                       int boxes) {
        c.setZipCode(zip);
        c.setServiceText(service);
        c.findChild<QLineEdit*>("txtNoOfbox")->setText(QString::number(boxes));
        // Setting the text moves no focus, so the handler is called by hand. It gives the grid one
        // row per box; without it there would be no rows for weigh() to fill.
        c.txtNoOfbox_LostFocus();
    }
    // The row needs a service and zone from choose() first. The weight must be in the cell before
    // fs_EditMode() is called, as the handler looks up the rate for it and writes it to the same
    // row.
    static void weigh(so_frmShippingRate& c, int row, int weight) {
        auto* fs = c.findChild<grid::SpreadGrid*>("fs");
        fs->setText(Col::Weight, row, QString::number(weight));
        c.fs_EditMode(Col::Weight, row, true);
    }
    // Shares its name with the namespace. Writing grid:: still finds the namespace, because name
    // lookup before :: ignores functions.
    static grid::SpreadGrid* grid(QWidget* w) { return w->findChild<grid::SpreadGrid*>("fs"); }
    // The form is made active because focus rules depend on an active window. If the platform does
    // not activate it in time, the test warns and goes on with the form as it is.
    std::unique_ptr<SalesInvoiceForm> openInvoice() {
        auto form = std::make_unique<SalesInvoiceForm>(SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }

    // Made anew for each test by init() and released by cleanup(), so no test sees the invoices or
    // number counters of another.
    std::unique_ptr<MasterFormFixture> m_fx;
    // Stands for the box grid of an invoice. It and the three boxes below live as long as the test
    // object, so init() has to empty them between tests.
    grid::SpreadGrid m_boxes;
    QLineEdit m_totbox, m_totWeight, m_freight;
};

void TestCarrierRates::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The fixture comes first because makeRateFile() writes into its folder.
void TestCarrierRates::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->fx.useCompanyDatabase();
    makeRateFile();
    m_boxes.setMaxCols(14);
    m_boxes.setMaxRows(0);
    for (QLineEdit* b : {&m_totbox, &m_totWeight, &m_freight})
        b->clear();
}

// Runs after a failed test as well. The forms are locals of the tests and are already destroyed
// when the database goes.
void TestCarrierRates::cleanup() {
    m_fx.reset();
}

void TestCarrierRates::servicesAndZones() {
    // The calculator's file is found by its place beside the company database, so the path the
    // tests write to must be the one the program derives.
    QCOMPARE(CarrierRates::fileBeside(m_fx->fx.db.dataSource()), rateFile());
    Dialogs::Script script;
    auto c = calculator();
    auto* services = c->findChild<QComboBox*>("cboShippingService");
    QStringList listed;
    for (int i = 0; i < services->count(); ++i)
        listed << services->itemText(i);
    // Listed in text order and not in that of the table, where Ground comes first. A tab separates
    // the carrier from the service, and the tests pass services on in this form.
    QCOMPARE(listed,
             (QStringList{"UPS\t2nd Day", "UPS\tBad\"Name]", "UPS\tGround", "UPS\tMissing"}));
    QCOMPARE(c->findChild<QComboBox*>("cboHundredWt")->currentText(), QString("N"));
    // 15000 lies between 01000 and 19999, which is zone 2. The next zip code, 20000, is itself the
    // start of the second range and must already give zone 3.
    choose(*c, "UPS\tGround", "15000", 2);
    QCOMPARE(c->shippingZone(), QString("2"));
    choose(*c, "UPS\tGround", "20000", 2);
    QCOMPARE(c->shippingZone(), QString("3"));
    // Compared as text: 3 comes after 29999.
    choose(*c, "UPS\tGround", "3", 2);
    // A zip code outside the ranges gives an empty zone, and the last check shows that no message
    // box reports it.
    QCOMPARE(c->shippingZone(), QString());
    QCOMPARE(script.messages(), QStringList());
}

void TestCarrierRates::boxRates() {
    Dialogs::Script script;
    auto c = calculator();
    choose(*c, "UPS\tGround", "15000", 3);
    auto* fs = grid(c.get());
    QCOMPARE(fs->maxRows(), 3);
    // A new box starts with weight 0 rather than an empty cell.
    QCOMPARE(fs->getText(Col::Weight, 3), QString("0"));
    weigh(*c, 1, 5);
    QCOMPARE(fs->getText(Col::Rate, 1), QString("7.25"));
    weigh(*c, 2, 1500);
    QCOMPARE(fs->getText(Col::Rate, 2), QString("1,234.50"));
    // A weight without a rate row keeps the cell.
    fs->setText(Col::Rate, 3, "3.00");
    weigh(*c, 3, 7);
    QCOMPARE(fs->getText(Col::Rate, 3), QString("3.00"));
    c->fs_LostFocus();
    // The weights add up to 5 + 1500 + 7 = 1512. The charge is 7.25 + 1234.50 + 3.00 = 1244.75, so
    // the rate typed in row 3 counts although the file has none for a weight of 7.
    QCOMPARE(c->findChild<QLineEdit*>("txtTotWt")->text(), QString("1512"));
    QCOMPARE(c->findChild<QLineEdit*>("txtShippingCharge")->text(), QString("1,244.75"));
    // A zip code outside every zone: no rates.
    choose(*c, "UPS\tGround", "99999", 3);
    // Emptied first, because a lookup that finds nothing keeps the cell; an older rate left there
    // would hide whether one had been found.
    fs->setText(Col::Rate, 1, QString());
    weigh(*c, 1, 5);
    QCOMPARE(fs->getText(Col::Rate, 1), QString());
}

void TestCarrierRates::declaredValue_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("charge");
    QTest::newRow("nothing declared") << "0"
                                      << ".00";
    // Below one unit the charge is not a share of the 0.35 for a unit: 0.5 declared is expected to
    // cost .50.
    QTest::newRow("below one unit") << "0.5"
                                    << ".50";
    // Three units of 100 at 0.35 each make 1.05.
    QTest::newRow("three units") << "300"
                                 << "1.05";
}

void TestCarrierRates::declaredValue() {
    QFETCH(QString, declared);
    QFETCH(QString, charge);
    Dialogs::Script script;
    auto c = calculator();
    choose(*c, "UPS\tGround", "15000", 1);
    grid(c.get())->setText(Col::DeclaredValue, 1, declared);
    // The handler is given the edited column, and for the declared value it fills the insurance
    // cell of the same row, not the rate.
    c->fs_EditMode(Col::DeclaredValue, 1, true);
    QCOMPARE(grid(c.get())->getText(Col::Insurance, 1), charge);
    QCOMPARE(so_frmShippingRate::insuranceCharge(300, {}), Money());  // no declared-value row
}

void TestCarrierRates::otherCharges() {
    Dialogs::Script script;
    auto c = calculator();
    choose(*c, "UPS\tGround", "15000", 2);
    auto* fs = grid(c.get());
    QCOMPARE(fs->sheet().kind(Col::Misc3, 2), grid::CellKind::ComboList);
    QCOMPARE(fs->sheet().comboItems(Col::Misc2, 2), (QStringList{"Residential", "Saturday"}));
    // The two charges are put in different rows and different columns, so an amount written beside
    // the wrong one would show.
    fs->setText(Col::Misc1, 1, "Saturday");
    c->fs_EditMode(Col::Misc1, 1, true);
    fs->setText(Col::Misc3, 2, "Residential");
    c->fs_EditMode(Col::Misc3, 2, true);
    QCOMPARE(fs->getText(Col::Misc1Amount, 1), QString("12.00"));
    QCOMPARE(fs->getText(Col::Misc3Amount, 2), QString("2.50"));
    weigh(*c, 1, 5);
    weigh(*c, 2, 10);
    fs->setText(Col::Cod, 1, "500");  // neither priced nor added
    c->fs_LostFocus();
    // Rates 7.25 + 9.75 and other charges 12.00 + 2.50 make 31.50. The 500 in the Cod column would
    // show at once if it were added.
    QCOMPARE(c->findChild<QLineEdit*>("txtShippingCharge")->text(), QString("31.50"));
}

void TestCarrierRates::hundredweight_data() {
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("charge");
    // Unit 100 at 40.00; a box of 5 at 7.25; minimum 50.00.
    QTest::newRow("250: 3 units") << QList<int>{150, 100} << qint64(3) << "120.00";
    // A total of exactly one unit is expected to count as two, while exactly 200 in the next row
    // also counts as two. Plain rounding up would give 1 for this row.
    QTest::newRow("exactly 100: 2 units") << QList<int>{100} << qint64(2) << "80.00";
    QTest::newRow("exactly 200: 2 units") << QList<int>{120, 80} << qint64(2) << "80.00";
    // One unit costs 40.00 and one box 7.25, so the minimum of 50.00 applies.
    QTest::newRow("the minimum is higher") << QList<int>{10} << qint64(1) << "50.00";
    // Eight boxes at 7.25 make 58.00, above both the 40.00 of the single unit and the minimum. The
    // box rate is the one for a weight of 5, the perbox value, although these boxes weigh 1.
    QTest::newRow("boxes times the box rate")
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << qint64(1) << "58.00";
}

void TestCarrierRates::hundredweight() {
    QFETCH(QList<int>, weights);
    QFETCH(qint64, units);
    QFETCH(QString, charge);
    Dialogs::Script script;
    auto c = calculator();
    // Changed from the default "N" before the weights are entered, since that choice decides
    // whether weigh() prices a box at once.
    c->findChild<QComboBox*>("cboHundredWt")->setCurrentIndex(1);
    choose(*c, "UPS\tGround", "15000", int(weights.size()));
    qint64 total = 0;
    for (int r = 1; r <= weights.size(); ++r) {
        weigh(*c, r, weights[r - 1]);
        total += weights[r - 1];
    }
    QCOMPARE(grid(c.get())->getText(Col::Rate, 1), QString());  // not rated box by box
    QCOMPARE(so_frmShippingRate::hundredweightUnits(total, 100), units);
    // The charge depends on the total weight, so it is read after the grid has lost focus and not
    // after single weights.
    c->fs_LostFocus();
    QCOMPARE(c->findChild<QLineEdit*>("txtShippingCharge")->text(), charge);
}

void TestCarrierRates::namesOfTheFileFindNothing_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("zone");
    // The zone is found even though the column name holds a quote and a bracket, which needs
    // proper quoting in the query. Zone 5 has no rate column for this service, so the lookup ends
    // there.
    QTest::newRow("quote and bracket") << "UPS\tBad\"Name]"
                                       << "5";
    QTest::newRow("no such rate column") << "UPS\tMissing"
                                         << "7";
    // This carrier has no tables in the file, so the zone itself is already empty.
    QTest::newRow("no such carrier") << "FDX\tGround"
                                     << "";
}

void TestCarrierRates::namesOfTheFileFindNothing() {
    QFETCH(QString, service);
    QFETCH(QString, zone);
    Dialogs::Script script;
    auto c = calculator();
    auto* services = c->findChild<QComboBox*>("cboShippingService");
    // The carrier unknown to the file is not in the list, so its service is added before choose()
    // selects it.
    if (services->findText(service) < 0)
        services->addItem(service);
    choose(*c, service, "15000", 1);
    QCOMPARE(c->shippingZone(), zone);
    weigh(*c, 1, 5);
    QCOMPARE(grid(c.get())->getText(Col::Rate, 1), QString());
    // Asks the rate file directly as well, with the text before the tab as carrier and the rest as
    // service. An empty result, not a zero rate, means nothing was found.
    QVERIFY(!c->rates().rate(service.section('\t', 0, 0), service.section('\t', 1), zone, 5));
    QCOMPARE(script.messages(), QStringList());
}

void TestCarrierRates::missingRateFile() {
    // init() has just made the file, so it is removed before the calculator is built.
    QFile::remove(rateFile());
    Dialogs::Script script;
    // Queued before the calculator is made, because its constructor already reports the missing
    // file.
    script.answer(MsgAnswer::Ok);
    auto c = calculator();
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().contains("shippingrate.tdb"));
    QCOMPARE(c->findChild<QComboBox*>("cboShippingService")->count(), 0);
    // The form stays usable without rates: the number of boxes still makes the rows.
    choose(*c, "UPS\tGround", "15000", 2);
    QCOMPARE(grid(c.get())->maxRows(), 2);
}

// OK of the calculator from an invoice in add mode, and the calculator opened again on it.
void TestCarrierRates::okWritesTheInvoice() {
    m_fx->numbering("no_salesinvoice1", 1, "IN", 5, 124);
    Dialogs::Script script;
    auto form = openInvoice();
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    setText(form.get(), "txtShipToZip", "15000");
    // The handler has to be registered before the button is clicked, as the dialog opens and
    // closes within that click. A failed check in the lambda leaves just the lambda, but it still
    // marks the test as failed.
    script.onForm("so_frmShippingRate", [](QDialog& d) {
        auto& c = static_cast<so_frmShippingRate&>(d);
        QCOMPARE(d.findChild<QLineEdit*>("txtZipCode")->text(), QString("15000"));
        QVERIFY(d.findChild<QPushButton*>("btnAddtoInv")->isVisibleTo(&d));
        choose(c, "UPS\tGround", "15000", 2);
        weigh(c, 1, 5);
        weigh(c, 2, 10);
        // The totals are formed when the grid loses focus, so this comes before the button that
        // hands them to the invoice.
        c.fs_LostFocus();
        c.btnAddtoInv_Click();
    });
    click(form.get(), "btnFtCharge");
    auto* fs = child<grid::SpreadGrid>(form.get(), "fs");
    QCOMPARE(fs->maxRows(), 2);
    // The invoice grid is addressed by column number: 3 holds the rate, 13 the hundredweight
    // choice and 14 the service. The totals below follow from the two boxes: weight 5 + 10 = 15
    // and freight 7.25 + 9.75 = 17.00.
    QCOMPARE(fs->getText(3, 2), QString("9.75"));
    QCOMPARE(fs->getText(13, 1), QString("N"));
    QCOMPARE(fs->getText(14, 2), QString("UPS\tGround"));
    QCOMPARE(text(form.get(), "totbox"), QString("2"));
    QCOMPARE(text(form.get(), "totWeight"), QString("15"));
    // The freight box's leave rule: formatted, copied, the total refreshed.
    QCOMPARE(text(form.get(), "totFreight"), QString("17.00"));
    QCOMPARE(text(form.get(), "totFreightCopy"), QString("17.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("17.00"));
    // Opened again: the boxes and the service of the invoice.
    script.onForm("so_frmShippingRate", [](QDialog& d) {
        QCOMPARE(d.findChild<QComboBox*>("cboShippingService")->currentText(),
                 QString("UPS\tGround"));
        QCOMPARE(grid(&d)->maxRows(), 2);
        QCOMPARE(grid(&d)->getText(Col::Weight, 2), QString("10"));
        QCOMPARE(grid(&d)->getText(Col::Rate, 1), QString("7.25"));
        QCOMPARE(d.findChild<QLineEdit*>("txtShippingCharge")->text(), QString("17.00"));
        d.reject();
    });
    click(form.get(), "btnFtCharge");
    // A new invoice empties it.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    click(form.get(), "btnAdd");
    // The calculator object outlives the cancelled invoice. It must come back without boxes and
    // without a service, or the next invoice would start with those of the last one.
    QVERIFY(form->rateCalculator());
    QCOMPARE(grid(form->rateCalculator())->maxRows(), 0);
    QCOMPARE(form->rateCalculator()->findChild<QComboBox*>("cboShippingService")->currentIndex(),
             -1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // Closing the invoice form unloads it.
    form->close();
    // The invoice form object still exists here; closing it has released just the calculator.
    QVERIFY(!form->rateCalculator());
}

void TestCarrierRates::viewModeOnlyShows() {
    // The invoice and its box are written straight to the tables, so what the dialog shows can
    // come just from stored data.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, freight, total, balance, "
        "payflag, invdate, szip, nofbox, weight) VALUES ('IN1', 'INV', 0, 'C1', 'Acme', 7.25, "
        "7.25, 7.25, 0, '2026-03-02', '15000', 1, 5)");
    m_fx->db().execute(
        "INSERT INTO ftdetail (invno, boxno, weight, shippingcharge, usehundredwt, servicename) "
        "VALUES ('IN1', '1', 5, 7.25, 'Y', ?)",
        {QString("UPS\tGround")});
    Dialogs::Script script;
    auto form = openInvoice();
    form->showscreen("IN1");
    script.onForm("so_frmShippingRate", [](QDialog& d) {
        QVERIFY(!d.findChild<QPushButton*>("btnAddtoInv")->isVisibleTo(&d));
        QCOMPARE(grid(&d)->mode(), grid::SpreadGrid::Mode::ReadOnly);
        QVERIFY(!d.findChild<QComboBox*>("cboShippingService")->isEnabled());
        QVERIFY(!d.findChild<QLineEdit*>("txtNoOfbox")->isEnabled());
        QCOMPARE(d.findChild<QComboBox*>("cboHundredWt")->currentText(), QString("Y"));
        QCOMPARE(grid(&d)->getText(Col::Rate, 1), QString("7.25"));
        d.reject();
    });
    click(form.get(), "btnFtCharge");
    // Shows that the dialog did open; otherwise none of the checks in the handler would have run.
    // The freight must also be unchanged after it closes.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(form.get(), "totFreight"), QString("7.25"));
    // An invoice without boxes: nothing but its zip code.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, freight, total, balance, "
        "payflag, invdate, szip) VALUES ('IN2', 'INV', 0, 'C1', 'Acme', 0, 0, 0, 0, '2026-03-02', "
        "'20000')");
    // Shown in the same form as IN1, so the box, the service and the zip code of that invoice must
    // be replaced or cleared.
    form->showscreen("IN2");
    script.onForm("so_frmShippingRate", [](QDialog& d) {
        QCOMPARE(grid(&d)->maxRows(), 0);
        QCOMPARE(d.findChild<QLineEdit*>("txtZipCode")->text(), QString("20000"));
        QCOMPARE(d.findChild<QComboBox*>("cboShippingService")->currentIndex(), -1);
        d.reject();
    });
    click(form.get(), "btnFtCharge");
}

// The boxes of an invoice saved with the calculator's charges come back with them.
void TestCarrierRates::savedBoxesShownAgain() {
    // An invoice without amounts or boxes, used to give the form a complete header that can be
    // posted again under another number.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, freight, total, balance, "
        "payflag, invdate, orddate, duedate, dcdate, nofbox, weight) VALUES ('IN1', 'INV', 0, "
        "'C1', 'Acme', 0, 0, 0, 0, '2026-03-02', '2026-03-02', '2026-03-02', '2026-03-02', 0, "
        "0)");
    Dialogs::Script script;
    auto form = openInvoice();
    form->showscreen("IN1");
    auto* fs = child<grid::SpreadGrid>(form.get(), "fs");
    fs->setMaxRows(1);
    // One text for each of the 14 grid columns, in their order. Grid columns count from 1 and the
    // list from 0, hence the c - 1 below. The third other charge is left empty on purpose for the
    // check of stored amounts.
    const QStringList cells{"1",     "5",           "7.25", "300", "1.05", "20", "Saturday",
                            "12.00", "Residential", "2.50", "",    "",     "N",  "UPS\tGround"};
    for (int c = 1; c <= 14; ++c)
        fs->setText(c, 1, cells[c - 1]);
    // Taken from the grid before showscreen() loads another invoice into it.
    const Recordset boxes = form->freightBoxes();
    // With the table empty, the boxes shown later can come just from the posting below.
    m_fx->db().execute("DELETE FROM ftdetail");
    // The posting's own writing of the boxes, as a save of the invoice hands them over.
    {
        QString number = "IN2";
        Recordset header = Recordset::inMemory(form->headerLayout());
        QVERIFY(form->FillDocumentHeader(header));
        header.moveFirst();
        // The header is filled from IN1, so its number is replaced before posting; moveFirst()
        // selects the record to change and update() stores the change. The line set stays empty,
        // since the boxes are what is tested.
        header.setValue(u"invno", number);
        header.update();
        Recordset lines = Recordset::inMemory(form->lineLayout());
        // An empty text means the posting succeeded; otherwise the comparison prints the message
        // it returned.
        QCOMPARE(desk::gServer->Update_SalesInvoice(number, 1, header, lines, boxes, 0), QString());
    }
    form->showscreen("IN2");
    QCOMPARE(fs->maxRows(), 1);
    QStringList shown;
    for (int c = 1; c <= 14; ++c)
        shown << fs->getText(c, 1);
    // An amount left empty is stored as 0.
    QStringList expected = cells;
    // Index 11 is column 12, the amount of the third other charge. Its name in column 11 stays
    // empty, so just the amount changes on the way through the database.
    expected[11] = ".00";
    QCOMPARE(shown, expected);
}

void TestCarrierRates::conversionScript() {
    QTemporaryDir csv;
    // Writes one CSV file named after its table. A failed open leaves just the lambda, yet the
    // test is marked as failed.
    auto write = [&](const QString& table, const QByteArray& rows) {
        QFile f(csv.filePath(table + ".csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rows);
    };
    // The comma inside the quoted service name also appears in column headings below, so a script
    // that split lines at every comma would shift the columns.
    write("shippingservicesetup",
          "shippingcarriercode,shippingservicedescription\nUPS,Ground\nUPS,\"Next, Day\"\n");
    // The zip codes are quoted and start with 0. They must arrive as text, since 01000 stored as a
    // number would no longer match a range compared as text.
    write("UPS_ZoneChart",
          "destinationzipcodefrom,destinationzipcodeto,Ground,\"Next, Day\"\n\"01000\",\"19999\","
          "2,1\n");
    write("UPS_Ratechart", "weight,Ground_2,\"Next, Day_1\"\n5,7.25,20.00\n10,9.75,30.00\n");
    const QString target = csv.filePath("shippingrate.tdb");
    QProcess p;
    // The path of the script is a macro set by the build, and bash must be found on the PATH. The
    // exit code has a meaning only after waitForFinished() has succeeded.
    p.start("bash", {QStringLiteral(SHIPPINGRATE_SCRIPT), "--csv", csv.path(), target});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    CarrierRates rates;
    QVERIFY(rates.open(target));
    QCOMPARE(rates.services(), (QStringList{"UPS\tGround", "UPS\tNext, Day"}));
    QCOMPARE(rates.zone("UPS", "Next, Day", "01000"), std::optional<QString>("1"));
    // No range covers 20000 here, so the answer is an empty optional and not an empty text.
    QCOMPARE(rates.zone("UPS", "Ground", "20000"), std::optional<QString>());
    QCOMPARE(rates.rate("UPS", "Ground", "2", 10)->toDouble(), 9.75);
    QCOMPARE(rates.rate("UPS", "Next, Day", "1", 5)->toDouble(), 20.0);
    // It never writes over a file.
    p.start("bash", {QStringLiteral(SHIPPINGRATE_SCRIPT), "--csv", csv.path(), target});
    QVERIFY(p.waitForFinished(20000));
    QVERIFY(p.exitCode() != 0);
}

void TestCarrierRates::render() {
    Dialogs::Script script;
    auto c = calculator();
    c->show();
    choose(*c, "UPS\tGround", "15000", 3);
    weigh(*c, 1, 5);
    weigh(*c, 2, 10);
    c->fs_LostFocus();
    // The picture is drawn in each run, so a form that cannot be drawn fails here. It is saved
    // just when FREIGHT_PNG_DIR names a folder.
    QVERIFY(!c->grab().isNull());
    const QString dir = qEnvironmentVariable("FREIGHT_PNG_DIR");
    if (!dir.isEmpty())
        c->grab().save(dir + "/so_frmShippingRate.png");
}

QTEST_MAIN(TestCarrierRates)
#include "tst_carrierrates.moc"
