#pragma once

#include <QDialog>
#include <QPointer>
#include <QSpinBox>

#include "ui/grid/Sheet.h"

class QToolButton;
class SpreadPreviewView;

namespace grid {
class SpreadGrid;
}

// The page box of the preview's toolbar: 1 to the page count, the spin buttons wrapping round
// at both ends; a box changed to 0 is set back to 1.
class PageSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit PageSpinBox(QWidget* parent = nullptr);
    void setPageCount(int count);
    void stepBy(int steps) override;
};

// The spread preview window: the printed pages of the caller's sheet, with paging, zoom, page
// setup, print, "To Excel" and "To Sheet". It works on the sheet by reference: the settings
// chosen here stay with the caller's sheet, which must live while the window is open. Close
// hides the window; a caller that shows it modeless gives it Qt::WA_DeleteOnClose.
class fS_spreadpreview : public QDialog {
    Q_OBJECT

public:
    // The load: toolbar, size from the screen, the page box, zoom "Page Width" (index 7).
    explicit fS_spreadpreview(QWidget* parent = nullptr);
    ~fS_spreadpreview() override;

    // The window that setPreviewZoom acts on: the one loaded last and still open.
    static fS_spreadpreview* loaded();

    void setSourceSheet(grid::SheetModel* sheet);
    void setSourceSheet(grid::SpreadGrid* sheet);
    grid::SheetModel* sourceSheet() const { return m_sheet; }

    // Binds the preview area to the sheet again: its pages as the print settings now make them.
    // Runs on every activation of the window.
    void rebind();
    // Shows the window modal (Dialogs::execDialog) or modeless.
    int showModal();
    void showModeless();

    SpreadPreviewView& preview() const { return *m_preview; }
    PageSpinBox& pageBox() const { return *m_pageBox; }
    int printPageCount() const;

    // The view of a zoom list index (setPreviewZoom).
    void applyZoomIndex(int index);

public slots:
    // A click on a toolbar cell (column, row): the command of the button in it.
    void fpSpread1_ButtonClicked(int col, int row);
    void cmdFirst();
    void cmdPrevious();
    void cmdNext();
    void cmdLast();
    void cmdMoveTo();
    void cmdZoom();
    void cmdPrint();
    void cmdSetup();
    void cmdClose();
    void cmdToExcel();
    void cmdToSheet();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* addButton(int col, int row, const QString& caption, const QString& picture,
                           bool captionRight);
    void syncPageBox();
    void onPreviewDoubleClicked();

    QPointer<grid::SheetModel> m_sheet;
    QWidget* fpSpread1;
    SpreadPreviewView* m_preview;
    PageSpinBox* m_pageBox;
};
