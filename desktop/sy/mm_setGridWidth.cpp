/*
 * Builds one spreadsheet tab per entry grid and lets the user edit twenty values for it, kept as
 * one set_gridwidth row. The constructor makes the tabs from one of two tables of grids and loads
 * the first; selecting a tab queries the server and fills its editable row from the stored row or
 * from defaults. Saving takes only the current tab: its values are cleaned, checked for length,
 * put into an in-memory recordset and handed to the server. The object name given to each grid is
 * the key for both reading and writing, which ties these steps together.
 */
#include "desktop/sy/mm_setGridWidth.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/sy/CommandRow.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// Columns of an entry grid; 21 and 22 are shown and never stored.
constexpr int kColumns = 22;
// designWidths must supply this many entries, since the loops index its list up to this count.
constexpr int kStored = 20;
// Both the size of the recordset's text fields and the limit checked before a save: "99999" still
// fits, "100000" does not.
constexpr int kValueLength = 5;

enum class Family { Sales, SalesGroup, SalesCredit, Purchase, PurchaseGroup, PurchaseDebit };

struct SetupGrid {
    const char* tab;
    const char* name;  // the form_name of its row
    Family family;
};

// The order here is the order of the tabs. Renaming a grid changes the form_name it is looked up
// by, so its stored row would no longer be found.
constexpr SetupGrid kWidthGrids[] = {
    {"Sales Order Entry", "fGridSo", Family::Sales},
    {" Sales Invoice Entry", "fGridSoinv", Family::Sales},
    {"Group Input Entry (S/O)", "fGridGroupSo", Family::SalesGroup},
    {"(Sales) Credit Memo Entry", "fgridSocrd", Family::SalesCredit},
    {"Purchase Order Entry", "fGridPo", Family::Purchase},
    {"Receive Items Entry", "fGridPoinv", Family::Purchase},
    {"Group Input Entry (P/O)", "fGridGroupPo", Family::PurchaseGroup},
    {"(Purchase) Debit Memo", "fGridPoCrd", Family::PurchaseDebit},
};

// The names differ from those of the width grids, so the flags and the widths of one form live in
// separate rows, as with fGridTabSo and fGridSo.
constexpr SetupGrid kTabStopGrids[] = {
    {"Sales Order Entry", "fGridTabSo", Family::Sales},
    {" Sales Invoice Entry", "fgridTabSoinv", Family::Sales},
    {"(Sales) Credit Memo Entry", "fGridTabSocrd", Family::SalesCredit},
    {"Purchase Order Entry", "fGridTabPo", Family::Purchase},
    {"Receive Items Entry", "fGridTabPoinv", Family::Purchase},
    {"(Purchase) Debit Memo Entry", "fGridTabPoCrd", Family::PurchaseDebit},
};

// Starts from the sales captions and replaces those that differ. Indexes count from 0, so c[6] is
// grid column 7, and the list needs kColumns entries because the constructor reads one per column.
QStringList captionsOf(Family family) {
    QStringList c{
        "Item No.",       "Descr- iption", "Color",      "Size",         "W/H",
        "Order",          "Ship",          "Back Order", "U/M",          "Unit Price",
        "Exten- ded",     "Tax",           "DC %",       "DC $",         "DC Amt Entered?",
        "Subj to Comm ?", "Comm %",        "Item Type",  "Sales Factor", "AutoNum",
        "EditFlag",       "Min. Price"};
    switch (family) {
        case Family::SalesGroup:
        case Family::PurchaseGroup:
            c[5] = QStringLiteral("Qty.");
            break;
        case Family::SalesCredit:
            c[6] = QStringLiteral("Credit Qty.");
            break;
        case Family::Purchase:
            c[6] = QStringLiteral("Rcvd");
            break;
        case Family::PurchaseDebit:
            c[6] = QStringLiteral("Debit Qty.");
            break;
        case Family::Sales:
            break;
    }
    // Kept apart from the switch because three families with different quantity captions share
    // this one: a PurchaseGroup grid ends up with both "Qty." and "Unit Cost".
    if (family == Family::Purchase || family == Family::PurchaseGroup ||
        family == Family::PurchaseDebit)
        c[9] = QStringLiteral("Unit Cost");
    return c;
}

