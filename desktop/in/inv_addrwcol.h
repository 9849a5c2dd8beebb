#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class inv_frmitem;

// The rows and columns of a new group or matrix item, typed before its first save; Save hands
// the cells to the item form as "row<Tab>column" entries.
class inv_addrwcol : public QDialog {
    Q_OBJECT

public:
    explicit inv_addrwcol(inv_frmitem* form);

    void setitemno(const QVariant& itemNo) { m_itemNo = itemNo.toString(); }

public slots:
    void cmdOK_Click(int index);
    void cmdDelete_Click(int index);
    void cmdCopy_Click(int index);
    void btnSave_Click();
    void btnCancel_Click() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString description(int index) const;
    bool rowsUsed() const;
    void listClicked(int index);

    inv_frmitem* m_form;
    QString m_itemNo;
    QLabel* lblCaption[2];
    QLabel* lblList[2];
    QLineEdit* Text1[2];
    QPushButton* cmdOK[2];
    QListWidget* List1[2];
    QPushButton* cmdDelete[2];
    QPushButton* cmdCopy[2];
    QPushButton* btnSave;
    QPushButton* btnCancel;
};
