#include "docprint/common/FrameRules.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>

#include "docprint/common/HeadFit.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace framerule {

int letterDepth(const page::PageWriter& w) {
    // One cache per thread: the layouts ask in a few fonts, page after page.
    thread_local page::FontMetricsCache metrics;
    const QFontMetricsF& m = metrics.metrics(w.font());
    return qCeil(m.ascent() + m.descent());
}

int under(const page::PageWriter& w, int textTop, int wanted) {
    return std::max(wanted, textTop + letterDepth(w) + kClearance);
}

void across(page::PageWriter& w, int y) {
    w.drawLine(w.marginLeft(), y, w.pageWidth() - w.marginRight(), y);
}

void across(page::PageWriter& w) {
    across(w, w.currentY());
}

void acrossUnder(page::PageWriter& w) {
    across(w, w.currentY() + (w.penWidth() + 1) / 2);
}

int acrossUnder(page::PageWriter& w, int textTop) {
    const int y = std::max(w.currentY(), textTop + letterDepth(w)) + (w.penWidth() + 1) / 2;
    across(w, y);
    return y;
}

void ruledRow(page::PageWriter& w, const QString& format, const QStringList& cells) {
    w.setCurrentY(w.currentY() - 100);
    w.setTableSpacing(0, 100);
    // One line high, whatever its cells hold: what follows stands at a fixed place under it.
    headfit::rowOfLines(w, format, cells, 1);
    w.setTableSpacing(0, 0);
}

}  // namespace framerule
