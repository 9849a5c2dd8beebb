/*
 * Judges a queued order file from the name and size the caller passes in, without touching the
 * file itself, and words the reason it stays unposted.
 */
#include "terminal/handorder/LeftInQueue.h"

#include "terminal/common/QueueFiles.h"
#include "terminal/handorder/TerminalTab.h"

namespace handorder {

QString leftInQueue(const QString& orderFileName, qint64 size) {
    bool isNumber = false;
    const int terminal = queue::terminalOf(orderFileName).toInt(&isNumber);
    // The name is judged before the size, so a file that fails both tests gets only the message
    // about its name.
    if (!isNumber || terminal < 1 || terminal > kTerminalTabs)
        return QStringLiteral(
                   "%1 is left in the queue: its name gives no terminal 1 to %2 after "
                   "its first \"T\", so its order cannot be posted.")
            .arg(orderFileName)
            .arg(kTerminalTabs);
    // A file of exactly the limit still passes; only one byte more is refused.
    if (size > queue::kMaxOrderFileSize)
        return QStringLiteral(
                   "%1 is left in the queue: at %2 bytes it is larger than any order "
                   "a terminal saves, so it is not read.")
            .arg(orderFileName)
            .arg(size);
    return {};
}

QString leftForItsName(const QString& readableName) {
    return QStringLiteral(
               "%1 is left in the queue: its name is not UTF-8 text (\\x and two digits stand "
               "for each byte that is not), so its order cannot be posted; renamed, it is.")
        .arg(readableName);
}

}  // namespace handorder
