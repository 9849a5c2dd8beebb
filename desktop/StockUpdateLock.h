#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// A document posting that changes stock runs under the stock update lock (a "stock_update"
// row of locktable): the lock is taken before the call and given back after it. When another
// workstation holds it, "Initializing .." shows while the lock is asked for again: on a server
// the server holds the ask until the other gives the lock back, on a company file it is looked
// at every few milliseconds and asked for once it is free. The save goes on under the lock as
// soon as the other gives it back, or without it after a second. A document staged for the server
// agent changes no stock and takes none (the order still waits its second, the invoice does not).
// "Saving .." shows while the call runs. Any document form that posts stock saves this way.
namespace stocklock {

// The posting's result text; a failure thrown by post is thrown on, the lock given back.
QString postUnderStockLock(QWidget* owner, bool staged, bool waitWhenStaged,
                           const std::function<QString()>& post);

// Tests: the steady clock, in milliseconds, by which the wait for the lock counts its second;
// empty: the wait box's own.
void setWaitClockForTesting(std::function<qint64()> elapsedMs);

}  // namespace stocklock
