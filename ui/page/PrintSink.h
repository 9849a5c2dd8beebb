#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ui/page/Document.h"

class QPagedPaintDevice;

namespace page {

// One print call: pages fromPage..toPage (toPage -1: the last) on the printer of that name
// (empty: the system's default). A layout that prints N copies makes N calls.
struct PrintRequest {
    QString printer;
    int fromPage = 1;
    int toPage = -1;
    int copies = 1;
    QString title;  // the job's name in the print queue: the document's own name
};

// The pages a request prints of a document: from..to, kept inside the document. first > last
// when there is nothing to print.
struct PageRange {
    int first = 1;
    int last = 0;
    bool isEmpty() const { return first > last; }
    int size() const { return isEmpty() ? 0 : last - first + 1; }
};
PageRange pageRange(const Document& document, const PrintRequest& request);

// Where a finished document goes: a printer, a PDF file, or a record for tests.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // False when nothing could be printed (no such printer, a file that cannot be written,
    // an empty range, the user cancelled).
    virtual bool print(const Document& document, const PrintRequest& request) = 0;
    // Why the last print call failed, as a sentence; empty when it printed or no reason is
    // known.
    QString error() const { return m_error; }

    // The system's printers, what the writer prints to unless given another sink.
    static PrintSink& system();

protected:
    QString m_error;
};

// Draws the pages of the range on a paged device opened for the document (the full sheet,
// letter, the document's orientation), each page after the first on a new sheet. Shared by
// the printer and PDF sinks; false when the painter cannot start on the device.
bool paintDocument(const Document& document, const PageRange& range, QPagedPaintDevice& device);

// A printer of the system, chosen by name, on the full sheet, without a dialog: the pages go
// into a PDF job file that the print system (CUPS) is handed as one job named by the request's
// title. A queue that is stopped or refuses jobs is refused before anything is drawn, and a
// job the scheduler gives no id is a failure, each with the print system's reason in error().
// Outside the headless platforms the progress box shows the document's progress texts and lets
// the user cancel.
class QtPrinterSink : public PrintSink {
public:
    // How the pages are drawn on the job's device; beforePage(n) false stops before page n.
    using Painter = std::function<bool(const Document&, const PageRange&, QPagedPaintDevice&,
                                       const std::function<bool(int)>& beforePage)>;
    // painter empty: the pages as paintDocument draws them.
    explicit QtPrinterSink(Painter painter = {}) : m_painter(std::move(painter)) {}
    bool print(const Document& document, const PrintRequest& request) override;

private:
    Painter m_painter;
};

// Writes the range into a PDF file (each call writes the file anew).
class PdfSink : public PrintSink {
public:
    explicit PdfSink(QString path) : m_path(std::move(path)) {}
    QString path() const { return m_path; }
    bool print(const Document& document, const PrintRequest& request) override;

private:
    QString m_path;
};

// Records every call for tests: the request, the pages it covered and a copy of the document.
class RecordingPrintSink : public PrintSink {
public:
    struct Job {
        PrintRequest request;
        PageRange range;
        Document document;
    };

    bool print(const Document& document, const PrintRequest& request) override;

    const std::vector<Job>& jobs() const { return m_jobs; }
    void clear() { m_jobs.clear(); }
    // Makes the next calls fail (and record nothing), as a printer that is offline.
    void setFailing(bool failing) { m_failing = failing; }

private:
    std::vector<Job> m_jobs;
    bool m_failing = false;
};

}  // namespace page
