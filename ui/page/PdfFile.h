#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace page {

// Every PDF that goes on from a program (a print job for the print system, a file the user
// keeps) is written here. Qt's PDF writer drops its device's failures: on a full disk it leaves
// a file cut short, without its end, that the print system then prints as far as it goes. Here
// each write is checked, the file synced, and then it must be as long as what the writer wrote,
// which must end as a PDF ends ("%%EOF").
struct PdfSettings {
    int resolution = 1200;  // device units an inch
    QString title;
};

// Draws on the PDF's device; false when the drawing did not run to its end.
using PdfDrawing = std::function<bool(QPagedPaintDevice& device)>;

struct PdfWritten {
    bool drawn = false;  // what draw answered
    // Empty when the file holds the whole PDF, else why not, as a clause: "the disk of
    // /tmp/x is full" (folder names where the file lies).
    QString failure;
    bool whole() const { return drawn && failure.isEmpty(); }
};

// Writes the PDF that draw draws into the file open for writing at fd, which is empty; fd stays
// open, the caller's.
PdfWritten writePdf(int fd, const QString& folder, const PdfSettings& settings,
                    const PdfDrawing& draw);

}  // namespace page
