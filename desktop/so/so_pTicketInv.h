#pragma once

#include <QWidget>

class DateMaskEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// " Pick Ticket Invoicing": every open pick ticket, or a range of them, invoiced in one batch
// posting on one invoice date; a refused batch leaves nothing invoiced and the range in place.
class so_pTicketInv : public QWidget {
    Q_OBJECT

public:
    explicit so_pTicketInv(QWidget* parent = nullptr);

public slots:
    void Option2_Click(int index);
    void Option1_Click(int index);
    void btncal_Click(int index);
    void btnbrowseSo_Click(int index);
    void txtfrom_LostFocus(int index);
    void btnProceed_Click();

private:
    bool checkEntries();

    QRadioButton* Option2[2];
    QRadioButton* Option1[2];
    QLineEdit* txtfrom[2];
    QPushButton* btnbrowseSo[2];
    DateMaskEdit* txtDate[2];
    QPushButton* btncal[2];
    QPushButton* btnProceed;
    QWidget* m_rangeLabels[2];
};
