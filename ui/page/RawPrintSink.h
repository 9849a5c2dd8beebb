#pragma once

#include "base/RawPrint.h"

namespace page {

// The system's text-printer sink: a queue that takes jobs now gets the job through the CUPS
// library as a raw job (the option "raw"), with no program started; a stopped or refusing
// queue, or a job given no id, is answered with the print system's reason. A device gets the
// file written to it.
class SystemRawSink : public rawprint::Sink {
public:
    QString send(const rawprint::Target& target, const QString& filePath,
                 const QString& title) override;
};

}  // namespace page
