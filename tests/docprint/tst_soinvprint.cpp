/*
 * Runs the invoice print window against a fixture that supplies its database, config keys,
 * hand-off values and printers. The real layouts are replaced by a recorder, so Print and Preview
 * leave a list of calls with a layout name and arguments instead of printing. A test stores config
 * keys, opens the window, works its controls, and then compares the recorded calls, the stored
 * keys and the state of the controls. Keys meant for start-up have to be set before the window is
 * opened; the style code is different, as it is read again by Print, by Preview and when the style
 * options are shown.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/ReportHandOff.h"
#include "docprint/soinvprint/InvoiceDispatch.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

namespace {

// Keys of the config section InvoicePrint, each holding "Y" or "N" for one option of the window.
const QStringList kOptionKeys = {"Close", "QTY>0",   "DC%",      "CM",
                                 "CMDET", "PAYMENT", "TOTALQTY", "CKOVERDUE"};
// Names under which the recorder takes the place of the layouts. A layout that a dispatch row
// expects has to be in this list, or the call does not reach the recorder.
const QStringList kLayouts = {
    "printRegLine1Bar",       "printRegLine1BarGeneric", "printRegNoLine1Bar",
    "printOsbRegLine2Bar",    "printRegLine1Bar02",      "printOsbRegLine1Bar02",
    "printRegLine2BarNoSort", "printOsbLine1BarNoSort",  "printRegLinePastDue",
    "printMatrixLandscape",   "printGrpByItemGeneric",   "printRegLine2Bar"};

}  // namespace

// The invoice print window: its start-up, the Print and Preview dispatch against recording
// layouts, the option controls of each style and what Print does afterwards.
class TestSoInvPrint : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<PrintProgramFixture>("soinvprint"); }
    void cleanup() {
        // The form goes before the fixture, because it was loaded with the fixture's database and
        // may still use it while closing.
        m_form.reset();
        m_fx.reset();
    }

    void firstStartWritesEveryOptionN() {
        open();
        // Nothing was stored before, so the load itself has to write each key and not merely treat
        // a missing one as "N".
        for (const QString& key : kOptionKeys)
            QCOMPARE(m_fx->config("InvoicePrint", key), QStringLiteral("N"));
        for (const char* box : {"Check3", "Check2", "ckShowDcPercent", "ckShowCM", "ckShowCMDet",
                                "ckShowPayment", "ckShowTotalQty", "CkOverDue"})
            QVERIFY2(!child<QCheckBox>(box)->isChecked(), box);
        QVERIFY(child<QCheckBox>("Check1_0")->isChecked());
        QVERIFY(!child<QCheckBox>("Check1_1")->isChecked());
        QVERIFY(child<QRadioButton>("Option1_1")->isChecked());
        QCOMPARE(child<QLineEdit>("noOfCopy")->text(), QStringLiteral("1"));
        // With no saved printer the choice falls on Alpha, which savedPrinter also expects when
        // the saved one cannot be used.
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), QStringLiteral("Alpha"));
    }

    void storedOptionsTickTheirBoxes() {
        m_fx->setConfig("InvoicePrint", "Close", "Y");
        // Only a capital "Y" ticks a box. The small "y" counts as not set, yet it is left in the
        // config as it stands and not rewritten to "N".
        m_fx->setConfig("InvoicePrint", "PAYMENT", "y");
        m_fx->setConfig("InvoicePrint", "TOTALQTY", "Y");
        open();
        QVERIFY(child<QCheckBox>("Check3")->isChecked());
        QVERIFY(!child<QCheckBox>("ckShowPayment")->isChecked());
        QCOMPARE(m_fx->config("InvoicePrint", "PAYMENT"), QStringLiteral("y"));
        QVERIFY(child<QCheckBox>("ckShowTotalQty")->isChecked());
    }

    // The stored text is shown only if it is a usable number of copies. Zero, letters and an empty
    // text all become 1.
    void copies_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << "1"
                           << "1";
        QTest::newRow("0") << "0"
                           << "1";
        QTest::newRow("x") << "x"
                           << "1";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("3") << "3"
                           << "3";
    }
    void copies() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        m_fx->setConfig("NoOfCopies", "Soinv", stored);
        open();
        QCOMPARE(child<QLineEdit>("noOfCopy")->text(), shown);
    }

    // The saved name has to equal an installed one exactly. "beta" does not match Beta, so it
    // falls back to Alpha just as the unknown Gamma does.
    void savedPrinter_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("installed") << "Beta"
                                   << "Beta";
        QTest::newRow("not installed") << "Gamma"
                                       << "Alpha";
        QTest::newRow("other case") << "beta"
                                    << "Alpha";
    }
    void savedPrinter() {
        QFETCH(QString, saved);
        QFETCH(QString, chosen);
        m_fx->setConfig("Port2", "Name", saved);
        open();
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), chosen);
        // The list and the value used for printing are checked apart, since the list could show
        // one printer while the window holds another.
        QCOMPARE(m_form->printWindow().printer, chosen);
    }

    void creditMemoDetailTicksTheSummary() {
        // The stored keys contradict each other on purpose: detail without summary. The load
        // settles it by ticking the summary.
        m_fx->setConfig("InvoicePrint", "CM", "N");
        m_fx->setConfig("InvoicePrint", "CMDET", "Y");
        open();
        QVERIFY(child<QCheckBox>("ckShowCM")->isChecked());
        QVERIFY(child<QCheckBox>("ckShowCMDet")->isChecked());
        // The tie works the other way too: unticking the summary unticks the detail, so detail
        // cannot stay ticked alone.
        child<QCheckBox>("ckShowCM")->click();
        QVERIFY(!child<QCheckBox>("ckShowCMDet")->isChecked());
    }

    void missingFormatStoresTheDefaultStyle() {
        open();
        // The default is written to the config on load, and the controls checked below are those
        // of that style.
        QCOMPARE(m_fx->config("SoInvoice", "Format"), QStringLiteral("REGLINE2BAR"));
        QVERIFY(!child<QCheckBox>("ckShowDcPercent")->isHidden());
        QVERIFY(!child<QCheckBox>("ckShowCM")->isHidden());
        QVERIFY(child<QCheckBox>("ckShowTotalQty")->isHidden());
        QVERIFY(!child<QPushButton>("btnEmail")->isHidden());
    }

    void rangeChoiceHidesAndEmptiesTheBoxes() {
        open();
        // The number waits among the hand-off values until a poll fetches it into both range
        // boxes, which makes a range of one invoice.
        m_fx->setHandOff("InvoicePrint", "Number", "10231");
        poll();
        child<QRadioButton>("Option1_0")->click();
        QVERIFY(child<QLineEdit>("txtfrom_0")->isHidden());
        QVERIFY(child<QLabel>("Label1_1")->isHidden());
        QVERIFY(m_form->printWindow().allNew);
        child<QRadioButton>("Option1_1")->click();
        QVERIFY(!child<QLineEdit>("txtfrom_0")->isHidden());
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtfrom_1")->text(), QString());
        // The boxes were emptied by the change of range but the hand-off value was not, so the
        // next poll fills them again.
        poll();
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), QStringLiteral("10231"));
        QCOMPARE(child<QLineEdit>("txtfrom_1")->text(), QStringLiteral("10231"));
    }

    // Each row gives a style code, the state of the D/C % box, and the layout with its second
    // argument, for Print first and then for Preview.
    void dispatch_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("dcPercent");
        QTest::addColumn<QString>("printLayout");
        QTest::addColumn<int>("printSecond");  // -2: no second argument
        QTest::addColumn<QString>("previewLayout");
        QTest::addColumn<int>("previewSecond");
        const auto row = [](const char* name, const char* code, bool dc, const char* print, int ps,
                            const char* preview, int vs) {
            QTest::newRow(name) << code << dc << print << ps << preview << vs;
        };
        row("REGLINE1BAR", "REGLINE1BAR", false, "printRegLine1Bar", -2, "printRegLine1Bar", -2);
        row("REGLINE1BARGENERIC", "REGLINE1BARGENERIC", false, "printRegLine1BarGeneric", -2,
            "printRegLine1BarGeneric", -2);
        row("REGNOLINE1BAR", "REGNOLINE1BAR", false, "printRegNoLine1Bar", -2, "printRegNoLine1Bar",
            -2);
        row("GRPBYITEMGENERIC", "GRPBYITEMGENERIC", false, "printGrpByItemGeneric", -2,
            "printGrpByItemGeneric", -2);
        row("OSBREGLINE2BAR", "OSBREGLINE2BAR", false, "printOsbRegLine2Bar", -1,
            "printOsbRegLine2Bar", -1);
        // The second argument differs by button here: Print passes 0 and Preview passes -1.
        row("REGLINE1BAR02", "REGLINE1BAR02", false, "printRegLine1Bar02", 0, "printRegLine1Bar02",
            -1);
        // Print and Preview use different layouts for this code, so the two must not be folded
        // into one lookup.
        row("OSBREGLINE1BAR02", "OSBREGLINE1BAR02", false, "printRegLine2Bar", 0,
            "printOsbRegLine1Bar02", -1);
        row("NOSORT with D/C %", "REGLINE2BARNOSORT", true, "printRegLine2BarNoSort", 0,
            "printRegLine2BarNoSort", 0);
        // The code alone does not decide here. Without the D/C % tick this style is printed by the
        // layout of REGLINE2BAR.
        row("NOSORT without D/C %", "REGLINE2BARNOSORT", false, "printRegLine2Bar", 0,
            "printRegLine2Bar", 0);
        row("REGLINE2BAR with D/C %", "REGLINE2BAR", true, "printRegLine2Bar", 0,
            "printRegLine2Bar", 0);
        row("OSBLINE1BARNOSORT", "OSBLINE1BARNOSORT", false, "printOsbLine1BarNoSort", 0,
            "printOsbLine1BarNoSort", 0);
        row("REGLINEPASTDUE", "REGLINEPASTDUE", false, "printRegLinePastDue", 0,
            "printRegLinePastDue", 0);
        row("MATRIXLANDSCAPE", "MATRIXLANDSCAPE", false, "printMatrixLandscape", 0,
            "printMatrixLandscape", 0);
        // This row and the two below have no layout of their own and end at the default. Codes are
        // matched with their case, so "regline1bar" is as unknown as "xyz".
        row("REGDOTAGING", "REGDOTAGING", false, "printRegLine2Bar", 0, "printRegLine2Bar", 0);
        row("xyz", "xyz", false, "printRegLine2Bar", 0, "printRegLine2Bar", 0);
        row("lower case", "regline1bar", false, "printRegLine2Bar", 0, "printRegLine2Bar", 0);
    }
    void dispatch() {
        QFETCH(QString, code);
        QFETCH(bool, dcPercent);
        QFETCH(QString, printLayout);
        QFETCH(int, printSecond);
        QFETCH(QString, previewLayout);
        QFETCH(int, previewSecond);
        // Turns the marker -2 from the table into an empty optional, so that a call without a
        // second argument differs from one that passes 0 or -1.
        const auto second = [](int v) { return v == -2 ? std::optional<int>() : v; };
        open();
        // Set after the window is open, so the row passes only if the buttons read the style from
        // the config at the click and not from what was loaded.
        m_fx->setConfig("SoInvoice", "Format", code);
        child<QCheckBox>("ckShowDcPercent")->setChecked(dcPercent);
        // Preview goes first because it leaves the window as it is, while Print empties the
        // hand-off number and minimises or closes the window. Call 0 is therefore the preview and
        // call 1 the print.
        m_form->btnpreview_Click();
        QCOMPARE(m_rec.calls.size(), 1);
        QCOMPARE(m_rec.calls.at(0).layout, previewLayout);
        QVERIFY(m_rec.calls.at(0).args == args(true, second(previewSecond)));
        m_form->btnprint_Click();
        QCOMPARE(m_rec.calls.size(), 2);
        QCOMPARE(m_rec.calls.at(1).layout, printLayout);
        QVERIFY(m_rec.calls.at(1).args == args(false, second(printSecond)));
    }

    // The invoice grouped by item is one of the program's own layouts, not "not built yet".
    void groupedByItemIsBuilt() {
        // A form of its own without open(), because open() registers a recorder under this very
        // name and the check would then pass for a layout that was not built.
        mm_prtsoinv form;
        QVERIFY(form.layouts().has(QStringLiteral("printGrpByItemGeneric")));
    }

    void emptyFormatPrintsAndStoresTheDefault() {
        open();
        // Emptied after the load, so the default has to be found and stored again by the button
        // itself.
        m_fx->setConfig("SoInvoice", "Format", "");
        m_form->btnpreview_Click();
        // value(0) gives an empty record if no call was made, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(m_rec.calls.value(0).layout, QStringLiteral("printRegLine2Bar"));
        QCOMPARE(m_fx->config("SoInvoice", "Format"), QStringLiteral("REGLINE2BAR"));
    }

    void previewWritesNothing() {
        open();
        m_form->show();
        m_fx->setHandOff("InvoicePrint", "Number", "10231");
        m_form->btnpreview_Click();
        QCOMPARE(m_fx->handOff("InvoicePrint", "Number"), QStringLiteral("10231"));
        QVERIFY(m_form->isVisible());
        QVERIFY(!m_form->isMinimized());
    }

    // The normal end of Print, with Check3 unticked: the number is used up, and the window stays
    // open but minimised.
    void printEmptiesTheNumberThenMinimises() {
        open();
        m_form->show();
        m_fx->setHandOff("InvoicePrint", "Number", "10231");
        m_form->btnprint_Click();
        QCOMPARE(m_rec.calls.size(), 1);
        QCOMPARE(m_fx->handOff("InvoicePrint", "Number"), QString());
        QVERIFY(m_form->isMinimized());
        // The program still counts as running, so its entry keeps the process id. Compare
        // printClosesWithTheOptionsSaved, where closing empties it.
        QCOMPARE(m_fx->handOff("Running", "soinvprint"), QString::number(qApp->applicationPid()));
        QCOMPARE(m_fx->config("InvoicePrint", "Close"), QStringLiteral("N"));
    }

    void printClosesWithTheOptionsSaved() {
        open();
        m_form->show();
        m_fx->setHandOff("InvoicePrint", "Number", "10231");
        // This box stands for the key "Close": when ticked, Print closes the window instead of
        // minimising it.
        child<QCheckBox>("Check3")->setChecked(true);
        // Only the detail is ticked here, but it ticks the summary as well, so CM is expected as
        // "Y" below.
        child<QCheckBox>("ckShowCMDet")->setChecked(true);
        // Index 1 is the second printer, Beta. It is checked last, under the key that holds the
        // saved printer.
        child<QComboBox>("cmb_printers")->setCurrentIndex(1);
        m_form->btnprint_Click();
        QCOMPARE(m_fx->handOff("InvoicePrint", "Number"), QString());
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "soinvprint"), QString());
        QCOMPARE(m_fx->config("InvoicePrint", "Close"), QStringLiteral("Y"));
        QCOMPARE(m_fx->config("InvoicePrint", "CM"), QStringLiteral("Y"));
        QCOMPARE(m_fx->config("InvoicePrint", "CMDET"), QStringLiteral("Y"));
        QCOMPARE(m_fx->config("InvoicePrint", "QTY>0"), QStringLiteral("N"));
        QCOMPARE(m_fx->config("Port2", "Name"), QStringLiteral("Beta"));
    }

    // For a style that prints to a port, the text of the port box is saved on closing, under the
    // same key that holds the printer name for the other styles.
    void closeWritesThePortOfTheTextStyle() {
        m_fx->setConfig("SoInvoice", "Format", "REGLINE1BARGENERIC");
        open();
        // The doubled backslashes are C++ escapes; the text itself starts with two and has one
        // between the names.
        child<QLineEdit>("txtPortName")->setText("\\\\OFFICE1\\Epson");
        m_form->close();
        QCOMPARE(m_fx->config("Port2", "Name"), QStringLiteral("\\\\OFFICE1\\Epson"));
    }

    void styleOptions_data() {
        QTest::addColumn<QString>("code");
        // Shown: D/C %, C/M, C/M detail, payment, total qty, copies, printer list (else the port
        // box), Preview enabled, packing list, open invoices.
        QTest::addColumn<QString>("shown");
        QTest::newRow("REGLINE2BAR") << "REGLINE2BAR"
                                     << "11110111-10";
        QTest::newRow("REGLINE2BARNOSORT") << "REGLINE2BARNOSORT"
                                           << "11110111-10";
        QTest::newRow("REGLINE2BAROSBNOSORT") << "REGLINE2BAROSBNOSORT"
                                              << "11110111-10";
        QTest::newRow("OSBREGLINE2BAR") << "OSBREGLINE2BAR"
                                        << "11110111-10";
        QTest::newRow("REGNOLINE1BAR") << "REGNOLINE1BAR"
                                       << "01111111-10";
        QTest::newRow("GRPBYDESCGENERIC") << "GRPBYDESCGENERIC"
                                          << "01111111-10";
        QTest::newRow("REGDOTMATRIX1BAR") << "REGDOTMATRIX1BAR"
                                          << "01111111-10";
        QTest::newRow("OSBLINE1BARNOSORT") << "OSBLINE1BARNOSORT"
                                           << "01110111-10";
        // Read by the list above, 01110111-11 means: D/C % hidden, the three boxes C/M, C/M detail
        // and payment shown, total qty hidden, copies and printer list shown, Preview enabled,
        // then packing list and open invoices shown.
        QTest::newRow("REGLINE1BAR02") << "REGLINE1BAR02"
                                       << "01110111-11";
        QTest::newRow("REGLINEPASTDUE") << "REGLINEPASTDUE"
                                        << "01110111-11";
        QTest::newRow("MATNOLINE02") << "MATNOLINE02"
                                     << "01010111-10";
        QTest::newRow("REGDOTAGING") << "REGDOTAGING"
                                     << "00000111-10";
        QTest::newRow("REGDOTNOLINE") << "REGDOTNOLINE"
                                      << "00000111-10";
        QTest::newRow("GRPBYITEMGENERIC") << "GRPBYITEMGENERIC"
                                          << "00000011-10";
        // The text style turns everything in the pattern off: Preview is disabled, and the port
        // box stands where the printer list was.
        QTest::newRow("REGLINE1BARGENERIC") << "REGLINE1BARGENERIC"
                                            << "00000000-00";
        QTest::newRow("MATRIXLANDSCAPE") << "MATRIXLANDSCAPE"
                                         << "01010111-11";
        QTest::newRow("REGLINE1BAR") << "REGLINE1BAR"
                                     << "00000111-10";
        QTest::newRow("OSBREGLINE1BAR02") << "OSBREGLINE1BAR02"
                                          << "00000111-10";
        // An unknown code gets the same controls as REGLINE1BAR, although dispatch prints it with
        // printRegLine2Bar.
        QTest::newRow("xyz") << "xyz"
                             << "00000111-10";
    }
    void styleOptions() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        m_fx->setConfig("SoInvoice", "Format", code);
        open();
        // Asks isHidden and not isVisible, because the window is not shown in this test and
        // isVisible would be false for each control in it.
        const auto on = [](QWidget* w) { return w->isHidden() ? u'0' : u'1'; };
        QString actual;
        // The order of these names has to match the digits of the pattern; a control added in
        // between would shift all that follow.
        for (const char* box : {"ckShowDcPercent", "ckShowCM", "ckShowCMDet", "ckShowPayment",
                                "ckShowTotalQty", "noOfCopy"})
            actual += on(child<QWidget>(box));
        actual += on(child<QWidget>("cmb_printers"));
        // The port box and the printer list take turns: exactly one of them is shown under each
        // style.
        QCOMPARE(child<QWidget>("txtPortName")->isHidden(),
                 !child<QWidget>("cmb_printers")->isHidden());
        QCOMPARE(child<QWidget>("Label3")->isHidden(), child<QWidget>("noOfCopy")->isHidden());
        actual += child<QPushButton>("btnpreview")->isEnabled() ? u'1' : u'0';
        actual += u'-';
        actual += on(child<QWidget>("Check1_1"));
        actual += on(child<QWidget>("CkOverDue"));
        QCOMPARE(actual, shown);
        // Check2 may be hidden under one style only, so it has no digit in the pattern.
        QVERIFY(!child<QWidget>("Check2")->isHidden() || code == u"MATNOLINE02");
        QCOMPARE(!child<QWidget>("btnEmail")->isHidden(), soinv::showsExport(code));
    }

    // A change of style does not start from a clean window. What one style hid or showed can last
    // into the next, so the result depends on the styles seen before.
    void styleOptionsLastingEffects() {
        m_fx->setConfig("SoInvoice", "Format", "REGLINE1BAR");
        open();
        QVERIFY(!child<QWidget>("btnEmail")->isHidden());
        m_fx->setConfig("SoInvoice", "Format", "MATRIXLANDSCAPE");
        m_form->showStyleOptions();
        // Still shown from REGLINE1BAR: the change to the matrix style does not hide the button
        // again.
        QVERIFY(!child<QWidget>("btnEmail")->isHidden());

        m_fx->setConfig("SoInvoice", "Format", "MATNOLINE02");
        m_form->showStyleOptions();
        QVERIFY(child<QWidget>("Check2")->isHidden());
        m_fx->setConfig("SoInvoice", "Format", "REGLINE2BAR");
        m_form->showStyleOptions();
        // REGLINE2BAR shows this box in a newly opened window, as styleOptions checks, but does
        // not bring it back once MATNOLINE02 has hidden it.
        QVERIFY(child<QWidget>("Check2")->isHidden());
    }

    void textStyleSetsItsPort() {
        open();
        child<QCheckBox>("Check1_1")->setChecked(true);
        // There is no stored port yet, so switching to the text style has to replace this text
        // with LPT1: and store that as well.
        child<QLineEdit>("txtPortName")->setText("COM2:");
        m_fx->setConfig("SoInvoice", "Format", "REGLINE1BARGENERIC");
        m_form->showStyleOptions();
        QCOMPARE(m_fx->config("SoInvoice", "Printer"), QStringLiteral("LPT1:"));
        QCOMPARE(child<QLineEdit>("txtPortName")->text(), QStringLiteral("LPT1:"));
        QVERIFY(!child<QPushButton>("btnpreview")->isEnabled());
        // Hiding the packing list box also unticks it, since a tick that cannot be seen would
        // still count for printing.
        QVERIFY(!child<QCheckBox>("Check1_1")->isChecked());
        QVERIFY(child<QCheckBox>("Check1_1")->isHidden());
        QCOMPARE(m_form->printWindow().printer, QStringLiteral("LPT1:"));
        // A stored port leaves the box as it is.
        child<QLineEdit>("txtPortName")->setText("COM2:");
        m_form->showStyleOptions();
        QCOMPARE(child<QLineEdit>("txtPortName")->text(), QStringLiteral("COM2:"));
        // Packing list stays unticked under another style until ticked again.
        m_fx->setConfig("SoInvoice", "Format", "REGLINE2BAR");
        m_form->showStyleOptions();
        QVERIFY(!child<QCheckBox>("Check1_1")->isHidden());
        QVERIFY(!child<QCheckBox>("Check1_1")->isChecked());
        QVERIFY(child<QPushButton>("btnpreview")->isEnabled());
    }

    void setupRefreshesTheOptions() {
        open();
        Dialogs::Script script;
        // Registered before the click, because the set-up dialog runs inside it. The function
        // picks the style by its text and presses OK in place of a user.
        script.onForm("mm_InvStyleSetup", [](QDialog& d) {
            auto* list = d.findChild<QComboBox*>("Combo1");
            list->setCurrentIndex(list->findText("OSBLINE1BARNOSORT"));
            d.findChild<QPushButton*>("btnOK")->click();
        });
        child<QPushButton>("btnSetup")->click();
        QCOMPARE(m_fx->config("SoInvoice", "Format"), QStringLiteral("OSBLINE1BARNOSORT"));
        // The window follows the new style without a call to showStyleOptions from the test: the
        // D/C % box was shown under the default and is now hidden.
        QVERIFY(child<QWidget>("ckShowDcPercent")->isHidden());
        QVERIFY(!child<QWidget>("ckShowCM")->isHidden());
    }

    // The column "after" holds what the passed variable contains afterwards, because padText can
    // shorten it. "abc" at width 5 gives "  abc" and leaves the variable alone; at width 2 it
    // gives "ab" and the variable becomes "ab" too.
    void padText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("right") << "abc" << 5 << false << "  abc"
                               << "abc";
        QTest::newRow("left") << "abc" << 5 << true << "abc  "
                              << "abc";
        QTest::newRow("cut") << "abc" << 2 << false << "ab"
                             << "ab";
        QTest::newRow("cut left") << "abc" << 2 << true << "ab"
                                  << "ab";
        QTest::newRow("exact") << "abc" << 3 << false << "abc"
                               << "abc";
    }
    void padText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, left);
        QFETCH(QString, result);
        QFETCH(QString, after);
        // The call has to come before the check of text, which it may have changed.
        QCOMPARE(soinv::padText(text, width, left), result);
        QCOMPARE(text, after);
    }

    // The Export button runs only when both range boxes hold text, whichever range is chosen.
    void exportNeedsBothRangeBoxes() {
        open();
        QTemporaryDir out;
        // The folder is given with a slash at its end.
        m_form->setExportFolder(out.path() + u'/');
        // The invoice must exist, so that the later export has something to write and the empty
        // folder before it is due to the empty box alone.
        m_fx->db.db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, duedate, custpo, "
            "sadressname, saddress1, scity, sstate, szip, amount, dc, freight, total, payflag, "
            "ordstatus) VALUES ('10231', 'INV', 0, 'NONE', '2024-03-01', '2024-03-31', 'PO', "
            "'', '1 Rd', 'Town', 'ST', '1', 1, 0, 0, 1, 0, 0)");
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        child<QLineEdit>("txtfrom_0")->setText("10231");
        // With the second box empty the click does nothing at all: no message and no file.
        child<QLineEdit>("txtfrom_1")->clear();
        child<QPushButton>("btnEmail")->click();
        QVERIFY(script.messages().isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
        child<QLineEdit>("txtfrom_1")->setText("10231");
        child<QPushButton>("btnEmail")->click();
        QCOMPARE(script.messages().size(), 1);
        // The exported file is named after the invoice number.
        QVERIFY(QFile::exists(out.path() + QStringLiteral("/10231.txt")));
    }

    void render() {
        // The pictures go to the folder named by the environment variable, or else into the
        // fixture's own folder.
        const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->db.folder());
        open();
        m_form->show();
        QVERIFY(m_form->grab().save(dir + "/mm_prtsoinv.png"));
        m_fx->setConfig("SoInvoice", "Format", "REGLINE1BARGENERIC");
        m_form->showStyleOptions();
        QVERIFY(m_form->grab().save(dir + "/mm_prtsoinv-generic.png"));
    }

private:
    // The recorders are registered before Form_Load, so no real layout is in place once the window
    // works. The calls are cleared because the recorder belongs to the test object and would carry
    // calls over from the test before.
    void open() {
        m_form = std::make_unique<mm_prtsoinv>();
        m_rec.calls.clear();
        m_rec.registerAll(m_form->layouts(), kLayouts);
        QVERIFY(m_form->Form_Load(m_fx->database()));
    }
    // Runs one round of the hand-off poll at once, so a test need not wait for a timer.
    void poll() { m_form->frame().session().poller().pollOnce(); }
    // A missing control stops the program by name, so a renamed control is reported here and not
    // as a crash on a null pointer.
    template <class W>
    W* child(const char* name) {
        W* w = m_form->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // Declared before the form, so that the form is also destroyed first when the test object
    // goes, as in cleanup.
    std::unique_ptr<PrintProgramFixture> m_fx;
    std::unique_ptr<mm_prtsoinv> m_form;
    LayoutRecorder m_rec;
};

QTEST_MAIN(TestSoInvPrint)
#include "tst_soinvprint.moc"
