#pragma once

#include <QString>

namespace page {
class PageWriter;
}

// A name that must stay on one line (a block of a fixed height in a page head): cut to the
// width in the writer's current font after its last whole word, "..." marking the cut
// (page::fitWords).
namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width);

}  // namespace textcut
