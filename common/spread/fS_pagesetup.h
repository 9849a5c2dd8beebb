#pragma once

#include <QDialog>
#include <QPointer>

#include "ui/grid/Sheet.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The page setup of the spread preview: orientation, the four margins in inches and the
// preview's zoom, written straight into the sheet on OK.
class fS_pagesetup : public QDialog {
    Q_OBJECT

public:
    explicit fS_pagesetup(QWidget* parent = nullptr);

    // Fills the boxes from the sheet: margins / 1440 as "0.00", the orientation, the zoom
    // entry of gPreviewZoomIndex.
    void setSourceSheet(grid::SheetModel* sheet);

public slots:
    void Command2_Click(int index);  // 0 OK, 1 Cancel

private:
    QPointer<grid::SheetModel> m_sheet;
    QString m_shown[4];
    QRadioButton* porientation[2];
    QLineEdit* pagemargin[4];
    QComboBox* Combo1;
    QPushButton* Command2[2];
};
