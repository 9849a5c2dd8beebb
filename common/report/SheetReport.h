#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "common/spread/fS_spreadpreview.h"
#include "ui/grid/Sheet.h"

// A report printed as a spread sheet: a builder fills the hidden sheet, then the sheet is given
// its print layout and printed on the default printer or shown in the modeless spread preview.
// Nothing is printed or shown while the last build failed.
namespace report {

class SheetReport {
public:
    SheetReport();
    // On a sheet of the form's own (a grid shown on the form), not owned.
    explicit SheetReport(grid::SheetModel& sheet);
    ~SheetReport();

    grid::SheetModel& sheet() { return *m_sheet; }
    bool buildFailed() const { return m_failed; }
    // A build refused before it started (a bad period): nothing to output.
    void refuse() { m_failed = true; }

    // Clears the flag and runs the builder; a failure shows "Error: " + its text (critical,
    // "Tovan"), keeps the rows written so far and sets the flag. The hourglass shows meanwhile.
    // The builder may refuse by calling refuse() and returning.
    void build(const std::function<void(grid::SheetModel&)>& builder);

    // The list print layout: column captions and row numbers printed, border and grid, no
    // colours or shadows, every row and column, landscape, margins 288 top and bottom and 259.2
    // left and right, every row 15 points high, nothing frozen, and the header: the title
    // centred in 14 point bold, an empty line, "Date :" and today in 10 point bold at the left.
    // False when a setting failed and the user would not ignore it.
    bool setupListPrint(const QString& title);
    static QString listPrintHeader(const QString& title);

    // The print layout of the sheets that print their data area under a dated header: column
    // captions and header shadows printed, no row numbers, border, colours or grid, margins of
    // 360 twips, and the header: the title centred in 12 point bold, then in 8 point
    // " Print Date " with today and the time, the text given after them, and "Page : n / count"
    // at the right, two line breaks. Orientation, printer and footer stay as the sheet holds
    // them. False when a setting failed and the user would not ignore it.
    bool setupDatedPrint(const QString& title, const QString& afterTime = {});
    static QString datedPrintHeader(const QString& title, const QString& afterTime = {});

    // The whole sheet on the printer of that name, empty the default (or the sheet print sink);
    // false when nothing could be printed or the build failed.
    bool print(const QString& printer = {});
    // The spread preview bound to the sheet, modeless; a second call shows the same window on
    // the sheet as it is now.
    void preview();
    fS_spreadpreview* previewWindow() const { return m_preview; }

private:
    std::unique_ptr<grid::SheetModel> m_own;
    grid::SheetModel* m_sheet;
    QPointer<fS_spreadpreview> m_preview;
    bool m_failed = false;
};

}  // namespace report
