#include "desktop/StockUpdateLock.h"

#include <QCoreApplication>

#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/ServerUnreachable.h"
#include "server/clsServer.h"

namespace stocklock {

namespace {

constexpr char kStockLockTable[] = "stock_update";
constexpr char kStockLockKey[] = "update";

void release() {
    desk::gServer->Sets_UpdateLock(QString::fromLatin1(kStockLockTable), {}, {},
                                   QString::fromLatin1(kStockLockKey), 2, desk::gWorkstation,
                                   desk::gUserId);
}

}  // namespace

QString postUnderStockLock(QWidget* owner, bool staged, bool waitWhenStaged,
                           const std::function<QString()>& post) {
    bool locked = false;
    {
        mm_wait wait(owner);
        if (staged) {
            if (waitWhenStaged)
                wait.pauseForLock();
        } else {
            const QString held = desk::gServer->Sets_UpdateLock(
                QString::fromLatin1(kStockLockTable), {}, {}, QString::fromLatin1(kStockLockKey), 1,
                desk::gWorkstation, desk::gUserId);
            // No server to save to: nothing to wait for either.
            if (desk::isServerUnreachable(held))
                return held;
            locked = held.isEmpty();
            // Another workstation is saving: a second's wait, then the save goes on.
            if (!locked)
                wait.pauseForLock();
        }
    }
    QString answer;
    {
        mm_wait saving(owner);
        saving.showSaving();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            answer = post();
        } catch (...) {
            saving.close();
            if (locked)
                release();
            throw;
        }
        saving.close();
    }
    // Only a lock this save took is given back; one held by another workstation stays its own.
    if (locked)
        release();
    return answer;
}

}  // namespace stocklock
