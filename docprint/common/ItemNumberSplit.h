#pragma once

#include <QString>

// An item number split at its first "-": the base item before it and the suffix after it (a
// variant such as a colour or size, further "-" included). Without a "-" the base item is the
// whole number and the suffix is ".". The grouped layouts group by the base item (the group
// item) and list the suffixes (the sub items) under it.
struct ItemNumberSplit {
    QString base;
    QString suffix;

    static ItemNumberSplit of(const QString& itemno);
};
