#pragma once

#include <QStringList>
#include <vector>

#include "desktop/MasterForm.h"

class QComboBox;
class QListWidget;
class QTabWidget;
class ItemHistoryTabs;

// The item master (table item): one item, or one cell of a group or matrix item, on the
// screen; its fields on the first tab, the sales, purchase and three-year histories on the
// others; the popups beside it on F6 to F9; new group and matrix items saved cell by cell
// after the row and column setup, and their rows and columns changed later through the edit
// dialog.
class inv_frmitem : public MasterForm {
    Q_OBJECT

public:
    static constexpr int kRightId = 21;
    static MasterFormDescriptor makeDescriptor();

    explicit inv_frmitem(QWidget* parent = nullptr);
    ~inv_frmitem() override;

    // The saved flag the row and column dialogs set from their Save (-1 true, 0 false).
    void cksavedok(qint16 truefalse) { m_saved = truefalse; }
    qint16 savedFlag() const { return m_saved; }
    // The hidden hand-off list of the row and column dialogs.
    QListWidget* handOffList() const { return lstGrptoAdd; }
    // The item type index on the screen: 0 inventory, 1 group, 2 matrix.
    int itemType() const;
    QString rowDescription() const { return m_rowDesc; }
    QString colDescription() const { return m_colDesc; }
    bool separateGroupNumbers() const { return m_separateGroupNumbers; }
    ItemHistoryTabs* history() const { return m_history; }
    QTabWidget* tabs() const { return Tab1; }

public slots:
    // An item (a cell when row or column is given), as the lookups and browse arrows find it.
    void showItem(const QString& itemNo, const QString& itemRow, const QString& itemCol);
    void showscreen(const QString& key) override;
    void btnbrowseUid_Click(int index);
    void cmbitemtype_Click();
    void Command5_Click();
    void popupButton_Click(int index);
    void mnuItemPicture_Click();
    void mnuStockStatus_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    Recordset findRecord(const QString& key) override;
    void startForCaller() override;
    bool checkFields() override;
    bool checkRecord() override;
    void newRecord() override;
    void entryEnabled(bool editing) override;
    bool refuseDelete(const QString& key) override;
    QString deleteRecord(const QString& key) override;
    void recordSaved() override;
    QString callerAnswer(const QString& context) const override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;
    QWidget* lookupAddField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Text, Amount, UnitCost, Number, YesNo, Shown };
    struct Field {
        const char* box;
        const char* label;
        const char* column;  // the item table's and the record's column
        Kind kind;
        int width;  // characters
        QLineEdit* edit = nullptr;
        QLabel* caption = nullptr;
    };

    void buildItemPage();
    void readDefaults();
    void fillRecord(Recordset& rs, int mode);
    void popupsFollow();
    QLineEdit* box(const char* name) const;
    QLabel* captionOf(const char* box) const;
    void unameLeft();
    void itemBoxKeyReleased(QLineEdit* box, int key);
    void completeItem(QLineEdit* box);
    QString duplicateUpc() const;
    QString postNewCells(const Recordset& layout);
    QString cellText(const QString& row, const QString& col) const;

    QTabWidget* Tab1;
    QFrame* fraItem;
    QLineEdit* txtUname;
    QPushButton* btnbrowseUid[3];
    QComboBox* cmbitemtype;
    QPushButton* Command5;
    QPushButton* btnPopup[5];
    QListWidget* lstGrptoAdd;
    QLineEdit* txtUidCopy;
    std::vector<Field> m_fields;
    ItemHistoryTabs* m_history = nullptr;

    QString m_rowDesc, m_colDesc;
    bool m_separateGroupNumbers = false;
    qint16 m_saved = 0;
    bool m_savingCells = false;  // the save of a new group or matrix item
    bool m_cellsSaved = false;
    QString m_findRow, m_findCol;  // the cell showscreen looks for
};
