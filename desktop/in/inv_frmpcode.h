#pragma once

#include <array>

#include "common/lookup/mm_lookup.h"
#include "desktop/MasterForm.h"
#include "desktop/in/PriceCodeLevels.h"

class QComboBox;

// The sales price rules (table pricecode): for an item, an item price group or all items, and
// a customer, a customer price group or all customers, how a line's price is found, level by
// level with a commission each. The priority follows from the two kinds; the five level rows
// open and close as the method and the typed upper quantities say.
class inv_frmpcode : public MasterForm {
    Q_OBJECT

public:
    explicit inv_frmpcode(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

    // The screen's procedure names for what the frame does.
    void showpricecode(const QString& number) { showscreen(number); }
    int priority() const;

public slots:
    void btnCopyFrom_Click();
    void btnbrowseItem_Click();
    void btnbrowseCust_Click();
    void cmbItem_Click();
    void cmbCustomer_Click();
    void service_Click();
    // The leave rules of the level boxes (row 1 to 5) and of the item and customer boxes.
    void tboxto_LostFocus(int row);
    void tboxprice_LostFocus(int row);
    void tboxComm_LostFocus(int row);
    void tbox_LostFocus(int index);

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkRecord() override;
    void saveRefused(const QString& text) override;
    void newRecord() override;
    void entryEnabled(bool editing) override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkbeforesave();
    void setpriority();
    void clearlevelrows(int from);
    // The rows as the level logic holds them, into the boxes.
    void showLevels();
    void kindChosen(int side);
    void browse(int side);
    bool sideOnFile(int side);
    void selectSilently(QComboBox* box, int index);

    QComboBox* cmbItem;
    QComboBox* cmbCustomer;
    QComboBox* cmbPriority;
    QComboBox* service;
    QLineEdit* tbox[2];
    QPushButton* btnbrowse[2];
    QLabel* lblLevel;
    QLabel* lblmethod;
    QPushButton* btnCopyFrom;
    std::array<QLabel*, pricecodes::kLevels> lblRow;
    std::array<QLineEdit*, pricecodes::kLevels> tboxfrom, tboxto, tboxprice, tboxComm;
    pricecodes::LevelRows m_levels;
    // The browse lookup last defined for each side: a press while the kind is "All" shows it.
    lookup::LookupDefinition m_lastLookup[2];
};
