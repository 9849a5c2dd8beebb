#pragma once

#include <functional>

#include <QRectF>

#include "ui/page/Document.h"

class QPainter;

namespace page {

// Draws one page into target (device units of the painter): the page's twips are scaled to
// the target, so the preview, printers and PDF all go through this one function.
// A faster way to draw a text run, given the run and whether the painter's font (the run's,
// already set) changed since the last run; false leaves the run to QPainter::drawText.
using RunPainter = std::function<bool(const TextRun& run, bool fontChanged)>;
void paintPage(const Page& page, QPainter& painter, const QRectF& target,
               const RunPainter& runPainter = {});

}  // namespace page
