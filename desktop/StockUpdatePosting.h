#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace desk {

// A document posting that changes stock, run under the table-wide stock update lock: while
// another workstation holds it the save waits a second ("Initializing ..") and goes on without
// it; "Saving .." shows while post runs. Only a lock this save took is given back, also when
// post throws. staged: the posting changes no stock (the server agent's staging), so no lock
// is asked for, the second's wait stays.
QString postUnderStockLock(QWidget* owner, const std::function<QString()>& post,
                           bool staged = false);

// The stock update lock's table, while a save holds it.
inline constexpr char kStockLockTable[] = "stock_update";

}  // namespace desk
