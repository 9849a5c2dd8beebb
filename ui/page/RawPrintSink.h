#pragma once

#include "base/RawPrint.h"

namespace page {

// The system's text-printer sink: a queue gets the job through the CUPS library as a raw job
// (cupsPrintFile with the option "raw"), the same print system Qt's printing uses, with no
// program started; a device gets the file written to it. The answer is the library's (a job id
// or its error) or the end of the write.
class SystemRawSink : public rawprint::Sink {
public:
    QString send(const rawprint::Target& target, const QString& filePath,
                 const QString& title) override;
};

}  // namespace page
