#pragma once

#include <QString>

class QWidget;
class ar_frmMemoPopup;

namespace Module1 {

// Raises the pop-up memos of a customer when there are any, with a beep: mode 1 modal over
// owner (without the button that opens a memo), mode 2 modeless over owner, any other mode
// modeless on its own. An open pop-up is refilled and brought up instead; for a customer
// without pop-up memos an open pop-up only empties its customer boxes.
void showCustomerMemoPopup(const QString& custNo, int mode, QWidget* owner);

// The pop-up while it is open, else nullptr.
ar_frmMemoPopup* openMemoPopup();

}  // namespace Module1
