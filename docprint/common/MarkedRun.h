#pragma once

#include <functional>

#include "base/DbError.h"

class Recordset;
struct LayoutContext;

namespace docrun {

class PrintMarks;

// A printed mark that could not be written: the run ends with the marking path's message.
struct MarkFailed {
    DbError error;
};

// Marks a document not printed before (an ordstatus of 0) under its invno; a failed mark throws
// MarkFailed.
void markUnprinted(PrintMarks& marks, const Recordset& document);

// A print or preview run of a layout that marks its documents: the mark tried once, the run's
// sink on the writer, then body. A failure of body ends the run with its message (the marking
// path's or the run's), the marks taken back and the open document discarded: false. Otherwise
// what body gives.
bool markedRun(const LayoutContext& ctx, PrintMarks& marks, const std::function<bool()>& body);

// The end of a print run whose documents went to the printer each on their own: the document
// opened for one that never came discarded, the preview let go.
void endPrintRun(const LayoutContext& ctx);

}  // namespace docrun
