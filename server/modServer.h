#pragma once

#include <QString>

class DbError;

// The library's module-level helpers and its one switch.
namespace modServer {

// On once any instance on this thread has been pointed at a database; never off again. The
// operations of the server group then use server-side cursors.
extern thread_local bool gUseServerCursor;

// The connection warning of the query operations (code 6): a beep and a warning box titled
// "Quillory" through the program's notifier; for a server that cannot be reached, its one
// message (DbError::shownText).
void Show_Message(int code, const DbError& error);

// Doubles every apostrophe, for the few places that still build a literal.
QString Fix_Quote(const QString& text);

}  // namespace modServer
