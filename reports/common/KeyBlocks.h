#pragma once

#include <QList>
#include <QString>

#include "base/Recordset.h"
#include "common/Module1.h"

namespace report {

// The rows of a record set in runs of one master key (its field "mkey", Null as empty), one
// block a run: its key, its first row and the row after its last, counted from 0. fill(block,
// rs) takes the rest of a block from the run's first row. The record set is left at its end.
template <typename Block, typename Fill>
QList<Block> keyBlocks(Recordset& rs, Fill fill) {
    QList<Block> blocks;
    int at = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++at) {
        const QString key = Module1::nullToEmpty(rs.value(u"mkey"));
        if (blocks.isEmpty() || blocks.last().key != key) {
            if (!blocks.isEmpty())
                blocks.last().last = at;
            Block b;
            b.key = key;
            fill(b, rs);
            b.first = at;
            blocks.append(b);
        }
    }
    if (!blocks.isEmpty())
        blocks.last().last = at;
    return blocks;
}

}  // namespace report
