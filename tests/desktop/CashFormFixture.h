#pragma once

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "base/Clock.h"
#include "base/Money.h"
#include "desktop/CashForm.h"
#include "desktop/PaymentGrid.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// Customers and open invoices for the cash forms: C1 "Acme" with invoice A (total 100, open
// 100, terms of 2 %, due tomorrow) and B (open 50), C2 "Brisk" with invoice X (open 70).
class CashFormFixture : public MasterFormFixture {
public:
    CashFormFixture() {
        db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme'), ('C2', 'Brisk')");
        db().execute("INSERT INTO terms (uid, dc) VALUES ('2P10', 2)");
        invoice("A", "C1", 100, 100, "2P10", 2);
        invoice("B", "C1", 50, 50, {}, 1);
        invoice("X", "C2", 70, 70, {}, 0);
        numbering("no_payment", 1, "P", 5, 1);
        numbering("no_pdc", 1, "D", 5, 1);
    }
    // invdateOffset: days before today the invoice was made (the list is oldest first).
    void invoice(const QString& invno, const QString& custno, double total, double balance,
                 const QString& terms, int invdateOffset, const QString& type = "INV") {
        const QDate today = Clock::today();
        db().execute(
            "INSERT INTO soinv (invno, type, custno, invdate, duedate, dcdate, terms, "
            "total, balance, cm, payflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
            {invno, type, custno, today.addDays(-invdateOffset), today.addDays(1), today.addDays(1),
             terms.isEmpty() ? QVariant() : QVariant(terms),
             QVariant::fromValue(Money::fromDouble(total)),
             QVariant::fromValue(Money::fromDouble(balance))});
    }
    Money money(const QString& table, const QString& column, const QString& where,
                const QVariantList& params = {}) {
        return db()
            .query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), params)
            .money(column);
    }
    int count(const QString& table, const QString& where) { return fx.db.count(table, where); }
};

inline PaymentGrid* gridOf(CashForm* form) {
    return form->paymentGrid();
}

// A new document with the customer chosen (its leave check run) and the amount typed.
inline void startDocument(CashForm* form, const QString& custNo, const QString& amount) {
    click(form, "btnAdd");
    setText(form, "txtCustNo", custNo);
    QMetaObject::invokeMethod(form, "txtCustNo_LostFocus");
    if (!amount.isNull())
        setText(form, "txtAmount", amount);
}

// An applied amount typed into row and the cell left, as the grid's events bring it.
inline void typeApplied(CashForm* form, int row, const QString& amount) {
    grid::SpreadGrid* g = gridOf(form)->grid();
    emit g->editMode(PaymentGrid::Applied, row, 1, false);
    g->setText(PaymentGrid::Applied, row, amount);
    emit g->editMode(PaymentGrid::Applied, row, 0, true);
    bool cancel = false;
    emit g->leaveCell(PaymentGrid::Applied, row, PaymentGrid::Discount, row, &cancel);
}

// As the user does it: an amount typed into row's Amount Paid cell through its editor, then a
// click on the row's "Paid?" box (which leaves the typed cell first).
inline void typeThenClickTick(CashForm* form, int row, const QString& amount) {
    grid::SpreadGrid* g = gridOf(form)->grid();
    g->setFocus();
    g->setActiveCell(PaymentGrid::Applied, row);
    g->edit(g->sheet().index(row - 1, PaymentGrid::Applied - 1));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    if (!editor) {
        qWarning("no editor in the Amount Paid cell");
        return;
    }
    editor->selectAll();
    QTest::keyClicks(editor, amount);
    const QPoint tick = g->visualRect(g->sheet().index(row - 1, PaymentGrid::Paid - 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, tick);
}

// A discount typed into row's discount cell (empty: none taken) and the cell left.
inline void typeDiscount(CashForm* form, int row, const QString& discount) {
    grid::SpreadGrid* g = gridOf(form)->grid();
    emit g->editMode(PaymentGrid::Discount, row, 1, false);
    g->setText(PaymentGrid::Discount, row, discount);
    emit g->editMode(PaymentGrid::Discount, row, 0, true);
    bool cancel = false;
    emit g->leaveCell(PaymentGrid::Discount, row, PaymentGrid::Due, row, &cancel);
}

inline QString labelText(QWidget* form, const char* name) {
    auto* l = child<QLabel>(form, name);
    return l ? l->text() : QString();
}

inline void choosePayType(QWidget* form, const QString& type) {
    auto* c = child<QComboBox>(form, "cmbPayType");
    c->setCurrentText(type);
    emit c->activated(c->currentIndex());
}
