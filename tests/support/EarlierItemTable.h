#pragma once

#include <QString>

#include "base/Connection.h"

// The item table as company files of earlier releases have it: the stock figures of the further
// stores (m2, m3, m4) are columns without a default, so a cell added without them holds no
// value there. The columns are made anew (without the index on the cells that lack them, which
// such files have not either); on either engine, before a program opens the database.
inline void giveStoreFiguresNoDefault(Connection& db) {
    db.execute(QStringLiteral("DROP INDEX IF EXISTS item_nostorefiguresidx"));
    for (const char* column : {"m2", "m3", "m4"}) {
        const QString name = QLatin1String(column);
        db.execute(QStringLiteral("ALTER TABLE item DROP COLUMN ") + name);
        db.execute(QStringLiteral("ALTER TABLE item ADD COLUMN %1 DOUBLE PRECISION").arg(name));
    }
}
