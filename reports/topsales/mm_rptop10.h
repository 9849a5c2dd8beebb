#pragma once

#include <QDialog>

#include "common/report/SheetReport.h"

class DateMaskEdit;
class DirectTable;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The top-N sales form: the period, N, the item order and group, the two rankings into the
// grid on the form, and Print and Print Preview of that grid.
class mm_rptop10 : public QDialog {
    Q_OBJECT

public:
    explicit mm_rptop10(QWidget* parent = nullptr);
    ~mm_rptop10() override;

    // The form's part of the start-up: centred, the group list, the period from the first of
    // this month to today.
    void Form_Load(DirectTable* database);

    grid::SpreadGrid* grid() const { return fGrid; }
    QLineEdit* topBox() const { return Text1; }
    QComboBox* orderList() const { return Combo1; }
    QComboBox* groupList() const { return Combo2; }
    DateMaskEdit* dateBox(int index) const { return meinvdate[index]; }
    QPushButton* command(int index) const { return index == 0 ? Command1 : Command2; }
    QPushButton* printButton(int index) const { return btprint[index]; }
    report::SheetReport& report() { return *m_report; }

    // The print title as the grid and N stand now.
    QString printTitle() const;

public slots:
    void Command1_Click();
    void Command2_Click();
    void SSCommand1_Click(int index);
    // 0 print on the default printer, 1 the modeless spread preview.
    void btprint_Click(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    template <typename Rank>
    void runCommand(Rank rank);

    DirectTable* m_db = nullptr;
    QLabel* Label1[6];
    QLineEdit* Text1;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QGroupBox* Frame1;
    DateMaskEdit* meinvdate[2];
    QPushButton* SSCommand1[2];
    QPushButton* Command1;
    QPushButton* Command2;
    grid::SpreadGrid* fGrid;
    QPushButton* btprint[2];
    std::unique_ptr<report::SheetReport> m_report;
};
