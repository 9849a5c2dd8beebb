#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class inv_frmitem;
namespace grid {
class SpreadGrid;
}

// The rows and columns of a stored group or matrix item: the registered ones listed, new ones
// added (at the end, or at the active row while the insert switch is down), registered ones
// marked for deletion when none of their cells holds stock. Save hands every cell to the item
// form as "status|row|status|column|".
class inv_editrwcol : public QDialog {
    Q_OBJECT

public:
    explicit inv_editrwcol(inv_frmitem* form);

    void setitemno(const QString& argItemNo, const QString& argGroupName);
    grid::SpreadGrid* grid(int index) const { return index == 0 ? rowList : colList; }

public slots:
    void cmdOK_Click(int index);
    void cmdDelete_Click(int index);
    void btnSave_Click();
    void btnCancel_Click() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString description(int index) const;
    bool rowsUsed() const;
    void loadRegistered();
    void append(grid::SpreadGrid* g, const QString& name, const QString& status);
    void paintSwitch(QToolButton* ribbon);

    inv_frmitem* m_form;
    QString m_itemNo, m_group;
    QLabel* lblCaption[2];
    QLabel* lblList[2];
    QLineEdit* Text1[2];
    QPushButton* cmdOK[2];
    QPushButton* cmdDelete[2];
    QToolButton* ribbonInsert[2];
    grid::SpreadGrid* rowList;
    grid::SpreadGrid* colList;
    QPushButton* btnSave;
    QPushButton* btnCancel;
};
