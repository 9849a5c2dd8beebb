/*
 * Fills a sheet through a caller's builder, gives it one of two print layouts and sends it to a
 * printer or to a modeless preview window. The steps work on one sheet, owned by the object or
 * lent by a form, and share one failure flag that build() clears and a failing or refusing builder
 * sets. The builder runs first, then a setup method, then print() or preview(), because row
 * heights are set on the rows that exist by then. The output methods look at the flag before they
 * do anything else.
 */
#include "common/report/SheetReport.h"

#include "base/Clock.h"
#include "common/Module1.h"
#include "common/spread/fS_spreadpreview.h"
#include "common/spread/fspread.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"

namespace report {

// m_own is declared before m_sheet and so is initialised first; m_sheet can take its pointer only
// in that order.
SheetReport::SheetReport() : m_own(std::make_unique<grid::SheetModel>()), m_sheet(m_own.get()) {}

SheetReport::SheetReport(grid::SheetModel& sheet) : m_sheet(&sheet) {}

// The body runs before the members are destroyed, so an owned sheet still exists here. If the user
// closed the window, the QPointer is null and the delete does nothing.
SheetReport::~SheetReport() {
    // The preview works on the sheet by reference: it goes first.
    delete m_preview.data();
}

void SheetReport::build(const std::function<void(grid::SheetModel&)>& builder) {
    // Cleared before the builder runs, so a refuse() from inside the builder stays in force, while
    // one made before build() is forgotten.
    m_failed = false;
    BusyCursor busy;
    try {
        builder(*m_sheet);
    } catch (const std::exception& e) {
        m_failed = true;
        Dialogs::message(QStringLiteral("Error: ") + QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Critical);
    }
}

QString SheetReport::listPrintHeader(const QString& title) {
    return QStringLiteral("/fz\"14\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + title +
           QStringLiteral("/n/n") + QStringLiteral("/fz\"10\"/fb1/fi0/fu0/fk0/fs2") +
           QStringLiteral("/l/f2 Date :") + Clock::today().toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral("/n");
}

bool SheetReport::setupListPrint(const QString& title) {
    grid::SheetModel& sheet = *m_sheet;
    auto& print = sheet.print;
    // Settings go through the step object one by one, so a failure concerns a single setting;
    // refused() sums up the user's answers at the end.
    fspread::PrintSetupSteps step;
    step([&] { print.colHeaders = true; });
    step([&] { print.rowHeaders = true; });
    step([&] { print.border = true; });
    step([&] { print.color = false; });
    step([&] { print.grid = true; });
    step([&] { print.shadows = false; });
    step([&] { print.useDataMax = false; });
    // 2 is landscape and 1 portrait, as the page setup dialog reads and writes them.
    step([&] { print.orientation = 2; });
    step([&] {
        // Margins are in twips, 1440 to the inch: 288 is 0.2 inch and the 259.2 below is 0.18
        // inch.
        print.marginTop = 288;
        print.marginBottom = 288;
    });
    step([&] {
        print.marginLeft = 259.2;
        print.marginRight = 259.2;
    });
    step([&] {
        // Rows count from 1 and the last is included. 300 twips at 20 to the point give the 15
        // points.
        for (int row = 1; row <= sheet.maxRows(); ++row)
            sheet.setRowHeight(row, 300);
    });
    step([&] {
        print.header = listPrintHeader(title);
        print.title = title;
    });
    step([&] { sheet.setFrozenRows(0); });
    return !step.refused();
}

QString SheetReport::datedPrintHeader(const QString& title, const QString& afterTime) {
    // The clock is read once, so the date and the time in the header belong to the same moment
    // even around midnight.
    const QDateTime now = Clock::now();
    return QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + title +
           QStringLiteral("/n") + QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
           QStringLiteral("/l/f2 Print Date ") + now.toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral("  ") + now.toString(QStringLiteral("hh:mm")) + afterTime +
           QStringLiteral("/r Page : /p // /pc /n/n");
}

bool SheetReport::setupDatedPrint(const QString& title, const QString& afterTime) {
    auto& print = m_sheet->print;
    fspread::PrintSetupSteps step;
    step([&] {
        print.colHeaders = true;
        print.rowHeaders = false;
        print.border = false;
        print.color = false;
        print.grid = false;
        print.shadows = true;
        print.useDataMax = true;
    });
    step([&] {
        print.marginTop = 360;
        print.marginBottom = 360;
        print.marginLeft = 360;
        print.marginRight = 360;
    });
    step([&] {
        print.header = datedPrintHeader(title, afterTime);
        print.title = title;
    });
    return !step.refused();
}

bool SheetReport::print(const QString& printer) {
    if (m_failed)
        return false;
    return fspread::printSheet(*m_sheet, nullptr, printer);
}

void SheetReport::preview() {
    if (m_failed)
        return;
    // The window deletes itself on closing, which empties the QPointer; the next call then makes a
    // new one, and a window still open is used again.
    if (!m_preview) {
        m_preview = new fS_spreadpreview;
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Binding and rebinding happen on each call, also for a window already open, so that it
    // follows a build made since it was last shown.
    m_preview->setSourceSheet(m_sheet);
    m_preview->showModeless();
    m_preview->rebind();
    m_preview->raise();
}

}  // namespace report
