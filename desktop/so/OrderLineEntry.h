#pragma once

#include <QObject>

class OrderItemEntry;
class QLineEdit;
class QPushButton;
class QToolButton;
struct OrderLineBoxes;

// The order lines: accepting the line boxes into the grid after their checks, where a line
// goes (appended, before the active line, back into its own row), bringing a grid line back
// for change, the arrow keys between the boxes and the lines, removing a line and the insert
// toggle.
class OrderLineEntry : public QObject {
    Q_OBJECT

public:
    OrderLineEntry(OrderLineBoxes& boxes, OrderItemEntry& items, QObject* parent = nullptr);
    // The accept button: reaching it by Tab from the last box accepts the line as a click does.
    void acceptOnFocus(QWidget* button);
    // The line page's commands: the two item browse buttons (not in View), the accept button
    // (also reached by Tab), Remove and the insert ribbon.
    void connectCommands(QPushButton* const browseItem[2], QPushButton* accept, QPushButton* remove,
                         QToolButton* ribbon);

public slots:
    void btnOK_Click();
    void LoadGridRowToEditBoxes(int col, int row);
    void btnRemove_Click();
    void ribbonInsert_Click(bool pressed);
    void txtLineNo_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checksPassed();
    bool openOrdersAccepted();
    int placeLine();
    void writeRow(int row);
    // The purchase documents' boxes of a line brought back, by the form's rules.
    void loadPurchaseBoxes(int mode);
    void focusNewLine(const QString& prefix);
    // Up, Down, Left or Right in a line box of grid column col; true when the key is used.
    bool lineArrowKey(QLineEdit* box, int key, int col);
    void gridKey(int* key);

    OrderLineBoxes& m_boxes;
    OrderItemEntry& m_items;
    QWidget* m_acceptButton = nullptr;
};
