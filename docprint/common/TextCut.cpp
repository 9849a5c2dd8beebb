#include "docprint/common/TextCut.h"

#include "ui/page/CellText.h"
#include "ui/page/PageWriter.h"

namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width) {
    return page::fitWords(text, width, [&w](QStringView t) { return w.textWidth(t.toString()); });
}

}  // namespace textcut
