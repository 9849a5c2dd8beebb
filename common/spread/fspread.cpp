/*
 * Prepares a report's sheet for printing and holds the settings that the spread windows share.
 * setupSpreadPrint runs its work as a chain of steps under one error handler, writing print
 * options into the sheet and inserting rule and title rows above the data. The zoom functions only
 * pass an index on to the preview window that is currently loaded. The program's style is a single
 * object, which the other windows read for titles, the user and modal behaviour.
 */
#include "common/spread/fspread.h"

#include <functional>

#include "base/Clock.h"
#include "common/ReportBase.h"
#include "common/spread/fS_spreadpreview.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"

namespace fspread {

int gPreviewZoomIndex = 7;

// Returns the one shared object by reference, created on the first call, so a program changes its
// settings by assigning to the result.
ProgramStyle& programStyle() {
    static ProgramStyle style;
    return style;
}

QString printUserId() {
    const QString& own = programStyle().userId;
    return own.isEmpty() ? report::gReportUserId : own;
}

QString ruleText() {
    return QString(885, QLatin1Char('='));
}

// The position in this list is the zoom index that applyZoomIndex interprets, so the entries must
// keep their order.
QStringList zoomEntries() {
    return {
        QStringLiteral("200%"),       QStringLiteral("150%"),       QStringLiteral("100%"),
        QStringLiteral("75%"),        QStringLiteral("50%"),        QStringLiteral("25%"),
        QStringLiteral("10%"),        QStringLiteral("Page Width"), QStringLiteral("Page Height"),
        QStringLiteral("Whole Page"), QStringLiteral("Two Pages"),  QStringLiteral("Three Pages"),
        QStringLiteral("Four Pages"), QStringLiteral("Six Pages")};
}

QString spreadPrintHeader(const QString& title, const QString& subTitle) {
    // The clock is read once so that the printed date and time belong to the same moment, even
    // around midnight.
    const QDateTime now = Clock::now();
    return QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + title +
           QStringLiteral("/n/n") + subTitle + QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
           QStringLiteral("/l/f2 Date :") + now.toString(QStringLiteral("MM/dd/yyyy")) +
           QLatin1Char(' ') + now.toString(QStringLiteral("hh:mm")) + QStringLiteral(" , ") +
           QStringLiteral("By :") + printUserId() + QStringLiteral("/r Page : /p // /pc ");
}

bool printSheet(const grid::SheetModel& sheet, QWidget* parent, const QString& printer) {
    if (grid::printSheet(sheet, printer))
        return true;
    // The reason is fetched straight after the failed call; if it is empty, only the general
    // sentence is shown.
    const QString why = grid::printSheetError();
    Dialogs::message(QStringLiteral("The sheet did not print.") +
                         (why.isEmpty() ? QString() : QLatin1Char(' ') + why),
                     programStyle().messageTitle, MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok,
                     parent);
    return false;
}

// An exception in a step ends that step alone, and what it changed before failing stays changed.
// After a No, later calls return at once without running their body.
void PrintSetupSteps::operator()(const std::function<void()>& body) {
    if (m_refused)
        return;
    try {
        body();
    } catch (const std::exception& e) {
        const MsgAnswer a = Dialogs::message(
            QStringLiteral("Error occured during printer initializing process .. ERROR : ") +
                QString::fromStdString(e.what()) + QStringLiteral(" Ignore Error?"),
            QStringLiteral("ERROR"), MsgIcon::Information, MsgButtons::YesNo, MsgAnswer::Yes);
        if (a != MsgAnswer::Yes)
            m_refused = true;
    }
}

// The rows are inserted above the existing data, so each call on the same sheet adds another set.
// A return of 0 does not undo the steps that already ran.
short setupSpreadPrint(grid::SheetModel& sheet, const QString& title, const QString& columnTitles,
                       const QString& subTitle) {
    PrintSetupSteps step;
    using grid::Block;
    auto& print = sheet.print;
    step([&] {
        print.colHeaders = false;
        print.rowHeaders = false;
        print.border = false;
        print.color = false;
        print.grid = false;
        print.shadows = false;
        print.useDataMax = true;
    });
    step([&] {
        // At 1440 twips an inch, 360 is a quarter of an inch, which the page setup shows as 0.25.
        print.marginTop = 360;
        print.marginBottom = 360;
        print.marginLeft = 360;
        print.marginRight = 360;
    });
    step([&] {
        print.header = spreadPrintHeader(title, subTitle);
        print.title = title;
    });
    step([&] {
        sheet.insertRowsAt(1);
        sheet.setKind(Block::cell(1, 1), grid::CellKind::Static);
        sheet.setAlign(Block::cell(1, 1), grid::CellAlign::Left);
        // The rule text is far longer than the first column is wide; overflow lets it run on
        // across the neighbouring cells.
        sheet.setOverflow(true);
        sheet.setText(1, 1, ruleText());
    });
    if (step.refused())
        return 0;
    if (columnTitles.isEmpty()) {
        step([&] { sheet.setFrozenRows(1); });
        return step.refused() ? 0 : -1;
    }
    step([&] {
        // Row 1 already holds the upper rule. The two new rows are 2 for the titles and 3 for the
        // lower rule, and the data now starts at row 4.
        sheet.insertRowsAt(2);
        sheet.insertRowsAt(2);
    });
    bool twoLines = false;
    int col = 1;
    QString rest = columnTitles;
    // Only entries closed by a bar are read; text after the last bar is dropped. "0Name|1Amount|"
    // puts "Name" in column 1 aligned left and "Amount" in column 2 aligned right.
    while (!step.refused() && rest.contains(QLatin1Char('|'))) {
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        const QString entry = rest.left(bar);
        step([&] {
            // This return leaves only the step, not the function: the column keeps its empty title
            // and col still moves on.
            if (entry.isEmpty())
                return;
            const QChar digit = entry.at(0);
            // The first character is always taken off as the alignment, even when it is not a
            // digit; the alignment is then 0.
            const int code = digit.isDigit() ? digit.digitValue() : 0;
            sheet.setAlign(Block::cell(col, 2), code);
            const QString titleText = entry.mid(1);
            const qsizetype cr = titleText.indexOf(QLatin1Char('\r'));
            if (cr >= 0) {
                // The second title line is inserted once, at the first entry that needs it. It
                // pushes the row kept for the lower rule from 3 to 4; titles already written stay
                // in row 2.
                if (!twoLines) {
                    sheet.insertRowsAt(3);
                    twoLines = true;
                }
                sheet.setAlign(Block::cell(col, 3), code);
                sheet.setText(col, 2, titleText.left(cr));
                sheet.setText(col, 3, titleText.mid(cr + 1));
            } else {
                sheet.setText(col, 2, titleText);
            }
        });
        rest = rest.mid(bar + 1);
        ++col;
    }
    step([&] {
        if (sheet.maxCols() > 0)
            sheet.setBold(Block{1, 2, sheet.maxCols(), twoLines ? 3 : 2}, true);
    });
    // All rows down to and including this one are frozen, 3 with single-line titles and 4 with
    // split ones.
    const int lowerRule = twoLines ? 4 : 3;
    step([&] {
        sheet.setKind(Block::cell(1, lowerRule), grid::CellKind::Static);
        sheet.setText(1, lowerRule, ruleText());
    });
    step([&] { sheet.setFrozenRows(lowerRule); });
    return step.refused() ? 0 : -1;
}

short setupSpreadPrint(grid::SpreadGrid& sheet, const QString& title, const QString& columnTitles,
                       const QString& subTitle) {
    return setupSpreadPrint(sheet.sheet(), title, columnTitles, subTitle);
}

// Does nothing when no preview is loaded, and leaves gPreviewZoomIndex as it is.
void setPreviewZoom(int index) {
    if (index < 0 || index > 13)
        return;
    if (fS_spreadpreview* preview = fS_spreadpreview::loaded())
        preview->applyZoomIndex(index);
}

}  // namespace fspread
