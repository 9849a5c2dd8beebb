/*
 * Sets a grid's columns from the width row saved under a form name, and keeps the designed widths
 * when there is no such row or the query fails.
 */
#include "desktop/GridWidths.h"

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/grid/SpreadGrid.h"

namespace Module1 {

void applyGridWidths(grid::SpreadGrid& grid, const QString& formName, int lastColumn) {
    Recordset row;
    try {
        row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM set_gridwidth WHERE form_name = ?"), {formName});
    } catch (const std::exception& e) {
        showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    if (row.eof())
        return;
    const QList<std::optional<double>> widths = storedGridWidths(row);
    // The list counts from 0 and the columns from 1: entry 0 is column 1.
    for (int i = 0; i < widths.size() && i < lastColumn; ++i) {
        if (!widths.at(i))
            continue;
        // Caught for each column, so one refused width does not stop the rest.
        try {
            grid.setColWidthChars(i + 1, *widths.at(i));
        } catch (const std::exception& e) {
            showErrorMessage(1, QString::fromStdString(e.what()));
        }
    }
}

}  // namespace Module1
