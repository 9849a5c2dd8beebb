#pragma once

#include <QString>
#include <memory>

#include "terminal/handorder/frmTerminalMain.h"

namespace handorder {

// The program's right id: it posts sales orders, so the user signed on at this computer needs
// the right to it.
inline constexpr char kRightId[] = "handorder";

// The start of handorder from its program folder: the configuration above admodule, the right
// check of the user signed on at this computer, and the window's load. Null: the program ends
// at once (its message shown).
std::unique_ptr<frmTerminalMain> startHandorder(const QString& programFolder);

}  // namespace handorder
