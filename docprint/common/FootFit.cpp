#include "docprint/common/FootFit.h"

#include <QStringList>
#include <algorithm>

#include "ui/page/PageWriter.h"

namespace footfit {

int lowest(const page::PageWriter& w) {
    return w.pageHeight() - kSheetMargin;
}

int top(const page::PageWriter& w, int wanted, int height, int highest) {
    return std::max(highest, std::min(wanted, lowest(w) - height));
}

int wrappedLines(const page::PageWriter& w, const QString& text, int width) {
    int lines = 0;
    for (const QString& paragraph : QString(text)
                                        .replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                        .replace(u'\n', u'\r')
                                        .split(u'\r')) {
        ++lines;
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString wider = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && w.textWidth(wider) > width) {
                ++lines;
                line = word;
            } else {
                line = wider;
            }
        }
    }
    return std::max(lines, 1);
}

}  // namespace footfit
