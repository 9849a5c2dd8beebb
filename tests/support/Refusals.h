#pragma once

#include <QStringList>

// The texts of message boxes with each refusal of a right cut to its first line, "Access
// Denied! Need Permission!": for the tests that check that a step was refused, not which
// screen or program the refusal names (tests/desktop/tst_rights.cpp and
// tests/common/tst_reportright.cpp check that).
inline QStringList refusalsCut(QStringList messages) {
    for (QString& m : messages)
        if (m.startsWith(QLatin1String("Access Denied! Need Permission!\n")))
            m = m.section(u'\n', 0, 0);
    return messages;
}

inline QString refusalCut(const QString& message) {
    return refusalsCut({message}).constFirst();
}
