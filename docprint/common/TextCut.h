#pragma once

#include <QString>

namespace page {
class PageWriter;
}

// A name that must stay on one line (a block of a fixed height in a page head): cut to the
// width in the writer's current font, "..." marking the cut.
namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width);

}  // namespace textcut
