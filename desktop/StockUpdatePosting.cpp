/*
 * The save runs in two stages, each with its own box: the lock is asked for, with one pause if it
 * was not obtained, then the posting runs.
 */
#include "desktop/StockUpdatePosting.h"

#include <QCoreApplication>

#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"

namespace desk {

QString postUnderStockLock(QWidget* owner, const std::function<QString()>& post, bool staged) {
    const QString table = QString::fromLatin1(kStockLockTable);
    const QString key = QStringLiteral("update");
    auto lock = [&](int action) {
        // An empty answer to action 1 means the lock was taken.
        return gServer->Sets_UpdateLock(table, {}, {}, key, action, gWorkstation, gUserId);
    };
    bool locked = false;
    {
        mm_wait wait(owner);
        if (!staged)
            locked = lock(1).isEmpty();
        // Another workstation is saving: a second's wait, then the save goes on.
        if (!locked)
            wait.pauseForLock();
    }
    QString answer;
    {
        mm_wait saving(owner);
        saving.showSaving();
        // Lets the box paint before post() blocks the thread; clicks and keys stay queued
        // meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            answer = post();
        } catch (...) {
            saving.close();
            if (locked)
                lock(2);
            throw;
        }
        saving.close();
    }
    if (locked)
        lock(2);
    return answer;
}

}  // namespace desk
