/*
 * Gives out a document's pages by number and reads their texts in order. Both text searches go
 * through page(), so pages set aside in the page file are read like those in memory.
 */
#include "ui/page/Document.h"

#include <algorithm>

#include "ui/page/PageFile.h"

namespace page {

// Page 1 is pages[0]; at() throws for a number out of range, so textRuns and contains check it
// first.
const Page& Document::page(int number) const {
    const Page& p = pages.at(std::size_t(number - 1));
    return p.stored.empty() || !file ? p : file->assembled(p);
}

std::vector<TextRun> Document::textRuns(int number) const {
    std::vector<TextRun> runs;
    if (number < 1 || number > pageCount()) {
        return runs;
    }
    for (const Op& op : page(number).ops) {
        if (const auto* run = std::get_if<TextRun>(&op.what)) {
            runs.push_back(*run);
        }
    }
    // Stable, so runs with the same top and left keep the order they were drawn in.
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
        if (a.box.top() != b.box.top()) {
            return a.box.top() < b.box.top();
        }
        return a.box.left() < b.box.left();
    });
    return runs;
}

QStringList Document::textLines(int number) const {
    QStringList lines;
    for (const TextRun& run : textRuns(number)) {
        lines.append(run.text);
    }
    return lines;
}

bool Document::contains(int number, QStringView text) const {
    if (number < 1 || number > pageCount()) {
        return false;
    }
    for (const Op& op : page(number).ops) {
        if (const auto* run = std::get_if<TextRun>(&op.what); run && run->text.contains(text)) {
            return true;
        }
    }
    return false;
}

}  // namespace page