// The widths the entry grids are laid out with, in grid characters: item number, description,
// row and column values, then the quantities and money; the bookkeeping columns from 15 on are
// hidden. The credit and debit grids give the description the room of their missing columns.
QList<double> designWidths(Family family) {
    QList<double> w{12, 10, 5.5, 5, 4, 6, 6, 6, 4, 8, 9, 3.5, 5, 6, 0, 0, 0, 0, 0, 0};
    if (family == Family::SalesCredit || family == Family::PurchaseDebit)
        w[1] = 18;
    return w;
}

// Rounds instead of cutting, so a product just below a whole number is not one short: 5.5 gives
// "5500" and 12 gives "12000", which just fills the five characters.
QString thousandths(double chars) {
    return QString::number(qint64(std::llround(chars * 1000)));
}

// The text stored for a cell: a positive number as typed, anything else "0".
QString storedText(const QString& cell) {
    // Surrounding spaces are dropped, so " 7000 " gives "7000"; an empty cell, "abc" and "-3" all
    // give "0". The typed text is kept, not reformatted, so "007" stays "007".
    bool ok = false;
    const double v = cell.trimmed().toDouble(&ok);
    return ok && v > 0 ? cell.trimmed() : QStringLiteral("0");
}

QString column(int i) {
    return QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0'));
}

}  // namespace

mm_setGridWidth::mm_setGridWidth(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    const bool widths = kind == Kind::Widths;
    setObjectName(widths ? QStringLiteral("mm_setGridWidth") : QStringLiteral("mm_setTabStop"));
    setWindowTitle(widths ? QStringLiteral(" Grid Column Width Setting")
                          : QStringLiteral(" Tab Stop Setting"));
    bkTab = new QTabWidget(this);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    // Builds one tab. In its grid, row 0 holds the captions and column 0 the row titles.
    auto add = [&](const SetupGrid& g) {
        auto* table = new grid::SpreadGrid;
        table->setObjectName(QString::fromLatin1(g.name));
        table->setMaxCols(kColumns);
        table->setMaxRows(widths ? 2 : 1);
        const QStringList captions = captionsOf(g.family);
        for (int c = 1; c <= kColumns; ++c) {
            // Long captions take two lines, as the entry grids show them, broken where the
            // lines come out most even; a column whose caption is still longer is wider.
            QString caption = captions.at(c - 1);
            // Each space is judged by the gap between the caption's length and twice its position.
            // "DC Amt Entered?" has 15 characters and spaces at 2 and 6, giving 11 and 3, so it
            // breaks at 6. A tie keeps the earlier space, and a caption without one, such as
            // "EditFlag", stays on one line.
            if (caption.size() > 7) {
                qsizetype best = -1;
                for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1))
                    if (best < 0 ||
                        std::abs(caption.size() - 2 * i) < std::abs(caption.size() - 2 * best))
                        best = i;
                if (best >= 0)
                    caption[best] = u'\n';
            }
            table->setText(c, 0, caption);
            table->setColWidthChars(c, c == 15 ? 8.25 : 7);  // 15: "DC Amt / Entered?"
        }
        table->setColWidthChars(0, 12);
        if (widths) {
            table->setText(0, 1, QStringLiteral("Default Width"));
            const QList<double> design = designWidths(g.family);
            for (int c = 1; c <= kStored; ++c)
                table->setText(c, 1, thousandths(design.at(c - 1)));
            // The designed widths serve for comparison and as the starting values of a grid
            // without a stored row, so typing over them is blocked.
            table->sheet().setLocked(grid::Block::rows(1, 1), true);
            table->sheet().setBackColor(grid::Block::rows(1, 1), QColor(0xE0, 0xE0, 0xE0));
            table->setText(0, 2, QStringLiteral("Current Width"));
        } else {
            table->setText(0, 1, QStringLiteral("Tab Stop ?"));
        }
        table->sheet().setLocked(grid::Block::columns(kStored + 1, kColumns), true);
        // Each column holds a width in thousandths of a character, or a tab stop's mark.
        for (int c = 1; c <= kColumns; ++c)
            desk::fields::fitColumn(
                *table, c, widths ? desk::fields::widestWhole() : desk::fields::widestCode(1));
        bkTab->addTab(table, QString::fromLatin1(g.tab));
    };
    if (widths) {
        for (const SetupGrid& g : kWidthGrids)
            add(g);
    } else {
        for (const SetupGrid& g : kTabStopGrids)
            add(g);
    }

    bkSavePanel = new QWidget(this);
    bkSavePanel->setObjectName(QStringLiteral("bkSavePanel"));
    btnSave = setupform::commandButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnExit = setupform::commandButton(QStringLiteral("btnExit"), QStringLiteral("E&xit"));
    auto* panel = setupform::commandRow({btnSave, btnExit});
    panel->setContentsMargins(0, 0, 0, 0);
    bkSavePanel->setLayout(panel);
    connect(btnSave, &QPushButton::clicked, this, &mm_setGridWidth::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &mm_setGridWidth::btnExit_Click);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bkTab);
    outer->addWidget(bkSavePanel);
    resize(WindowPlacement::pixels(12000, widths ? 3600 : 3300));
    WindowPlacement::centreWhenShown(this);
    // Connected only after the tabs exist, since adding the first one already changes the current
    // index; the call below then loads it once.
    connect(bkTab, &QTabWidget::currentChanged, this, &mm_setGridWidth::bkTab_Click);
    bkTab_Click(0);
}

