#include "docprint/common/FrameRules.h"

#include "docprint/common/TextCut.h"

#include "ui/page/PageWriter.h"

namespace framerule {

void across(page::PageWriter& w, int y) {
    w.drawLine(w.marginLeft(), y, w.pageWidth() - w.marginRight(), y);
}

void across(page::PageWriter& w) {
    across(w, w.currentY());
}

void ruledRow(page::PageWriter& w, const QString& format, const QStringList& cells) {
    w.setCurrentY(w.currentY() - 100);
    w.setTableSpacing(0, 100);
    // One line high, whatever its cells hold: what follows stands at a fixed place under it.
    w.addTableCells(format, {textcut::oneLineCells(w, format, cells)});
    w.setTableSpacing(0, 0);
}

}  // namespace framerule
