#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Picks the key a form browses by among the choices the form offers ("S/O No [Sales Order
// No.]"); hands back the label before the bracket in gDialogText, gDialogOK true.
class mm_BrowseOption : public QDialog {
    Q_OBJECT

public:
    static constexpr int kOptions = 5;

    explicit mm_BrowseOption(QWidget* parent = nullptr);

    // The caller's protocol: the captions of its choices, then its current label.
    void setChoice(int index, const QString& caption);
    void setBrowseBy(const QString& label);

public slots:
    void Form_Activate();
    void browseOption_Click(int index);
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_busy = false;
    QLabel* headerPanel;
    QLabel* lblBrowseBy;
    QRadioButton* browseOption[kOptions];
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
