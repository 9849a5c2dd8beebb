/*
 * Shortens texts by the writer's measurements, so the font must be set before the call.
 */
#include "docprint/common/TextCut.h"

#include "ui/page/CellText.h"
#include "ui/page/PageWriter.h"

namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width) {
    return page::fitWords(text, width, [&w](QStringView t) { return w.textWidth(t.toString()); });
}

QStringList oneLineCells(const page::PageWriter& w, QStringView format, const QStringList& cells) {
    QStringList out;
    out.reserve(cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        // Lines are cut one by one and rejoined, so a cell keeps its line count and an address its
        // rows.
        QStringList lines = cells[i].split(u'\r');
        for (QString& line : lines)
            line = w.oneLineCell(format, i, line);
        out << lines.join(u'\r');
    }
    return out;
}

}  // namespace textcut
