#include "reports/common/ListEntry.h"

#include "common/report/PageFlow.h"
#include "common/report/PagedReport.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace report {

void listEntry(PageFlow& flow, ListEntry entry) {
    // The first line goes to the flow as a heading: it never ends a page, it keeps the second
    // line with it, and it is drawn again (repeating) on each page the second line runs onto.
    flow.heading([format = entry.firstFormat, first = entry.first](page::PageWriter& w) {
        w.addTableCells(format, {w.repeating() ? continuedCells(first) : first});
    });
    flow.block([format = entry.secondFormat, second = entry.second](page::PageWriter& w) {
        // The first line again names the entry where the second line goes on over a page; the
        // second line's own cells are not repeated there.
        const QList<int> keys = w.continuedColumns();
        w.setContinuedColumns({});
        w.addTableCells(format, {second});
        w.setContinuedColumns(keys);
        pageRule(w);
        w.paragraph();
    });
}

}  // namespace report
