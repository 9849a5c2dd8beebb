#include "server/modServer.h"

#include "base/DbError.h"
#include "base/Notifier.h"
#include "base/SqlText.h"

namespace modServer {

thread_local bool gUseServerCursor = false;

void Show_Message(int code, const DbError& error) {
    Q_UNUSED(code);
    Notifier& n = Notifier::current();
    n.beep();
    // A server that cannot be reached is said the one way every operation says it.
    n.message(error.isServerUnreachable()
                  ? error.shownText()
                  : QStringLiteral("Error ! ") + error.text() +
                        QStringLiteral(" Check the connection with the database and try again ..."),
              QStringLiteral("Quillory"), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
}

QString Fix_Quote(const QString& text) {
    return sql::fixQuote(text);
}

}  // namespace modServer
