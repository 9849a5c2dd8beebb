#pragma once

#include <QString>

namespace page {
class PageWriter;
}

// The feet of the document layouts (totals, notices, the packer's line) stand in a band of
// fixed place at the bottom of the page, drawn with no bottom margin so that nothing of them
// flows onto a page of its own. They keep inside the sheet's own margin all the same: a foot
// taller than its room is raised within its band, and what still does not fit is left out
// rather than printed past the margin.
namespace footfit {

// The sheet's margin of the document layouts, twips: whatever bottom margin a page's body keeps
// (a tall one leaves room for the foot band), no text of the page passes it.
inline constexpr int kSheetMargin = 720;

// The lowest place a foot's text may reach on the writer's page.
int lowest(const page::PageWriter& w);

// Where a foot height twips high starts: at wanted, or higher so that it ends by lowest(), but
// never over highest (the end of the body above the band).
int top(const page::PageWriter& w, int wanted, int height, int highest);

// The same for a foot that stands over a rule at rule (the frame's bottom rule): it ends by the
// rule, or higher, so that its last line's descent keeps clear of the rule
// (framerule::kClearance), in the writer's current font.
int topOverRule(const page::PageWriter& w, int wanted, int height, int highest, int rule);

// The lines a text takes in a box width twips wide in the writer's current font, its words
// wrapped as the page writer wraps them (carriage returns kept).
int wrappedLines(const page::PageWriter& w, const QString& text, int width);

}  // namespace footfit
