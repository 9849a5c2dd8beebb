#pragma once

#include <QString>
#include <QStringList>

namespace page {
class PageWriter;
}

// The rules and ruled rows of the overlay frames.
namespace framerule {

// How far a rule under a line of text keeps from the line's descent, twips: the letters that
// reach down (g, p, a slash, a parenthesis) stand clear of it.
inline constexpr int kClearance = 20;

// How deep the letters of a line in the writer's current font reach, from the top of the line:
// the font's ascent and descent, twips.
int letterDepth(const page::PageWriter& w);
// Where a rule under a line of text whose top is at textTop stands: at wanted, or lower so
// that it runs kClearance under the line's descent.
int under(const page::PageWriter& w, int textTop, int wanted);

// A rule across the text width at y, in the pen set.
void across(page::PageWriter& w, int y);
// A rule across the text width at the current y.
void across(page::PageWriter& w);
// A rule across the text width under letters that end at the current y, in the pen set: it runs
// half its pen's width lower, so that the pen's upper half stays out of their descent. The
// current y stays.
void acrossUnder(page::PageWriter& w);
// The same under a line of text whose top is at textTop, whose letters may reach past the
// current y: the rule runs lower where their descent does, and returns where it runs.
int acrossUnder(page::PageWriter& w, int textTop);

// A borderless one-row table whose frame draws a rule 100 above its foot: its text stands 100
// higher and the row keeps its height, so that the rule runs under the letters while the row
// ends where the frame's positions expect it. The row keeps to one line (smaller, or cut after a
// word with "...", see headfit), so that it is as high as the frame expects.
void ruledRow(page::PageWriter& w, const QString& format, const QStringList& cells);

}  // namespace framerule
