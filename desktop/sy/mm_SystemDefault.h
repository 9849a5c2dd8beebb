#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class Recordset;

// The company's defaults of data entry, one set_default row per tab (sodefault, podefault,
// itemdefault, setting01 "|"-separated), and a tab of buttons for the override password and the
// grid width, tab stop and numbering setups. Every selection of a tab reloads it.
class mm_SystemDefault : public QWidget {
    Q_OBJECT

public:
    explicit mm_SystemDefault(QWidget* parent = nullptr);

    bool mf_CreateNewField(Recordset& rs);

public slots:
    // 1 sales, 2 purchase, 3 item, 4 general: the tab the first showing selects; 0 keeps it.
    void setStartTab(int argTabNo);
    void bkTab_Click(int index);
    void btnSave_Click();
    void btnExit_Click();
    void optRowColumn_Click(int index);
    void Command1_Click();
    void Command7_Click();
    void Command10_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pair {
        QRadioButton* option[2];
    };
    Pair addPair(QVBoxLayout* into, const QString& name, const QString& caption,
                 const QString& caption0, const QString& caption1);
    void buildSales(QWidget* frame);
    void buildPurchase(QWidget* frame);
    void buildItem(QWidget* frame);
    void buildGeneral(QWidget* frame);
    void loadSoDefault();
    void loadPoDefault();
    void loadItemDefault();
    void showUsage(int usage);
    // The stored setting01 of the row; nullopt when there is none.
    std::optional<QString> storedSetting(const QString& formName);
    QString salesSetting();
    QString purchaseSetting();
    QString itemSetting();
    // The note that a saved change shows only once the program starts again, for what of the
    // tab's row the desktop reads at its start alone; empty when that stays as it was.
    QString restartNotice(int tab, const std::optional<QString>& before, const QString& after);

    QTabWidget* bkTab;
    QWidget* bkFrame[4];
    QWidget* bkSavePanel;
    QPushButton *btnSave, *btnExit;
    Pair optInventoryInput, optGroupInput, optMatrixInput, optGroupPrice, optInvoiceInput,
        optUpsInput;
    QCheckBox* ckServerAgent;
    Pair optInventoryInputPo, optGroupInputPo, optMatrixInputPo, optGroupPricePo;
    QComboBox* poDecimalPoints;
    QRadioButton* optRowColumn[3];
    QLabel *lblRowDesc, *lblColDesc;
    QLineEdit *txtRowDesc, *txtColDesc;
    Pair optGroupItemNo;
    QCheckBox* ckDash;
    int m_startTab = 0;
    bool m_activated = false;
    bool m_loadingItem = false;
};
