#pragma once

#include "base/Recordset.h"

// The in-memory header (63 fields) and line (31 fields) record sets that a queued order hands
// to the sales order posting. Names are matched without regard to case; a field that is not
// set stays Null.
FieldList soHeaderFields();
FieldList soDetailFields();

// Make rs the empty record set of those fields; false when that fails (nothing is shown).
bool mf_CreateNewFieldSoHeader(Recordset& rs);
bool mf_CreateNewFieldSoDetail(Recordset& rs);
