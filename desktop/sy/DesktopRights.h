#pragma once

#include <QList>
#include <QString>

// The desktop's rights rows of a security level: one per desktop right id 0 to 54, with its
// caption (also stored in userright.uname), the group of the rights form that shows it and the
// ticks the form shows. A tick not shown exists all the same and is stored.
namespace rights {

// The five ticks of a row, in the order of the form's columns and of the stored line.
enum Tick { Edit = 0, Add, View, Afp, Void };
inline constexpr int kTicks = 5;

enum class Group { AR, AP, SO, PO, INV, BA, CO };

struct DesktopRight {
    int id;
    const char* caption;
    Group group;
    const char* shown;  // letters of the shown ticks: E Edit, A Add, V View, P AFP, D Void

    bool shows(Tick t) const;
};

inline constexpr int kDesktopRights = 55;
const QList<DesktopRight>& desktopRights();

// The groups of the form's three tabs of tick boxes, with their captions.
QString groupCaption(Group g);

}  // namespace rights
