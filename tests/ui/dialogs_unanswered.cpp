// A test program of its own whose tests open a message box that nobody answered and queue an
// answer for a box that never opens: the dialog test runs it and reads its report.
#include <QTest>

#include "ui/Dialogs.h"

class UnansweredDialog : public QObject {
    Q_OBJECT

private slots:
    void opensUnansweredBox() {
        Dialogs::Script script;
        const MsgAnswer a = Dialogs::message("Delete this customer?", "Confirm Delete",
                                             MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes);
        qInfo("answered %s", a == MsgAnswer::No ? "No" : "something else");
    }
    void queuesAnswerForNoDialog() {
        Dialogs::Script script;
        script.answer(MsgAnswer::Yes);
    }
    void runsAfterwards() { QVERIFY(true); }
};

QTEST_MAIN(UnansweredDialog)
#include "dialogs_unanswered.moc"
