/*
 * Works the debit memo print window through its widgets, with keys and clicks, and checks its
 * boxes, focus, messages and output. The base class supplies the fixture, the form and the dialog
 * script, and startWindowTest has to run before they are used. Each test then calls open, which
 * loads and shows the form. A number from another program is imitated by hand, which writes the
 * hand-off entry and polls for it.
 */
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/mm_frmcal.h"
#include "docprint/dmprint/mm_PrtPoDm.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The debit memo print window: start-up, the hand-off into the number box, the shipping boxes
// and the calendar, the checks before printing, and every press ending the program.
class TestDmPrint : public QObject, public PrintWindowTest<mm_PrtPoDm> {
    Q_OBJECT

private slots:
    // The row is inserted through m_fx, so startWindowTest comes first. DM1 is the one memo added
    // here; the tests use X and NONE as numbers that are not found.
    void init() {
        startWindowTest("dmprint");
        m_fx->db.db().execute(
            "INSERT INTO poinv (invno, type, apinvflag, custno, invdate, amount, freight, dc, "
            "total) VALUES ('DM1', 'D/M', 0, 'V1', '2024-04-02', 25, 0, 0, -25)");
    }
    void cleanup() { finishWindowTest(); }

    void window() {
        open();
        QCOMPARE(m_form->windowTitle(), u" Debit Memo Print"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QCOMPARE(child<QLineEdit>("tbox_5")->text(), u"Debit Memo"_s);
        QCOMPARE(child<QLineEdit>("tbox_5")->maxLength(), 28);
        for (const char* box : {"tbox_1", "tbox_2", "tbox_3", "tbox_4"})
            QCOMPARE(child<QLineEdit>(box)->maxLength(), 35);
        QVERIFY(child<DateMaskEdit>("meperiod_0")->isBlank());
        // While the window is up, the Running entry holds the process id as text. pressesEnd
        // checks that it is empty again afterwards.
        QCOMPARE(m_fx->handOff("Running", "dmprint"),
                 QString::number(QCoreApplication::applicationPid()));
        savePng(*m_form, "dmprint-window");
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

    // The box takes a handed number while empty or still showing the last one, never over a
    // typed one.
    void handOff() {
        open();
        QLineEdit* box = child<QLineEdit>("tbox_0");
        hand("DM1");
        QCOMPARE(box->text(), u"DM1"_s);
        hand("DM2");
        QCOMPARE(box->text(), u"DM2"_s);
        // Nothing new is handed over here: the poll fills the emptied box with the last number
        // again.
        box->clear();
        poll();
        QCOMPARE(box->text(), u"DM2"_s);
        // DM9 is neither empty nor the last number taken, DM2, so DM3 must not replace it.
        box->setText("DM9");
        hand("DM3");
        QCOMPARE(box->text(), u"DM9"_s);
    }

    void upperCaseAndEnter() {
        open();
        QLineEdit* box = child<QLineEdit>("tbox_0");
        box->setFocus();
        QTest::keyClicks(box, "dm1");
        QCOMPARE(box->text(), u"DM1"_s);
        // Return leads from the number to the title in tbox_5 and from there to tbox_1, which is
        // not the order of the numbers in the names.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("tbox_5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("tbox_1"));
        QLineEdit* party = child<QLineEdit>("tbox_1");
        QTest::keyClicks(party, "Ocean");
        QCOMPARE(party->text(), u"Ocean"_s);  // the party lines keep their case
    }

    void calendar_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("F2") << true;
    }
    void calendar() {
        QFETCH(bool, byKey);
        open();
        auto* date = child<DateMaskEdit>("meperiod_0");
        // Set before the calendar is opened, because the handler acts while the dialog is up: it
        // picks the day and presses OK in the user's place.
        m_script->onForm("mm_frmcal", [](QDialog& d) {
            auto& cal = static_cast<mm_frmcal&>(d);
            cal.calendarWidget()->setSelectedDate(QDate(2024, 7, 4));
            cal.btnOK_Click();
        });
        if (byKey) {
            date->setFocus();
            QTest::keyClick(date, Qt::Key_F2);
        } else {
            child<QPushButton>("btncal_0")->click();
        }
        QCOMPARE(date->text(), u"07/04/2024"_s);
        QCOMPARE(QApplication::focusWidget(), date);
    }

    // An empty date passes, so the date is optional. A refused row names the box that must have
    // the focus afterwards.
    void check_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");  // empty: it passes
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty date") << "DM1"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("two-digit year") << " DM1 "
                                        << "03/15/97"
                                        << ""
                                        << "";
        QTest::newRow("four-digit year") << "DM1"
                                         << "03/15/1997"
                                         << ""
                                         << "";
        QTest::newRow("no such day")
            << "DM1"
            << "02/30/97"
            << "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY "
               "format! ex) 03/15/97  or  03/15/1997"
            << "meperiod_0";
        QTest::newRow("unknown number") << "X"
                                        << ""
                                        << "D/M # : X  Not Found !"
                                        << "tbox_0";
    }
    void check() {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        child<QLineEdit>("tbox_0")->setText(number);
        auto* box = child<DateMaskEdit>("meperiod_0");
        // The date is typed from the first place of the mask and without slashes, which the mask
        // already holds: 02/30/97 is keyed as 023097.
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClicks(box, QString(date).remove(u'/'));
        if (!message.isEmpty())
            m_script->acknowledgeOkBoxes();
        QCOMPARE(m_form->checkDebitMemoInput(), message.isEmpty());
        // Comparing the whole list also catches a message in a row that should pass, or a second
        // one in a row that should not.
        QCOMPARE(m_script->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(qPrintable(focus)));
    }

    // Every press ends the program: a refused check, a preview, a print.
    void pressesEnd_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("shows");
        QTest::newRow("print") << "BtnPrint_0"
                               << "DM1" << 1 << 0;
        QTest::newRow("preview") << "BtnPrint_1"
                                 << "DM1" << 0 << 1;
        QTest::newRow("refused") << "BtnPrint_0"
                                 << "NONE" << 0 << 0;
    }
    void pressesEnd() {
        QFETCH(QString, button);
        QFETCH(QString, number);
        QFETCH(int, jobs);
        QFETCH(int, shows);
        open();
        // Both must be in place before the press, because the click does the whole job before it
        // returns.
        HookedSink sink;
        FakePreview preview;
        m_form->setPrintSink(&sink);
        m_form->setPreview(&preview);
        child<QLineEdit>("tbox_0")->setText(number);
        m_script->acknowledgeOkBoxes();
        child<QPushButton>(qPrintable(button))->click();
        QCOMPARE(int(sink.jobs().size()), jobs);
        QCOMPARE(preview.shows, shows);
        // Holds for the refused row as well: the window is gone although nothing was printed or
        // shown.
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "dmprint"), QString());
    }

private:
    // The window is made active because QApplication::focusWidget reports the focus of the active
    // window, and several tests compare it.
    void open() {
        m_form = std::make_unique<mm_PrtPoDm>();
        QVERIFY(m_form->Form_Load(m_fx->database()));
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
    }
    void hand(const QString& number) {
        m_fx->setHandOff("PODMPrint", "Number", number);
        poll();
    }
};

QTEST_MAIN(TestDmPrint)
#include "tst_dmprint.moc"
