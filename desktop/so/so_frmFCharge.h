#pragma once

#include <QString>
#include <QWidget>

class FreightBoxEntry;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The freight of an open pick ticket (" Freight Charge Update ..."): its boxes with their
// weights and its freight charge, typed or made from a base charge and the workstation's
// upcharge percent, written by the posting library in one posting that replaces the ticket's
// boxes. The upcharge setting and percent are kept in the workstation's configuration.
class so_frmFCharge : public QWidget {
    Q_OBJECT

public:
    explicit so_frmFCharge(QWidget* parent = nullptr);

    // The pick ticket number as Enter completes it: a number shorter than the series' digits
    // becomes the prefix and the number in that many digits.
    static QString completedNumber(const QString& typed, const QString& prefix, int digits);
    // The charge of a base with an upcharge percent: the upcharge rounded half away from zero
    // to cents, written without thousands separator or trailing zeros.
    static QString chargeWithUpcharge(double base, double percent);

public slots:
    void ckUpcharge_Click();
    void btnbrowse_Click();
    void txtBaseCharge_LostFocus();
    void tboxAmount_LostFocus();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void readSettings();
    void boxCountEntered();
    void clearTicket();
    QString iniPath() const;

    QLineEdit *tboxPT, *tboxAmount, *txtBaseCharge, *txtUpPercent, *txtNoOfbox, *Text1;
    QPushButton *btnbrowse, *Command1;
    QCheckBox* ckUpcharge;
    QLabel *lblBaseCharge, *lblUpcharge, *lblPercent;
    grid::SpreadGrid* fs;
    FreightBoxEntry* m_boxes;
    QString m_prefix;
    int m_digits = 0;
};
