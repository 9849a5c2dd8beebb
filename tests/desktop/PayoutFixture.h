#pragma once

#include "tests/desktop/CashFormFixture.h"

// The cash forms that pay out of a bank or refund: vendor V1 "Vend One" (check memo "Thanks",
// default account 6100) with purchase invoices P1 (open 100, older) and P2 (open 50), V2
// "Vend Two" without documents; bank BK1 (next check "001234", the default bank of CHECK),
// BK2 without a next check number, expense accounts 6100 and 6200; the number sources of the
// vendor payment, customer refund and vendor refund.
class PayoutFixture : public CashFormFixture {
public:
    PayoutFixture() {
        db().execute(
            "INSERT INTO vendor (uid, uname, ckmemo, defglacct) VALUES ('V1', 'Vend One', "
            "'Thanks', '6100'), ('V2', 'Vend Two', NULL, NULL)");
        db().execute(
            "INSERT INTO glacct (uid, uname, accttype, nextno) VALUES ('BK1', 'First Bank', "
            "'Bank', '001234'), ('BK2', 'Second Bank', 'Bank', NULL), ('6100', 'Freight', "
            "'Expense', NULL), ('6200', 'Repairs', 'Expense', NULL)");
        db().execute("DELETE FROM apcheckdefault WHERE paysubtype = 'CHECK'");
        db().execute(
            "INSERT INTO apcheckdefault (uid, uname, paysubtype) VALUES ('BK1', 'First Bank', "
            "'CHECK')");
        purchase("P1", "V1", 100, 100, 2, "INV", "VREF1");
        purchase("P2", "V1", 50, 50, 1, "INV", "VREF2");
        numbering("no_appayment", 1, "K", 5, 1);
        numbering("no_refund", 1, "R", 5, 1);
        numbering("no_aprefund", 1, "F", 5, 1);
    }
    void purchase(const QString& invno, const QString& vendor, double total, double balance,
                  int invdateOffset, const QString& type = "INV", const QString& custpo = {}) {
        const QDate today = Clock::today();
        db().execute(
            "INSERT INTO poinv (invno, type, custno, custpo, invdate, duedate, dcdate, total, "
            "balance, cm, payflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
            {invno, type, vendor, custpo.isEmpty() ? QVariant() : QVariant(custpo),
             today.addDays(-invdateOffset), today.addDays(30), today.addDays(30),
             QVariant::fromValue(Money::fromDouble(total)),
             QVariant::fromValue(Money::fromDouble(balance))});
    }
    QString nextCheck(const QString& bank = "BK1") {
        return db().query("SELECT nextno FROM glacct WHERE uid = ?", {bank}).text(u"nextno");
    }
};
