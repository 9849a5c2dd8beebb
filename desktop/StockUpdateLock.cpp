#include "desktop/StockUpdateLock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "base/SessionHolder.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/ServerUnreachable.h"
#include "server/clsServer.h"

namespace stocklock {

namespace {

constexpr char kStockLockTable[] = "stock_update";
constexpr char kStockLockKey[] = "update";

// The lock asked for (action 1) or given back (2); the holder's words when another
// workstation has it.
QString lockAction(int action) {
    return desk::gServer->Sets_UpdateLock(QString::fromLatin1(kStockLockTable), {}, {},
                                          QString::fromLatin1(kStockLockKey), action,
                                          desk::gWorkstation, desk::gUserId);
}

void release() {
    lockAction(2);
}

// Whether the lock looks free: no row of it, or only this desktop's (another desktop of this
// computer holds its own). One plain read, so that workstations waiting for the lock do not
// load the server the holder posts on; a look that fails asks for the lock all the same.
bool looksFree() {
    const Recordset rows = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT computername, holder FROM locktable WHERE tablename = ?"),
        {QString::fromLatin1(kStockLockTable)});
    if (!rows.hasField(u"computername"))
        return true;
    for (Recordset r = rows; !r.eof(); r.moveNext()) {
        if (!session::ownsRow(r.textView(u"computername"), r.textView(u"holder"),
                              desk::gWorkstation))
            return false;
    }
    return true;
}

std::function<qint64()>& waitClock() {
    static std::function<qint64()> clock;
    return clock;
}

// The wait for a lock another workstation holds. On a server the server itself holds each ask
// until the holder gives the lock back (for at most what is left of the second), so the lock
// goes straight to the next in line; on a company file the lock is looked at and asked for
// once it looks free.
std::function<bool()> askAgain() {
    if (!desk::gServer->canWaitForUpdateLock())
        return [] { return looksFree() && lockAction(1).isEmpty(); };
    // What is left of the second by this computer's steady clock: it only bounds the server's
    // wait, the wait box ends the pause by its own.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] {
        const int rest = int(std::max<qint64>(mm_wait::kPauseMs - started->elapsed(), 1));
        return desk::gServer
            ->waitForUpdateLock(QString::fromLatin1(kStockLockTable), {}, {},
                                QString::fromLatin1(kStockLockKey), desk::gWorkstation,
                                desk::gUserId, rest)
            .isEmpty();
    };
}

}  // namespace

void setWaitClockForTesting(std::function<qint64()> elapsedMs) {
    waitClock() = std::move(elapsedMs);
}

QString postUnderStockLock(QWidget* owner, bool staged, bool waitWhenStaged,
                           const std::function<QString()>& post) {
    bool locked = false;
    QString answer;
    // Only a lock this save took is given back; one held by another workstation stays its own.
    // Given back before the box closes: the next in line waits for the lock, not for the box.
    const auto postAndRelease = [&] {
        try {
            answer = post();
        } catch (...) {
            if (locked)
                release();
            throw;
        }
        if (locked)
            release();
    };
    // One box for the wait and the save, so that the posting follows the lock's hand-over
    // without a box built in between.
    mm_wait box(owner);
    if (staged) {
        if (waitWhenStaged)
            box.pauseForLock();
    } else {
        const QString held = lockAction(1);
        // No server to save to: nothing to wait for either.
        if (desk::isServerUnreachable(held))
            return held;
        locked = held.isEmpty();
        // Another workstation is saving: the wait ends as soon as it gives the lock back
        // and this one has it, and after a second the save goes on without it; the box stays
        // up from the wait into the save.
        if (!locked) {
            box.pauseThenSave(askAgain(), waitClock(), [&](bool taken) {
                locked = taken;
                postAndRelease();
            });
            return answer;
        }
    }
    box.showSavingWhile(postAndRelease);
    return answer;
}

}  // namespace stocklock
