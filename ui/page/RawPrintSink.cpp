/*
 * Sends a file to a device or, as a raw job, to a CUPS queue; either way the answer is the
 * failure's text.
 */
#include "ui/page/RawPrintSink.h"

#include "ui/page/CupsQueue.h"

namespace page {

QString SystemRawSink::send(const rawprint::Target& target, const QString& filePath,
                            const QString& title) {
    if (target.kind == rawprint::Target::Kind::Device)
        return rawprint::writeToDevice(target.name, filePath);
    QString queue;
    // Also fills in queue, the name the job is then submitted under.
    const QString refused = cups::refusal(target.name, &queue);
    if (!refused.isEmpty())
        return refused;
    return cups::submit(queue, filePath, title, {{"raw", "true"}});
}

}  // namespace page
