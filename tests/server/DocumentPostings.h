#pragma once

// Documents of one line of item A posted as their forms post them, added (flag 1) or edited
// (flag 2), and the customer payments and vendor checks that pay them: for the tests of what
// an edit may do to a document that is paid, applied or held.
#include <QList>
#include <QString>

#include "CashFixture.h"
#include "MemoFixture.h"
#include "OrderRecords.h"
#include "PurchaseFixture.h"
#include "server/clsServer.h"
#include "server/forms/OpenItemForms.h"
#include "server/forms/SalesForms.h"

namespace postings {

// The key of a document's first line when an edit sends it back.
inline QString storedLine(const QString& number, int flag) {
    return flag == 2 ? number + QStringLiteral("0000") : QString();
}

// Sales invoice number of customer C1, without tax: one line of A at amount, freight on top,
// less the discount dc. An edit sends the stored line untouched beside the header's new
// figures.
inline QString salesInvoice(clsServer& server, const QString& number, int flag, double amount,
                            double dc = 0, double freight = 0) {
    const Money total = cash::m(amount + freight - dc);
    Recordset h = records::invoiceHeader({}, total, total);
    h.setValue(u"amount", cash::mv(amount));
    h.setValue(u"freight", cash::mv(freight));
    h.setValue(u"dc", cash::mv(dc));
    h.setValue(u"taxrate", 0.0);
    h.update();
    Recordset ls = Recordset::inMemory(forms::invoiceLineFields());
    records::add(ls, {QStringLiteral("A"), 1, 0, storedLine(number, flag)});
    ls.setValue(u"qshp", 1.0);
    ls.setValue(u"unit", amount);
    ls.setValue(u"extended", amount);
    ls.update();
    QString n = number;
    return server.Update_SalesInvoice(
        n, flag, h, ls, Recordset::inMemory(forms::freightBoxFields()), flag == 2 ? 1 : 0);
}

// Receipt (purchase invoice) number of vendor V1, the vendor's invoice VINV1 with the goods:
// one line of A at amount, less dc.
inline QString receipt(clsServer& server, const QString& number, int flag, double amount,
                       double dc = 0) {
    purchase::Header p;
    p.total = p.balance = cash::m(amount - dc);
    Recordset h = purchase::header(p, true);
    h.setValue(u"amount", cash::mv(amount));
    h.setValue(u"dc", cash::mv(dc));
    h.setValue(u"custpo", QStringLiteral("VINV1"));
    h.setValue(u"duedate", QDate(2025, 7, 2));
    h.setValue(u"dcdate", QDate(2025, 6, 12));
    h.setValue(u"datereceived", QDate(2025, 6, 2));
    h.update();
    Recordset ls =
        purchase::lines({{QStringLiteral("A"), 0, 1, 0, amount, storedLine(number, flag)}});
    ls.moveFirst();
    ls.setValue(u"itype", QStringLiteral("nm"));
    ls.update();
    QString n = number;
    return server.Update_PurchaseInvoice(n, flag, h, ls, flag == 2 ? 1 : 0);
}

// Credit memo number of customer C1 without tax, left open to apply later: one line of A taken
// back at amount, less dc; shown positive by its form, stored negative.
inline QString creditMemo(clsServer& server, const QString& number, int flag, double amount,
                          double dc = 0) {
    const Money total = cash::m(dc - amount);
    Recordset h = memos::creditHeader({total, total});
    h.setValue(u"amount", cash::mv(-amount));
    h.setValue(u"dc", cash::mv(dc));
    h.setValue(u"ordstatus", 3);
    h.setValue(u"taxrate", 0.0);
    h.update();
    QString n = number;
    return server.Update_SalesCreditMemo(
        n, flag, h,
        memos::creditLines({{QStringLiteral("A"), -1, storedLine(number, flag), false, amount}}),
        flag == 2 ? 1 : 0);
}

// A customer payment of C1 by check over the lines; flag 2 with its number edits it.
inline QString pay(clsServer& server, const QList<cash::Line>& ls, int flag = 1,
                   QString number = Posting::kAutoNo) {
    cash::Header h;
    for (const cash::Line& l : ls)
        h.amount += l.amount;
    return server.Update_Payment(number, flag, cash::header(CashPosting::HeaderLayout::Payment, h),
                                 cash::lines(CashPosting::LineLayout::Payment, ls, h), 9);
}

// A vendor check (Write Checks) of V1, paid in cash, over the lines.
inline QString check(clsServer& server, const QList<cash::Line>& ls) {
    cash::Header h;
    h.custno = QStringLiteral("V1");
    h.payType = QStringLiteral("CASH");
    h.cardno = QStringLiteral("CASH");
    for (const cash::Line& l : ls)
        h.amount += l.amount;
    QString number = Posting::kAutoNo;
    int lastAcct = 0;
    return server.Update_ApPayment(number, 1, cash::header(CashPosting::HeaderLayout::Refund, h),
                                   cash::lines(CashPosting::LineLayout::Payment, ls, h),
                                   Recordset::inMemory(forms::checkAccountLineFields()), 0,
                                   lastAcct);
}

// The credit memo applied to the invoices of the lines.
inline QString creditApply(clsServer& server, const QString& memo, const QList<memos::Apply>& ls) {
    return server.Update_SalesCreditMemoApply(memo, 1, memos::applyLines(ls, QStringLiteral("C/A")),
                                              {}, 0);
}

}  // namespace postings
