/*
 * Checks Dialogs in its two modes. While a Script object is alive, the calls take queued answers
 * and are logged, and no one has to operate a window; a dialog that finds no fitting answer, or an
 * answer left over when the Script goes, counts as a test failure. Without a Script the calls open
 * real Qt windows that block, so a timer set beforehand operates the window from inside its event
 * loop. The failures that scripted mode must raise are announced with QEXPECT_FAIL before the
 * call, or provoked in a separate program whose output is then read.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/Dialogs.h"

// Registers the three types with Qt's meta-type system, which carries them through the data
// columns.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(MsgIcon)

namespace {

// A form whose OK button confirms only when its box holds text.
class NameForm : public QDialog {
public:
    // Object names count here: a script picks the form by frmName, and its steps find the children
    // by txtName and btnOK.
    NameForm() {
        setObjectName(QStringLiteral("frmName"));
        setWindowTitle(QStringLiteral("Name"));
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtName"));
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        connect(ok, &QPushButton::clicked, this, [this] {
            if (!box->text().isEmpty())
                accept();
        });
        connect(this, &QDialog::rejected, this, [this] { ++rejections; });
    }
    QLineEdit* box;
    QPushButton* ok;
    int rejections = 0;
};

// Runs fn on the next modal window that real mode opens, from the event loop it runs.
template <typename Fn>
void onNextModal(Fn fn) {
    // Must be set up before the dialog call, which blocks: the zero timer fires once the dialog's
    // event loop runs. fn may hold references to the caller's locals, as the caller waits in the
    // dialog meanwhile. A check that fails inside fn only leaves fn, so callers set a flag in it
    // and check that flag afterwards.
    QTimer::singleShot(0, qApp, [fn] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        fn(w);
    });
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messagesTakeQueuedAnswersInOrder();
    void messageCallIsLogged_data();
    void messageCallIsLogged();
    void inputAnswers_data();
    void inputAnswers();
    void fileDialogsTakePaths();
    void formStepActsOnUnshownForm();
    void formLeftOpenIsClosedAsByCloseBox();
    void runFormWaitsForFormToCloseItself();
    void runFormStillOpenAfterTimeoutFailsTest();
    void okBoxesCanAnswerThemselves();
    void notifierForwardsToService();
    void unansweredMessageFailsTest_data();
    void unansweredMessageFailsTest();
    void unansweredInputFileAndFormFailTest();
    void answerOfOtherKindFailsTest();
    void answerNotTakenFailsTest();
    void unansweredDialogFailsOnlyItsOwnTestFunction();
    void qtFilterFromProgramFilter_data();
    void qtFilterFromProgramFilter();
    void realMessageBoxHasButtonsAndDefault();
    void realInputBoxHidesPassword();
    void realWindowWithoutOwnerComesToFront_data();
    void realWindowWithoutOwnerComesToFront();
};

void TestDialogs::messagesTakeQueuedAnswersInOrder() {
    Dialogs::Script script;
    // Answers are taken first in, first out. The first box gets Yes although its default is No: a
    // queued answer counts before the default.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::No).answer(MsgAnswer::Ok);
    QCOMPARE(script.pending(), 3);
    QCOMPARE(Dialogs::message("Void?", "Confirm Void", MsgIcon::Question, MsgButtons::YesNo,
                              MsgAnswer::No),
             MsgAnswer::Yes);
    QCOMPARE(Dialogs::message("Delete?", "Confirm Delete", MsgIcon::Question, MsgButtons::YesNo),
             MsgAnswer::No);
    QCOMPARE(Dialogs::message("Saved.", "Tovan"), MsgAnswer::Ok);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.messages(), QStringList({"Void?", "Delete?", "Saved."}));
}

void TestDialogs::messageCallIsLogged_data() {
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("defaultAnswer");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("question, No the default")
        << MsgIcon::Question << MsgButtons::YesNo << MsgAnswer::No << MsgAnswer::Yes;
    QTest::newRow("critical Ok box")
        << MsgIcon::Critical << MsgButtons::Ok << MsgAnswer::Ok << MsgAnswer::Ok;
    QTest::newRow("warning Ok/Cancel")
        << MsgIcon::Warning << MsgButtons::OkCancel << MsgAnswer::Ok << MsgAnswer::Cancel;
    QTest::newRow("no icon") << MsgIcon::None << MsgButtons::Ok << MsgAnswer::Ok << MsgAnswer::Ok;
}

void TestDialogs::messageCallIsLogged() {
    QFETCH(MsgIcon, icon);
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, defaultAnswer);
    QFETCH(MsgAnswer, answer);
    Dialogs::Script script;
    script.answer(answer);
    // A beep is logged but takes no answer, so the queued one is still there for the message, and
    // the log has the beep at 0 and the message at 1.
    Dialogs::beep();
    QCOMPARE(Dialogs::message("Access Denied! Need Permission!", "USER RIGHT", icon, buttons,
                              defaultAnswer),
             answer);
    QCOMPARE(script.log().size(), 2);
    QCOMPARE(script.log().at(0).kind, Dialogs::CallKind::Beep);
    const Dialogs::Call& c = script.log().at(1);
    QCOMPARE(c.kind, Dialogs::CallKind::Message);
    QCOMPARE(c.text, QString("Access Denied! Need Permission!"));
    QCOMPARE(c.title, QString("USER RIGHT"));
    QCOMPARE(c.icon, icon);
    QCOMPARE(c.buttons, buttons);
    QCOMPARE(c.defaultAnswer, defaultAnswer);
    QCOMPARE(c.answer, answer);
    QVERIFY(c.answered);
    QCOMPARE(script.beeps(), 1);
}

void TestDialogs::inputAnswers_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QVariant>("expected");  // invalid: cancelled
    QTest::newRow("text kept with its blanks")
        << false << "  memo " << 0 << false << QVariant(QString("  memo "));
    // An empty string and a cancel are different results: a valid QVariant here, an invalid one in
    // the cancelled row.
    QTest::newRow("empty text is not a cancel")
        << false << "" << 0 << false << QVariant(QString(""));
    // A scripted answer obeys the box's limit as typing would: 9 characters cut to 5 give 12345.
    // In the other rows 0 sets no limit.
    QTest::newRow("cut to the box's length")
        << false << "123456789" << 5 << false << QVariant(QString("12345"));
    QTest::newRow("password") << false << "secret" << 0 << true << QVariant(QString("secret"));
    QTest::newRow("cancelled") << true << "" << 0 << false << QVariant();
}

void TestDialogs::inputAnswers() {
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(int, maxLength);
    QFETCH(bool, password);
    QFETCH(QVariant, expected);
    Dialogs::Script script;
    if (cancel)
        script.cancelInput();
    else
        script.answerInput(typed);
    // The default text "old" is logged but not mixed into the result; what the script types
    // replaces it.
    const std::optional<QString> got =
        Dialogs::input("Enter Void Memo ..", "Void Memo", "old", maxLength, password);
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected.toString());
    const auto inputs = script.calls(Dialogs::CallKind::Input);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs.at(0).text, QString("Enter Void Memo .."));
    QCOMPARE(inputs.at(0).title, QString("Void Memo"));
    QCOMPARE(inputs.at(0).defaultText, QString("old"));
    QCOMPARE(inputs.at(0).password, password);
    QCOMPARE(inputs.at(0).maxLength, maxLength);
    QCOMPARE(inputs.at(0).inputAnswer, got);
}

void TestDialogs::fileDialogsTakePaths() {
    Dialogs::Script script;
    // The empty path in the middle stands for a cancelled dialog; saveFile then returns an empty
    // string.
    script.answerFile("/data/tovandata.tdb").answerFile("").answerFile("/pictures");
    QCOMPARE(Dialogs::openFile("Select Your Company's Database", "Database (*.tdb)|*.tdb", "/data"),
             QString("/data/tovandata.tdb"));
    QCOMPARE(Dialogs::saveFile("Backup Data", "Backup (*.tbk)|*.tbk", "/backup", "tovandata.tbk"),
             QString());
    QCOMPARE(Dialogs::chooseFolder("Pictures", "/home"), QString("/pictures"));
    const auto& log = script.log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(0).kind, Dialogs::CallKind::OpenFile);
    // Logged in the program's own form with the bar, not converted for Qt.
    QCOMPARE(log.at(0).text, QString("Database (*.tdb)|*.tdb"));
    QCOMPARE(log.at(1).kind, Dialogs::CallKind::SaveFile);
    // Folder and proposed name are joined with a slash into one path.
    QCOMPARE(log.at(1).defaultText, QString("/backup/tovandata.tbk"));
    QCOMPARE(log.at(2).kind, Dialogs::CallKind::ChooseFolder);
}

void TestDialogs::formStepActsOnUnshownForm() {
    Dialogs::Script script;
    NameForm form;
    // Starts as true, so the check below also fails if the step never runs.
    bool wasVisible = true;
    // The step is stored now and runs inside execDialog, on a form that is not shown. The text
    // goes in before the click, since NameForm accepts only with text in its box.
    script.onForm("frmName", [&](QDialog& d) {
        wasVisible = d.isVisible();
        auto* box = d.findChild<QLineEdit*>("txtName");
        QTest::keyClicks(box, "SMITH");
        d.findChild<QPushButton*>("btnOK")->click();
    });
    QCOMPARE(Dialogs::execDialog(form), int(QDialog::Accepted));
    QVERIFY(!wasVisible);
    QCOMPARE(form.box->text(), QString("SMITH"));
    QCOMPARE(script.log().size(), 1);
    QCOMPARE(script.log().at(0).kind, Dialogs::CallKind::Form);
    QCOMPARE(script.log().at(0).text, QString("frmName"));
    QCOMPARE(script.log().at(0).title, QString("Name"));
}

void TestDialogs::formLeftOpenIsClosedAsByCloseBox() {
    Dialogs::Script script;
    NameForm form;
    // OK with an empty box keeps the form open.
    script.onForm({}, [](QDialog& d) { d.findChild<QPushButton*>("btnOK")->click(); });
    // The step returns with the form still open, so the script ends it as rejected, and the
    // rejected signal comes exactly once.
    QCOMPARE(Dialogs::execDialog(form), int(QDialog::Rejected));
    QCOMPARE(form.rejections, 1);
}

void TestDialogs::runFormWaitsForFormToCloseItself() {
    Dialogs::Script script;
    QDialog form;
    form.setObjectName("mm_wait");
    // The timer fires only in the event loop the form runs.
    bool closedItself = false;
    QTimer::singleShot(30, &form, [&] {
        closedItself = true;
        form.accept();
    });
    // Lets the form run its own event loop for up to 60000 ms. The timer accepts it after 30 ms,
    // so the call returns long before the limit.
    script.runForm("mm_wait", 60000);
    QCOMPARE(Dialogs::execDialog(form), int(QDialog::Accepted));
    QVERIFY(closedItself);
    QVERIFY(!form.isVisible());
    QCOMPARE(script.log().size(), 1);
    QVERIFY(script.log().at(0).answered);
}

void TestDialogs::runFormStillOpenAfterTimeoutFailsTest() {
    Dialogs::Script script;
    QDialog form;
    form.setObjectName("mm_wait");
    script.runForm("mm_wait", 50);
    // QEXPECT_FAIL covers the next check to run, which is the one raised inside execDialog when
    // the 50 ms are over. The QCOMPARE around the call runs after it and has to pass.
    QEXPECT_FAIL("", "a form that does not close itself fails the test", Continue);
    QCOMPARE(Dialogs::execDialog(form), int(QDialog::Rejected));
    QVERIFY(!form.isVisible());
    // The timed-out entry is gone from the queue, so the Script does not report it a second time
    // at its end.
    QCOMPARE(script.pending(), 0);
}

void TestDialogs::okBoxesCanAnswerThemselves() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes().answer(MsgAnswer::Yes);
    QCOMPARE(Dialogs::message("Saved.", "Tovan"), MsgAnswer::Ok);
    QCOMPARE(script.pending(), 1);  // the Ok box did not take the queued answer
    QCOMPARE(Dialogs::message("Print?", "Tovan", MsgIcon::Question, MsgButtons::YesNo),
             MsgAnswer::Yes);
    QCOMPARE(script.messages(), QStringList({"Saved.", "Print?"}));
}

void TestDialogs::notifierForwardsToService() {
    Dialogs::Script script;
    script.answer(MsgAnswer::No);
    Notifier& n = Dialogs::notifier();
    n.beep();
    // The Notifier reaches the same active Script, so its beep and message land in this log, and
    // the queued No wins over the default Yes.
    QCOMPARE(
        n.message("Continue?", "Quillory", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes),
        MsgAnswer::No);
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(script.calls(Dialogs::CallKind::Message).at(0).title, QString("Quillory"));
}

void TestDialogs::unansweredMessageFailsTest_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("goesOnWith");
    // With no answer queued the code goes on with the button that commits to least: No, Cancel, or
    // Ok where there is nothing else.
    QTest::newRow("question goes on with No") << MsgButtons::YesNo << MsgAnswer::No;
    QTest::newRow("Ok/Cancel goes on with Cancel") << MsgButtons::OkCancel << MsgAnswer::Cancel;
    QTest::newRow("Ok box goes on with Ok") << MsgButtons::Ok << MsgAnswer::Ok;
}

void TestDialogs::unansweredMessageFailsTest() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, goesOnWith);
    Dialogs::Script script;
    QEXPECT_FAIL("", "an unanswered message box fails the test", Continue);
    // Yes is passed as the default, so a No from the question shows that a missing answer does not
    // fall back on the default.
    const MsgAnswer a =
        Dialogs::message("Really?", "Tovan", MsgIcon::Question, buttons, MsgAnswer::Yes);
    QCOMPARE(a, goesOnWith);
    QCOMPARE(script.log().size(), 1);
    QVERIFY(!script.log().at(0).answered);
}

void TestDialogs::unansweredInputFileAndFormFailTest() {
    Dialogs::Script script;
    QEXPECT_FAIL("", "an unanswered input box fails the test", Continue);
    QVERIFY(!Dialogs::input("Type Item No .. ", "Item").has_value());
    // Each expected failure needs its own QEXPECT_FAIL, as one call covers a single check.
    QEXPECT_FAIL("", "an unanswered file dialog fails the test", Continue);
    QVERIFY(Dialogs::openFile("Open", "All Files (*.*)|*.*").isEmpty());
    QDialog form;
    QEXPECT_FAIL("", "an unanswered form fails the test", Continue);
    QCOMPARE(Dialogs::execDialog(form), int(QDialog::Rejected));
    QCOMPARE(script.log().size(), 3);
    for (const Dialogs::Call& c : script.log())
        QVERIFY(!c.answered);
}

void TestDialogs::answerOfOtherKindFailsTest() {
    Dialogs::Script script;
    script.answerInput("10250");
    QEXPECT_FAIL("", "a message box cannot take an input answer", Continue);
    // The head of the queue is an input answer, so the box leaves it there, fails and goes on with
    // No.
    QCOMPARE(Dialogs::message("Print?", "Tovan", MsgIcon::Question, MsgButtons::YesNo),
             MsgAnswer::No);
    QCOMPARE(script.pending(), 1);  // the input answer waits for its input box
    QCOMPARE(Dialogs::input("No.", "Number"), std::optional<QString>("10250"));
}

void TestDialogs::answerNotTakenFailsTest() {
    {
        // The block ends the Script's life: its destructor reports the two answers left as one
        // failure, which the QEXPECT_FAIL just before the brace takes up. By the check after the
        // block no Script is active.
        Dialogs::Script script;
        script.answer(MsgAnswer::Yes).answerInput("x");
        QCOMPARE(script.pending(), 2);
        QEXPECT_FAIL("", "answers that no dialog took fail the test", Continue);
    }
    QVERIFY(!Dialogs::Script::active());
}

void TestDialogs::unansweredDialogFailsOnlyItsOwnTestFunction() {
    // Run in another process because the failures there are real ones and would otherwise count
    // against this program.
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(UNANSWERED_PATH), {});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 2);  // two test functions failed
    QVERIFY2(out.contains(QRegularExpression(
                 "FAIL!  : \\w+::opensUnansweredBox\\(\\) message box opened with no answer "
                 "queued: \"Delete this customer\\?\" \\(title \"Confirm Delete\"\\)")),
             qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression("FAIL!  : \\w+::queuesAnswerForNoDialog\\(\\) 1 "
                                             "queued answer\\(s\\) not taken")),
             qPrintable(out));
    // The function that runs after the two failures passes, which shows that nothing of the
    // earlier ones is left over.
    QVERIFY2(out.contains(QRegularExpression("PASS   : \\w+::runsAfterwards\\(\\)")),
             qPrintable(out));
    // The code under test went on with No, not with the default button Yes.
    QVERIFY2(out.contains("answered No"), qPrintable(out));
}

void TestDialogs::qtFilterFromProgramFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one pair") << "Database (*.tdb)|*.tdb"
                              << "Database (*.tdb)";
    // *.* becomes *, since as a wildcard the first asks for a dot in the name. Qt parts the pairs
    // with two semicolons.
    QTest::newRow("all files: every name") << "Database (*.tdb)|*.tdb|All Files (*.*)|*.*"
                                           << "Database (*.tdb);;All Files (*)";
    QTest::newRow("description without patterns") << "Workbook|*.xlsx"
                                                  << "Workbook (*.xlsx)";
    QTest::newRow("several patterns") << "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg"
                                      << "Pictures (*.bmp *.jpg)";
    // The part after the bar decides: *.bak in the parentheses is replaced by *.tbk.
    QTest::newRow("patterns of the pair win over the description") << "Backup (*.bak)|*.tbk"
                                                                   << "Backup (*.tbk)";
    QTest::newRow("description alone") << "Text (*.txt)"
                                       << "Text (*.txt)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDialogs::qtFilterFromProgramFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(Dialogs::qtFilter(filter), expected);
}

void TestDialogs::realMessageBoxHasButtonsAndDefault() {
    // Real windows open only with no Script alive, so one left over has to be ruled out first.
    QVERIFY(!Dialogs::Script::active());
    bool seen = false;
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QString("Confirm Delete"));
        QCOMPARE(box->text(), QString("Delete?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        // Enter takes the default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(Dialogs::message("Delete?", "Confirm Delete", MsgIcon::Question, MsgButtons::YesNo,
                              MsgAnswer::No),
             MsgAnswer::No);
    QVERIFY(seen);
}

void TestDialogs::realInputBoxHidesPassword() {
    bool seen = false;
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY(dialog);
        seen = true;
        auto* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->maxLength(), 8);
        // 10 characters set into a box limited to 8 leave TOPSECRE, which is what input returns.
        edit->setText("TOPSECRETS");
        dialog->accept();
    });
    QCOMPARE(Dialogs::input("Password :", "Override", {}, 8, true),
             std::optional<QString>("TOPSECRE"));
    QVERIFY(seen);
}

// A box or form that opens with no window of the program active (a report program refusing at
// its start) is kept above the others, shown and active; over an active window it opens as
// usual, and a form shown again later carries no trace of it.
void TestDialogs::realWindowWithoutOwnerComesToFront_data() {
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("overWindow");
    QTest::newRow("box, no window active") << false << false;
    QTest::newRow("box over an active window") << false << true;
    QTest::newRow("form, no window active") << true << false;
    QTest::newRow("form over an active window") << true << true;
}

void TestDialogs::realWindowWithoutOwnerComesToFront() {
    QFETCH(bool, form);
    QFETCH(bool, overWindow);
    std::unique_ptr<QWidget> owner;
    if (overWindow) {
        owner = std::make_unique<QWidget>();
        owner->show();
        owner->activateWindow();
        // Activation comes later from the window system, so it is waited for; without that the box
        // could open before the owner counts as active.
        QVERIFY(QTest::qWaitForWindowActive(owner.get()));
    }
    // Makes sure of the row's starting point: a window left active by an earlier function would
    // turn the rows without a window into the others.
    QCOMPARE(QApplication::activeWindow() != nullptr, overWindow);
    bool seen = false;
    onNextModal([&](QWidget* w) {
        seen = true;
        // Closes the window on every way out of the lambda. A failed check returns early, and
        // without the guard the window would stay open and the blocked call would not return.
        const auto close = qScopeGuard([w] {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->button(QMessageBox::Ok)->click();
            else
                static_cast<QDialog*>(w)->accept();
        });
        QVERIFY(w->isWindow());
        QVERIFY(w->isVisible());
        // The flag is expected only where no window was active: overWindow false asks for it, true
        // for its absence.
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !overWindow);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::activeModalWidget(), w);
        QCOMPARE(QApplication::activeWindow(), w);
    });
    if (form) {
        QDialog dialog;
        QCOMPARE(Dialogs::execDialog(dialog), int(QDialog::Accepted));
        // execDialog has to take the flag off the caller's dialog again before it returns, as that
        // object lives on after the call.
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    } else {
        QCOMPARE(Dialogs::message("Access Denied! Need Permission!", "USER RIGHT"), MsgAnswer::Ok);
    }
    QVERIFY(seen);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