// Null for an index without a page, such as -1 when no tab is current; the callers return on it.
grid::SpreadGrid* mm_setGridWidth::gridOf(int tab) const {
    return qobject_cast<grid::SpreadGrid*>(bkTab->widget(tab));
}

// The row is read afresh at each selection, so values typed but not saved are replaced when the
// user comes back to a tab.
void mm_setGridWidth::bkTab_Click(int index) {
    grid::SpreadGrid* table = gridOf(index);
    if (!table)
        return;
    try {
        const Recordset row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM set_gridwidth WHERE form_name = ?"),
            {table->objectName()});
        // An answer without the expected column is treated like one without a row, and the
        // defaults are shown.
        const bool stored = row.hasField(u"col_width01") && !row.eof();
        const int r = storedRow();
        if (m_kind == Kind::Widths)
            table->setText(0, 2,
                           stored ? QStringLiteral("Current Width") : QStringLiteral("New Width"));
        for (int c = 1; c <= kStored; ++c) {
            // Without a stored row, a width is copied from the designed row above it and a tab
            // stop starts as "1".
            if (stored)
                table->setText(c, r, row.text(column(c)));
            else
                table->setText(c, r,
                               m_kind == Kind::Widths ? table->getText(c, 1) : QStringLiteral("1"));
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// Lays out rs for Update_GridColWidth. False means that the error has already been shown, so the
// caller just stops.
bool mm_setGridWidth::mf_CreateNewField(Recordset& rs) {
    try {
        FieldList fields{{QStringLiteral("form_name"), FieldType::Text, 20}};
        for (int i = 1; i <= kStored; ++i)
            fields.append({column(i), FieldType::Text, kValueLength});
        rs = Recordset::inMemory(fields);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void mm_setGridWidth::btnSave_Click() {
    grid::SpreadGrid* table = gridOf(bkTab->currentIndex());
    if (!table)
        return;
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    try {
        // All values are collected and checked before the record is filled, so one refused cell
        // means that nothing is sent.
        QStringList values;
        for (int c = 1; c <= kStored; ++c) {
            const QString value = storedText(table->getText(c, storedRow()));
            // The column holds five characters: a longer value would be cut or refused by the
            // database, so it is not saved at all.
            if (value.size() > kValueLength) {
                Dialogs::message(QStringLiteral("Column ") + QString::number(c) +
                                     QStringLiteral(" ( ") + table->getText(c, 0) +
                                     QStringLiteral(" ) : ") + value +
                                     QStringLiteral(" is too long ! At most 5 characters, "
                                                    "please try again."),
                                 QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                                 MsgButtons::Ok, MsgAnswer::Ok, this);
                table->setActiveCell(c, storedRow());
                return;
            }
            values << value;
        }
        rs.addNew();
        rs.setValue(u"form_name", table->objectName());
        for (int c = 1; c <= kStored; ++c)
            rs.setValue(column(c), values.at(c - 1));
        rs.update();
        const QString answer = desk::gServer->Update_GridColWidth(table->objectName(), rs);
        // An empty answer means success. Any other text is shown to the user, and the grid keeps
        // what was typed for another try.
        if (!answer.isEmpty()) {
            Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
        // Shows what was really sent: a cell typed as "abc" now reads "0".
        for (int c = 1; c <= kStored; ++c)
            table->setText(c, storedRow(), values.at(c - 1));
        Dialogs::message(QStringLiteral("Grid column width Setting saved successfully."),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_setGridWidth::btnExit_Click() {
    close();
}
