#pragma once

#include <QDate>
#include <QGroupBox>

class DateMaskEdit;
class QLabel;
class QPushButton;

// The report period: a From and a To date box, each with its calendar button, in a frame with
// the form's caption. A box selects its whole text when it gets the focus; the calendar opens
// on the box's date (today when it holds none) and writes the picked date into it.
namespace report {

class PeriodRange : public QGroupBox {
    Q_OBJECT

public:
    static const QString& invalidDateMessage();

    explicit PeriodRange(const QString& caption, QWidget* parent = nullptr);

    DateMaskEdit* box(int index) const { return meperiod[index]; }
    QPushButton* calendarButton(int index) const { return btncal[index]; }
    // Tab order meperiod(0), meperiod(1), btncal(0), btncal(1) unless each button follows its
    // box (meperiod(0), btncal(0), meperiod(1), btncal(1)).
    void setButtonsAfterBoxes(bool buttonAfterEachBox);
    // F3 in a box opens its calendar (the forms that offer it).
    void setCalendarKey(bool on) { m_f3 = on; }
    // Enter in a box moves the focus on.
    void setEnterMovesOn(bool on);

    void setDates(QDate from, QDate to);
    QDate from() const;
    QDate to() const;
    // The texts as they stand in the boxes, for page headers.
    QString fromText() const;
    QString toText() const;

    // Both boxes must hold a date: otherwise the date message (exclamation, "Tovan"), the focus
    // into the first bad box, and false. The order of the two dates is not checked.
    bool checkPeriodDates();

public slots:
    void btncal_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label1[2];
    DateMaskEdit* meperiod[2];
    QPushButton* btncal[2];
    bool m_f3 = false;
};

}  // namespace report
