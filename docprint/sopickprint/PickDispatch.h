#pragma once

#include <QString>
#include <functional>

#include "docprint/common/PrintDispatch.h"

// The sales order and picking sheet print window's style table: the layout of each style code
// and document kind, the same for Print and Print Preview but for the preview flag.
namespace sopick {

// picking reads whether "Print Picking Sheets" is chosen (else "Print Sales Orders").
// withMatrix false: the remote order program's table, where the matrix style prints as any
// unknown code does.
printframe::DispatchTable pickDispatch(std::function<bool()> picking, bool withMatrix = true);

// Whether setting01 of the sales order defaults says the server agent runs: a capital S in it.
bool serverAgentIn(const QString& setting01);

}  // namespace sopick
