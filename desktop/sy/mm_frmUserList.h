#pragma once

#include "desktop/MasterForm.h"

class QRadioButton;

// The users of the company (table userinfo): name, security level and password. A user is an
// administrator (level ADMIN, every right) or carries a security level of the rights form. The
// stored password never reaches the form: a typed one replaces it, an empty box keeps it.
class mm_frmUserList : public MasterForm {
    Q_OBJECT

public:
    explicit mm_frmUserList(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

public slots:
    void Option1_Click(int index);
    void btnbrowseUid_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    void recordSaved() override;
    bool checkFields() override;
    bool checkRecord() override;
    void saveRefused(const QString& text) override;
    QString deleteRecord(const QString& key) override;
    void entryEnabled(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    void setLevelShown(bool shown);

    QLineEdit *txtUname, *txtSLevel, *txtPassword, *txtCreated, *txtModified, *txtPLevel;
    QRadioButton* Option1[2];
    QLabel* lblLevel;
    QPushButton* btnbrowseUid;
    bool m_savingFirstUser = false;  // the save under way adds the company's first user
};
