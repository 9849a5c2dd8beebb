#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// Finds a customer by the first letters of the name: ten matches at first and "More
// Customers ..." to load the rest. The chosen number goes to gSelectedCustNo, gDialogOK true.
class mm_selectCustomer : public QDialog {
    Q_OBJECT

public:
    static constexpr int kBoxes = 6;

    explicit mm_selectCustomer(QWidget* parent = nullptr);

    // Where the dialog's top left corner goes, in twips.
    void setformXY(int x, int y);
    // count 0 loads every match.
    void fillCustomerList(int count, const QString& text);
    void showMoreOptions();
    void showFewerOptions();

public slots:
    void btnOK_Click();
    void btnCancel_Click();
    void btnShowMoreOptions_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void rowChange(int oldRow, int newRow, bool* cancel);
    bool fullLayout() const;

    int m_focusIndex = 0;
    QString m_storedLayout;
    bool m_searchAtKeyUp = false;
    bool m_activated = false;
    bool m_closed = false;
    QLabel* SSPanel2;
    QLineEdit* tbox[kBoxes];
    QLabel* Label1[kBoxes];
    grid::SpreadGrid* fGrid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnShowMoreOptions;
    QFrame* verticalBar;
};
