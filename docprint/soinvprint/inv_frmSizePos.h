#pragma once

#include <QDialog>

class DirectTable;
class QLineEdit;
class QPushButton;

namespace grid {
class SpreadGrid;
}

// " Size Position Maintenance": the print column of each size name of the matrix invoice, table
// prtColPosition. The grid lists the table as it was at opening; Save adds a row of item type
// "m", Delete removes every "m" row of the selected size name. Grid edits change the grid only.
class inv_frmSizePos : public QDialog {
    Q_OBJECT

public:
    inv_frmSizePos(DirectTable& db, QWidget* parent = nullptr);

    grid::SpreadGrid* grid() const { return wbUPC; }

public slots:
    void Form_Load();
    void command1_Click();
    void Command4_Click();
    // A column above 13 is refused when the focus leaves the box: false then.
    bool tboxColPos_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addGridRow(const QString& name, const QString& column);

    DirectTable& m_db;
    grid::SpreadGrid* wbUPC;
    QLineEdit* tboxSizeName;
    QLineEdit* tboxColPos;
    QString m_colPosShown;   // the box's last digits-only text
    bool m_warning = false;  // "Must have less than 14!" is shown
};
