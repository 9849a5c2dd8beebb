/*
 * Drives the sales order form with scripted dialog answers and checks three things: the messages
 * shown, the database rows left behind and the state of the form. The tests start from
 * storedOrder(), which saves a new order and shows it, and several then change the stored rows
 * behind the open form before they press a button. Answers and input box handlers must be queued
 * on the Dialogs::Script before the click, because the dialogs open while the click is being
 * handled. init() builds a new OrderEntryFixture before each test or data row and cleanup() drops
 * it.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>

#include "base/IniFile.h"
#include "common/ReportHandOff.h"
#include "common/SmallDialogs.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "tests/support/Refusals.h"
#include "ui/Dialogs.h"

// The commands on a shown order: the void, the cancel of what is left of it, and the print
// hand-off to its print program.
class TestOrderVoid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void voidRefusedAfterShipping();
    void depositRefusesBoth_data();
    void depositRefusesBoth();
    void cancelRefusedByState_data();
    void cancelRefusedByState();
    void cancelNeedsItsRight();
    void memoCancelled_data();
    void memoCancelled();
    void voided();
    void memoTakenByEnter();
    void refusedPostingKeepsNoLock_data();
    void refusedPostingKeepsNoLock();
    void voidAfterCancel();
    void print();
    void printWithoutProgram_data();
    void printWithoutProgram();

private:
    // Order SO000100 of five B1 and two B2, saved and shown.
    std::unique_ptr<so_frmso> storedOrder() {
        // The line boxes are reused for both items, so the steps must keep this order: look up the
        // item, enter the quantity, then btnOK_Click() to take the line before the next item
        // overwrites the boxes.
        auto form = m_fx->newOrder();
        for (const auto& [item, quantity] :
             {QPair<QString, QString>{"B1", "5"}, QPair<QString, QString>{"B2", "2"}}) {
            box(form.get(), "txtItemNo")->setText(item);
            form->itemEntry().lookUpLineItem();
            box(form.get(), "txtOrder")->setText(quantity);
            form->itemEntry().txtOrder_LostFocus();
            form->lineEntry().btnOK_Click();
        }
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
        click(form.get(), "btnSave");
        // Loading the order again by its number puts the form on the stored record, which the
        // void, cancel and print commands act on.
        form->showscreen("SO000100");
        return form;
    }
    // The memo typed into the input box and taken.
    static void memo(Dialogs::Script& script, const QString& text) {
        // The text is captured by value because the handler runs later, when the box opens, and
        // memo() has returned by then.
        script.onForm("mm_inputbox", [text](QDialog& d) {
            d.findChild<QLineEdit*>("txtAnswer")->setText(text);
            static_cast<mm_inputbox&>(d).btnOK_Click();
        });
    }
    double onso(const QString& item) {
        // The figure on the item row that the order holds: B1 stands at 5 while the order is open
        // and must be back at 0 after a void or a cancel.
        return m_fx->fx.db().query("SELECT onso FROM item WHERE uid = ?", {item}).toDouble(u"onso");
    }
    int count(const QString& table, const QString& where = {}) {
        return m_fx->fx.fx.db.count(table, where);
    }
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderVoid::initTestCase() {
    // A skip in initTestCase() makes Qt Test skip the test functions of the whole class.
    // refusedPostingKeepsNoLock() depends on this too, since its trigger uses SQLite's
    // RAISE(ABORT).
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOrderVoid::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // The prefix SO, six digits and a next number of 100 give SO000100, which storedOrder() loads
    // and the expected texts contain.
    m_fx->fx.numbering("no_salesorder", 0, "SO", 6, 100);
    m_fx->addItem("B1", "Bolt");
    m_fx->addItem("B2", "Nut", {{"price", 2.0}});
    // This flag is global and outlives the fixture, so cleanup() has to clear it again.
    desk::gRightCache.allowAll = true;
}

void TestOrderVoid::cleanup() {
    desk::gRightCache.allowAll = false;
    m_fx.reset();
}

void TestOrderVoid::voidRefusedAfterShipping() {
    Dialogs::Script script;
    auto form = storedOrder();
    // Of the 5 ordered, 2 are now shipped and 3 are left. The rows change after the form has
    // loaded the order, so the refusal has to come from what is stored when the button is pressed.
    m_fx->fx.db().execute("UPDATE sodetail SET qshp = 2, qbord = 3 WHERE itemno = 'B1'");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    // Refused before anything is asked.
    QCOMPARE(script.messages(),
             QStringList{"Sales Order with a shipping history can't be voided! If you want to "
                         "cancel the remaining quantity for this Sales Order then click 'Cancel "
                         "Order' button to cancel the Sales Order!"});
    QCOMPARE(count("so"), 1);
    QVERIFY(form->recordShown());
    // Cancelling what is left is allowed.
    script.clearLog();
    script.answer(MsgAnswer::Yes);
    memo(script, "customer gone");
    click(form.get(), "btnCancelOrder");
    QCOMPARE(script.messages(), QStringList{"Cancel current Sales Order ?"});
    // Unlike a void, a cancel keeps the order row: it is marked with payflag 4 and carries the
    // memo.
    QCOMPARE(count("so", "payflag = 4 AND memo = 'customer gone'"), 1);
    QCOMPARE(count("locktable"), 0);
    // A finished cancel empties the form and puts the focus on the Add button, ready for the next
    // order.
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "btnAdd"));
}

void TestOrderVoid::depositRefusesBoth_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    QTest::newRow("void") << "btnDelete"
                          << "Void current Sales Order ?";
    QTest::newRow("cancel") << "btnCancelOrder"
                            << "Cancel current Sales Order ?";
}

void TestOrderVoid::depositRefusesBoth() {
    QFETCH(QString, command);
    QFETCH(QString, question);
    Dialogs::Script script;
    auto form = storedOrder();
    // The deposit is set on the stored order after the form has shown it, so the form itself was
    // loaded without one.
    m_fx->fx.db().execute("UPDATE so SET prepayment = 50, prepaymentremain = 50");
    // Yes goes to the question and Ok to the refusal. The deposit is reported only after the
    // question, whereas the shipping refusal of a void comes before it.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), command.toLatin1().constData());
    QCOMPARE(script.messages(),
             QStringList({question,
                          "There's a unapplied deposit/prepayment for this Sales Order No. : "
                          "SO000100 ! Please remove the Sales Order No. from Customer "
                          "Deposit/Prepayment Entry then try again!"}));
    // A refusal at this point must leave the order open, the lock given back and the quantity of
    // B1 still on order.
    QCOMPARE(count("so", "payflag = 0"), 1);
    QCOMPARE(count("locktable"), 0);
    QCOMPARE(onso("B1"), 5.0);
}

void TestOrderVoid::cancelRefusedByState_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("message");
    QTest::newRow("completed") << 3 << "Cannot cancel the completed order!";
    QTest::newRow("cancelled") << 4 << "Cannot cancel the canceled order!";
}

void TestOrderVoid::cancelRefusedByState() {
    QFETCH(int, payflag);
    QFETCH(QString, message);
    Dialogs::Script script;
    auto form = storedOrder();
    // The form loaded the order while payflag was 0. The message differs for 3 and 4, so the
    // command must read the stored state again instead of relying on what the form shows.
    m_fx->fx.db().execute("UPDATE so SET payflag = ?", {payflag});
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnCancelOrder");
    QCOMPARE(script.messages(), QStringList({"Cancel current Sales Order ?", message}));
    QCOMPARE(count("so", QString("payflag = %1").arg(payflag)), 1);
    QCOMPARE(count("locktable"), 0);
}

void TestOrderVoid::cancelNeedsItsRight() {
    Dialogs::Script script;
    auto form = storedOrder();
    // The rights are taken away only now, because storedOrder() has to enter and save the order
    // with them.
    desk::gRightCache.allowAll = false;
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnCancelOrder");
    // The question still comes first; the missing right is reported only after it is answered with
    // Yes.
    QCOMPARE(refusalsCut(script.messages()),
             QStringList({"Cancel current Sales Order ?", "Access Denied! Need Permission!"}));
    QCOMPARE(count("so", "payflag = 0"), 1);
    QCOMPARE(count("locktable"), 0);
}

void TestOrderVoid::memoCancelled_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("void") << "btnDelete";
    QTest::newRow("cancel") << "btnCancelOrder";
}

void TestOrderVoid::memoCancelled() {
    QFETCH(QString, command);
    Dialogs::Script script;
    auto form = storedOrder();
    script.answer(MsgAnswer::Yes);
    QStringList captions;
    // The handler notes the title, the prompt and the longest text the box accepts, then leaves
    // the box through its Cancel button. Capturing by reference works because the box opens and
    // closes within the click below.
    script.onForm("mm_inputbox", [&](QDialog& d) {
        captions << d.windowTitle() << static_cast<mm_inputbox&>(d).prompt()
                 << QString::number(d.findChild<QLineEdit*>("txtAnswer")->maxLength());
        static_cast<mm_inputbox&>(d).btnCancel_Click();
    });
    click(form.get(), command.toLatin1().constData());
    // For the void just the title and the prompt are compared. For the cancel the limit of 30
    // characters is checked as well.
    if (command == "btnDelete")
        QCOMPARE(captions.mid(0, 2), QStringList({"Void Memo", "Enter Void Memo .."}));
    else
        QCOMPARE(captions, QStringList({"Cancel Memo", "Enter Cancel Memo ..", "30"}));
    // Giving up at the memo ends the whole command, although the question was already answered
    // with Yes: the order stays open and shown, and no lock remains.
    QCOMPARE(count("so", "payflag = 0"), 1);
    QCOMPARE(count("locktable"), 0);
    QCOMPARE(onso("B1"), 5.0);
    QVERIFY(form->recordShown());
}

void TestOrderVoid::voided() {
    Dialogs::Script script;
    auto form = storedOrder();
    script.answer(MsgAnswer::Yes);
    memo(script, "duplicate");
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages(), QStringList{"Void current Sales Order ?"});
    QCOMPARE(script.calls(Dialogs::CallKind::Message).first().title, QString("Confirm Void"));
    // A void removes the order and its lines and leaves one row in sovoid. The quantities of both
    // items go back to 0.
    QCOMPARE(count("so"), 0);
    QCOMPARE(count("sodetail"), 0);
    QCOMPARE(count("sovoid"), 1);
    QCOMPARE(onso("B1"), 0.0);
    QCOMPARE(onso("B2"), 0.0);
    QCOMPARE(count("locktable"), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "btnAdd"));
}

// The memo typed and Enter pressed twice, as a user does: the first moves on to OK, the second
// presses it.
void TestOrderVoid::memoTakenByEnter() {
    Dialogs::Script script;
    auto form = storedOrder();
    script.answer(MsgAnswer::Yes);
    script.onForm("mm_inputbox", [](QDialog& d) {
        // The handler shows the dialog itself and waits for its window, since widgets receive the
        // keyboard focus only in an active window and the test is about where Enter moves it.
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* answer = d.findChild<QLineEdit*>("txtAnswer");
        answer->setFocus();
        QTest::keyClicks(answer, "duplicate");
        QTest::keyClick(answer, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget());
        // The key goes to the widget that has the focus now, not to a button looked up by name, so
        // the move made by the first Enter is tested too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    click(form.get(), "btnDelete");
    QCOMPARE(count("so"), 0);
    QCOMPARE(count("sovoid"), 1);
}

void TestOrderVoid::refusedPostingKeepsNoLock_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trigger");
    // Each trigger hits the statement its command depends on: the void deletes the order row, the
    // cancel updates its payflag.
    QTest::newRow("void") << "btnDelete"
                          << "BEFORE DELETE ON so";
    QTest::newRow("cancel") << "btnCancelOrder"
                            << "BEFORE UPDATE OF payflag ON so";
}

void TestOrderVoid::refusedPostingKeepsNoLock() {
    QFETCH(QString, command);
    QFETCH(QString, trigger);
    Dialogs::Script script;
    auto form = storedOrder();
    // The posting fails inside its transaction, after the form took the order's lock.
    m_fx->fx.db().execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, "
                                         "'refused here'); END")
                              .arg(trigger));
    // The dialogs come in this order: the question, the memo box, then the box with the database
    // error, which takes the Ok.
    script.answer(MsgAnswer::Yes);
    memo(script, "memo");
    script.answer(MsgAnswer::Ok);
    click(form.get(), command.toLatin1().constData());
    // The question and the error count as messages; the memo box is handled as a form and does
    // not.
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(script.messages().last().contains("refused here"));
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().icon, MsgIcon::Critical);
    // The lock must be given back on the failing path as well, and the quantity of B1 must still
    // be 5, so no part of the posting stays behind.
    QCOMPARE(count("locktable"), 0);
    QCOMPARE(count("so", "payflag = 0"), 1);
    QCOMPARE(onso("B1"), 5.0);
    QVERIFY(form->recordShown());
}

void TestOrderVoid::voidAfterCancel() {
    Dialogs::Script script;
    auto form = storedOrder();
    script.answer(MsgAnswer::Yes);
    memo(script, "cancelled");
    click(form.get(), "btnCancelOrder");
    QCOMPARE(onso("B1"), 0.0);
    // The cancel emptied the form, so the order has to be loaded again before it can be voided.
    form->showscreen("SO000100");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< CANCELED >"));
    script.answer(MsgAnswer::Yes);
    memo(script, "voided");
    click(form.get(), "btnDelete");
    QCOMPARE(count("so"), 0);
    // The cancel already took B1 from 5 to 0. The void must not take the 5 off again, which would
    // leave -5, and the same goes for the 2 of B2.
    QCOMPARE(onso("B1"), 0.0);
    QCOMPARE(onso("B2"), 0.0);
}

void TestOrderVoid::print() {
    QTemporaryDir reports;
    // File names are appended to this directory as plain text, so it has to end with a slash.
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    QVERIFY(
        QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "sopickprint"));
    QCOMPARE(m_fx->fx.db().query("SELECT Name FROM RptType WHERE Type = 'SO'").text(u"Name"),
             QString("sopickprint"));
    Dialogs::Script script;
    auto form = storedOrder();
    form->btnPrint_Click();
    // The order number and the program name are handed over through the ini file, and both are
    // there as soon as btnPrint_Click() returns.
    QCOMPARE(IniFile::read(rptIni, "SoPrint", "Number"), QString("SO000100"));
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString("sopickprint"));
    // The entry is filed under the program's name and holds its process id. It is empty until the
    // program has come up, so it is polled.
    auto running = [&] { return IniFile::read(rptIni, "Running", "sopickprint"); };
    QTRY_VERIFY(!running().isEmpty());
    const QString pid = running();
    // A log that does not exist yet reads as empty text, so this can be polled as well.
    auto logged = [&] {
        QFile log(desk::gReportsDir + "launch.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    // Running: restored with the new number, never started twice.
    form->clearscreen();
    form->btnPrint_Click();
    // With no order on the form an empty number is handed over, and it replaces the SO000100 of
    // the first print.
    QCOMPARE(IniFile::read(rptIni, "SoPrint", "Number"), QString());
    QTRY_VERIFY(logged().contains("restored"));
    QCOMPARE(logged().count("started"), 1);
    QCOMPARE(running(), pid);
    // A copy that is gone does not block the next start.
    ::kill(pid_t(pid.toLongLong()), SIGKILL);
    // SIGKILL gives the program no chance to tidy up its Running entry, so the form has to notice
    // that the process is gone. Printing before it has ended would find the old copy still alive.
    QTRY_VERIFY(!report::isProcessAlive(pid.toLongLong()));
    form->btnPrint_Click();
    QTRY_COMPARE(logged().count("started"), 2);
    // For a moment the entry can still hold the old process id or be empty, so the check waits for
    // a different id that is not empty.
    QTRY_VERIFY(running() != pid && !running().isEmpty());
    ::kill(pid_t(running().toLongLong()), SIGKILL);
    QCOMPARE(script.messages(), QStringList());
}

void TestOrderVoid::printWithoutProgram_data() {
    QTest::addColumn<QString>("name");  // empty: no "SO" row
    QTest::addColumn<QString>("message");
    // Without an SO row the print ends silently: no message and no launch.
    QTest::newRow("no SO row") << ""
                               << "";
    // From the Reports folder this path leads to a file that does exist, the copy made one level
    // up, and it is still answered with "File not found".
    QTest::newRow("a path") << "../sopickprint"
                            << "<53>File not found";
    QTest::newRow("a command line") << "sopickprint -x"
                                    << "<53>File not found";
}

void TestOrderVoid::printWithoutProgram() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir reports;
    QDir(reports.path()).mkdir("Reports");
    desk::gReportsDir = reports.path() + "/Reports/";
    QVERIFY(
        QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", reports.path() + "/sopickprint"));
    if (name.isEmpty())
        m_fx->fx.db().execute("DELETE FROM RptType WHERE Type = 'SO'");
    else
        m_fx->fx.db().execute("UPDATE RptType SET Name = ? WHERE Type = 'SO'", {name});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = storedOrder();
    form->btnPrint_Click();
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Nothing was launched: a launch asks the program for its window in the same call.
    QCOMPARE(IniFile::read(desk::gReportsDir + "veskRpt.ini", "WindowState", "Normal"), QString());
    // The log is looked for next to the copied program, in the folder above Reports.
    QVERIFY(!QFile::exists(reports.path() + "/launch.log"));
    QCOMPARE(IniFile::read(desk::gReportsDir + "veskRpt.ini", "Running", "sopickprint"), QString());
}

QTEST_MAIN(TestOrderVoid)
#include "tst_ordervoid.moc"
