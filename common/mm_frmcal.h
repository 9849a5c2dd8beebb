#pragma once

#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

// The calendar dialog of the date boxes: opens on the date the box holds (today when it holds
// none) and, on OK, Enter or a double-click on a day, writes the picked date into the box as
// 07/04/2003. Cancel and Escape leave the box as it was.
class mm_frmcal : public QDialog {
    Q_OBJECT

public:
    explicit mm_frmcal(QWidget* parent = nullptr);

    // The box to fill and, in twips, where to place the dialog (0 and 0: centred on the
    // screen). The dialog loads on the box's date at once.
    void getCntr(QLineEdit* argControl, double argPosX = 0, double argPosY = 0);

    QCalendarWidget* calendarWidget() const { return calendar; }

public slots:
    void btnOK_Click();
    void btnCancel_Click();

private:
    void Form_Load();

    QPointer<QLineEdit> m_target;
    double m_posX = 0;
    double m_posY = 0;
    QCalendarWidget* calendar;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
