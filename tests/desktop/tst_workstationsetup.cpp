/*
 * Drives the workstation setup form the way a user would, then compares what its widgets showed
 * with what ended up in the ini file and in the desk:: globals. Before each test, init builds a
 * new fixture and rewrites the ini file with a single unrelated section, so a test first seeds its
 * keys with put, then opens the form, works it and reads the results back with ini. Seeding has to
 * come before open, because the form takes its values while opening. The form, the helpers and the
 * checks all meet at desk::gIniPath, which one test points elsewhere to make saving fail.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include "base/IniFile.h"
#include "desktop/sy/mm_workstationSetup.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PrinterCatalog.h"

// This workstation's options in veskacc.ini.
class TestWorkstationSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadWritesTheMissingDefaults();
    void statusInquiryBoxesExcludeEachOther();
    void saveWritesWhatIsShown();
    void overDueTextThatIsNoNumber();
    void unknownStyleStaysUnlessPicked();
    void readOnlyFileKeepsTheFormOpen();
    void render();

private:
    // Reads the file itself rather than the form or the globals, so a check on it proves that the
    // value was really written.
    QString ini(const char* section, const char* key) {
        return IniFile::read(desk::gIniPath, QString::fromLatin1(section),
                             QString::fromLatin1(key));
    }
    // A failed QVERIFY here marks the test as failed but returns from this helper only; the
    // calling test runs on.
    void put(const char* section, const char* key, const QString& value) {
        QVERIFY(IniFile::write(desk::gIniPath, QString::fromLatin1(section),
                               QString::fromLatin1(key), value));
    }
    static bool checked(QWidget* form, const char* box) {
        return child<QCheckBox>(form, box)->isChecked();
    }
    // Opens the form as the desktop does; a closed form is gone.
    QPointer<mm_workstationSetup> open() {
        auto* form = new mm_workstationSetup;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return form;
    }
    // A closed form is deleted once the deferred deletions run.
    static bool gone(QPointer<mm_workstationSetup>& form) {
        // WA_DeleteOnClose only posts a deletion, and no event loop gets back to it while the test
        // function runs. Without this call a closed form would still look alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestWorkstationSetup::initTestCase() {
    // A skip in initTestCase skips every test of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestWorkstationSetup::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // A file of other settings only.
    QFile f(desk::gIniPath);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("; this workstation\n[Database]\nPath=/data/company.tdb\n");
    f.close();
    // A fixed list frees the tests from the printers installed on the machine. The order counts:
    // "Laser" comes first and is what the form shows for a printer it can't find.
    page::PrinterCatalog::setForTesting(QStringList{"Laser", "Label", "Draft"});
}

void TestWorkstationSetup::cleanup() {
    page::PrinterCatalog::setForTesting(std::nullopt);
    m_fx.reset();
}

void TestWorkstationSetup::loadWritesTheMissingDefaults() {
    auto form = open();
    QVERIFY(form);
    // Leaving by Cancel keeps Save out of it, so the values below must have been written by
    // opening the form.
    click(form, "btnCancel");
    QVERIFY(gone(form));
    for (const char* key : {"Creditmemo", "Invoice", "PDC", "OpenOrder", "Memo"})
        QCOMPARE(ini("Customer Inquiry", key), QStringLiteral("N"));
    QCOMPARE(ini("PDC ALERT", "Alert"), QStringLiteral("N"));
    QCOMPARE(ini("Customer Status Inquiry", "Always"), QStringLiteral("N"));
    QCOMPARE(ini("Customer Status Inquiry", "OnCredit"), QStringLiteral("N"));
    QCOMPARE(ini("OverDue Search", "AutoOverDueInvPopup"), QStringLiteral("N"));
    QCOMPARE(ini("OverDue Search", "OverDueDays"), QStringLiteral("90"));
    QCOMPARE(ini("SoInvoice", "Format"), QStringLiteral("REGLINE2BAR"));
    QCOMPARE(ini("SoInvoice", "Format1"), QStringLiteral("REGLINE2BAR"));
    QCOMPARE(ini("SO", "Format"), QStringLiteral("REGSO"));
    QCOMPARE(ini("PICKINGSHEET", "Format"), QStringLiteral("REG"));
    QCOMPARE(ini("PO", "Format"), QStringLiteral("REGPO"));
    QCOMPARE(ini("POINV", "Format"), QStringLiteral("REG"));
    QCOMPARE(ini("CM", "Format"), QStringLiteral("REG"));
    QCOMPARE(ini("ST", "Format"), QStringLiteral("STANDARD"));
    QCOMPARE(ini("Inventory Report Type", "RType"), QStringLiteral("Regular"));
    // The search keys are only read.
    IniFile file(desk::gIniPath);
    for (const char* section : {"Item Search", "Customer Search", "Vendor Search", "Upc Search",
                                "Dup Item Search", "InvoiceSkim"})
        QVERIFY2(file.keys(QString::fromLatin1(section)).isEmpty(), section);
    QCOMPARE(ini("Database", "Path"), QStringLiteral("/data/company.tdb"));
}

void TestWorkstationSetup::statusInquiryBoxesExcludeEachOther() {
    // Both keys set to Y is a state the two boxes can't show together. On load OnCredit wins and
    // Always is left unchecked.
    put("Customer Status Inquiry", "Always", "Y");
    put("Customer Status Inquiry", "OnCredit", "Y");
    auto form = open();
    QVERIFY(!checked(form, "ckCustomerStatusInquiry"));
    QVERIFY(checked(form, "ckCustomerStatusInquiryCM"));
    // click is used instead of setChecked to act as the user does. Each box is clicked once, so
    // the exclusion is tested in both directions.
    child<QCheckBox>(form, "ckCustomerStatusInquiry")->click();
    QVERIFY(!checked(form, "ckCustomerStatusInquiryCM"));
    child<QCheckBox>(form, "ckCustomerStatusInquiryCM")->click();
    QVERIFY(!checked(form, "ckCustomerStatusInquiry"));
    click(form, "btnSave");
    QVERIFY(gone(form));
    QCOMPARE(ini("Customer Status Inquiry", "Always"), QStringLiteral("N"));
    QCOMPARE(ini("Customer Status Inquiry", "OnCredit"), QStringLiteral("Y"));
    QVERIFY(!desk::gCustStatusAlways);
    QVERIFY(desk::gCustStatusOnCredit);
}

void TestWorkstationSetup::saveWritesWhatIsShown() {
    // 12 is not kept by the copies box: it shows 1, and Save then writes 1 over the 12. The 3 for
    // Po survives both ways.
    put("NoOfCopies", "Soinv", "12");
    put("NoOfCopies", "Po", "3");
    // The numbering is crossed: Port2 is the invoice printer, shown in cmb_printers(0), and Port1
    // the picking printer, shown in cmb_printers(1).
    put("Port2", "Name", "Gone printer");
    put("Port1", "Name", "Draft");
    put("Item Search", "AutoItemSearch", "Y");
    QFile f(desk::gIniPath);
    QVERIFY(f.open(QIODevice::Append));
    // A comment and a section the form knows nothing about, to prove that saving changes single
    // keys and does not rebuild the file.
    f.write("; keep me\n[Other]\nKey=Value\n");
    f.close();
    auto form = open();
    QCOMPARE(child<QComboBox>(form, "cmbInvCopies")->currentText(), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>(form, "cmbPoCopies")->currentText(), QStringLiteral("3"));
    QCOMPARE(child<QComboBox>(form, "cmb_printers(0)")->currentText(), QStringLiteral("Laser"));
    QCOMPARE(child<QComboBox>(form, "cmb_printers(1)")->currentText(), QStringLiteral("Draft"));
    // Loading keeps the stored name in the global although the box already shows "Laser". Only
    // Save replaces it, as checked further down.
    QCOMPARE(desk::gInvoicePrinter, QStringLiteral("Gone printer"));
    QVERIFY(checked(form, "ckItemAutoSearch"));
    child<QComboBox>(form, "CboFont")->setCurrentText(QStringLiteral("Courier New"));
    // Index 2 is stored as "Group"; without this pick the type would be the default "Regular".
    child<QRadioButton>(form, "OptInvtype(2)")->setChecked(true);
    child<QCheckBox>(form, "ckCustAutoSearch")->setChecked(true);
    setText(form, "txtDunMessage", QStringLiteral("Please pay"));
    click(form, "btnSave");
    QVERIFY(gone(form));
    QCOMPARE(ini("NoOfCopies", "Soinv"), QStringLiteral("1"));
    QCOMPARE(ini("NoOfCopies", "Po"), QStringLiteral("3"));
    QCOMPARE(ini("Port2", "Name"), QStringLiteral("Laser"));
    QCOMPARE(ini("Port1", "Name"), QStringLiteral("Draft"));
    QCOMPARE(desk::gInvoicePrinter, QStringLiteral("Laser"));
    QCOMPARE(desk::gPickingPrinter, QStringLiteral("Draft"));
    QCOMPARE(ini("Report Options", "RFont"), QStringLiteral("Courier New"));
    QCOMPARE(desk::gReportFont, QStringLiteral("Courier New"));
    QCOMPARE(ini("Inventory Report Type", "RType"), QStringLiteral("Group"));
    QCOMPARE(ini("Customer Search", "AutoCustSearch"), QStringLiteral("Y"));
    QVERIFY(desk::gAutoCustSearch);
    QCOMPARE(ini("Item Search", "AutoItemSearch"), QStringLiteral("Y"));
    QCOMPARE(ini("DunMessage", "DunMessage"), QStringLiteral("Please pay"));
    QCOMPARE(ini("Other", "Key"), QStringLiteral("Value"));
    QCOMPARE(ini("Database", "Path"), QStringLiteral("/data/company.tdb"));
    // Comments are not keys, so the raw text is searched for them. The [Customer Search] section
    // was not in the file before and must have been added by the save.
    QFile back(desk::gIniPath);
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray text = back.readAll();
    QVERIFY(text.contains("; keep me"));
    QVERIFY(text.contains("; this workstation"));
    QVERIFY(text.contains("[Customer Search]"));
}

void TestWorkstationSetup::overDueTextThatIsNoNumber() {
    // Starts from a nonzero value so that the 0 expected below can only come from the save.
    desk::gOverDueDays = 90;
    auto form = open();
    child<QCheckBox>(form, "ckOverDue")->setChecked(true);
    setText(form, "txtOverDue", QStringLiteral("abc"));
    click(form, "btnSave");
    // Text that is no number is stored as 0; it neither blocks the save nor falls back to the
    // default of 90.
    QCOMPARE(ini("OverDue Search", "OverDueDays"), QStringLiteral("0"));
    QCOMPARE(ini("OverDue Search", "AutoOverDueInvPopup"), QStringLiteral("Y"));
    QCOMPARE(desk::gOverDueDays, 0);

    // A second form shows that the stored 0 loads as 0 and is not taken for a missing value, which
    // would give 90.
    form = open();
    QCOMPARE(text(form, "txtOverDue"), QStringLiteral("0"));
    setText(form, "txtOverDue", QStringLiteral("45"));
    click(form, "btnSave");
    QCOMPARE(desk::gOverDueDays, 45);
}

void TestWorkstationSetup::unknownStyleStaysUnlessPicked() {
    // Both styles are unknown to the form. PO is left alone and must keep its text through the
    // save, while CM gets a listed style and must change.
    put("PO", "Format", "MYOWNPO");
    put("CM", "Format", "OLDCM");
    auto form = open();
    child<QComboBox>(form, "CmbCmStyle")->setCurrentText(QStringLiteral("GRPBYDESC"));
    click(form, "btnSave");
    QCOMPARE(ini("PO", "Format"), QStringLiteral("MYOWNPO"));
    QCOMPARE(ini("CM", "Format"), QStringLiteral("GRPBYDESC"));
}

void TestWorkstationSetup::readOnlyFileKeepsTheFormOpen() {
    // A file that cannot be written, whoever runs the test: its folder is a file.
    const QString blocked = m_fx->fx.folder() + QStringLiteral("/blocked");
    QFile block(blocked);
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    // The path now runs through a plain file, so neither the folder nor the ini file can be
    // created there.
    desk::gIniPath = blocked + QStringLiteral("/veskacc.INI");
    desk::gAutoCustSearch = false;
    auto form = open();
    child<QCheckBox>(form, "ckCustAutoSearch")->setChecked(true);
    // The script has to exist before the click, since it answers the error message that would
    // otherwise wait for a user.
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(form, "btnSave");
    QVERIFY(!gone(form));
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().first().startsWith(QStringLiteral("Error ! ")),
             qPrintable(script.messages().first()));
    // The box was checked, yet the global stays false: a failed save must not leave the running
    // program with settings the file lacks.
    QVERIFY(!desk::gAutoCustSearch);
    // The form is still open, so WA_DeleteOnClose never took effect and the test has to free it.
    delete form.data();
}

void TestWorkstationSetup::render() {
    // Set the variable to collect the pictures in a folder of choice; otherwise they go to the
    // fixture's folder. They are not compared with anything: the test fails only if one can't be
    // saved.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto form = open();
    auto* tabs = child<QTabWidget>(form, "bkTab");
    for (int i = 0; i < tabs->count(); ++i) {
        // A tab widget shows just its current page, so each one is brought to the front before the
        // grab. Files are numbered from 0 by tab index.
        tabs->setCurrentIndex(i);
        QVERIFY(form->grab().save(dir + QStringLiteral("/mm_workstationSetup%1.png").arg(i)));
    }
    delete form.data();
}

// Supplies main with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWorkstationSetup)
#include "tst_workstationsetup.moc"
