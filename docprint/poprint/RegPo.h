#pragma once

#include "docprint/poprint/PoJobFrame.h"

namespace po {

// REGPO, the standard purchase order (also for an empty or unknown style code): title, date and
// order box, vendor and ship-to, the terms bar, the ruled line table with matrix group rows, the
// totals (values on the last page) and the remark box; Print stamps "Page: n/N" and the
// company name, telephone and fax.
class RegPo : public PoStyle {
public:
    void pageHead(PoJob& job) const override;
    bool body(PoJob& job, Recordset& lines) const override;
    void pageFoot(PoJob& job, bool last) const override;
    void overlay(PoJob& job, int n, int count) const override;
};

}  // namespace po
