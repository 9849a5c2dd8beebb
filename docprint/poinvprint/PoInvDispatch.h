#pragma once

#include <QString>
#include <functional>

#include "docprint/common/PrintDispatch.h"

struct LayoutContext;

// The purchase invoice print window's style table: REG, GRP and GRPBYDESC, exactly as written,
// the same for Print and Print Preview but for the preview flag; any other code draws nothing.
namespace poinv {

inline constexpr char kDefaultStyle[] = "REG";
inline constexpr char kNoLayout[] = "noLayout";

printframe::DispatchTable poInvStyleDispatch();

// The layouts in the registry. closeWindow tells after each run whether the window closes:
// after a print run that went to its end, and after a grouped style's preview.
void registerLayouts(printframe::LayoutRegistry& registry,
                     const std::function<LayoutContext()>& context, bool& closeWindow);

}  // namespace poinv
