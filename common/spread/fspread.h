#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/grid/Sheet.h"

class QWidget;

namespace grid {
class SpreadGrid;
}

// The spread print module: lays a report's sheet out for printing and sets the zoom of the
// spread preview window. Also holds what differs between the programs that carry the spread
// output (the desktop and the report programs).
namespace fspread {

// The print dialog's layouts: which print options it shows and which it applies as fixed.
enum class PrintDialogLayout { Desktop, Options, ButtonsOnly };

// The program's settings for the spread output windows, set once at start.
struct ProgramStyle {
    bool desktop = false;  // the desktop program; report programs otherwise
    PrintDialogLayout printLayout = PrintDialogLayout::Options;
    // Title of the export success message: "Tovan" in the report programs.
    QString messageTitle = QStringLiteral("Tovan");
    // The user the printed header names; empty: the report program's logged-in user.
    QString userId;
};
ProgramStyle& programStyle();
// The user id printed in the header ("By :").
QString printUserId();

// Prints the sheet on the system's printer of that name, empty the default (grid::printSheet);
// when nothing was printed, says why in a message box over parent. False when nothing was
// printed.
bool printSheet(const grid::SheetModel& sheet, QWidget* parent = nullptr,
                const QString& printer = {});

// The steps of a print set-up under one handler: a step that fails asks "Error occured during
// printer initializing process .. ERROR : " + its description + " Ignore Error?" (Yes/No, title
// "ERROR"); Yes goes on with the next step, No skips every step after it (refused()).
class PrintSetupSteps {
public:
    void operator()(const std::function<void()>& body);
    bool refused() const { return m_refused; }

private:
    bool m_refused = false;
};

// Lays the sheet out for printing: print options (all off but the data area), margins of 360
// twips, the page header (title, criteria, date and user, page n / count), the upper rule
// row, the column-title rows and the lower rule, the top rows frozen. Column titles: entries
// ended by "|", one a column, each empty or an alignment digit (0 left, 1 right, 2 centred)
// and the title, a carriage return splitting it over two title lines. -1 when the layout is
// ready, 0 when a step failed and the user would not ignore it.
short setupSpreadPrint(grid::SheetModel& sheet, const QString& title, const QString& columnTitles,
                       const QString& subTitle);
short setupSpreadPrint(grid::SpreadGrid& sheet, const QString& title, const QString& columnTitles,
                       const QString& subTitle);

// The header text that setupSpreadPrint gives the sheet, with the date and time of now.
QString spreadPrintHeader(const QString& title, const QString& subTitle);
// The rule of the rule rows: 885 equal signs.
QString ruleText();

// The zoom list of the preview and its page setup, index 0 to 13: "200%" ... "Six Pages".
QStringList zoomEntries();
// The zoom index the page setup shows; 7 ("Page Width") each time the preview loads.
extern int gPreviewZoomIndex;
// Sets the view of the open spread preview window; an index outside 0 to 13 changes nothing.
void setPreviewZoom(int index);

}  // namespace fspread
