/*
 * Exercises mm_prtpo and its style selection by writing configuration values, hand-off entries and
 * orders through m_fx, then comparing the window's boxes, the stored values and the output with
 * what is expected. Settings that the window reads while loading are written before open();
 * hand-off numbers are written after it and reach the boxes at a poll(). The choice of layout is
 * tested twice, once with recorders in place of the real layouts and once by the column headings
 * the real layouts draw. A test with a matching _data slot runs once per row, with init() and
 * cleanup() around each run.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/preview/fVantorPrint.h"
#include "docprint/common/StyleSetupDialog.h"
#include "docprint/poprint/PoStyleDispatch.h"
#include "docprint/poprint/mm_POStyleSetup.h"
#include "docprint/poprint/mm_prtpo.h"
#include "tests/docprint/OrderFixture.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// Names under which dispatch() registers its recorder in the window's layouts. The recorded name
// is compared as text with the layout column of dispatch_data(), so both must use the same
// spelling, and a new style needs an entry here as well as a row there.
const QStringList kLayouts = {"printImpPo",      "printImpPoVendItem", "printImpPoCardNo",
                              "printPoLongDesc", "printPoNoUnitPrice", "printPoLongDescRemark",
                              "printGrpByDesc",  "printRegPo"};

}  // namespace

// The purchase order print window: start-up options, the hand-off, the style dialog, the
// dispatch against recording layouts, and Print and Print Preview of REGPO through the window.
class TestPoPrint : public QObject, public PrintWindowTest<mm_prtpo> {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before each data row, so a row does
    // not continue with the window of the row before it.
    void init() { startWindowTest("poprint"); }
    void cleanup() { finishWindowTest(); }

    void window() {
        open();
        m_form->show();
        QCOMPARE(m_form->windowTitle(), u" Purchase Order Print"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QCOMPARE(child<QLineEdit>("noOfCopy")->text(), u"1"_s);
        QCOMPARE(child<QLineEdit>("noOfCopy")->maxLength(), 4);
        QVERIFY(child<QCheckBox>("Check3")->isChecked());
        // Check3 is ticked yet hidden, so its state counts although the user cannot change it on
        // screen.
        QVERIFY(child<QCheckBox>("Check3")->isHidden());
        QVERIFY(child<QCheckBox>("Check1")->isHidden());
        // While the window is open, its Running entry holds the process id as decimal text. Other
        // tests here check that the entry is empty again once the window has closed.
        QCOMPARE(m_fx->handOff("Running", "poprint"),
                 QString::number(QCoreApplication::applicationPid()));
        savePng(*m_form, "window");
    }

    void defaultPrinterChosen() {
        // Beta is the default but stands second in the list, so a window that merely took the
        // first printer would show Alpha and fail.
        page::PrinterCatalog::setForTesting(QStringList{"Alpha", "Beta"}, "Beta");
        // The print object is reached through a shared instance(), so a device set by an earlier
        // test could otherwise still be selected and hide the default.
        fVantorPrint::instance().vsPrinter().setDevice(QString());  // as in a new process
        open();
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Beta"_s);
    }

    // The box keeps the stored text when it is a usable number, even a fractional one: 2.5 stays
    // 2.5 and is not rounded. Empty, 0 and x all fall back to 1.
    void copies_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("3") << "3"
                           << "3";
        QTest::newRow("2.5") << "2.5"
                             << "2.5";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("1") << "1"
                           << "1";
        QTest::newRow("0") << "0"
                           << "1";
        QTest::newRow("x") << "x"
                           << "1";
    }
    void copies() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        m_fx->setConfig("NoOfCopies", "Po", stored);
        open();
        QCOMPARE(child<QLineEdit>("noOfCopy")->text(), shown);
    }

    // The price box is offered only for the exact code GRPBYDESC, and only then does the stored
    // value decide the tick. With grpbydesc and a stored N, the box is hidden and ticked, and the
    // N is still there after loading. A missing value is filled in with Y at load for GRPBYDESC,
    // but stays missing for REGPO.
    void showPrice_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("afterLoad");
        QTest::newRow("GRPBYDESC, none") << "GRPBYDESC"
                                         << "" << true << true << "Y";
        QTest::newRow("GRPBYDESC, N") << "GRPBYDESC"
                                      << "N" << true << false << "N";
        QTest::newRow("other style") << "REGPO"
                                     << "" << false << true << "";
        QTest::newRow("grpbydesc in lower case") << "grpbydesc"
                                                 << "N" << false << true << "N";
    }
    void showPrice() {
        QFETCH(QString, format);
        QFETCH(QString, stored);
        QFETCH(bool, visible);
        QFETCH(bool, ticked);
        QFETCH(QString, afterLoad);
        m_fx->setConfig("PO", "Format", format);
        // An empty column means that the key is not written at all, so these rows test a missing
        // setting.
        if (!stored.isEmpty())
            m_fx->setConfig("PO", "ShowPrice", stored);
        open();
        QCOMPARE(m_fx->config("PO", "ShowPrice"), afterLoad);
        // The form has not been shown in this test, so isVisible() would be false for every row.
        // isHidden() reports whether the box itself is hidden, whatever the state of its parent.
        QCOMPARE(!child<QCheckBox>("Check1")->isHidden(), visible);
        QCOMPARE(child<QCheckBox>("Check1")->isChecked(), ticked);
        m_form->close();
        // Closing stores the tick for every style. The REGPO row has no value after loading and
        // ends with Y, and the lower case row goes from N to Y because its hidden box was ticked.
        QCOMPARE(m_fx->config("PO", "ShowPrice"), ticked ? u"Y"_s : u"N"_s);
        QCOMPARE(m_fx->handOff("Running", "poprint"), QString());
    }

    // The start-up check asks for the right of program id "poprint".
    void rightCheck_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("without the right") << 0 << false;
        QTest::newRow("with the view right") << 1 << true;
    }
    void rightCheck() {
        QFETCH(int, view);
        QFETCH(bool, allowed);
        if (TestDatabase::onServer())
            QSKIP("the start-up check reads the company database file");
        m_fx->logIn("JANE", "CLERK");
        m_fx->addRight("CLERK", "poprint", view, 0);
        // Must be arranged before the start-up call, because the refused row raises its message
        // box during that call. The allowed row must raise none.
        m_script->acknowledgeOkBoxes();
        QCOMPARE(report::initReportProgram(m_fx->reportsFolder), allowed);
        QCOMPARE(m_script->messages().size(), allowed ? 0 : 1);
        report::unloadReportProgram();
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

    // The first poll fills both boxes, taking the upper one from Number2 if that is given: P1001
    // with P1005 gives P1001 to P1005. A different number later replaces the range with itself
    // alone, so P1007 with P1009 gives P1007 twice. A range the user has typed into both boxes
    // survives a new number.
    void handOff_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("number2");
        QTest::addColumn<QString>("later");  // handed after the first poll
        QTest::addColumn<QString>("laterNumber2");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty boxes") << "P1001"
                                     << ""
                                     << ""
                                     << "" << QStringList{} << "P1001"
                                     << "P1001";
        QTest::newRow("with Number2") << "P1001"
                                      << "P1005"
                                      << ""
                                      << "" << QStringList{} << "P1001"
                                      << "P1005";
        QTest::newRow("a new number") << "P1001"
                                      << ""
                                      << "P1007"
                                      << "P1009" << QStringList{} << "P1007"
                                      << "P1007";
        QTest::newRow("typed range kept") << "P1001"
                                          << ""
                                          << "P1007"
                                          << "" << QStringList{"P3001", "P3017"} << "P3001"
                                          << "P3017";
        QTest::newRow("same number") << "P1001"
                                     << ""
                                     << "P1001"
                                     << "" << QStringList{} << "P1001"
                                     << "P1001";
    }
    void handOff() {
        QFETCH(QString, number);
        QFETCH(QString, number2);
        QFETCH(QString, later);
        QFETCH(QString, laterNumber2);
        QFETCH(QStringList, typed);
        QFETCH(QString, from);
        QFETCH(QString, to);
        open();
        m_fx->setHandOff("POPrint", "Number", number);
        m_fx->setHandOff("POPrint", "Number2", number2);
        poll();
        // Typing comes between the two polls, so the second poll meets boxes that no longer show
        // the number adopted by the first.
        if (!typed.isEmpty()) {
            child<QLineEdit>("txtfrom_0")->setText(typed[0]);
            child<QLineEdit>("txtfrom_1")->setText(typed[1]);
        }
        if (!later.isEmpty()) {
            m_fx->setHandOff("POPrint", "Number", later);
            m_fx->setHandOff("POPrint", "Number2", laterNumber2);
            poll();
        }
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), from);
        QCOMPARE(child<QLineEdit>("txtfrom_1")->text(), to);
    }

    void upperCase() {
        open();
        QLineEdit* box = child<QLineEdit>("txtfrom_0");
        // Key events are sent one by one, as from a keyboard, so this covers conversion during
        // typing and not only text set by the program.
        QTest::keyClicks(box, "p1001a");
        QCOMPARE(box->text(), u"P1001A"_s);
    }

    // An index of -1 means that no entry is selected. GRPBYDESC gives -1 although the window does
    // have a layout for it, so the dialog must cope with a stored code that it does not list.
    void styleDialog_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("PO-LONGDESC") << "PO-LONGDESC" << 2;
        QTest::newRow("GRPBYDESC") << "GRPBYDESC" << -1;
        QTest::newRow("nothing") << "" << -1;
    }
    void styleDialog() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        if (!stored.isEmpty())
            m_fx->setConfig("PO", "Format", stored);
        StyleSetupDialog dialog(po::poStyleSetup(), m_fx->configPath());
        QCOMPARE(dialog.windowTitle(), u"Select Purchase Order Style"_s);
        QCOMPARE(dialog.list()->currentIndex(), index);
        if (index == 2) {
            QCOMPARE(dialog.description(),
                     u"Purchase Order Style : Standard with Horizontal & Vertical Line\r\r"
                     "# of Header Bar: 1\r\rDescription Type: Long Description\r\r"
                     "Printer Driver Support : All Windows Printer Driver\r\r"
                     "Item Type Support : All"_s);
            savePng(dialog, "styledialog");
        } else {
            QCOMPARE(dialog.description(), QString());
        }
        dialog.btnOK_Click();
        // OK without a new choice must leave the setting as it was. For GRPBYDESC this means that
        // the unlisted code is kept and not overwritten by an empty selection.
        QCOMPARE(m_fx->config("PO", "Format"), stored);
    }
    void styleDialogOk() {
        StyleSetupDialog dialog(po::poStyleSetup(), m_fx->configPath());
        dialog.list()->setCurrentIndex(0);
        // The click handler is called directly after the index is set, so the test does not depend
        // on the list sending a signal for a change made by code.
        dialog.Combo1_Click();
        dialog.btnOK_Click();
        QCOMPARE(m_fx->config("PO", "Format"), u"REGPO"_s);
        StyleSetupDialog second(po::poStyleSetup(), m_fx->configPath());
        second.list()->setCurrentIndex(3);
        second.Combo1_Click();
        QVERIFY(second.description().contains(u"# of Header Bar: N/A"));
        // The second dialog has picked another style and shown its description, but nothing is
        // stored until OK, so cancelling leaves REGPO in place.
        second.reject();
        QCOMPARE(m_fx->config("PO", "Format"), u"REGPO"_s);
    }

    // Codes are matched exactly, including case. An empty code, an unknown one such as FANCY and
    // the lower case po-longdesc all end at printRegPo.
    void dispatch_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("layout");
        QTest::newRow("missing") << ""
                                 << "printRegPo";
        QTest::newRow("REGPO") << "REGPO"
                               << "printRegPo";
        QTest::newRow("lower case") << "po-longdesc"
                                    << "printRegPo";
        QTest::newRow("unknown") << "FANCY"
                                 << "printRegPo";
        QTest::newRow("PO-LONGDESC") << "PO-LONGDESC"
                                     << "printPoLongDesc";
        QTest::newRow("PO-LONGDESC-REMARK") << "PO-LONGDESC-REMARK"
                                            << "printPoLongDescRemark";
        QTest::newRow("PO-NOUNITPRICE") << "PO-NOUNITPRICE"
                                        << "printPoNoUnitPrice";
        QTest::newRow("IMPPO") << "IMPPO"
                               << "printImpPo";
        QTest::newRow("IMPPO-VENDITEM") << "IMPPO-VENDITEM"
                                        << "printImpPoVendItem";
        QTest::newRow("IMPPO-CARDNO") << "IMPPO-CARDNO"
                                      << "printImpPoCardNo";
        QTest::newRow("GRPBYDESC") << "GRPBYDESC"
                                   << "printGrpByDesc";
    }
    void dispatch() {
        QFETCH(QString, format);
        QFETCH(QString, layout);
        m_fx->setConfig("PO", "Format", format);
        open();
        m_form->show();
        LayoutRecorder rec;
        // The recorders take the places of the real layouts in this window's own table, so they
        // can be registered only after open() and must be there before the first button click.
        rec.registerAll(m_form->layouts(), kLayouts);
        m_fx->setHandOff("POPrint", "Number", "P1001");
        m_form->btnpreview_Click();
        // An empty format is replaced in the configuration by REGPO, while an unknown code stays
        // as stored: FANCY prints as printRegPo but is still FANCY afterwards.
        QCOMPARE(m_fx->config("PO", "Format"), format.isEmpty() ? u"REGPO"_s : format);
        // A preview uses up neither the number nor the window, so the user can go on to print the
        // same order.
        QCOMPARE(m_fx->handOff("POPrint", "Number"), u"P1001"_s);
        QVERIFY(m_form->isVisible());
        // A Print the layout returns from (a failure ended it): the number is emptied and the
        // window closes.
        m_form->btnprint_Click();
        // One call comes from the preview and one from the print. They differ in the flag given to
        // args(), true for the preview and false for the print.
        QCOMPARE(rec.calls.size(), 2);
        QCOMPARE(rec.calls[0].layout, layout);
        QCOMPARE(rec.calls[0].args, args(true));
        QCOMPARE(rec.calls[1].args, args(false));
        QCOMPARE(m_fx->handOff("POPrint", "Number"), QString());
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "poprint"), QString());
    }

    // Each style code of the window reaches its own layout.
    void styleDispatch_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("IMPPO") << u"IMPPO"_s << u"NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s;
        QTest::newRow("IMPPO-VENDITEM")
            << u"IMPPO-VENDITEM"_s << u"NO|VENDOR NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s;
        QTest::newRow("IMPPO-CARDNO")
            << u"IMPPO-CARDNO"_s << u"NO|VEND NO|CARD NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s;
        QTest::newRow("PO-LONGDESC-REMARK")
            << u"PO-LONGDESC-REMARK"_s << u"NO|ITEM NO|DESCRIPTION|U/M|QTY|PRICE|TOTAL"_s;
        QTest::newRow("GRPBYDESC") << u"GRPBYDESC"_s << u"QTY|DESCRIPTION|PRICE|TOTAL"_s;
    }
    void styleDispatch() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        // The layouts run for real in this test, so the order has to exist in the database. The
        // number typed into both boxes below must match its invno.
        m_fx->db.db().execute(
            "INSERT INTO po (invno, custno, invdate, orddate, canceldate, terms, shipvia, fob, "
            "remark, amount, freight, tax, dc, total, payflag, ordtype, ordstatus) VALUES "
            "('P1001', 'V1', '2024-05-02', '2024-05-09', '2024-06-01', 'N30', 'UPS', 'ORIGIN', "
            "'', 0, 0, 0, 0, 0, 0, 0, 0)");
        m_fx->setConfig("PO", "Format", code);
        open();
        FakePreview preview;
        // The fake must be set before the click, since it receives the finished document and
        // counts how often it is shown.
        m_form->setPreview(&preview);
        child<QLineEdit>("txtfrom_0")->setText("P1001");
        child<QLineEdit>("txtfrom_1")->setText("P1001");
        m_form->btnpreview_Click();
        // Checked before the preview count, so that a layout which stopped with a message fails
        // here and the output shows the message text.
        QCOMPARE(m_script->messages(), QStringList());
        QCOMPARE(preview.shows, 1);
        // On failure the rows that were drawn are printed one per line, which shows the headings
        // actually produced.
        QVERIFY2(drawnRows(*preview.shown, 1).contains(text),
                 qPrintable(drawnRows(*preview.shown, 1).join(u'\n')));
    }

    void printAndPreviewThroughTheWindow() {
        // The order is stored with ordstatus 0, so the 1 found at the end can only come from the
        // print run.
        m_fx->db.db().execute(
            "INSERT INTO po (invno, custno, invdate, orddate, terms, shipvia, remark, freight, "
            "tax, dc, payflag, ordtype, ordstatus) VALUES ('P1001', 'V1', '2024-05-02', "
            "'2024-05-09', 'N30', 'UPS', '', 0, 0, 0, 0, 0, 0)");
        open();
        HookedSink sink;
        FakePreview preview;
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        m_form->show();
        child<QLineEdit>("txtfrom_0")->setText("P1001");
        child<QLineEdit>("txtfrom_1")->setText("P1001");
        m_fx->setHandOff("POPrint", "Number", "P1001");
        m_form->btnpreview_Click();
        QCOMPARE(preview.shows, 1);
        QVERIFY(m_form->isVisible());
        m_form->btnprint_Click();
        QCOMPARE(sink.jobs().size(), std::size_t(1));
        // The preview opened in the first step is unloaded once by the time the print has
        // finished.
        QCOMPARE(preview.unloads, 1);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("POPrint", "Number"), u"P1001"_s);  // a completed run leaves it
        // The query has no WHERE clause and relies on P1001 being the order it finds; a second
        // order in this test would make the result ambiguous.
        QCOMPARE(m_fx->db.db().queryValue("SELECT ordstatus FROM po")->toInt(), 1);
        QCOMPARE(m_fx->handOff("Running", "poprint"), QString());
    }
};

// The test class is declared in a source file, so the moc output included below is needed for its
// slots to be found and linked.
QTEST_MAIN(TestPoPrint)
#include "tst_poprint.moc"
