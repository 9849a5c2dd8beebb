#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace grid {
class SpreadGrid;
}

// "Matrix Invoice Workstation Setup": the two rows of 13 size heads of the matrix invoice and
// its return policy, kept in [Matrix Setup] of this workstation's veskacc.ini (Up1..Up13,
// Un1..Un13, tmpReturn). "&Save Setting" writes the 27 keys; "&Exit" writes nothing.
class frm_SizeHeader : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPolicyTyping = 100;

    explicit frm_SizeHeader(const QString& configPath, QWidget* parent = nullptr);

    grid::SpreadGrid* grid() const { return fGrid; }
    QLineEdit* policy() const { return txtDunMessage; }

public slots:
    void Form_Load();
    void btnRemark_Click();
    void cmdSave_Click();

private:
    QString m_configPath;
    grid::SpreadGrid* fGrid;
    QLineEdit* txtDunMessage;
    QString m_typed;  // the policy as last typed within the limit
};
