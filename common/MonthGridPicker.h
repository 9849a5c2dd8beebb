#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The month grid date picker of the programs that carry it in place of the calendar dialog:
// the days of one month in six rows of seven (Sunday first), buttons for the year and the
// month before and after, acting on the mouse press, today's day number singled out in every
// month shown. "Select" (also a double click or Enter in the grid) writes the day of the
// current cell into the target box as MM/DD/YYYY; "E&xit" or an empty cell writes nothing.
// It always opens on today's month. Its objectName is mm_frmcal, the name the programs know.
class MonthGridPicker : public QDialog {
    Q_OBJECT

public:
    explicit MonthGridPicker(QWidget* parent = nullptr);

    // The box that receives the date; called before every showing.
    void getcntr(QLineEdit* target);
    // Draws the grid for that month.
    void docalendar(int year, int month);

    int year() const;
    int month() const;
    QTableWidget* grid() const { return Grid1; }
    // The text of a day cell ("  5"; empty outside the month).
    QString cellText(int row, int col) const;

public slots:
    // 0 previous year, 1 next year, 2 previous month, 3 next month.
    void SSCommand6_MouseDown(int index);
    // 0 "Select", 1 "E&xit".
    void Command1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void chooseDay();

    QPointer<QLineEdit> m_target;
    QLabel* Label5[7];
    QTableWidget* Grid1;
    QLabel* myl;
    QLabel* mth;
    QPushButton* SSCommand6[4];
    QPushButton* Command1[2];
    QLabel* dlabel;
};
