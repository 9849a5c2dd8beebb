/*
 * Opens StyleSetupDialog with the invoice setup and with the order setup on one ini file, and
 * checks what it offers, describes and stores. The constructor reads the style stored under
 * Format, in section SoInvoice or PICKINGSHEET, and preselects it; choosing another entry changes
 * the description, and OK writes the choice back. The temporary folder belongs to the test object,
 * so what one test stores is still there for the next. Tests that depend on a stored value write
 * it before they build the dialog.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "base/IniFile.h"
#include "docprint/soinvprint/mm_InvStyleSetup.h"
#include "docprint/sopickprint/mm_PickSheetStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// Compared with the list box entry by entry, so the order counts as much as the codes.
const QStringList kInvoiceCodes = {"REGLINE1BAR02",     "REGLINEPASTDUE", "REGLINE1BARGENERIC",
                                   "REGLINE2BARNOSORT", "REGLINE1BAR",    "REGNOLINE1BAR",
                                   "OSBLINE1BARNOSORT", "OSBREGLINE2BAR", "GRPBYITEMGENERIC",
                                   "MATRIXLANDSCAPE"};
// GRPDESC is not offered here, which is why unlistedStoredStyleSelectsNothing can use it as an
// unlisted value.
const QStringList kPickCodes = {"REG",         "REGGENERIC", "REGBOX",         "REGLOT",
                                "IMPPROFORMA", "GRP",        "MATRIXLANDSCAPE"};

QStringList codesOf(const QComboBox* list) {
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        codes << list->itemText(i);
    return codes;
}

}  // namespace

// The two style dialogs on the one style setup dialog: their codes, descriptions, the matrix
// frame of the invoice dialog, and what OK and Close store.
class TestStyleDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // This names the file again for each test but does not empty it.
        m_config = m_dir.filePath("veskacc.ini");
    }

    // This has to stay the first test: index -1 and the empty description hold while no Format is
    // stored, and the next test stores one that remains.
    void invoiceCodesInOrder() {
        StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
        QCOMPARE(d.objectName(), QStringLiteral("mm_InvStyleSetup"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Invoice Style"));
        QCOMPARE(codesOf(d.list()), kInvoiceCodes);
        QCOMPARE(d.list()->currentIndex(), -1);
        QCOMPARE(d.description(), QString());
        QVERIFY(d.frame()->isHidden());
    }

    void storedMatrixShowsItsFrame() {
        IniFile::write(m_config, "SoInvoice", "Format", "MATRIXLANDSCAPE");
        StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
        QCOMPARE(d.list()->currentText(), QStringLiteral("MATRIXLANDSCAPE"));
        // The matrix text parts its entries with one \r, where REGLINE1BAR uses two; splitting at
        // \r gives three lines with no blank one between them.
        QCOMPARE(d.description().split(u'\r'),
                 QStringList({"Invoice Style : Matrix with Boxed Line",
                              "Printer Driver Support : All Windows Printer Driver",
                              "Item Type Support : Matrix"}));
        QVERIFY(!d.frame()->isHidden());
        // The texts checked by index make sure that the click below goes to the size positions
        // button.
        const auto buttons = d.frame()->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("Size &Position Maintenance"));
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("Size &Header Workstation Setup"));
        // Without the program's database the size positions cannot open (both forms are
        // tested on a database of their own).
        Dialogs::Script script;
        // click() returns after the message box is answered, so the answer has to be queued before
        // it.
        script.answer(MsgAnswer::Ok);
        buttons.at(0)->click();
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(
            script.messages().at(0).contains(QStringLiteral("The company database is not open.")));
        // The frame follows the list: leaving the matrix style hides it again.
        d.list()->setCurrentIndex(d.list()->findText("REGLINE1BAR"));
        QVERIFY(d.frame()->isHidden());
    }

    void genericDescriptionHasNoBlankLines() {
        StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
        d.list()->setCurrentIndex(d.list()->findText("REGLINE1BARGENERIC"));
        const QStringList lines = d.description().split(u'\r');
        // Seven lines have six breaks between them; the description holds them as \r and Label2
        // shows them as \n.
        QCOMPARE(lines.size(), 7);
        QVERIFY(!lines.contains(QString()));
        QVERIFY(lines.at(5).startsWith(QStringLiteral("Printer Setup Example: '")));
        QCOMPARE(d.findChild<QLabel*>("Label2")->text().count(u'\n'), 6);
    }

    // The texts are compared to the letter, breaks included. \r\r leaves a blank line between
    // entries, while the one \r in REGLINEPASTDUE puts the terms directly under the style.
    void invoiceDescriptions_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        const QString std1 =
            "Invoice Style : Standard with Horizontal & Vertical Line\r\r# of Header Bar: 1\r\r"
            "Printer Driver Support : All Windows Printer Driver\r\rItem Type Support : All";
        QTest::newRow("REGLINE1BAR") << "REGLINE1BAR" << std1;
        QTest::newRow("REGLINE1BAR02") << "REGLINE1BAR02" << std1;
        QTest::newRow("REGLINEPASTDUE")
            << "REGLINEPASTDUE"
            << "Invoice Style : Standard with Boxed Line\rTerms & Condition : Use Customer Memo "
               "ID=ZZZZZZZZZZ\r\r# of Header Bar: 1\r\rPrinter Driver Support : All Windows "
               "Printer Driver\r\rItem Type Support : All";
        QTest::newRow("GRPBYITEMGENERIC")
            << "GRPBYITEMGENERIC"
            << "Invoice Style : Group Qty with Horizontal Line\r\r# of Header Bar: 1\r\rPrinter "
               "Driver Support : Generic / Text Only Printer Driver\r\rItem Type Support : Group "
               "Item Only";
        QTest::newRow("OSBREGLINE2BAR")
            << "OSBREGLINE2BAR"
            << "Invoice Style : Order,Ship,Bk Ord Qty with orizontal & Vertical Line\r\r# of "
               "Header Bar: 2\r\rPrinter Driver Support : All Windows Printer Driver\r\rItem Type "
               "Support : All";
    }
    void invoiceDescriptions() {
        QFETCH(QString, code);
        QFETCH(QString, description);
        StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
        d.list()->setCurrentIndex(d.list()->findText(code));
        QCOMPARE(d.description(), description);
    }

    // Each stored value is missing from its list: REGLINE2BAR and GRPDESC as codes, regline1bar by
    // its case alone.
    void unlistedStoredStyleSelectsNothing_data() {
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<QString>("stored");
        QTest::newRow("invoice REGLINE2BAR") << true << "REGLINE2BAR";
        QTest::newRow("invoice lower case") << true << "regline1bar";
        QTest::newRow("order GRPDESC") << false << "GRPDESC";
    }
    void unlistedStoredStyleSelectsNothing() {
        QFETCH(bool, invoice);
        QFETCH(QString, stored);
        const QString section = invoice ? "SoInvoice" : "PICKINGSHEET";
        IniFile::write(m_config, section, "Format", stored);
        StyleSetupDialog d(invoice ? soinv::invoiceStyleSetup() : sopick::pickSheetStyleSetup(),
                           m_config);
        QCOMPARE(d.list()->currentIndex(), -1);
        QCOMPARE(d.description(), QString());
        // With nothing selected OK still accepts, and it must leave the stored style as it was
        // rather than write an empty one.
        d.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(IniFile::read(m_config, section, "Format"), stored);
    }

    void okStoresAndCloseDoesNot() {
        // The stored style differs from the one picked below, so a write by Close would show.
        IniFile::write(m_config, "SoInvoice", "Format", "REGLINE1BAR");
        {
            StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
            d.list()->setCurrentIndex(d.list()->findText("OSBREGLINE2BAR"));
            d.findChild<QPushButton*>("Command1")->click();
            QCOMPARE(IniFile::read(m_config, "SoInvoice", "Format"), QStringLiteral("REGLINE1BAR"));
        }
        // A second dialog starts again from the stored REGLINE1BAR; the selection made in the
        // closed one is gone.
        StyleSetupDialog d(soinv::invoiceStyleSetup(), m_config);
        d.list()->setCurrentIndex(d.list()->findText("OSBREGLINE2BAR"));
        d.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(IniFile::read(m_config, "SoInvoice", "Format"), QStringLiteral("OSBREGLINE2BAR"));
    }

    void orderCodesAndDescriptions() {
        IniFile::write(m_config, "PICKINGSHEET", "Format", "GRP");
        StyleSetupDialog d(sopick::pickSheetStyleSetup(), m_config);
        QCOMPARE(d.objectName(), QStringLiteral("mm_PickSheetStyleSetup"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Select  Sales Order & Picking Sheet Style"));
        QCOMPARE(d.findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("Sales Order & Picking Sheet Printing Style :"));
        QCOMPARE(codesOf(d.list()), kPickCodes);
        // This setup has no frame, and frame() is null; the invoice dialog has one that is merely
        // hidden. Code that uses frame() for both has to test the pointer.
        QVERIFY(!d.frame());
        QCOMPARE(d.list()->currentText(), QStringLiteral("GRP"));
        QCOMPARE(d.description(),
                 QStringLiteral("P/Sheet Style : Items Grouped -- S/O : Items Grouped\r\r# of "
                                "Header Bar: 2\r\rPrinter Driver Support : All Windows Printer "
                                "Driver\r\rItem Type Support : Group Item Only"));
        d.list()->setCurrentIndex(d.list()->findText("REG"));
        // Splitting at the double \r shows that the four entries are parted by blank lines; the
        // matrix text below uses single ones.
        QCOMPARE(d.description().split(QStringLiteral("\r\r")),
                 QStringList({"P/Sheet Style : Standard -- S/O : Standard", "# of Header Bar: 1",
                              "Printer Driver Support : All Windows Printer Driver",
                              "Item Type Support : All"}));
        d.list()->setCurrentIndex(d.list()->findText("MATRIXLANDSCAPE"));
        QCOMPARE(d.description(),
                 QStringLiteral("Invoice Style : Matrix with Boxed Line\rPrinter Driver Support : "
                                "All Windows Printer Driver\rItem Type Support : Matrix"));
        d.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(IniFile::read(m_config, "PICKINGSHEET", "Format"),
                 QStringLiteral("MATRIXLANDSCAPE"));
    }

    void render() {
        const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_dir.path());
        // Written before the dialog is built, so that the picture includes the matrix frame.
        IniFile::write(m_config, "SoInvoice", "Format", "MATRIXLANDSCAPE");
        StyleSetupDialog inv(soinv::invoiceStyleSetup(), m_config);
        inv.show();
        QVERIFY(inv.grab().save(dir + "/mm_InvStyleSetup-matrix.png"));
        inv.list()->setCurrentIndex(inv.list()->findText("REGLINEPASTDUE"));
        QVERIFY(inv.grab().save(dir + "/mm_InvStyleSetup-pastdue.png"));
        // The sizes are lower bounds: a dialog may come out larger, but not smaller.
        QVERIFY(inv.width() >= WindowPlacement::pixels(6600));
        IniFile::write(m_config, "PICKINGSHEET", "Format", "REGGENERIC");
        StyleSetupDialog pick(sopick::pickSheetStyleSetup(), m_config);
        pick.show();
        QVERIFY(pick.grab().save(dir + "/mm_PickSheetStyleSetup.png"));
        QVERIFY(pick.width() >= WindowPlacement::pixels(5505));
        QVERIFY(pick.height() >= WindowPlacement::pixels(3225));
    }

private:
    QTemporaryDir m_dir;
    QString m_config;
};

QTEST_MAIN(TestStyleDialogs)
#include "tst_styledialogs.moc"
