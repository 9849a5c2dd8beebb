/*
 * Runs the check print window against a test database, with the dialogs answered by script. A
 * payment number is handed over, usually before the window opens; a click on the print button
 * draws the check and opens the check form, whose controls are worked from inside an onForm
 * callback. Callbacks and answers must be registered before that click, because the form and its
 * boxes come up during it. Clock, user id and the check form's instance are shared by the whole
 * process, so cleanup puts them back for the next test.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "base/Clock.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "docprint/checkprint/fvantorcheck.h"
#include "docprint/checkprint/mm_PrintCheck.h"
#include "tests/docprint/CheckFixture.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PreviewView.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;
using checkprint::CheckOutcome;

namespace {

// The control must have both the name and the type T, or findChild gives null. qFatal then ends
// the run naming the control, instead of a crash on a null pointer later.
template <class T>
T* in(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A QRgb carries alpha in its top byte. The mask takes it off, so an opaque white 0xFFFFFFFF
// becomes 0xFFFFFF and can be compared with kGrey and kWhite.
QRgb background(QLineEdit* box) {
    return box->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
}

}  // namespace

// The check print program's window and check form: the start, the hand-off, the print command,
// the print range with its checks, printing on the chosen printer, and the closing steps.
class TestCheckPrint : public QObject, public PrintWindowTest<mm_PrintCheck> {
    Q_OBJECT

private slots:
    void init() {
        startWindowTest("checkprint");
        // The records are built on the fixture's database, so startWindowTest has to come first.
        // CK2 gets a payee of its own, by which secondHandOff tells the two checks apart.
        m_records = std::make_unique<CheckRecords>(m_fx->db);
        m_records->addNames();
        m_records->addPayment("CK1");
        m_records->addApLines("CK1", 3);
        m_records->addPayment("CK2", {{"custname", "Second Payee"}, {"amount", 77.0}});
        Clock::setForTesting(CheckFixture::printTime());
        report::gReportUserId = u"JANE"_s;
    }
    void cleanup() {
        // The window goes first, then the check form it loaded, then the records and last what
        // startWindowTest set up. A check form left loaded would carry its state into the next
        // test.
        m_form.reset();
        if (fvantorcheck::isLoaded())
            delete &fvantorcheck::instance();
        m_records.reset();
        finishWindowTest();
        Clock::setForTesting(std::nullopt);
        report::gReportUserId.clear();
    }

    void window() {
        handOver("CK1");
        open();
        m_form->show();
        QCOMPARE(m_form->windowTitle(), u" Check Printing"_s);
        QCOMPARE(child<QComboBox>("cmb_printers")->count(), 2);
        QCOMPARE(child<QComboBox>("cmb_printers")->currentText(), u"Alpha"_s);
        QLineEdit* number = child<QLineEdit>("Text1");
        // Form_Load takes up the number already handed over, so the test needs no poll here. The
        // box is read-only: the number comes in by hand-off, not by typing.
        QCOMPARE(number->text(), u"CK1"_s);
        QVERIFY(number->isReadOnly());
        QVERIFY(number->font().bold());
        QCOMPARE(child<QPushButton>("btnprint")->text(), u"&Preview && Print Check"_s);
        // Running holds the process id while the program is open. Closing the window empties it,
        // and emptying it from outside ends the program, as runningEmptied shows.
        QCOMPARE(m_fx->handOff("Running", "checkprint"),
                 QString::number(QCoreApplication::applicationPid()));
        // Loading the check form for its printers leaves it unseen.
        QVERIFY(fvantorcheck::isLoaded());
        QVERIFY(!fvantorcheck::instance().isVisible());
        QVERIFY(m_form->height() >= WindowPlacement::pixels(1290));
        for (QWidget* w : m_form->findChildren<QWidget*>())
            QVERIFY2(m_form->rect().contains(w->geometry()), qPrintable(w->objectName()));
        savePng(*m_form, "checkprint-window");
    }

    void emptyNumber() {
        open();
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString());
        m_script->acknowledgeOkBoxes();
        child<QPushButton>("btnprint")->click();
        QCOMPARE(m_script->messages(), QStringList{u"Select a Pay. Register No. to Print.."_s});
        QCOMPARE(m_script->calls(Dialogs::CallKind::Message).at(0).title, u"Tovan"_s);
        QVERIFY(!m_form->lastOutcome());
    }

    // A number handed while the program waits replaces the one handed last, so the check drawn
    // is the payment handed last.
    void secondHandOff() {
        handOver("CK1");
        open();
        handOver("CK2");
        // One poll by hand takes the place of the waiting window's next look at the hand-off, so
        // the test depends on no timer.
        m_form->frame().session().poller().pollOnce();
        QCOMPARE(child<QLineEdit>("Text1")->text(), u"CK2"_s);
        // Holding the shared pointer keeps the document alive for the checks made after the
        // callback has ended.
        std::shared_ptr<const page::Document> shown;
        m_script->onForm("fvantorcheck", [&](QDialog& d) {
            shown = static_cast<fvantorcheck&>(d).vsPrinter().document();
        });
        child<QPushButton>("btnprint")->click();
        QVERIFY(shown);
        QVERIFY(shown->contains(1, u"Second Payee"));
        QVERIFY(!shown->contains(1, u"Delta Paper Mills"));
    }

    void startOfCheckForm() {
        handOver("CK1");
        open();
        // A failed QCOMPARE or QVERIFY in this callback leaves the lambda, not the test: the
        // failure is recorded, the rest of the callback, d.reject() included, is skipped, and the
        // test goes on after the click.
        m_script->onForm("fvantorcheck", [&](QDialog& d) {
            d.show();
            QCOMPARE(d.windowTitle(), u" Print Check Preview"_s);
            QCOMPARE(d.y(), WindowPlacement::pixels(100));
            auto* view = d.findChild<page::PreviewView*>("vsPrinter");
            QCOMPARE(view->height(), d.height() - WindowPlacement::pixels(1400));
            QCOMPARE(in<QLabel>(d, "lblZoom")->text(), QString::number(view->zoom()));
            QCOMPARE(in<QGroupBox>(d, "Frame1")->title(), u" Print Range "_s);
            QVERIFY(in<QRadioButton>(d, "Option1_0")->isChecked());
            // At the start the boxes are empty and grey but still enabled; clicking back to
            // Option1_0 further down also disables them.
            for (const char* name : {"prange_0", "prange_1"}) {
                QLineEdit* box = in<QLineEdit>(d, name);
                QCOMPARE(box->text(), QString());
                QVERIFY(box->isEnabled());
                QCOMPARE(background(box), fvantorcheck::kGrey);
            }
            QCOMPARE(in<QPushButton>(d, "cmdPrint_0")->text(), u"&Print"_s);
            QVERIFY(in<QPushButton>(d, "cmdPrint_0")->isVisible());
            QVERIFY(in<QPushButton>(d, "Command1")->isVisible());
            // Nothing of the bar outside it.
            auto* bar = in<QWidget>(d, "picPrinterControlBar");
            // geometry() is relative to the parent, so the check is kept to the bar's direct
            // children, whose places can be compared with its rect.
            for (QWidget* w : bar->findChildren<QWidget*>()) {
                if (w->isVisible() && w->parentWidget() == bar)
                    QVERIFY2(bar->rect().contains(w->geometry()), qPrintable(w->objectName()));
            }
            savePng(d, "fvantorcheck");
            // Choosing a page range fills both boxes with 1, the first and last page of this
            // one-page check, turns them white and puts the focus in the first.
            in<QRadioButton>(d, "Option1_1")->click();
            QCOMPARE(in<QLineEdit>(d, "prange_0")->text(), u"1"_s);
            QCOMPARE(in<QLineEdit>(d, "prange_1")->text(), u"1"_s);
            QCOMPARE(background(in<QLineEdit>(d, "prange_0")), fvantorcheck::kWhite);
            QCOMPARE(d.focusWidget(), in<QLineEdit>(d, "prange_0"));
            savePng(d, "fvantorcheck-pages");
            // The keys go through the amount key filter.
            QLineEdit* from = in<QLineEdit>(d, "prange_0");
            // Typing would replace a selected 1, so the selection is dropped and the cursor set
            // behind the digit. Of x, the point and 5 the filter lets the 5 through, and 1 becomes
            // 15.
            from->deselect();
            from->setCursorPosition(1);
            QTest::keyClicks(from, "x.5");
            QCOMPARE(from->text(), u"15"_s);
            in<QRadioButton>(d, "Option1_0")->click();
            QCOMPARE(from->text(), QString());
            QVERIFY(!from->isEnabled());
            QCOMPARE(background(from), fvantorcheck::kGrey);
            d.reject();
        });
        child<QPushButton>("btnprint")->click();
        // Drawn speaks of the layout, not of printing: the form was closed here without a print
        // job.
        QCOMPARE(*m_form->lastOutcome(), CheckOutcome::Drawn);
        // "&Close" goes back to the waiting window.
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "checkprint"),
                 QString::number(QCoreApplication::applicationPid()));
    }

    // The check has one page, so 2 is beyond the end. From is checked before To: with 2 and 2 the
    // message is about From. A value equal to the total is allowed, so 1 to 1 prints. An empty
    // From counts like 0 and gets the same message.
    void range_data() {
        QTest::addColumn<bool>("pages");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");  // empty: printed
        QTest::addColumn<QString>("focus");
        QTest::newRow("all, boxes ignored") << false << "0"
                                            << "9"
                                            << ""
                                            << "";
        QTest::newRow("one page") << true << "1"
                                  << "1"
                                  << ""
                                  << "";
        QTest::newRow("from 0") << true << "0"
                                << "1"
                                << "From Page number should be bigger than 0!"
                                << "prange_0";
        QTest::newRow("from empty") << true << ""
                                    << "1"
                                    << "From Page number should be bigger than 0!"
                                    << "prange_0";
        QTest::newRow("from beyond") << true << "2"
                                     << "2"
                                     << "From Page number should be smaller than total pages!"
                                     << "prange_0";
        QTest::newRow("to below from") << true << "1"
                                       << "0"
                                       << "To Page number should be bigger than From Page number!"
                                       << "prange_0";
        QTest::newRow("to beyond") << true << "1"
                                   << "2"
                                   << "To Page number should be smaller than total pages!"
                                   << "prange_1";
    }
    void range() {
        QFETCH(bool, pages);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        handOver("CK1");
        open();
        // Index 1 is Beta, not the printer selected at the start, so the recorded request proves
        // that the choice was carried through to the print job.
        child<QComboBox>("cmb_printers")->setCurrentIndex(1);
        page::RecordingPrintSink sink;
        m_form->setPrintSink(&sink);
        bool stayed = false;
        m_script->onForm("fvantorcheck", [&](QDialog& d) {
            d.show();
            if (pages)
                in<QRadioButton>(d, "Option1_1")->click();
            // The boxes are set after the option, whose click would overwrite them with 1. In the
            // first data row the option is not clicked, and 0 and 9 must have no effect.
            in<QLineEdit>(d, "prange_0")->setText(from);
            in<QLineEdit>(d, "prange_1")->setText(to);
            in<QPushButton>(d, "cmdPrint_0")->click();
            // Noted inside the callback, right after the click, where it tells whether printing
            // itself closed the form.
            stayed = d.isVisible();
            if (!message.isEmpty()) {
                QCOMPARE(d.focusWidget(), in<QLineEdit>(d, qPrintable(focus)));
                QCOMPARE(in<QLineEdit>(d, "prange_0")->text(), from);
            }
        });
        if (!message.isEmpty())
            m_script->answer(MsgAnswer::Ok);
        child<QPushButton>("btnprint")->click();
        if (!message.isEmpty()) {
            QCOMPARE(m_script->messages(), QStringList{message});
            const Dialogs::Call box = m_script->calls(Dialogs::CallKind::Message).at(0);
            QCOMPARE(box.icon, MsgIcon::None);
            QCOMPARE(box.title, u"Tovan"_s);
            QVERIFY(stayed);
            QCOMPARE(sink.jobs().size(), std::size_t(0));
            QVERIFY(m_form->isVisible());
            return;
        }
        QVERIFY(!stayed);
        QCOMPARE(sink.jobs().size(), std::size_t(1));
        const page::PrintRequest& r = sink.jobs().at(0).request;
        QCOMPARE(r.printer, u"Beta"_s);
        QCOMPARE(r.fromPage, 1);
        // All pages are asked for as 1 to -1; with the range chosen, the numbers from the boxes go
        // into the request.
        QCOMPARE(r.toPage, pages ? 1 : -1);
        const page::Document& printed = sink.jobs().at(0).document;
        QVERIFY(printed.contains(1, u"Delta Paper Mills"));
        // The second stub: the printing time from the clock, the signed-on user.
        QVERIFY(std::any_of(
            printed.pages[0].ops.begin(), printed.pages[0].ops.end(), [](const page::Op& op) {
                // An op may hold something other than text; get_if then gives null and the op is
                // passed over. endsWith is enough because the run begins with the payee part,
                // which kinds() in tst_checklayout.cpp covers.
                const auto* r = std::get_if<page::TextRun>(&op.what);
                return r && r->text.endsWith(u"TRANS DATE : 06/10/25    14:05    USER ID : JANE");
            }));
        // The program has ended: its window closed, Running and the handed number empty.
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_fx->handOff("Running", "checkprint"), QString());
        QCOMPARE(m_fx->handOff("CheckPrint", "Number"), QString());
        QVERIFY(!fvantorcheck::isLoaded() || !fvantorcheck::instance().isVisible());
    }

    void failingPrintJob() {
        handOver("CK1");
        open();
        page::RecordingPrintSink sink;
        // A job that fails must not end the program: the form stays open, and the handed number is
        // kept because the closing steps have not run. The message names Alpha, the printer
        // selected without a choice.
        sink.setFailing(true);
        m_form->setPrintSink(&sink);
        bool stayed = false;
        m_script->onForm("fvantorcheck", [&](QDialog& d) {
            d.show();
            in<QPushButton>(d, "cmdPrint_0")->click();
            stayed = d.isVisible();
        });
        m_script->answer(MsgAnswer::Ok);
        child<QPushButton>("btnprint")->click();
        QVERIFY(stayed);
        QCOMPARE(m_script->messages(), QStringList{u"The check could not be printed on Alpha."_s});
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_fx->handOff("CheckPrint", "Number"), u"CK1"_s);
    }

    // What the print command shows for each outcome of the layout: a number with no payment is
    // named in a box, not shown as an empty preview.
    void outcomes_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("formShown");
        QTest::addColumn<int>("messages");
        QTest::newRow("unknown number") << "CK9" << int(CheckOutcome::NoPayment) << false << 1;
        QTest::newRow("a billion") << "CKB" << int(CheckOutcome::Refused) << false << 1;
        QTest::newRow("a failing query") << "CK1" << int(CheckOutcome::Failed) << false << 1;
    }
    void outcomes() {
        QFETCH(QString, number);
        QFETCH(int, outcome);
        QFETCH(bool, formShown);
        QFETCH(int, messages);
        m_records->addPayment("CKB", {{"amount", 1000000000.0}});
        // Dropped after init has stored the records; the read of the G/L lines then fails although
        // the payment itself is on file.
        if (outcome == int(CheckOutcome::Failed))
            m_fx->db.db().execute("DROP TABLE glckdetail");
        handOver(number);
        open();
        m_script->acknowledgeOkBoxes();
        bool empty = false;
        if (formShown)
            m_script->onForm("fvantorcheck", [&](QDialog& d) {
                empty = !static_cast<fvantorcheck&>(d).vsPrinter().document();
            });
        child<QPushButton>("btnprint")->click();
        QCOMPARE(int(*m_form->lastOutcome()), outcome);
        QCOMPARE(m_script->calls(Dialogs::CallKind::Form).size(), formShown ? 1 : 0);
        QCOMPARE(m_script->messages().size(), messages);
        if (formShown)
            QVERIFY(empty);
        // For this outcome the layout itself stays silent, so the box comes from the window. For
        // the other two the layout shows its own box, and the window must not add a second one.
        if (outcome == int(CheckOutcome::NoPayment))
            QCOMPARE(m_script->messages().value(0),
                     u"Pay. Register No : CK9 not found! No pay. register selected."_s);
    }

    void closingSteps() {
        handOver("CK1");
        open();
        // Closing empties both fields: Running no longer names a process, and the number is not
        // left behind for the next start to take up.
        m_form->close();
        QCOMPARE(m_fx->handOff("Running", "checkprint"), QString());
        QCOMPARE(m_fx->handOff("CheckPrint", "Number"), QString());
    }

    // An emptied Running ends the program at once, without the closing steps.
    void runningEmptied() {
        handOver("CK1");
        open();
        m_fx->setHandOff("Running", "checkprint", QString());
        // The poll finds Running emptied and ends the program. The close() after it must then
        // leave the hand-off alone, so Number still holds CK1.
        m_form->frame().session().poller().pollOnce();
        m_form->close();
        QCOMPARE(m_fx->handOff("CheckPrint", "Number"), u"CK1"_s);
    }

    void failedDatabaseOpen() { verifyFailedDatabaseOpen(); }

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
        m_fx->addRight("CLERK", "checkprint", view, 0);
        m_script->acknowledgeOkBoxes();
        QCOMPARE(report::initReportProgram(m_fx->reportsFolder), allowed);
        QCOMPARE(m_script->messages(),
                 allowed
                     ? QStringList{}
                     : QStringList{u"Access Denied! Need Permission!\nThe program \"checkprint\" "
                                   "needs the View right, which level CLERK lacks. An "
                                   "administrator grants it in Security Setup."_s});
        if (allowed)
            QCOMPARE(report::gReportUserId, u"JANE"_s);
        report::unloadReportProgram();
    }

private:
    void handOver(const QString& number) { m_fx->setHandOff("CheckPrint", "Number", number); }

    void open() {
        m_form = std::make_unique<mm_PrintCheck>();
        // A failed QVERIFY returns from open() and not from the calling test, which then goes on
        // with a window that open() has not shown.
        QVERIFY(m_form->Form_Load(m_fx->database()));
        m_form->show();
    }

    std::unique_ptr<CheckRecords> m_records;
};

QTEST_MAIN(TestCheckPrint)
#include "tst_checkprint.moc"
