#pragma once

#include <QWidget>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Recordset;

// How each kind of document and master record is numbered: one no_setup row per number
// source, its method, prefix, digit count and next number. Save writes the shown setting; it is
// refused when numbers of the source were drawn since the form read its next number.
class mm_NextNoSetup : public QWidget {
    Q_OBJECT

public:
    explicit mm_NextNoSetup(QWidget* parent = nullptr);

    QString currentSource() const { return m_source; }
    bool mf_CreateNewField(Recordset& rs);

public slots:
    void SetSourceTable(const QString& argSourceName);
    void cmbSource_Click(int index);
    void optNumberSkim_Click(int index);
    void btnSave_Click();
    void btnCancel_Click();

private:
    void loadSource(const QString& description);
    void showSample();
    void leaveNumberBox(int index);
    bool ckinput();
    int chosenMethod() const;
    void choose(int method);

    QComboBox* cmbSource;
    QGroupBox *Frame1, *frameNextNo;
    QRadioButton* optNumberSkim[3];
    QLineEdit* tbox[3];
    QLabel* lblSample;
    QPushButton *btnSave, *btnCancel;
    QString m_source;
    // The stored next number of m_source when the form read it.
    std::optional<QString> m_loadedNext;
};
