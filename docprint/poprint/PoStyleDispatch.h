#pragma once

#include <QString>

#include "docprint/common/PrintDispatch.h"

struct LayoutContext;

// The purchase order print window's style table: the layout of each style code, the same for
// Print and Print Preview but for the preview flag; any other code runs REGPO.
namespace po {

inline constexpr char kDefaultStyle[] = "REGPO";

printframe::DispatchTable poStyleDispatch();

// The built layouts in the registry: each runs the job frame with its style and tells through
// printed whether a print run went to its end.
void registerLayouts(printframe::LayoutRegistry& registry,
                     const std::function<LayoutContext()>& context, bool& printed);

}  // namespace po
