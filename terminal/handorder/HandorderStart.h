#pragma once

#include <QString>
#include <memory>

#include "terminal/common/TerminalConfig.h"
#include "terminal/handorder/frmTerminalMain.h"

namespace handorder {

// The program's right id: it posts sales orders, so the user signed on at this computer needs
// the right to it.
inline constexpr char kRightId[] = "handorder";
// The right's name as the rights setup lists it: the program's title.
inline constexpr char kRightName[] = "Sales Order Terminal";

// The start of handorder from its program folder: the configuration above admodule, the right
// check of the user signed on at this computer, and the window's load. Null: the program ends
// at once (its message shown). A refusal of the right says what is missing: a user signed in
// to the desktop on this computer, or that user's right.
std::unique_ptr<frmTerminalMain> startHandorder(const QString& programFolder);

// The message of a configuration whose DBType is no number (none written yet): the file and
// the key read, and what to set. Empty when DBType reads as a number.
QString databaseTypeProblem(const TerminalConfig& config);
// What follows a connection failure's text when the file of the mode is not named: the file
// and the key read, and what to set. Empty when a file is named or DBType names the server.
QString unnamedDatabaseAdvice(const TerminalConfig& config, bool tradeShow);

}  // namespace handorder
