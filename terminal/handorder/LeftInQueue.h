#pragma once

#include <QString>

namespace handorder {

// Why a queued order file is left in the queue unposted, as its name and size are. Its name
// must give the order's terminal, the one character after its first "T", as a terminal with a
// tab of the window (1 to kTerminalTabs): the order shows on that tab and is saved as that
// terminal's user's. And it must be no larger than any order a terminal saves
// (queue::kMaxOrderFileSize), or it is not read. Empty when the file can be posted; otherwise
// the text that names the file, for its Status and the window's messages.
QString leftInQueue(const QString& orderFileName, qint64 size);
// The same for an order file whose name is not UTF-8 text (readableName is the name as
// queue::readableName shows it): no program can open it by its name until it is renamed.
QString leftForItsName(const QString& readableName);

}  // namespace handorder
