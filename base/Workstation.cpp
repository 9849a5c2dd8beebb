/*
 * Derives the computer name afresh from the system's host name at each call; nothing is kept
 * between calls.
 */
#include "base/Workstation.h"

#include <QSysInfo>

QString Workstation::name() {
    return fromHostName(QSysInfo::machineHostName());
}

QString Workstation::fromHostName(const QString& hostName) {
    const QString shortName = hostName.trimmed().section(u'.', 0, 0).left(kMaxNameLength);
    return shortName.isEmpty() ? QStringLiteral("LOCALHOST") : shortName.toUpper();
}
