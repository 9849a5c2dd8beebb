#pragma once

struct LayoutContext;

// The grouped credit memo (style "GRPBYDESC"): the lines of each sales credit memo of the range
// as groups by description and price. A preview draws every page whole and shows one document;
// a print run draws the group rows between fixed margins, the totals once on the memo's last
// page, marks the memo printed and stamps the page frame on every page as an overlay before the
// memo goes to the printer as a job of its own. True when a print run went to its end.
namespace cm {

bool printCreditMemoGrpByDesc(const LayoutContext& ctx, bool preview);

}  // namespace cm
