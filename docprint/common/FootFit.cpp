/*
 * Places a foot block vertically so that it ends above the sheet margin or a rule, and counts the
 * wrapped lines from which its height can be reckoned.
 */
#include "docprint/common/FootFit.h"

#include <QStringList>
#include <algorithm>

#include "docprint/common/FrameRules.h"
#include "ui/page/PageWriter.h"

namespace footfit {

int lowest(const page::PageWriter& w) {
    return w.pageHeight() - kSheetMargin;
}

// highest wins over the lower limit: with lowest() 15120 and wanted 14400, a height of 900 starts
// at 14220; with highest 14300 it starts there and ends at 15200, past the margin, so the caller
// has to check the end.
int top(const page::PageWriter& w, int wanted, int height, int highest) {
    return std::max(highest, std::min(wanted, lowest(w) - height));
}

int topOverRule(const page::PageWriter& w, int wanted, int height, int highest, int rule) {
    // The last line's letters reach letterDepth under its top, which may pass the line's end.
    const int line = w.textHeight(QStringLiteral(" "));
    const int reach = std::max(0, framerule::letterDepth(w) - line);
    const int end = std::min(lowest(w), rule - framerule::kClearance - reach);
    return std::max(highest, std::min(wanted, end - height));
}

int wrappedLines(const page::PageWriter& w, const QString& text, int width) {
    int lines = 0;
    // The pair is folded first, or "\r\n" would count as two breaks.
    for (const QString& paragraph : QString(text)
                                        .replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                        .replace(u'\n', u'\r')
                                        .split(u'\r')) {
        ++lines;
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString wider = line.isEmpty() ? word : line + u' ' + word;
            // A word wider than the box is not broken and counts as one line.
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
