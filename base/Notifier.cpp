/*
 * Routes messages through one replaceable global pointer, with a static logging notifier answering
 * while it is null.
 */
#include "base/Notifier.h"

#include <QtGlobal>

namespace {

class LoggingNotifier final : public Notifier {
public:
    void beep() override {}
    MsgAnswer message(const QString& text, const QString& title, MsgIcon, MsgButtons,
                      MsgAnswer defaultAnswer) override {
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
        return defaultAnswer;
    }
};

LoggingNotifier g_logging;
Notifier* g_current = nullptr;

}  // namespace

Notifier& Notifier::current() {
    return g_current ? *g_current : g_logging;
}

void Notifier::install(Notifier* n) {
    // Before n is destroyed, install another or nullptr, or current() would return a dangling
    // reference.
    g_current = n;
}
