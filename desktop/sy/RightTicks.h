#pragma once

#include <array>
#include <vector>

#include "desktop/sy/DesktopRights.h"

// The ticks of a security level's desktop rows and the rules that keep them consistent, applied
// whenever a tick changes (the user's click or the form's own setting):
// - Edit ticked ticks Add and View and clears AFP; Add ticked ticks View;
// - View stays ticked while Edit, Add or Void is; on a row that shows no Edit tick, Edit
//   follows View;
// - AFP ticked ticks View and clears Edit; Void ticked ticks View and Edit.
// Clearing Edit, Add, AFP or Void changes nothing else.
namespace rights {

class RightTicks {
public:
    RightTicks();

    bool tick(int row, Tick t) const { return m_rows[row][t]; }
    void set(int row, Tick t, bool on);
    // A row as stored: Edit, then Add and View where shown, AFP, Void, each with its rules.
    void load(int row, bool edr, bool adr, bool vwr, bool pwr, bool vdr);

    // Edit on every row and Void where shown; everything off.
    void markAll();
    void clearAll();

    // The report grid: ticking View clears AFP, ticking AFP clears View.
    static void setReportTick(bool& view, bool& afp, Tick t, bool on);

private:
    std::vector<std::array<bool, kTicks>> m_rows;
};

}  // namespace rights
