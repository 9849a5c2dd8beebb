#pragma once

#include "docprint/common/OverlayGroupedLayout.h"

// GRPBYDESC: each order's lines grouped by description and price, the group row bold (with
// the price and amount when the window's "Show Unit Price and Total" is ticked), its item
// suffixes under it; the totals, "Total Qty.:" and the standing message at the foot.
namespace po {

class GrpByDesc : public grouped::OverlayGroupedStyle {
public:
    explicit GrpByDesc(bool showPrice) : m_showPrice(showPrice) {}

    QString table() const override { return QStringLiteral("po"); }
    Recordset documents(const LayoutContext& ctx) const override;
    QString documentName(const Recordset& doc) const override;
    QString documentKind() const override { return QStringLiteral("Purchase Order"); }
    grouped::GroupedLines lines(const LayoutContext& ctx, const Recordset& doc) const override;
    sheethead::Texts head(const LayoutContext& ctx, const Recordset& doc,
                          bool preview) const override;
    QStringList groupCells(const grouping::DescriptionGroup& g) const override;
    QList<grouped::FootRow> totals(const Recordset& doc, bool amounts) const override;
    QString standingMessage(const LayoutContext& ctx) const override;

private:
    bool m_showPrice;
};

// One Print or Print Preview in the style; true when a print run went to its end.
bool printGrpByDesc(const LayoutContext& ctx, bool preview);

}  // namespace po
