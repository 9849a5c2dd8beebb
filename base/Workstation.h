#pragma once

#include <QString>

// The computer name that sessions and record locks store and compare: the host name the way
// Windows shows a NetBIOS computer name.
class Workstation {
public:
    static constexpr int kMaxNameLength = 15;

    // fromHostName(QSysInfo::machineHostName()).
    static QString name();
    // The short name before the first ".", cut to kMaxNameLength characters, in upper case;
    // "LOCALHOST" when that leaves nothing.
    static QString fromHostName(const QString& hostName);
};
