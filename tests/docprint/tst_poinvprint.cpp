/*
 * Drives the purchase invoice print window against a test database, a config file and a hand-off
 * file, with recorded layouts or fake output in place of a printer. QTest calls init() and
 * cleanup() around each data row, so a row starts with its own set-up. A test writes config keys
 * first, since the window takes them up in open(), then works the widgets through child() and lets
 * the window read the hand-off file with poll(). Results are read back from widgets, from the
 * POINV section of the config and from the Running entry, which holds the process id while the
 * window is open.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/preview/fVantorPrint.h"
#include "docprint/common/StyleSetupDialog.h"
#include "docprint/poinvprint/mm_POInvStyleSetup.h"
#include "docprint/poinvprint/mm_prtpoInv.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// The names under which the recorder takes the place of the layouts. The data rows of dispatch()
// and setupReachesPrint() compare with these strings, so a renamed layout has to be changed there
// too.
const QStringList kLayouts = {"printReg", "printGrp", "printGrpByDesc"};

}  // namespace

// The purchase invoice print window: start-up and closing, the hand-off, the style dialog, the
// dispatch against recording layouts, and the styles' runs through the window.
class TestPoInvPrint : public QObject, public PrintWindowTest<mm_prtpoInv> {
    Q_OBJECT

private slots:
    void init() { startWindowTest("poinvprint"); }
    void cleanup() { finishWindowTest(); }

    // The window has to be shown before the layout loop: isVisible() is false for children of a
    // hidden window, so the loop would skip them and check nothing.
    void window() {
        open();
        m_form->show();
        QCOMPARE(m_form->windowTitle(), u" P/O Invoice Print"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QCOMPARE(child<QLineEdit>("noOfCopy")->text(), u"1"_s);
        QVERIFY(child<QRadioButton>("Option1_1")->isChecked());
        QVERIFY(child<QLineEdit>("txtfrom_0")->isVisible());
        QCOMPARE(child<QCheckBox>("Check2")->text(), u"Show Received Qty > 0 Only"_s);
        QCOMPARE(m_fx->handOff("Running", "poinvprint"),
                 QString::number(QCoreApplication::applicationPid()));
        // Nothing of the window is cut off or overlaps.
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            // Hidden widgets are left out because they may keep a geometry that was never laid
            // out.
            if (!w->isVisible() || w->parentWidget() == nullptr)
                continue;
            // geometry() is in the parent's coordinates and so is the parent's rect(), so the two
            // compare without any mapping.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(w->objectName()));
        }
        for (const char* label : {"Label1_0", "Label1_1", "Label2", "Label1_2"}) {
            // sizeHint() is the width the text needs in the current font; a narrower label would
            // cut its text even though it lies inside its parent.
            QLabel* l = child<QLabel>(label);
            QVERIFY2(l->width() >= l->sizeHint().width(), label);
        }
        QVERIFY(child<QCheckBox>("Check2")->geometry().right() < child<QLabel>("Label2")->x());
        QVERIFY(child<QRadioButton>("Option1_1")->geometry().right() <
                child<QRadioButton>("Option1_0")->x());
        savePng(*m_form, "poinv-window");
        child<QRadioButton>("Option1_0")->click();
        savePng(*m_form, "poinv-window-allnew");
    }

    // "Alpha" stands at index 0 and index 2, and the expected choice is 2: the search goes on
    // after a match and the last equal name wins. List and device are set before open(), because
    // the selection is checked right after it.
    void lastEqualPrinterChosen() {
        page::PrinterCatalog::setForTesting(QStringList{"Alpha", "Beta", "Alpha"});
        fVantorPrint::instance().vsPrinter().setDevice("Alpha");
        open();
        QCOMPARE(child<QComboBox>("cmb_printers")->currentIndex(), 2);
    }

    // Only a whole value of "n" or "N" unticks the box. "No" ticks it, so the first letter alone
    // does not decide, and an empty value counts the same as a key that is not there.
    void showReceivedOnly_data() {
        QTest::addColumn<QVariant>("stored");  // null: no key
        QTest::addColumn<bool>("ticked");
        QTest::newRow("n") << QVariant("n") << false;
        QTest::newRow("N") << QVariant("N") << false;
        QTest::newRow("Y") << QVariant("Y") << true;
        QTest::newRow("longer") << QVariant("No") << true;
        QTest::newRow("empty") << QVariant("") << true;
        QTest::newRow("missing") << QVariant() << true;
    }
    // Follows the setting through a whole session: open() ticks the box and sets shipQtyOnly from
    // it, and close() writes the state back as "Y" or "N". The stored text is thereby normalised:
    // "No" comes back as "Y" and "n" as "N". Closing also empties the Running entry.
    void showReceivedOnly() {
        QFETCH(QVariant, stored);
        QFETCH(bool, ticked);
        if (!stored.isNull())
            m_fx->setConfig("POINV", "ShowReceivedOnly", stored.toString());
        open();
        QCOMPARE(child<QCheckBox>("Check2")->isChecked(), ticked);
        QCOMPARE(m_form->printWindow().shipQtyOnly, ticked);
        m_form->close();
        QCOMPARE(m_fx->config("POINV", "ShowReceivedOnly"), ticked ? u"Y"_s : u"N"_s);
        QCOMPARE(m_fx->handOff("Running", "poinvprint"), QString());
    }

    // Emptying the Running entry from outside asks the program to end. That way out must not save
    // settings, unlike close(), so the box is unticked first to have a change that a save would
    // store as "N".
    void runningEmptiedWritesNothing() {
        open();
        child<QCheckBox>("Check2")->setChecked(false);
        // The spy has to be connected before poll(), as it counts only signals sent after its
        // creation.
        QSignalSpy ended(&m_form->frame().session().poller(), &report::HandOffPoller::endRequested);
        // Read after the box was unticked, so the byte comparison covers what follows. A write
        // made by the unticking itself would show in the last check, which expects no key at all.
        const QByteArray before = readConfig();
        m_fx->setHandOff("Running", "poinvprint", "");
        poll();
        QCOMPARE(ended.count(), 1);
        m_form.reset();  // the program's main returns: no close, nothing written
        QCOMPARE(readConfig(), before);
        QCOMPARE(m_fx->config("POINV", "ShowReceivedOnly"), QString());
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

    // The start-up check asks for the right of program id "poinvprint"; without veskRpt.ini
    // the program ends at once, a dead copy's entry does not block it.
    void startUpCheck_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("handOffFile");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("without the right") << 0 << "" << true << false;
        QTest::newRow("with the view right") << 1 << "" << true << true;
        QTest::newRow("no veskRpt.ini") << 1 << "" << false << false;
        QTest::newRow("a dead copy's entry") << 1 << "999999999" << true << true;
    }
    // A refusal for want of the right shows one message, while a start without the hand-off file
    // ends without any. The expected count is therefore 1 only for the row "without the right" and
    // 0 for the other three.
    void startUpCheck() {
        QFETCH(int, view);
        QFETCH(QString, running);
        QFETCH(bool, handOffFile);
        QFETCH(bool, allowed);
        if (TestDatabase::onServer())
            QSKIP("the start-up check reads the company database file");
        m_fx->logIn("JANE", "CLERK");
        // The right is given to CLERK, the second name of the log-in, and not to JANE.
        m_fx->addRight("CLERK", "poinvprint", view, 0);
        m_fx->setHandOff("Running", "poinvprint", running);
        // Removed only after the Running entry was set, so that no later write brings the file
        // back.
        if (!handOffFile)
            QFile::remove(m_fx->rptIniPath());
        m_script->acknowledgeOkBoxes();
        QCOMPARE(report::initReportProgram(m_fx->reportsFolder), allowed);
        QCOMPARE(m_script->messages().size(), allowed || !handOffFile ? 0 : 1);
        report::unloadReportProgram();
    }

    // A company table without rows must not keep the window from opening; the header fields are
    // then empty texts.
    void companyWithoutRows() {
        m_fx->db.db().execute("DELETE FROM companyinfo");
        open();
        const CompanyHeader& c = m_form->frame().company();
        QVERIFY(c.name.isEmpty() && c.address1.isEmpty() && c.tel.isEmpty() && c.fax.isEmpty());
    }

    void handOff_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("number2");
        QTest::addColumn<QStringList>("typed");  // typed after the first poll
        QTest::addColumn<QString>("later");      // handed after that
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Both boxes are empty at the first poll, so Number and Number2 go to a box each: 105 and
        // 110.
        QTest::newRow("both empty") << "105"
                                    << "110" << QStringList{} << ""
                                    << "105"
                                    << "110";
        // With no Number2 the first poll puts 105 into both boxes. They still hold what was handed
        // over, so the next Number replaces both with 106, and the 999 in Number2 is not used.
        QTest::newRow("a second number") << "105"
                                         << "" << QStringList{} << "106"
                                         << "106"
                                         << "106";
        // Once the user has typed 200 and 210, a newly handed number no longer touches the boxes.
        QTest::newRow("typed over") << "105"
                                    << "" << QStringList{"200", "210"} << "106"
                                    << "200"
                                    << "210";
        // Both boxes empty again: Number2 is read too.
        QTest::newRow("both emptied") << "105"
                                      << "" << QStringList{"", ""} << "106"
                                      << "106"
                                      << "999";
        // The boxes show capitals, while the entry in the hand-off file stays "p105" as it was
        // written.
        QTest::newRow("lower case") << "p105"
                                    << "" << QStringList{} << ""
                                    << "P105"
                                    << "P105";
    }
    // Plays up to two polls: the first with number and number2, the second only when the row has a
    // later number. What the user types comes in between, because the second poll decides by what
    // the boxes hold at that moment.
    void handOff() {
        QFETCH(QString, number);
        QFETCH(QString, number2);
        QFETCH(QStringList, typed);
        QFETCH(QString, later);
        QFETCH(QString, from);
        QFETCH(QString, to);
        open();
        m_fx->setHandOff("POInvPrint", "Number", number);
        m_fx->setHandOff("POInvPrint", "Number2", number2);
        poll();
        // The list is either empty or has two entries, one for each box; two empty strings mean
        // that the user cleared both.
        if (!typed.isEmpty()) {
            box(0)->setText(typed[0]);
            box(1)->setText(typed[1]);
        }
        if (!later.isEmpty()) {
            m_fx->setHandOff("POInvPrint", "Number", later);
            m_fx->setHandOff("POInvPrint", "Number2", "999");  // read only into empty boxes
            poll();
        }
        QCOMPARE(box(0)->text(), from);
        QCOMPARE(box(1)->text(), to);
        // Reading a number does not use it up: the entry is still in the file after the poll.
        // rangeOption() depends on this to have the boxes filled again.
        QCOMPARE(m_fx->handOff("POInvPrint", "Number"), later.isEmpty() ? number : later);
    }

    // Going to all new invoices only hides the boxes and keeps their text. Coming back shows them
    // empty, and the next poll fills them again from the Number that is still in the hand-off
    // file: 105 in both, as no Number2 was handed.
    void rangeOption() {
        open();
        m_form->show();
        m_fx->setHandOff("POInvPrint", "Number", "105");
        poll();
        child<QRadioButton>("Option1_0")->click();
        QVERIFY(!box(0)->isVisible() && !box(1)->isVisible());
        QVERIFY(!child<QLabel>("Label1_0")->isVisible());
        QCOMPARE(box(0)->text(), u"105"_s);
        QVERIFY(m_form->printWindow().allNew);
        child<QRadioButton>("Option1_1")->click();
        QVERIFY(box(0)->isVisible() && box(1)->isVisible());
        QCOMPARE(box(0)->text(), QString());
        QCOMPARE(box(1)->text(), QString());
        QVERIFY(!m_form->printWindow().allNew);
        poll();
        QCOMPARE(box(0)->text(), u"105"_s);
        QCOMPARE(box(1)->text(), u"105"_s);
    }

    // The name in the Normal entry is compared with its case. "POINVPRINT" neither restores the
    // window nor is taken out of the file; "poinvprint" does restore it, and the entry is then
    // emptied.
    void normalInAnotherCase() {
        open();
        m_form->showMinimized();
        m_fx->setHandOff("WindowState", "Normal", "POINVPRINT");
        poll();
        QVERIFY(m_form->isMinimized());
        QCOMPARE(m_fx->handOff("WindowState", "Normal"), u"POINVPRINT"_s);
        m_fx->setHandOff("WindowState", "Normal", "poinvprint");
        poll();
        QVERIFY(!m_form->isMinimized());
        QCOMPARE(m_fx->handOff("WindowState", "Normal"), QString());
    }

    // The index is the place in the style list, with -1 for no selection. "grp" selects nothing,
    // since the stored code must match in case.
    void styleDialog_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("GRP") << "GRP" << 1;
        QTest::newRow("unknown") << "grp" << -1;
        QTest::newRow("nothing") << "" << -1;
    }
    void styleDialog() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        if (!stored.isEmpty())
            m_fx->setConfig("POINV", "Format", stored);
        // The dialog picks its entry from the config when it is built, so the key has to be
        // written before this line.
        StyleSetupDialog dialog(poinv::poInvStyleSetup(), m_fx->configPath());
        QCOMPARE(dialog.windowTitle(), u"Select Purchase Invoice Style"_s);
        QCOMPARE(dialog.objectName(), u"mm_POInvStyleSetup"_s);
        QCOMPARE(dialog.list()->count(), 3);
        QCOMPARE(dialog.list()->itemText(2), u"GRPBYDESC"_s);
        QCOMPARE(dialog.list()->currentIndex(), index);
        if (index == 1) {
            QCOMPARE(dialog.description(),
                     u"Purchase Invoice Style : Standard with Grouping by Group Name\r\r"
                     "# of Header Bar: 1\r\rDescription Type: Group Description\r\r"
                     "Printer Driver Support : All Windows Printer Driver\r\r"
                     "Item Type Support : All"_s);
            dialog.show();
            savePng(dialog, "poinv-styledialog");
        } else {
            QCOMPARE(dialog.description(), QString());
        }
        // OK without a new choice leaves the config as it was: an unknown "grp" stays, and where
        // no key was stored none with a value appears.
        dialog.btnOK_Click();
        QCOMPARE(m_fx->config("POINV", "Format"), stored);
    }
    // Only OK stores a choice. After GRPBYDESC was saved, two more dialogs choose entry 0 and are
    // left by close() and by reject(); the stored code stays, and the second of them also starts
    // at index 2 again.
    void styleDialogOkAndClose() {
        StyleSetupDialog dialog(poinv::poInvStyleSetup(), m_fx->configPath());
        dialog.list()->setCurrentIndex(2);
        // An index set by code does not send QComboBox's activated signal, so the handler is
        // called directly.
        dialog.Combo1_Click();
        QVERIFY(dialog.description().startsWith(
            u"Purchase Order Style : Standard with Grouping by Group Item Description\r\r"));
        dialog.btnOK_Click();
        QCOMPARE(m_fx->config("POINV", "Format"), u"GRPBYDESC"_s);
        for (bool closeBox : {false, true}) {
            StyleSetupDialog second(poinv::poInvStyleSetup(), m_fx->configPath());
            QCOMPARE(second.list()->currentIndex(), 2);
            second.list()->setCurrentIndex(0);
            second.Combo1_Click();
            if (closeBox)
                second.close();
            else
                second.reject();
            QCOMPARE(m_fx->config("POINV", "Format"), u"GRPBYDESC"_s);
        }
    }

    // A format without a key is taken as REG, and the preview stores that. Unknown codes, "reg" in
    // small letters among them, draw nothing and are left in the config as they are.
    void dispatch_data() {
        QTest::addColumn<QVariant>("format");  // null: no key
        QTest::addColumn<QString>("previewed");
        QTest::addColumn<QString>("stored");  // after the preview
        QTest::newRow("missing") << QVariant() << "printReg"
                                 << "REG";
        QTest::newRow("REG") << QVariant("REG") << "printReg"
                             << "REG";
        QTest::newRow("GRP") << QVariant("GRP") << "printGrp"
                             << "GRP";
        QTest::newRow("GRPBYDESC") << QVariant("GRPBYDESC") << "printGrpByDesc"
                                   << "GRPBYDESC";
        QTest::newRow("lower case") << QVariant("reg") << ""
                                    << "reg";
        QTest::newRow("unknown") << QVariant("FANCY") << ""
                                 << "FANCY";
    }
    // Presses Preview and then Print on one window with recorded layouts, so a known style gives
    // two calls of the same layout. For "GRP" that is printGrp with args(true) for the preview,
    // then printGrp with args(false) for the print.
    void dispatch() {
        QFETCH(QVariant, format);
        QFETCH(QString, previewed);
        QFETCH(QString, stored);
        if (!format.isNull())
            m_fx->setConfig("POINV", "Format", format.toString());
        open();
        m_form->show();
        LayoutRecorder rec;
        // Registered on the open window's own layouts before a button is pressed; otherwise the
        // real layouts would run.
        rec.registerAll(m_form->layouts(), kLayouts);
        m_form->btnpreview_Click();
        QCOMPARE(m_fx->config("POINV", "Format"), stored);
        // With recorded layouts the window stays open for the grouped styles too. The closing seen
        // in previewsThroughTheWindow() therefore comes with the real layouts and not with the
        // choice of one.
        QVERIFY(m_form->isVisible());
        m_form->btnprint_Click();
        QStringList called;
        for (const LayoutRecorder::Call& c : rec.calls)
            called << c.layout;
        const QStringList expected =
            previewed.isEmpty() ? QStringList() : QStringList({previewed, previewed});
        QCOMPARE(called, expected);
        if (!previewed.isEmpty()) {
            QCOMPARE(rec.calls[0].args, args(true));
            QCOMPARE(rec.calls[1].args, args(false));
        }
        // Print ends the program, whatever it drew.
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "poinvprint"), QString());
        QCOMPARE(m_script->messages(), QStringList());
    }

    // Print with nothing stored and no preview since: the standard style, stored.
    void printWithNothingStored() {
        open();
        LayoutRecorder rec;
        rec.registerAll(m_form->layouts(), kLayouts);
        m_form->btnprint_Click();
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.calls[0].layout, u"printReg"_s);
        QCOMPARE(m_fx->config("POINV", "Format"), u"REG"_s);
    }

    // A style chosen in the setup reaches Print after a preview or at the next start.
    void setupReachesPrint_data() {
        QTest::addColumn<QString>("between");  // "", "preview", "restart"
        QTest::addColumn<QString>("printed");
        QTest::newRow("at once") << ""
                                 << "printReg";
        QTest::newRow("after a preview") << "preview"
                                         << "printGrp";
        QTest::newRow("after a restart") << "restart"
                                         << "printGrp";
    }
    // The window keeps the style it read at its start, REG here. The dialog writes GRP to the
    // config file only, so Print still uses printReg until a preview or a new start reads the file
    // again.
    void setupReachesPrint() {
        QFETCH(QString, between);
        QFETCH(QString, printed);
        m_fx->setConfig("POINV", "Format", "REG");
        open();
        {
            StyleSetupDialog dialog(poinv::poInvStyleSetup(), m_fx->configPath());
            dialog.list()->setCurrentIndex(1);
            dialog.Combo1_Click();
            dialog.btnOK_Click();
        }
        if (between == u"restart") {
            m_form->close();
            m_form.reset();
            // The closed window emptied its Running entry, so the hand-off file is written anew
            // before the second window opens.
            m_fx->writeHandOffFile({"poinvprint"});
            open();
        }
        // Comes after the restart, because the new window has layouts of its own.
        LayoutRecorder rec;
        rec.registerAll(m_form->layouts(), kLayouts);
        if (between == u"preview")
            m_form->btnpreview_Click();
        m_form->btnprint_Click();
        // The last call is the print; in the "preview" row the preview made a call before it.
        QCOMPARE(rec.calls.last().layout, printed);
        QCOMPARE(m_form->styleCode(), printed == u"printReg" ? u"REG"_s : u"GRP"_s);
    }

    // Through the window: a REG preview leaves it open; a grouped style's preview closes it.
    void previewsThroughTheWindow_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("REG") << "REG" << true;
        QTest::newRow("GRP") << "GRP" << false;
        QTest::newRow("GRPBYDESC") << "GRPBYDESC" << false;
    }
    // Runs the real layouts on one invoice header without lines, with a recording sink and a fake
    // preview set before the first click. The preview is shown once in each style; what differs is
    // whether the window and its Running entry remain afterwards.
    void previewsThroughTheWindow() {
        QFETCH(QString, format);
        QFETCH(bool, staysOpen);
        m_fx->db.db().execute(
            "INSERT INTO poinv (invno, type, apinvflag, custno, invdate, terms, shipvia, amount, "
            "freight, tax, dc, total, ordstatus) VALUES ('R100', 'INV', 0, 'V1', '2024-05-02', "
            "'N30', 'UPS', 0, 0, 0, 0, 0, 0)");
        m_fx->setConfig("POINV", "Format", format);
        open();
        HookedSink sink;
        FakePreview preview;
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        m_form->show();
        box(0)->setText("R100");
        box(1)->setText("R100");
        m_form->btnpreview_Click();
        QCOMPARE(preview.shows, 1);
        QCOMPARE(m_form->isVisible(), staysOpen);
        QCOMPARE(m_fx->handOff("Running", "poinvprint"),
                 staysOpen ? QString::number(QCoreApplication::applicationPid()) : QString());
        // Only an open window can still print. Print then sends one job, unloads the preview once
        // and closes the window.
        if (staysOpen) {
            m_form->btnprint_Click();
            QCOMPARE(sink.jobs().size(), std::size_t(1));
            QCOMPARE(preview.unloads, 1);
            QVERIFY(!m_form->isVisible());
        }
        QCOMPARE(m_script->messages(), QStringList());
    }

private:
    QLineEdit* box(int i) { return child<QLineEdit>(i == 0 ? "txtfrom_0" : "txtfrom_1"); }
    // The raw bytes, so that a mere reordering of keys counts as a change too. A file that cannot
    // be opened gives an empty array.
    QByteArray readConfig() const {
        QFile f(m_fx->configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPoInvPrint)
#include "tst_poinvprint.moc"
