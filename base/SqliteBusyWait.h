#pragma once

struct sqlite3;

namespace sqlitewait {

// Makes the handle wait up to milliseconds (0: not at all) for a lock another connection holds,
// trying again every millisecond. The engine's own wait tries again every tenth of a second
// once it has waited a while: between the transactions of workstations that post one after the
// other the lock is free for a moment only, which such a wait rarely meets, so that it could
// run out while the others took the lock turn by turn.
void waitForLocks(sqlite3* db, int milliseconds);

}  // namespace sqlitewait
