#pragma once

#include <QString>
#include <utility>

#include "base/Connection.h"

// The sales document table as company files of earlier releases have it: the box count and
// weight (nofbox, weight) are columns without a default, so a document added without them
// holds no value there. The columns are made anew (without the index on the documents that
// lack them, which such files have not either); on either engine, before a program opens the
// database.
inline void giveBoxFiguresNoDefault(Connection& db) {
    db.execute(QStringLiteral("DROP INDEX IF EXISTS soinv_noboxfiguresidx"));
    for (const auto& [column, type] :
         {std::pair{"nofbox", "INTEGER"}, std::pair{"weight", "DOUBLE PRECISION"}}) {
        const QString name = QLatin1String(column);
        db.execute(QStringLiteral("ALTER TABLE soinv DROP COLUMN ") + name);
        db.execute(
            QStringLiteral("ALTER TABLE soinv ADD COLUMN %1 %2").arg(name, QLatin1String(type)));
    }
}
