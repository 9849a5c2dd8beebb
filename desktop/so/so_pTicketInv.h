#pragma once

#include <QWidget>

#include "desktop/LastSave.h"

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
    // After a batch that was stored: the range is emptied for the next one.
    void batchSaved();

    QRadioButton* Option2[2];
    QRadioButton* Option1[2];
    QLineEdit* txtfrom[2];
    QPushButton* btnbrowseSo[2];
    DateMaskEdit* txtDate[2];
    QPushButton* btncal[2];
    QPushButton* btnProceed;
    QWidget* m_rangeLabels[2];
    // The last batch, when the answer to its posting was lost: asked before the next one.
    desk::LastSave m_lastSave;
};
