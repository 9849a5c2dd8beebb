#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The pop-up memos of one customer, newest first: ticking one done or clearing its pop-up mark
// stores it at once; "Go To Memo .." opens a memo of the list in the memo form. Its customer
// number box is its input: each change lists that customer's memos.
class ar_frmMemoPopup : public QDialog {
    Q_OBJECT

public:
    explicit ar_frmMemoPopup(QWidget* parent = nullptr);

    // Loading: from the load until a list has been filled (ticks are ignored meanwhile).
    bool loading() const { return m_loading; }
    bool listLoaded() const { return m_listLoaded; }

public slots:
    void showscreen(const QString& custNo);
    void fGrid_ButtonClicked(int col, int row);
    void btnSource_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setTick(int col, int row, bool ticked);

    bool m_loading = true;
    bool m_listLoaded = false;
    QFrame* bkPanel;
    QLabel* lblCustNo;
    QLineEdit* txtCustNo;
    QLabel* lblCustName;
    QLineEdit* txtCustName;
    grid::SpreadGrid* fGrid;
    QPushButton* btnSource;
    QPushButton* btnExit;
};
