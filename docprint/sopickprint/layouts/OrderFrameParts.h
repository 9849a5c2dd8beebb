#pragma once

#include <QString>
#include <algorithm>

// The texts and sizes that the standard order frame's heads share.
namespace orderframe {

inline const QString kCr = QStringLiteral("\r");
inline const QString kDateFormat = QStringLiteral("^1440|^1640;");
inline const QString kAddressFormat = QStringLiteral("<5760|<5760;");
inline const QString kTermsFormat = QStringLiteral("^2000|^1440|^1440|^1440|^1440|^1440|^1440;");
inline constexpr int kLetterWidth = 12240;  // right edges are built on a letter page
inline constexpr int kTermsTop = 4320;      // the terms bar stands here, whatever is above

// Where the terms bar goes under addresses ending at addressBottom: its fixed place, unless a long
// address block reaches it, when the bar moves down instead of printing over the last lines.
inline int termsTop(int addressBottom) {
    return std::max(kTermsTop, addressBottom + 60);
}

}  // namespace orderframe
