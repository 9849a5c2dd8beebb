#pragma once

#include <QString>

struct LayoutContext;
struct RemoteOrderArgs;

// GRPDESC of the sales order and picking sheet program: each order's lines grouped by
// description and price (the group row bold, its item suffixes under it), "Packed By:" and the
// order's total quantity at the foot. A preview is one document for the run, the head in the
// flow of every page and a page begun when the body passes 1640 above the bottom margin; a
// print run makes each order a document of its own, its body between margins of 6400 and 2260,
// marks the new orders printed and stamps the head, the remarks box, "n/N" and the company block
// over every page before the document goes to the printer. title: the sheet's title.
void printPickGrpDesc(const LayoutContext& ctx, bool preview,
                      const QString& title = QStringLiteral("PICKING SHEET"));

// The remote order program's copy: the range of the arguments (both empty: its own boxes,
// written back) and the title of its form.
void printRemotePickGrpDesc(const LayoutContext& ctx, bool preview, RemoteOrderArgs args);
