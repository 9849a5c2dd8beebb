#pragma once

#include <functional>

class ar_stment;

// The program's start-up after the application object exists: the start-up check (hand-off
// file, a second copy, the right "custstmt"), the form with its database and the event loop.
// A database that cannot be opened is shown and ends the program, its Running key emptied.
// shown runs once the window is up (the test programs' hook).
namespace custstmt {

int runProgram(const std::function<void(ar_stment&)>& shown = {});

}  // namespace custstmt
