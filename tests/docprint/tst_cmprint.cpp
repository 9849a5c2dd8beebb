/*
 * Drives the credit memo print window through its boxes and buttons and checks what it passes on.
 * A test opens the window, writes numbers to the hand-off file and calls poll() to have them
 * picked up, then clicks. The style test puts recording layouts in place of the real ones to see
 * which is called with which arguments; the last two tests let the standard layout run against a
 * local sink and preview. Settings read at start-up have to be written before open().
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "docprint/cmprint/mm_prtSoCrd.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// The names under which the window looks up its layouts; the recorder registers under the same
// names so that clicks reach it.
const QStringList kLayouts = {"printCreditMemoReg", "printCreditMemoGrpByDesc"};

}  // namespace

// The credit memo print window: its start-up, the hand-off, the style read once and the two
// buttons, against recording layouts and through the standard layout.
class TestCmPrint : public QObject, public PrintWindowTest<mm_prtSoCrd> {
    Q_OBJECT

private slots:
    void init() { startWindowTest("cmprint"); }
    void cleanup() { finishWindowTest(); }

    void window() {
        open();
        m_form->show();
        QCOMPARE(m_form->windowTitle(), u" Credit Memo Print"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QCOMPARE(child<QPushButton>("btnPrint_0")->text(), u"&Print"_s);
        QCOMPARE(child<QPushButton>("btnPrint_1")->text(), u"Print Pre&view"_s);
        // The running key holds this process's id while the window is open, and closing the window
        // empties it.
        QCOMPARE(m_fx->handOff("Running", "cmprint"),
                 QString::number(QCoreApplication::applicationPid()));
        savePng(*m_form, "cmprint-window");
        m_form->close();
        QCOMPARE(m_fx->handOff("Running", "cmprint"), QString());
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

    // The From box decides. While it is empty or still shows the last number handed over, a new
    // number fills both boxes, even over a changed To. Once From differs, C3001 for example, the
    // typed range stays. A number equal to the last one is not taken again, so the typed C1050
    // survives.
    void handOff_data() {
        QTest::addColumn<QStringList>("typed");  // From, To after the first hand-off
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty boxes") << QStringList{} << ""
                                     << "C1001"
                                     << "C1001";
        QTest::newRow("a new number") << QStringList{} << "C1007"
                                      << "C1007"
                                      << "C1007";
        QTest::newRow("only To changed") << QStringList{"C1001", "C1050"} << "C1007"
                                         << "C1007"
                                         << "C1007";
        QTest::newRow("typed range kept") << QStringList{"C3001", "C3017"} << "C1007"
                                          << "C3001"
                                          << "C3017";
        QTest::newRow("same number") << QStringList{"C1001", "C1050"} << "C1001"
                                     << "C1001"
                                     << "C1050";
    }
    void handOff() {
        QFETCH(QStringList, typed);
        QFETCH(QString, later);
        QFETCH(QString, from);
        QFETCH(QString, to);
        open();
        m_fx->setHandOff("CMPrint", "Number", "C1001");
        // Differs from Number, so it would show up in the To box if the window read it.
        m_fx->setHandOff("CMPrint", "Number2", "C1099");  // not read by this program
        // The first poll puts C1001 in both boxes. Typing comes after it, because the cases depend
        // on what the window remembers as its last number.
        poll();
        if (!typed.isEmpty()) {
            child<QLineEdit>("txtfrom_0")->setText(typed[0]);
            child<QLineEdit>("txtfrom_1")->setText(typed[1]);
        }
        if (!later.isEmpty()) {
            m_fx->setHandOff("CMPrint", "Number", later);
            poll();
        }
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), from);
        QCOMPARE(child<QLineEdit>("txtfrom_1")->text(), to);
    }

    // The style is read once; "GRPBYDESC" exactly takes the grouped layout. "Print Pre&view"
    // hands the preview flag, "&Print" not; after a print the window has closed.
    void style_data() {
        // A Null value leaves the key unwritten, while an empty string writes an empty key. Both
        // lead to the standard layout, as does any text other than the exact GRPBYDESC.
        QTest::addColumn<QVariant>("format");  // Null: the key is missing
        QTest::addColumn<QString>("layout");
        QTest::newRow("GRPBYDESC") << QVariant("GRPBYDESC") << "printCreditMemoGrpByDesc";
        QTest::newRow("lower case") << QVariant("grpbydesc") << "printCreditMemoReg";
        QTest::newRow("REG with a blank") << QVariant("REG ") << "printCreditMemoReg";
        QTest::newRow("empty") << QVariant("") << "printCreditMemoReg";
        QTest::newRow("missing") << QVariant() << "printCreditMemoReg";
    }
    void style() {
        QFETCH(QVariant, format);
        QFETCH(QString, layout);
        // Has to come before open(), since the window reads the style only as it starts.
        if (!format.isNull())
            m_fx->setConfig("CM", "Format", format.toString());
        open();
        m_form->show();
        // Changed after the start: no effect until the next one.
        m_fx->setConfig("CM", "Format", "OTHER");
        LayoutRecorder rec;
        rec.registerAll(m_form->layouts(), kLayouts);
        // Preview is clicked first because it leaves the window open; a print closes it.
        child<QPushButton>("btnPrint_1")->click();
        QVERIFY(m_form->isVisible());
        child<QPushButton>("btnPrint_0")->click();
        QCOMPARE(rec.calls.size(), 2);
        // Both buttons must use the layout chosen at the start, although the setting has since
        // become OTHER. The two calls differ only in the preview flag.
        QCOMPARE(rec.calls[0].layout, layout);
        QCOMPARE(rec.calls[0].args, args(true));
        QCOMPARE(rec.calls[1].layout, layout);
        QCOMPARE(rec.calls[1].args, args(false));
    }

    // The preview leaves the window open, and the print then sends one job, unloads that preview
    // and closes the window, which also empties the running key.
    void printAndPreviewThroughTheWindow() {
        m_fx->db.db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, amount, freight, dc, "
            "total, ordstatus) VALUES ('C1001', 'C/M', 0, 'C1', '2024-05-02', 25, 0, 0, -25, 0)");
        open();
        HookedSink sink;
        FakePreview preview;
        // Sink and preview are set before any click, so the output goes to these local objects.
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        m_form->show();
        m_fx->setHandOff("CMPrint", "Number", "C1001");
        poll();
        child<QPushButton>("btnPrint_1")->click();
        QCOMPARE(preview.shows, 1);
        QVERIFY(m_form->isVisible());
        child<QPushButton>("btnPrint_0")->click();
        QCOMPARE(sink.jobs().size(), std::size_t(1));
        QCOMPARE(preview.unloads, 1);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "cmprint"), QString());
        // The standard layout writes nothing.
        QCOMPARE(m_fx->db.db().queryValue("SELECT ordstatus FROM soinv")->toInt(), 0);
    }

    // A print run that a failure ended leaves the window open.
    void failedPrintStaysOpen() {
        // The Null invdate is what makes the layout fail; the amounts are all present.
        m_fx->db.db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, amount, freight, dc, "
            "total) VALUES ('C1001', 'C/M', 0, 'C1', NULL, 25, 0, 0, -25)");
        open();
        HookedSink sink;
        FakePreview preview;
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        m_form->show();
        m_fx->setHandOff("CMPrint", "Number", "C1001");
        poll();
        // The answer has to be in place before the click, because the error box opens while the
        // click is being handled.
        m_script->acknowledgeOkBoxes();
        child<QPushButton>("btnPrint_0")->click();
        QCOMPARE(m_script->messages().size(), 1);
        QVERIFY(m_script->messages()[0].startsWith(u"Error occured! Error Msg: "));
        QVERIFY(sink.jobs().empty());
        // The window stays up with its range, so the run can be started again.
        QVERIFY(m_form->isVisible());
    }
};

// The class has two bases, and moc requires QObject to be the first of them.
QTEST_MAIN(TestCmPrint)
#include "tst_cmprint.moc"
