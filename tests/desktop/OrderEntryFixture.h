#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "base/Recordset.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/so/OrderLineInput.h"
#include "desktop/so/so_frmso.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The group and matrix inputs as the order form reaches them, until they are built: each
// remembers what the form handed over.
class StandInLineInput : public QDialog, public OrderLineInput {
public:
    struct Calls {
        QString name, group, customer, priceGroup, widths, item;
        bool insert = false, groupPrice = false;
        int cells = 0;
        Money creditLimit;
        LineGridOwner* owner = nullptr;
    };
    // One record serves both screen names and lives as long as the program, so it can still be
    // read after the dialog is gone.
    static Calls& last() {
        static Calls c;
        return c;
    }
    // Wipes the record before naming it: building so_MatrixInput after so_GroupInput leaves that
    // name and an empty group, so nothing from the earlier dialog shows through.
    explicit StandInLineInput(const QString& name) {
        setObjectName(name);
        last() = {};
        last().name = name;
    }
    void setGroupName(const QString& group, const QString& customerNo, const QString& priceGroup,
                      bool insert, bool groupPrice) override {
        last().group = group;
        last().customer = customerNo;
        last().priceGroup = priceGroup;
        last().insert = insert;
        last().groupPrice = groupPrice;
    }
    void setGridWidth(const QString& widths) override { last().widths = widths; }
    void ms_setItem(const QString& itemNo) override { last().item = itemNo; }
    // Shares customer and priceGroup with setGroupName, so the later of the two calls is the one
    // remembered.
    void setCustomerInfo(const QString& customerNo, const QString& priceGroup,
                         const Money& creditLimit) override {
        last().customer = customerNo;
        last().priceGroup = priceGroup;
        last().creditLimit = creditLimit;
    }
    // Keeps the number of records, not the cells themselves.
    void setItemRecord(const Recordset& cells, bool insert) override {
        last().cells = cells.recordCount();
        last().insert = insert;
    }
    void setowner(LineGridOwner* owner) override { last().owner = owner; }
};

// An order form on a company with items, its line boxes and grid at hand.
class OrderEntryFixture {
public:
    OrderEntryFixture() {
        fx.numbering("no_salesorder", 1, "SO", 6, 1);
        // The orders' customer is on file: leaving its box loads it.
        fx.db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Tools')");
        desk::gAutoItemSearch = desk::gAutoDescSearch = desk::gAutoItemPopup = false;
        desk::gAutoUpcSearch = desk::gAutoEntrySearch = desk::gAutoOrdSearch = false;
        desk::gAutoDash = false;
        // The lambda copies the pointer to a string literal, which outlives the loop, so it can
        // run at any later time. It ignores the parent offered, so the dialog is built without
        // one.
        for (const char* name : {"so_GroupInput", "so_MatrixInput"})
            desk::registerScreen(QString::fromLatin1(name), [name](QWidget*) {
                return new StandInLineInput(QString::fromLatin1(name));
            });
    }
    // Resets the switches again so that one turned on by a test does not carry over into the next.
    ~OrderEntryFixture() {
        desk::gAutoItemSearch = desk::gAutoDescSearch = desk::gAutoItemPopup = false;
        desk::gAutoUpcSearch = desk::gAutoEntrySearch = desk::gAutoOrdSearch = false;
        desk::gAutoDash = false;
    }

    // One item; fields beyond number and description as given (price 12.50 unless given).
    void addItem(const QString& uid, const QString& uname, QVariantMap more = {}) {
        // insert replaces an existing key, so the two parameters win over uid or uname in more.
        more.insert(QStringLiteral("uid"), uid);
        more.insert(QStringLiteral("uname"), uname);
        if (!more.contains(QStringLiteral("price")))
            more.insert(QStringLiteral("price"), 12.5);
        for (const char* key : {"itemrow", "itemcol"})
            if (!more.contains(QString::fromLatin1(key)))
                more.insert(QString::fromLatin1(key), QString());
        if (!more.contains(QStringLiteral("um")))
            more.insert(QStringLiteral("um"), QStringLiteral("EACH"));
        // A QVariantMap is sorted by key, so keys() and values() run in the same order and each
        // mark meets its column. With no extra fields there are six: itemcol, itemrow, price, uid,
        // um, uname.
        QStringList marks(more.size(), QStringLiteral("?"));
        fx.db().execute(QStringLiteral("INSERT INTO item (%1) VALUES (%2)")
                            .arg(more.keys().join(u','), marks.join(u',')),
                        more.values());
    }

    // A new order on the line page, for customer C1.
    std::unique_ptr<so_frmso> newOrder(bool backOrder = false) {
        auto form = openForm<so_frmso>();
        click(form.get(), "btnAdd");
        child<QLineEdit>(form.get(), "txtCustNo")->setText(QStringLiteral("C1"));
        if (backOrder)
            child<QComboBox>(form.get(), "cmbOrderType")->setCurrentIndex(1);
        // Tab indexes start at 0, so this is the second page.
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        return form;
    }

    MasterFormFixture fx;
};

inline QLineEdit* box(QWidget* form, const char* name) {
    return child<QLineEdit>(form, name);
}
inline grid::SpreadGrid* lines(QWidget* form) {
    return child<grid::SpreadGrid>(form, "fGrid");
}
// A row of the grid, columns 1 to 22.
inline QStringList rowOf(QWidget* form, int row) {
    // Grid columns count from 1 but the list from 0: column 5 is at index 4.
    QStringList cells;
    for (int c = 1; c <= 22; ++c)
        cells << lines(form)->getText(c, row);
    return cells;
}
