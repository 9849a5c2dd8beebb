/*
 * Prepares a company database for item form tests, writing the item defaults and item rows by
 * direct SQL. The base fixture sets up the installation and login first, then the constructor here
 * stores the defaults, and tests add items as they need them.
 */
#pragma once

#include <QComboBox>
#include <QListWidget>

#include "desktop/in/inv_frmitem.h"
#include "tests/desktop/MasterFormFixture.h"

// A company with the item defaults given (rows "Color", columns "Size" unless said) and items
// written as the item form would leave them.
class ItemFormFixture : public MasterFormFixture {
public:
    explicit ItemFormFixture(const QString& rowDesc = QStringLiteral("Color"),
                             const QString& colDesc = QStringLiteral("Size"),
                             bool separateNumbers = false) {
        setDefaults(rowDesc, colDesc, separateNumbers);
        // Set after the base fixture has run desk::resetState().
        desk::gAllowCostView = true;
    }
    void setDefaults(const QString& rowDesc, const QString& colDesc, bool separateNumbers) {
        // The old row goes first, so a later call replaces the defaults. "Color", "Size" and true
        // are stored as "1|Color|Size|1|0".
        db().execute(QStringLiteral("DELETE FROM set_default WHERE form_name = 'itemdefault'"));
        db().execute(QStringLiteral("INSERT INTO set_default (form_name, setting01) VALUES (?, ?)"),
                     {QStringLiteral("itemdefault"),
                      QStringLiteral("1|%1|%2|%3|0")
                          .arg(rowDesc, colDesc,
                               separateNumbers ? QStringLiteral("1") : QStringLiteral("0"))});
    }
    // One cell of an item.
    void addItem(const QString& uid, const QString& uname, int type = 0, double stock = 0,
                 const QString& upc = {}, const QString& row = {}, const QString& col = {},
                 const QString& style = {}, int seq = 0) {
        // Type 2 is stored as "m", any other as "nm". The sequence number fills two columns row by
        // row: 0 lands in column 1 of row 1, 3 in column 2 of row 2.
        db().execute(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, matrixtype, "
                           "stock, upcno, style, matrixseq, colnum, rownum, price, um, alertmsg) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 12.5, 'EACH', 1)"),
            {uid, row, col, uname, type, type == 2 ? QStringLiteral("m") : QStringLiteral("nm"),
             stock, upc, style, seq, double(seq % 2 + 1), double(seq / 2 + 1)});
    }
};

// Null, with a warning, when the form has no such box.
inline QComboBox* itemType(QWidget* form) {
    return child<QComboBox>(form, "cmbitemtype");
}
