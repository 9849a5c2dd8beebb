#pragma once

#include "desktop/DocumentForm.h"
#include "desktop/LineGridOwner.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The stock registers: the stock adjustment entry (each line changes an item cell's stock by
// its adjust-by quantity) and, in its cost mode, the cost adjustment entry (each line sets an
// item cell's average cost; saved registers are not edited). A register is a number, a date, a
// memo and lines entered in one strip of boxes above a read-only grid; group and matrix items
// and whole item lists come from the group input dialog. The save takes the table-wide stock
// lock and posts the register in one transaction.
class inv_invAdjust : public DocumentForm, public LineGridOwner {
    Q_OBJECT

public:
    enum class Kind { Stock, Cost };
    static constexpr int kColumns = 13;

    explicit inv_invAdjust(Kind kind = Kind::Stock, QWidget* parent = nullptr);
    ~inv_invAdjust() override;
    static DocumentFormDescriptor makeDescriptor(Kind kind);

    Kind kind() const { return m_kind; }
    bool cost() const { return m_kind == Kind::Cost; }
    grid::SpreadGrid* grid() const { return fGrid; }

    // LineGridOwner: the group input appends its lines here.
    QWidget* ownerWindow() const override { return const_cast<inv_invAdjust*>(this); }
    grid::SpreadGrid& lineGrid() override { return *fGrid; }

public slots:
    void setGridWidth(const QString&) {}
    void btnOK_Click();
    void btnRemove_Click();
    void btnLoadAll_Click();
    void btnCal_Click();
    void btnbrowseItem_Click(int index);
    void txtItemNo_LostFocus();
    void txtShip_LostFocus();
    void txtBkOrd_LostFocus();
    void txtLineNo_LostFocus();
    void meinvdate_LostFocus();
    // A line of the grid into the line boxes; focus by the column.
    void loadLine(int col, int row);

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkFields() override;
    bool checkRecord() override;
    void saveRefused(const QString& text) override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;

    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    void prepareEdit() override;
    int lastLineNumber() const override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    void clearLineEntry() override;
    QWidget* lineGrid() const override;
    QWidget* itemNumberBox() const override;
    QWidget* descriptionBox() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setBoxState(QLineEdit* box, bool enabled, bool grey);
    void setItemLocked(bool locked);
    bool itemLocked() const;
    void showCellBoxes(bool shown);
    void openGroupInput(const QString& group, const QString& itemNo);
    void itemKeyReleased(int key);
    bool valueBoxKey(QLineEdit* box, QKeyEvent* key);
    void gridKey(int* key);
    void moveLine(int row, int col);
    void information(const QString& text);
    QLineEdit* valueBox() const;  // the box of the value typed: adjust-by, or the new cost
    int valueColumn(const QLineEdit* box) const;

    Kind m_kind;
    bool m_itemChecked = false;
    QString m_itemType;
    QString m_itemLookup;
    QString m_lastAutoNo = QStringLiteral("00000");
    bool m_lockRefused = false;

    QLineEdit *meinvdate, *txtMemo;
    QPushButton* btnCal;
    QLineEdit *txtLineNo, *txtItemNo, *txtDescription, *txtOrder, *txtShip, *txtBkOrd;
    QLineEdit *TxtRowText, *TxtColText;
    QLabel *lblColor, *lblSize;
    QPushButton* btnOK;
    QPushButton* btnbrowseItem[2];
    QPushButton *btnRemove, *btnLoadAll;
    grid::SpreadGrid* fGrid;
};
