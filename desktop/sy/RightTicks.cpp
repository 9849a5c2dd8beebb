/*
 * Holds one array of ticks per desktop row and repairs a row after each change. load() and
 * markAll() go through set(), so the same rules apply to stored rights and to clicks, while
 * clearAll() writes the arrays directly.
 */
#include "desktop/sy/RightTicks.h"

namespace rights {

RightTicks::RightTicks() : m_rows(kDesktopRights) {
    clearAll();
}

// Calls itself for the ticks that depend on this one. The return on an unchanged value ends that
// recursion, so Edit and AFP can switch each other off without looping.
void RightTicks::set(int row, Tick t, bool on) {
    std::array<bool, kTicks>& r = m_rows[row];
    const DesktopRight& right = desktopRights()[row];
    const bool editShown = right.shows(Edit);
    if (r[t] == on)
        return;
    r[t] = on;
    switch (t) {
        case Edit:
            if (on) {
                set(row, Add, true);
                set(row, View, true);
                set(row, Afp, false);
            }
            break;
        case Add:
            if (on)
                set(row, View, true);
            break;
        case View:
            if (editShown) {
                if (!on && (r[Edit] || r[Add] || r[Void]))
                    r[View] = true;
            }
            break;
        case Afp:
            if (on) {
                set(row, View, true);
                if (editShown)
                    set(row, Edit, false);
            }
            break;
        case Void:
            if (on) {
                set(row, View, true);
                if (editShown)
                    set(row, Edit, true);
            }
            break;
    }
    // A row without an Edit tick grants its edit right with its view right.
    if (!editShown)
        r[Edit] = r[View];
}

// The order decides conflicts, since later ticks override earlier ones. With edr, pwr and vdr all
// true on a row that shows Edit, AFP first clears Edit, then Void ticks Edit again and that clears
// AFP.
void RightTicks::load(int row, bool edr, bool adr, bool vwr, bool pwr, bool vdr) {
    const DesktopRight& right = desktopRights()[row];
    if (edr)
        set(row, Edit, true);
    if (adr && right.shows(Add))
        set(row, Add, true);
    if (vwr && right.shows(View))
        set(row, View, true);
    if (pwr)
        set(row, Afp, true);
    if (vdr)
        set(row, Void, true);
}

void RightTicks::markAll() {
    for (int row = 0; row < kDesktopRights; ++row) {
        set(row, Edit, true);
        if (desktopRights()[row].shows(Void))
            set(row, Void, true);
    }
}

void RightTicks::clearAll() {
    for (auto& r : m_rows)
        r.fill(false);
}

void RightTicks::setReportTick(bool& view, bool& afp, Tick t, bool on) {
    if (t == View) {
        view = on;
        if (on)
            afp = false;
    } else if (t == Afp) {
        afp = on;
        if (on)
            view = false;
    }
}

}  // namespace rights
