#pragma once

#include <QString>

#include "ui/grid/SpreadGrid.h"

// The worksheet grid of the picking list and the size table: a spreadsheet grid addressed row
// first, whose edits may be refused when they start and when they end, with the selected rows
// deleted at once, saved to a file and read back. The file is UTF-8 text: a signature line, then
// one line per row with the cells separated by tabs (a tab, a line break or a backslash in a
// cell written as \t, \n and \\).
namespace grid {

class WorkbookGrid : public SpreadGrid {
    Q_OBJECT

public:
    static const QString kSignature;

    explicit WorkbookGrid(QWidget* parent = nullptr);

    QString textRC(int row, int col) const { return getText(col, row); }
    void setTextRC(int row, int col, const QString& text) { setText(col, row, text); }
    void setColHeading(int col, const QString& text) { setText(col, 0, text); }

    // The first and last row of the selection (the active row when nothing is selected).
    int selStartRow() const;
    int selEndRow() const;
    // Deletes the rows from the selection's first to its last; the rows below move up.
    void deleteSelectedRows();
    // Ends an edit in progress as the user would; false when the edit's end was refused and
    // the cell kept its text. An end refused as the focus leaves the edit brings the focus back
    // to the grid.
    bool endEdit();
    bool isEditing() const;

    // Writes every row and column of the sheet; empty on success, else why not.
    QString save(const QString& path) const;
    // Reads a saved sheet: the sheet takes its rows and columns. Empty on success, else why
    // not (a file that is not a saved sheet among them), the sheet then left as it was.
    QString load(const QString& path);

signals:
    // An edit of the cell starts, with the text typed to start it (empty for a double click or
    // F2); *cancel = true refuses it.
    void startEdit(int row, int col, const QString& editText, bool* cancel);
    // An edit ends with text; *cancel = true refuses the text, the cell keeps what it held.
    void endEditing(int row, int col, const QString& text, bool* cancel);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool m_lastEndRefused = false;
};

}  // namespace grid
