/*
 * Drives the small dialogs as a user would and checks what they show, return and leave in the
 * fields they were given. Many tests register a handler with Dialogs::Script, which types and
 * clicks while the dialog runs; answers to message boxes are queued beforehand, because the boxes
 * appear inside that run. Tests that depend on focus or on direct key and mouse input show the
 * dialog themselves and wait until its window is active. For the lock waits, the clock and the
 * lock are passed in as functions, so a wait ends after a known number of asks.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "common/mm_frmcal.h"
#include "common/mm_msgop.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

namespace {

// What the sign-on check of mm_msgop was last given; count tells whether it ran exactly once.
struct CheckCall {
    QString userId;
    QString password;
    QString formId;
    int count = 0;
};

// Focus needs an active window, and activation comes through the window system some time after
// show(), so this waits for it. It returns false if the window does not become active in time, and
// callers stop the test on that.
bool showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Finds a control by object name, a line edit unless another type is given. A missing control ends
// the program through qFatal, so callers, among them handlers that cannot stop the test by
// returning, may use the result without a null check.
template <typename T = QLineEdit>
T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// QCalendarWidget has no public accessor for its grid of days, so it is looked up by the object
// name Qt gives it. If that name did not match, the result would be null.
QTableView* dayGrid(mm_frmcal& d) {
    return d.calendarWidget()->findChild<QTableView*>("qt_calendar_calendarview");
}

}  // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void init();

    void msgopLooksAsItShould();
    void msgopConfirms_data();
    void msgopConfirms();
    void msgopCancelAndCloseBox_data();
    void msgopCancelAndCloseBox();
    void msgopEnterMovesToPassword();

    void calendarRoundTrip_data();
    void calendarRoundTrip();
    void calendarPicksDate();
    void calendarDoubleClick_data();
    void calendarDoubleClick();
    void calendarEscapeAndCancelChangeNothing_data();
    void calendarEscapeAndCancelChangeNothing();
    void calendarTargetRefusingTheDate();
    void calendarPlacedWhereAsked();

    void inputBox_data();
    void inputBox();
    void inputBoxCancelAfterConfirm();
    void overridePasswordBox();
    void waitBox();
    void waitBoxAsksForTheLock();
    void waitBoxStaysUpIntoTheSave_data();
    void waitBoxStaysUpIntoTheSave();
    void waitBoxSaveThatThrows();
    void deskCalendar();
    void dialogsCentredAtTheirSize_data();
    void dialogsCentredAtTheirSize();
};

void TestForms::init() {
    // The title is program-wide state, so it is set anew before each row; msgopConfirms expects it
    // on the refusal message.
    Module1::setProgramTitle("araged");
}

void TestForms::msgopLooksAsItShould() {
    mm_msgop d({});
    QCOMPARE(d.windowTitle(), QString(" Enter Override Password ..."));
    QCOMPARE(child<QLabel>(d, "Label1_2")->text(), QString("User ID :"));
    QCOMPARE(child<QLabel>(d, "Label1_1")->text(), QString("Password :"));
    QCOMPARE(child<QPushButton>(d, "Command1")->text(), QString("&Cancel"));
    QCOMPARE(child(d, "Text2")->echoMode(), QLineEdit::Password);
    // A number is accepted as a form id and comes back as text.
    d.setFormid(7);
    QCOMPARE(d.formid(), QString("7"));
}

void TestForms::msgopConfirms_data() {
    QTest::addColumn<QString>("answer");  // what the check answers
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << "" << true;
    QTest::newRow("refused sign-on") << "User ID or password is incorrect!" << false;
}

void TestForms::msgopConfirms() {
    QFETCH(QString, answer);
    QFETCH(bool, confirmed);
    CheckCall call;
    // The check given to the dialog notes its arguments, raises count by one for each call and
    // answers with the row's text. For a refusal that text is also the message the user must see.
    mm_msgop d([&](const QString& u, const QString& p, const QString& f) {
        call = {u, p, f, call.count + 1};
        return answer;
    });
    d.setFormid("araged");
    Dialogs::Script script;
    script.onForm("mm_msgop", [](QDialog& dialog) {
        QTest::keyClicks(child(dialog, "Text1"), "super");
        QTest::keyClicks(child(dialog, "Text2"), "pass1");
        // Typed in lower case, shown and held in upper case.
        QCOMPARE(child(dialog, "Text1")->text(), QString("SUPER"));
        // Enter in the password box confirms the form. This is the step that runs the check, on
        // the upper-case SUPER and PASS1.
        QTest::keyClick(child(dialog, "Text2"), Qt::Key_Return);
    });
    if (!confirmed)
        script.answer(MsgAnswer::Ok);
    const int result = Dialogs::execDialog(d);
    QCOMPARE(result, confirmed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(d.overrideOK(), confirmed);
    QCOMPARE(call.count, 1);
    QCOMPARE(call.userId, QString("SUPER"));
    QCOMPARE(call.password, QString("PASS1"));
    QCOMPARE(call.formId, QString("araged"));
    if (confirmed) {
        QCOMPARE(script.messages(), QStringList());
    } else {
        QCOMPARE(script.messages(), QStringList({answer}));
        const Dialogs::Call& box = script.log().last();
        QCOMPARE(box.title, QString("araged"));
        QCOMPARE(box.icon, MsgIcon::Information);
    }
}

void TestForms::msgopCancelAndCloseBox_data() {
    QTest::addColumn<bool>("cancelButton");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close box") << false;
}

void TestForms::msgopCancelAndCloseBox() {
    QFETCH(bool, cancelButton);
    int checks = 0;
    mm_msgop d([&](const QString&, const QString&, const QString&) {
        ++checks;
        return QString();
    });
    Dialogs::Script script;
    script.onForm("mm_msgop", [&](QDialog& dialog) {
        QTest::keyClicks(child(dialog, "Text1"), "super");
        // In the close box row the handler leaves the dialog open, and the script then closes it.
        // Either way the typed user id must not be checked.
        if (cancelButton)
            child<QPushButton>(dialog, "Command1")->click();
    });
    QCOMPARE(Dialogs::execDialog(d), int(QDialog::Rejected));
    QVERIFY(!d.overrideOK());
    QCOMPARE(checks, 0);
    QCOMPARE(script.messages(), QStringList());
}

void TestForms::msgopEnterMovesToPassword() {
    mm_msgop d({});
    QVERIFY(showActive(d));
    // Focus may arrive a little after the window becomes active, so this polls instead of
    // comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), child(d, "Text1"));
    QTest::keyClick(child(d, "Text1"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child(d, "Text2"));
    QVERIFY(d.isVisible());  // Enter in the user id box confirms nothing
}

void TestForms::calendarRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("written");
    const QDate today = QDate::currentDate();
    // Dates are read loosely and written strictly: 2/29/2004 gains a leading zero and the year 99
    // becomes 1999. Text that is no date opens on today, and OK then writes today.
    QTest::newRow("leap day") << "2/29/2004" << QDate(2004, 2, 29) << "02/29/2004";
    QTest::newRow("written form") << "07/04/2003" << QDate(2003, 7, 4) << "07/04/2003";
    QTest::newRow("two-digit year") << "12/31/99" << QDate(1999, 12, 31) << "12/31/1999";
    QTest::newRow("letters open on today") << "soon" << today << today.toString("MM/dd/yyyy");
    QTest::newRow("nothing opens on today") << "" << today << today.toString("MM/dd/yyyy");
}

void TestForms::calendarRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QDate, shown);
    QFETCH(QString, written);
    // Each row runs with a plain and a masked box, since both must end with the same text.
    for (const bool masked : {false, true}) {
        std::unique_ptr<QLineEdit> box(masked ? new DateMaskEdit : new QLineEdit);
        box->setText(text);
        mm_frmcal d;
        d.getCntr(box.get());
        // Starts as an invalid date, so the comparison fails if the handler never ran. The handler
        // reads the selection before it clicks OK, to catch what the dialog opened on.
        QDate opened;
        Dialogs::Script script;
        script.onForm("mm_frmcal", [&](QDialog& dialog) {
            opened = static_cast<mm_frmcal&>(dialog).calendarWidget()->selectedDate();
            child<QPushButton>(dialog, "btnOK")->click();
        });
        QCOMPARE(Dialogs::execDialog(d), int(QDialog::Accepted));
        QCOMPARE(opened, shown);
        QCOMPARE(box->text(), written);
        QCOMPARE(script.messages(), QStringList());
    }
}

void TestForms::calendarPicksDate() {
    QLineEdit box("01/01/2000");
    mm_frmcal d;
    d.getCntr(&box);
    // The selection is set after getCntr has taken the box with its 01/01/2000. Showing the dialog
    // must not go back to that date: 07/04/2003 is what Enter has to write.
    d.calendarWidget()->setSelectedDate(QDate(2003, 7, 4));
    QVERIFY(showActive(d));
    // Enter in the month view confirms.
    QTest::keyClick(dayGrid(d), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(box.text(), QString("07/04/2003"));
}

void TestForms::calendarDoubleClick_data() {
    QTest::addColumn<bool>("onDay");
    QTest::newRow("on a day") << true;
    QTest::newRow("on the month title") << false;
}

void TestForms::calendarDoubleClick() {
    QFETCH(bool, onDay);
    QLineEdit box("02/29/2004");
    mm_frmcal d;
    d.getCntr(&box);
    QVERIFY(showActive(d));
    if (onDay) {
        QTableView* grid = dayGrid(d);
        QVERIFY(grid);
        // A week before the shown day.
        const QModelIndex shown = grid->selectionModel()->selectedIndexes().value(0);
        QVERIFY(shown.isValid());
        // Rows of the grid are weeks and columns are weekdays, so one row up is seven days
        // earlier: 02/29/2004 becomes 02/22/2004. A 29th cannot lie in the first week of its
        // month, so there is a row of days above it.
        const QModelIndex next = grid->model()->index(shown.row() - 1, shown.column());
        const QPoint at = grid->visualRect(next).center();
        // As a user's double-click comes: a click, then the double-click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(box.text(), QString("02/22/2004"));
    } else {
        // A double-click here must not count as picking the selected day: the dialog stays open
        // and the box keeps its text.
        auto* title = d.calendarWidget()->findChild<QWidget*>("qt_calendar_navigationbar");
        QVERIFY(title);
        const QPoint at(5, title->height() / 2);
        QTest::mouseClick(title, Qt::LeftButton, {}, at);
        QTest::mouseDClick(title, Qt::LeftButton, {}, at);
        // Anything the clicks queued runs before this call.
        bool looked = false;
        // Without this turn of the event loop a close that comes late would be missed, and the
        // visibility check would pass too early.
        QTimer::singleShot(0, &d, [&looked] { looked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(looked, 30000);
        QVERIFY(d.isVisible());
        QCOMPARE(box.text(), QString("02/29/2004"));
    }
}

void TestForms::calendarEscapeAndCancelChangeNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel") << false;
}

void TestForms::calendarEscapeAndCancelChangeNothing() {
    QFETCH(bool, escape);
    QLineEdit box("07/04/2003");
    mm_frmcal d;
    d.getCntr(&box);
    // A date other than the one in the box is selected first; otherwise writing it by mistake
    // would change nothing and go unnoticed.
    d.calendarWidget()->setSelectedDate(QDate(2010, 1, 1));
    QVERIFY(showActive(d));
    if (escape)
        QTest::keyClick(dayGrid(d), Qt::Key_Escape);
    else
        child<QPushButton>(d, "btnCancel")->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    QCOMPARE(box.text(), QString("07/04/2003"));
}

void TestForms::calendarTargetRefusingTheDate() {
    QLineEdit box("070403");
    // The written form MM/dd/yyyy takes ten characters and this box holds eight, so QLineEdit
    // would cut 07/04/2003 to 07/04/20. The dialog has to notice this, leave 070403 in the box,
    // beep once, show one error and end rejected.
    box.setMaxLength(8);
    mm_frmcal d;
    d.getCntr(&box);
    Dialogs::Script script;
    script.onForm({}, [](QDialog& dialog) { child<QPushButton>(dialog, "btnOK")->click(); });
    script.answer(MsgAnswer::Ok);
    QCOMPARE(Dialogs::execDialog(d), int(QDialog::Rejected));
    QCOMPARE(box.text(), QString("070403"));
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().at(0).startsWith("Error ! "));
    QVERIFY(script.messages().at(0).endsWith(" Press OK to Continue ..."));
    QCOMPARE(script.beeps(), 1);
}

void TestForms::calendarPlacedWhereAsked() {
    QLineEdit box;
    mm_frmcal d;
    // The position is given in units fifteen times finer than the pixels of pos(): 1500 / 15 = 100
    // and 3000 / 15 = 200.
    d.getCntr(&box, 1500, 3000);
    QCOMPARE(d.pos(), QPoint(100, 200));
}

void TestForms::inputBox_data() {
    QTest::addColumn<QStringList>("answers");  // typed, then OK pressed, in turn
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusals");
    QTest::newRow("answer") << QStringList{"NEW-10"} << true << "NEW-10" << 0;
    QTest::newRow("leading blanks kept") << QStringList{"  memo"} << true << "  memo" << 0;
    // Typing adds to what stands in the field and a refusal does not clear it, so three blanks
    // followed by x end as x with the three blanks before it.
    QTest::newRow("blanks refused, then an answer")
        << QStringList{"   ", "x"} << true << "   x" << 1;
    // After the refusal the handler has nothing more to type, the box is closed, and no answer
    // counts.
    QTest::newRow("blank, then closed") << QStringList{""} << false << "" << 1;
}

void TestForms::inputBox() {
    QFETCH(QStringList, answers);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(int, refusals);
    mm_inputbox box;
    box.setWindowTitle("Void Memo");
    box.setPrompt("Enter Void Memo ..");
    QCOMPARE(box.windowTitle(), QString("Void Memo"));
    Dialogs::Script script;
    script.onForm("mm_inputbox", [&](QDialog& d) {
        for (const QString& a : answers) {
            QTest::keyClicks(child(d, "txtAnswer"), a);
            child<QPushButton>(d, "btnOK")->click();
        }
    });
    // One Ok for each expected refusal, queued now because the messages come up inside execDialog.
    for (int i = 0; i < refusals; ++i)
        script.answer(MsgAnswer::Ok);
    Dialogs::execDialog(box);
    QCOMPARE(box.dialogOK(), ok);
    QCOMPARE(box.dialogText(), text);
    QCOMPARE(script.messages(), QStringList(refusals, "Enter Void Memo .."));
    // The refusal shows the prompt as its text, but its title is neither the box's own Void Memo
    // nor the program title set in init.
    if (refusals)
        QCOMPARE(script.calls(Dialogs::CallKind::Message).at(0).title, QString("Quillory Dorsk"));
}

// The same box is run twice to show that a second run forgets the first: A1 was confirmed, and
// after Cancel both the OK flag and the text must be gone.
void TestForms::inputBoxCancelAfterConfirm() {
    mm_inputbox box;
    box.setPrompt("Enter New Item No..");
    Dialogs::Script script;
    script.onForm({}, [](QDialog& d) {
        QTest::keyClicks(child(d, "txtAnswer"), "A1");
        child<QPushButton>(d, "btnOK")->click();
    });
    Dialogs::execDialog(box);
    QVERIFY(box.dialogOK());
    script.onForm({}, [](QDialog& d) { child<QPushButton>(d, "btnCancel")->click(); });
    Dialogs::execDialog(box);
    QVERIFY(!box.dialogOK());
    QCOMPARE(box.dialogText(), QString());

    // Enter in the answer moves on to OK, which a second Enter presses.
    mm_inputbox shown;
    shown.setPrompt("Enter New Customer No..");
    QVERIFY(showActive(shown));
    QTest::keyClicks(child(shown, "txtAnswer"), "C9");
    QTest::keyClick(child(shown, "txtAnswer"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(shown, "btnOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(shown.dialogOK());
    QCOMPARE(shown.dialogText(), QString("C9"));
}

void TestForms::overridePasswordBox() {
    QWidget screen;
    mm_ovpass box;
    QCOMPARE(box.windowTitle(), QString(" Enter Override Password .."));
    QCOMPARE(child(box, "Text1")->echoMode(), QLineEdit::Password);
    // setcurform names the widget that receives the password. It lands in the dynamic property Tag
    // in the letter case typed, unlike the input of mm_msgop, which is turned into upper case.
    box.setcurform(&screen);
    Dialogs::Script script;
    script.onForm("mm_ovpass", [](QDialog& d) {
        QTest::keyClicks(child(d, "Text1"), "Open1");
        QTest::keyClick(child(d, "Text1"), Qt::Key_Return);
    });
    QCOMPARE(Dialogs::execDialog(box), int(QDialog::Accepted));
    QCOMPARE(screen.property("Tag").toString(), QString("Open1"));

    // Closed by its close box: the tag stays as the screen set it.
    screen.setProperty("Tag", QString());
    mm_ovpass again;
    again.setcurform(&screen);
    script.onForm({}, [](QDialog& d) { QTest::keyClicks(child(d, "Text1"), "typed"); });
    QCOMPARE(Dialogs::execDialog(again), int(QDialog::Rejected));
    QCOMPARE(screen.property("Tag").toString(), QString());
}

void TestForms::waitBox() {
    QWidget screen;
    mm_wait box(&screen);
    QCOMPARE(box.windowTitle(), QString("  Please Wait while Saving .."));
    auto* timer = box.findChild<QTimer*>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 1000);
    // The real interval is checked above and then cut from 1000 to 30 ms to keep the test short.
    timer->setInterval(30);
    Dialogs::Script script;
    script.runForm("mm_wait", 2000);
    QString during;
    // Fires after 5 ms, inside the 30 ms pause, and so reads the status from the event loop that
    // runs before pauseForLock returns.
    QTimer::singleShot(5, &box, [&] { during = box.status(); });
    QCOMPARE(box.pauseForLock(), int(QDialog::Accepted));
    QCOMPARE(during, QString("Initializing .."));
    QVERIFY(!timer->isActive());

    // Unlike the pause, this call returns with the box still up, not modal and without a running
    // timer, so the caller can go on to save.
    box.showSaving();
    QCOMPARE(box.status(), QString("Saving .."));
    QVERIFY(box.isVisible());
    QVERIFY(!box.isModal());
    QVERIFY(!timer->isActive());
    child<QPushButton>(box, "btnClose")->click();
    QVERIFY(!box.isVisible());
}

// The wait for a lock held elsewhere asks for it again until it is given, and then ends at
// once; by the clock it is given it never waits past its second, and Close ends it at once.
void TestForms::waitBoxAsksForTheLock() {
    QWidget screen;
    mm_wait box(&screen);
    Dialogs::Script script;
    int asks = 0;
    QString during;
    script.runForm("mm_wait");
    // The clock stands still at 0, so the second can never run out; the lock, given on the third
    // ask, must end this wait.
    QVERIFY(box.pauseForLock(
        [&] {
            during = box.status();
            return ++asks == 3;
        },
        [] { return qint64(0); }));
    QCOMPARE(asks, 3);
    QCOMPARE(during, QString("Initializing .."));
    QVERIFY(!box.isVisible());

    // Never given: the clock runs 100 ms an ask, and the wait ends when it shows the second.
    qint64 now = 0;
    asks = 0;
    script.runForm("mm_wait");
    // Ten refused asks of 100 ms each bring the clock to 1000, the end of the second, so no
    // eleventh ask may follow.
    QVERIFY(!box.pauseForLock(
        [&] {
            ++asks;
            now += 100;
            return false;
        },
        [&] { return now; }));
    QCOMPARE(asks, 10);
    QCOMPARE(now, qint64(1000));
    QVERIFY(!box.findChild<QTimer*>("Timer1")->isActive());

    asks = 0;
    script.onForm("mm_wait", [](QDialog& d) { child<QPushButton>(d, "btnClose")->click(); });
    // The lock would be given on the first ask, so a false result with no asks shows that Close
    // came first.
    QVERIFY(!box.pauseForLock([&] { return ++asks > 0; }, [] { return qint64(0); }));
    QCOMPARE(asks, 0);
}

// The wait box's showings and hidings, counted.
class BoxEvents : public QObject {
public:
    int shows = 0, hides = 0;

protected:
    // Each comparison adds 1 or 0 to its counter. Returning false lets the box handle the event as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// The pause and the save in one box: however the pause ends the save runs once, told whether
// the lock was taken. Ended by the lock or the second, the box stays up from the pause into the
// save and reads "Saving .." in it; Escape closes the pause, and the save shows the box again.
void TestForms::waitBoxStaysUpIntoTheSave_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("staysUp");
    QTest::newRow("the lock given") << "lock" << true << true;
    QTest::newRow("the second over") << "second" << false << true;
    // Close ends the pause but leaves the box up. Escape hides it, so that row alone expects one
    // hide before the save and two shows in all.
    QTest::newRow("Close") << "close" << false << true;
    QTest::newRow("Escape") << "escape" << false << false;
}

void TestForms::waitBoxStaysUpIntoTheSave() {
    QFETCH(QString, end);
    QFETCH(bool, taken);
    QFETCH(bool, staysUp);
    QWidget screen;
    screen.show();
    mm_wait box(&screen);
    BoxEvents events;
    box.installEventFilter(&events);
    int asks = 0;
    qint64 now = 0;
    // The asks themselves bring about the end under test. In the row for the second the clock
    // reads 600 and then 1200, so the first ask falls inside the 1000 ms and the next one passes
    // it. Close and Escape are pressed on the second ask, when the pause is already under way.
    const auto lockTaken = [&] {
        ++asks;
        if (end == u"second")
            now += 600;
        if (asks == 2 && end == u"close")
            child<QPushButton>(box, "btnClose")->click();
        if (asks == 2 && end == u"escape")
            QTest::keyClick(&box, Qt::Key_Escape);
        return end == u"lock" && asks == 2;
    };
    int saves = 0;
    // These start as the opposite of what is expected, so a save that never ran cannot pass.
    bool savedUnderLock = !taken, upInSave = false;
    QString statusInSave;
    int hidesBeforeSave = -1;
    box.pauseThenSave(
        lockTaken, [&] { return now; },
        [&](bool lock) {
            ++saves;
            savedUnderLock = lock;
            upInSave = box.isVisible();
            statusInSave = box.status();
            // Taken inside the save, because the box closes afterwards and that adds a further
            // hide.
            hidesBeforeSave = events.hides;
        });
    QCOMPARE(saves, 1);
    QCOMPARE(savedUnderLock, taken);
    QVERIFY(upInSave);
    QCOMPARE(statusInSave, QString("Saving .."));
    QCOMPARE(hidesBeforeSave, staysUp ? 0 : 1);
    QCOMPARE(events.shows, staysUp ? 1 : 2);
    QVERIFY(!box.isVisible());
    QVERIFY(!box.findChild<QTimer*>("Timer1")->isActive());
}

// A save that fails throws its failure on out of the box, closed.
void TestForms::waitBoxSaveThatThrows() {
    QWidget screen;
    mm_wait box(&screen);
    Dialogs::Script script;
    script.runForm("mm_wait");
    bool caught = false;
    try {
        // The lock is given on the first ask, so the pause ends at once and the exception comes
        // from the save.
        box.pauseThenSave([] { return true; }, [] { return qint64(0); },
                          [](bool) { throw std::runtime_error("the save failed"); });
    } catch (const std::runtime_error& e) {
        caught = QByteArray(e.what()) == "the save failed";
    }
    QVERIFY(caught);
    QVERIFY(!box.isVisible());
}

void TestForms::deskCalendar() {
    mm_frmcalendar cal;
    auto* month = child<QCalendarWidget>(cal, "calendar");
    QCOMPARE(month->selectedDate(), QDate::currentDate());
    QVERIFY(showActive(cal));
    QTest::keyClick(month->findChild<QTableView*>("qt_calendar_calendarview"), Qt::Key_Escape);
    QVERIFY(!cal.isVisible());

    // A new form, because the first was closed with Escape; this one ends through OK and must
    // report Accepted.
    mm_frmcalendar again;
    QVERIFY(showActive(again));
    child<QPushButton>(again, "btnOK")->click();
    QVERIFY(!again.isVisible());
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void TestForms::dialogsCentredAtTheirSize_data() {
    QTest::addColumn<QString>("name");
    // Each name needs its own branch in dialogsCentredAtTheirSize; a name without one falls to the
    // last else and tests mm_frmcalendar again.
    for (const char* name : {"mm_msgop", "mm_inputbox", "mm_ovpass", "mm_frmcalendar"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The forms centre themselves while they are built; where they stand once shown at the size
// their layout gives them is what counts.
void TestForms::dialogsCentredAtTheirSize() {
    QFETCH(QString, name);
    std::unique_ptr<QDialog> d;
    if (name == "mm_msgop")
        d = std::make_unique<mm_msgop>(mm_msgop::UserRightCheck{});
    else if (name == "mm_inputbox")
        d = std::make_unique<mm_inputbox>();
    else if (name == "mm_ovpass")
        d = std::make_unique<mm_ovpass>();
    else
        d = std::make_unique<mm_frmcalendar>();
    d->show();
    // The size of the frame around the window may be known only once it is on screen, so measuring
    // earlier could give a wrong centre.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off = d->frameGeometry().center() - area.center();
    // QRect::center rounds to whole pixels, so a centred window may come out one pixel off.
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
             qPrintable(QStringLiteral("at %1,%2 size %3x%4")
                            .arg(d->frameGeometry().x())
                            .arg(d->frameGeometry().y())
                            .arg(d->frameGeometry().width())
                            .arg(d->frameGeometry().height())));
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
