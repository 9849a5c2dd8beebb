#include "docprint/common/TextCut.h"

#include "ui/page/PageWriter.h"

namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width) {
    if (w.textWidth(text) <= width)
        return text;
    static const QString mark = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && w.textWidth(cut + mark) > width)
        cut.chop(1);
    return cut.trimmed() + mark;
}

}  // namespace textcut
