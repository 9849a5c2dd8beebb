#pragma once

#include <QRectF>

#include "ui/page/Document.h"

class QPainter;

namespace page {

// Draws one page into target (device units of the painter): the page's twips are scaled to
// the target, so the preview, printers and PDF all go through this one function.
void paintPage(const Page& page, QPainter& painter, const QRectF& target);

}  // namespace page
