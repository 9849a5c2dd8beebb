#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "docprint/arinvprint/mm_prtarinv.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The receivables invoice print window: start-up, the hand-off into the range, the two modes,
// the list's Del, the checks before printing and Print and Print Preview through the window.
class TestArInvPrint : public QObject, public PrintWindowTest<mm_prtarinv> {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no window, hand-off value or message
    // carries over from one case to the next.
    void init() { startWindowTest("arinvprint"); }
    void cleanup() { finishWindowTest(); }

    // The window starts in range mode. The test switches to the list and back, checking which
    // widgets show in each mode.
    void window() {
        open();
        m_form->show();
        QCOMPARE(m_form->windowTitle(), u" Invoice Print"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QVERIFY(child<QRadioButton>("Option1_1")->isChecked());
        QVERIFY(!child<QWidget>("Frame2")->isVisible());
        // While the window is open, Running holds this process's id; the tests that end the
        // program expect it to be empty.
        QCOMPARE(m_fx->handOff("Running", "arinvprint"),
                 QString::number(QCoreApplication::applicationPid()));
        savePng(*m_form, "arinvprint-range");
        child<QRadioButton>("Option1_0")->click();
        QVERIFY(child<QWidget>("Frame2")->isVisible());
        QVERIFY(!child<QLineEdit>("txtfrom_0")->isVisible());
        // isHidden reads the widget's own flag, so this holds only if Check1_0 itself was hidden,
        // not merely because a parent is.
        QVERIFY(child<QWidget>("Check1_0")->isHidden());
        child<QListWidget>("List1")->addItems({"105", "1001"});
        savePng(*m_form, "arinvprint-list");
        // Text set while the box is out of sight must be gone after the return to range mode, so
        // an old number cannot slip into a new range.
        child<QLineEdit>("txtfrom_0")->setText("X");
        child<QRadioButton>("Option1_1")->click();
        QVERIFY(child<QLineEdit>("txtfrom_0")->isVisible());
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), QString());
        QVERIFY(!child<QWidget>("Frame2")->isVisible());
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

    // An empty number2 hands over a single number, which fills both boxes. An empty typed list
    // means nobody touched the boxes, whereas a list of two empty strings means they were cleared
    // by hand. An empty later means no second hand-off.
    void handOff_data() {
        QTest::addColumn<QString>("number2");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("Number") << "" << QStringList{} << ""
                                << "105"
                                << "105";
        QTest::newRow("with Number2") << "110" << QStringList{} << ""
                                      << "105"
                                      << "110";
        QTest::newRow("a new number") << "" << QStringList{} << "106"
                                      << "106"
                                      << "106";
        // Number 107 arrives after 200 and 210 were typed, and the typed range wins. In the next
        // row the boxes were emptied, so the new number fills them again.
        QTest::newRow("typed range kept") << "" << QStringList{"200", "210"} << "107"
                                          << "200"
                                          << "210";
        QTest::newRow("emptied boxes refilled") << "" << QStringList{"", ""} << "106"
                                                << "106"
                                                << "106";
    }
    void handOff() {
        QFETCH(QString, number2);
        QFETCH(QStringList, typed);
        QFETCH(QString, later);
        QFETCH(QString, from);
        QFETCH(QString, to);
        open();
        m_fx->setHandOff("ArInvPrint", "Number", "105");
        m_fx->setHandOff("ArInvPrint", "Number2", number2);
        // The first poll has to come before the typing: it puts 105 into the boxes, and the typed
        // text then replaces it.
        poll();
        if (!typed.isEmpty()) {
            child<QLineEdit>("txtfrom_0")->setText(typed[0]);
            child<QLineEdit>("txtfrom_1")->setText(typed[1]);
        }
        if (!later.isEmpty()) {
            m_fx->setHandOff("ArInvPrint", "Number", later);
            poll();
        }
        QCOMPARE(child<QLineEdit>("txtfrom_0")->text(), from);
        QCOMPARE(child<QLineEdit>("txtfrom_1")->text(), to);
    }

    void upperCase() {
        open();
        m_form->show();
        QLineEdit* box = child<QLineEdit>("txtfrom_0");
        // keyClicks sends a key event per character, so the capitals are checked as they appear
        // during typing. The caret must still end up behind the last character.
        QTest::keyClicks(box, "a12");
        QCOMPARE(box->text(), u"A12"_s);
        QCOMPARE(box->cursorPosition(), 3);
    }

