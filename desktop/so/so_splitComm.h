#pragma once

#include <QDialog>

class LineGridOwner;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The split commission dialog of the sales documents that carry a salesperson (order, invoice,
// credit memo, pick ticket): up to three salespersons with their shares of the commission.
// The owner fills its rows from its split text and shows it modal; OK writes the first
// salesperson and the new split text back into the owner.
class so_splitComm : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 3;

    explicit so_splitComm(QWidget* parent = nullptr);

    void setowner(LineGridOwner* owner) { m_owner = owner; }
    // Row i (0 to 2) as the owner fills it before the dialog is shown.
    void setRow(int i, const QString& code, const QString& share, const QString& name = {});

    QLineEdit* codeBox(int i) const { return tbox[i]; }
    QLineEdit* shareBox(int i) const { return Text1[i]; }
    QLabel* nameLabel(int i) const { return Label3[i]; }

public slots:
    void tbox_LostFocus(int i);
    void Text1_LostFocus(int i);
    void btnbrowse_Click(int i);
    void btnOK_Click();
    void btnCancel_Click() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowOf(QObject* box) const;

    QLineEdit* tbox[kRows];
    QPushButton* btnbrowse[kRows];
    QLabel* Label3[kRows];
    QLineEdit* Text1[kRows];
    QPushButton *btnOK, *btnCancel;
    LineGridOwner* m_owner = nullptr;
};

namespace splitcomm {

// The owner's split commission box (txtSplitComm): highlighted while it has the focus, Enter
// moves on, and a typed key opens the split: "Y" or "y" fills the dialog from the owner's
// split text (none: the salesperson at 100.00) and shows it; any other key beeps, sets "N" and
// empties the split. Installed once by each owner on its box.
void attachSplitBox(LineGridOwner& owner, QLineEdit* splitBox);
// What a typed key does, as the box runs it.
void splitBoxKey(LineGridOwner& owner, QLineEdit* splitBox, const QString& key);
// The save's check of the split: a split ("Y" in the split box and a split text) that is not
// valid for the document's salesperson is said ("Sales Person Split Code invalid!") under
// title and refused (false).
bool splitAccepted(QWidget* form, const QString& title, const QString& splitBox,
                   const QString& splitText, const QString& salesRep);

}  // namespace splitcomm
