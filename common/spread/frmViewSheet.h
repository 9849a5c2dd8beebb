#pragma once

#include <QDialog>

class QPushButton;

namespace grid {
class SpreadGrid;
}

// The view window of "To Sheet": a copy of the sheet's cells in a grid of its own.
class frmViewSheet : public QDialog {
    Q_OBJECT

public:
    explicit frmViewSheet(QWidget* parent = nullptr);
    grid::SpreadGrid& sheet() const { return *fsViewSheet; }

public slots:
    void Command1_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    grid::SpreadGrid* fsViewSheet;
    QPushButton* Command1;
};
