#pragma once

#include <QDialog>
#include <QPointer>

#include "common/spread/fspread.h"
#include "ui/grid/Sheet.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// The print dialog of the spread preview in its three layouts: the options shown are the
// user's to change, the hidden ones apply their fixed values every time. The boxes start as
// the layout has them; they do not read the sheet's options.
class fS_PrintDlg : public QDialog {
    Q_OBJECT

public:
    explicit fS_PrintDlg(fspread::PrintDialogLayout layout, QWidget* parent = nullptr);

    void setSourceSheet(grid::SheetModel* sheet);
    fspread::PrintDialogLayout layout() const { return m_layout; }

    // Applies the options to the sheet (PrintType 0, all pages) and prints it.
    void PrintSpread();

signals:
    // After Print: the preview closes with the dialog.
    void printed();

public slots:
    void cmdPrint_Click();
    void cmdPrinterSetup_Click();
    void cmdCancel_Click();

private:
    fspread::PrintDialogLayout m_layout;
    QPointer<grid::SheetModel> m_sheet;
    QCheckBox* Check1[8] = {};
    QGroupBox* fraPrintOptions = nullptr;
};
