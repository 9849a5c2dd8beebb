// Linked into every test program that drives forms: a dialog the test did not answer, or an
// answer no dialog took, fails the running test at the point where it happened.
#include <QTest>

#include "ui/Dialogs.h"

namespace {

void failRunningTest(const QString& message, bool leftOver) {
    // A form that asks again after every unanswered dialog would loop for ever, filling the
    // test log; past this many faults the program stops instead.
    static int faults = 0;
    if (++faults > 50)
        qFatal("Dialogs::Script: more than 50 unanswered dialogs, the program loops: %s",
               qPrintable(message));
    if (!QTest::currentTestFunction()) {
        qCritical("Dialogs::Script: %s", qPrintable(message));
        return;
    }
    if (leftOver && QTest::currentTestFailed())
        return;  // the earlier failure explains the unused answers
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

const bool installed = [] {
    Dialogs::setScriptFaultHandler(&failRunningTest);
    return true;
}();

}  // namespace