    void deletedHandOffFileEnds() {
        open();
        // A spy records only signals sent after it is made, so it is set up before the file goes
        // and the poll notices.
        QSignalSpy ended(&m_form->frame().session().poller(), &report::HandOffPoller::endRequested);
        QVERIFY(QFile::remove(m_fx->rptIniPath()));
        poll();
        QCOMPARE(ended.count(), 1);
    }

    void emptyRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A From of one blank counts as empty, the same as no text.
        QTest::newRow("From") << " "
                              << "110"
                              << "Must have starting invoice # to print here!"
                              << "txtfrom_0";
        QTest::newRow("To") << "105"
                            << ""
                            << "Must have ending invoice # to print here!"
                            << "txtfrom_1";
    }
    void emptyRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        m_form->show();
        // QApplication::focusWidget() gives a widget only while the application has an active
        // window, so the focus check below depends on this call.
        QApplication::setActiveWindow(m_form.get());
        child<QLineEdit>("txtfrom_0")->setText(from);
        child<QLineEdit>("txtfrom_1")->setText(to);
        // The answer must be arranged before the click, because the message comes up while the
        // click is being handled.
        m_script->acknowledgeOkBoxes();
        child<QPushButton>("btnpreview")->click();
        QCOMPARE(m_script->messages(), QStringList{message});
        QCOMPARE(m_script->calls(Dialogs::CallKind::Message).at(0).title, u"Tovan"_s);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(qPrintable(focus)));
        // A missing number leaves the window open for correction, unlike an empty list, which ends
        // the program.
        QVERIFY(m_form->isVisible());
    }

    void del() {
        open();
        child<QRadioButton>("Option1_0")->click();
        m_script->acknowledgeOkBoxes();
        child<QPushButton>("Command1")->click();
        QCOMPARE(m_script->messages(), QStringList{u"No list to delete!"_s});
        QListWidget* list = child<QListWidget>("List1");
        list->addItems({"300", "100", "200"});
        QCOMPARE(list->item(0)->text(), u"100"_s);  // kept sorted
        child<QPushButton>("Command1")->click();
        QCOMPARE(list->count(), 3);  // none selected
        // Sorted, the rows are 100, 200, 300, so row 1 is 200. Once it is deleted, 300 moves up
        // from row 2 to row 1, which the last check reads.
        list->setCurrentRow(1);
        child<QPushButton>("Command1")->click();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), u"300"_s);
    }

    void printEmptyListEnds() {
        open();
        m_form->show();
        child<QRadioButton>("Option1_0")->click();
        // The From box holds a number, yet list mode must not fall back on it: the empty list
        // alone decides.
        child<QLineEdit>("txtfrom_0")->setText("105");
        m_script->acknowledgeOkBoxes();
        child<QPushButton>("btnprint")->click();
        QCOMPARE(m_script->messages(), QStringList{u"No invoice list to print!"_s});
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "arinvprint"), QString());
    }

    // The list prints in its order and is left as it is; a range print empties it and ends the
    // program.
    void printThroughTheWindow() {
        // Both rows carry arinvflag 1, which marks them as receivables documents, and they differ
        // only in their number.
        for (const char* n : {"105", "106"})
            m_fx->db.db().execute(
                "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, orddate, duedate, "
                "amount, tax, total) VALUES (?, 'INV', 1, 'C1', '2024-05-02', '2024-05-01', "
                "'2024-06-01', 25, 0, 25)",
                {n});
        open();
        HookedSink sink;
        FakePreview preview;
        // The sink and the preview are set before any button is clicked, so that both runs are
        // recorded here.
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        m_form->show();
        child<QRadioButton>("Option1_0")->click();
        QListWidget* list = child<QListWidget>("List1");
        list->addItems({"106", "105"});
        child<QPushButton>("btnpreview")->click();
        QCOMPARE(preview.printableShows, 1);
        QCOMPARE(list->count(), 2);
        QVERIFY(m_form->isVisible());
        child<QRadioButton>("Option1_1")->click();
        // The range is entered after the switch back to range mode, since that switch empties the
        // From box.
        child<QLineEdit>("txtfrom_0")->setText("105");
        child<QLineEdit>("txtfrom_1")->setText("106");
        child<QPushButton>("btnprint")->click();
        // Each document is a print job of its own, so 105 to 106 gives two.
        QCOMPARE(sink.jobs().size(), std::size_t(2));
        QCOMPARE(list->count(), 0);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "arinvprint"), QString());
    }
};

QTEST_MAIN(TestArInvPrint)
#include "tst_arinvprint.moc"
