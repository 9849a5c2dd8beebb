#pragma once

#include <QString>
#include <functional>

class QWidget;

// A document posting that changes stock runs under the stock update lock (a "stock_update"
// row of locktable): the lock is taken before the call, with a second's wait ("Initializing
// ..") when another workstation holds it, and given back after the call; a document staged for
// the server agent changes no stock and takes none (the order still waits its second, the
// invoice does not). "Saving .." shows while the call runs. Any document form that posts stock
// saves this way.
namespace stocklock {

// The posting's result text; a failure thrown by post is thrown on, the lock given back.
QString postUnderStockLock(QWidget* owner, bool staged, bool waitWhenStaged,
                           const std::function<QString()>& post);

}  // namespace stocklock
