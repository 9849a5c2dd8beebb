// The save of the purchase forms: their checks, the two record sets their postings take, and
// the posting under the stock update lock; Edit's last line counter.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "base/Money.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/StockUpdateLock.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/so/OrderFigures.h"
#include "server/clsServer.h"
#include "server/forms/PurchaseForms.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using purchase::Kind;

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Text that is not a date in this pattern gives an invalid QDate, with no error. Callers either
// test it, as writeFields does for the eta, or rely on checkFields having refused the text
// beforehand.
QDate dateOf(const QLineEdit* box) {
    return QDate::fromString(box->text().trimmed(), QStringLiteral("MM/dd/yyyy"));
}

Money money(const QLineEdit* box) {
    return Money::fromDouble(Module1::controlValue(box));
}

// A quantity cell that is 0: a number of value 0 (an empty cell is not 0).
bool zeroCell(const QString& text) {
    const std::optional<double> v = sofigures::cellNumber(text);
    return v && *v == 0;
}

}  // namespace

FieldList PurchaseForm::recordLayout() const {
    if (m_policy.isOrder())
        return forms::purchaseOrderRecordFields(m_remarkLimit);
    return forms::purchaseInvoiceRecordFields(m_policy.isDebitMemo(), m_remarkLimit);
}

// The flag is true for receipts and debit memos, the two kinds for which writeDetail also writes
// soautonum.
FieldList PurchaseForm::detailLayout() const {
    return forms::purchaseDetailRecordFields(!m_policy.isOrder());
}

// --- checks -----------------------------------------------------------------------------------

bool PurchaseForm::checkBeforeKey() {
    // A receipt is of the invoice, the items or both: asked before the number.
    if (m_policy.isReceipt() && !ckInvoice->isChecked() && !ckItems->isChecked()) {
        information(QStringLiteral("Click and check at least one of 'Invoice Received' or 'Items "
                                   "Received' !"),
                    this);
        return false;
    }
    return true;
}

// Stops at the first refusal, so the user gets one message at a time. Tests that fail on a header
// box turn to the first tab before returning.
bool PurchaseForm::checkFields() {
    // The number was required by the frame before.
    if (Module1::requireField(txtVendNo, QStringLiteral("Vendor No"), bkTab->tabBar())) {
        bkTab->setCurrentIndex(0);
        return false;
    }
    // Returns true when the date is refused, the reverse of validateDateField, so that each caller
    // can leave at once.
    auto dateRefused = [&](QLineEdit* date) {
        if (Module1::validateDateField(date, 1))
            return false;
        bkTab->setCurrentIndex(0);
        date->setFocus();
        return true;
    };
    if (m_policy.isReceipt()) {
        if (ckInvoice->isChecked() &&
            Module1::requireField(txtCustPO, QStringLiteral("Invoice No"))) {
            bkTab->setCurrentIndex(0);
            txtCustPO->setFocus();
            return false;
        }
        for (int i = 0; i < 3; ++i)
            if (dateRefused(meinvdate[i]))
                return false;
        // The fourth date is tested just for an invoice whose items have not come. With the items
        // ticked, the fifth date is tested instead.
        if (ckInvoice->isChecked() && !ckItems->isChecked() && dateRefused(meinvdate[3]))
            return false;
        if (ckItems->isChecked()) {
            if (dateRefused(meinvdate[4]))
                return false;
        } else {
            // No items means no receiving date. The emptied box gives an invalid date, which makes
            // writeFields leave datereceived unset.
            meinvdate[4]->clear();
        }
    } else {
        // An order has three dates to test, a debit memo one, which writeFields and writeDetail
        // then use for the other date columns.
        const int dated = m_policy.isOrder() ? 3 : 1;
        for (int i = 0; i < dated; ++i)
            if (dateRefused(meinvdate[i]))
                return false;
    }
    // writeDetail copies this text unchanged into invno of each line, so blanks have to go before
    // the record sets are filled.
    txtUid->setText(txtUid->text().trimmed());
    if (fGrid->maxRows() < 1) {
        information(m_policy.isDebitMemo() ? QStringLiteral("Debit Memo detail line is empty!")
                                           : QStringLiteral("Order sheet is empty!"),
                    this);
        return false;
    }
    // The totals run last, once the header has passed and there is at least one line, and their
    // result decides the whole check.
    return mf_CalcTotals();
}

// --- record sets ------------------------------------------------------------------------------

void PurchaseForm::writeFields(Recordset& rs) {
    const bool memo = m_policy.isDebitMemo();
    // One list of fields serves the three kinds of document: a column that the record set lacks is
    // passed over silently. A misspelt name therefore raises no error here, it just stores
    // nothing.
    auto set = [&](QStringView field, const QVariant& value) {
        if (rs.hasField(field))
            rs.setValue(field, value);
    };
    // A memo negates goods and freight but keeps the discount positive, so the discount is added
    // instead of subtracted. Goods 100, freight 10 and discount 5 give 100 + 10 - 5 = 105 on an
    // order or receipt, and -100 - 10 + 5 = -105 on a memo. fillFields reverses the sign of the
    // same figures and leaves dc alone.
    const Money amount = memo ? -money(totSalesAmt) : money(totSalesAmt);
    const Money freight = memo ? -money(totFreight) : money(totFreight);
    const Money dc = money(totDcAmt);
    const Money total = memo ? amount + freight + dc : amount + freight - dc;
    if (!m_policy.isOrder()) {
        // The stamp goes back as fillFields put it in the label. A new document sets none.
        if (mode() == Edit)
            set(u"versionstamp", Module1::toNumber(lblVersionStamp->text()));
        set(u"sono", txtSoNo->text());
    }
    set(u"custno", txtVendNo->text());
    set(u"badressname", txtVendName->text());
    const char* const billColumns[6] = {"baddress1", "baddress2", "bcity",
                                        "bstate",    "bzip",      "bcountry"};
    const char* const shipColumns[6] = {"saddress1", "saddress2", "scity",
                                        "sstate",    "szip",      "scountry"};
    for (int i = 0; i < 6; ++i) {
        set(QString::fromLatin1(billColumns[i]), bill[i]->text());
        set(QString::fromLatin1(shipColumns[i]), ship[i]->text());
    }
    set(u"invdate", dateOf(meinvdate[0]));
    switch (m_policy.kind) {
        case Kind::Order:
            set(u"shipdate", dateOf(meinvdate[1]));
            set(u"canceldate", dateOf(meinvdate[2]));
            break;
        case Kind::Receipt: {
            set(u"duedate", dateOf(meinvdate[1]));
            set(u"dcdate", dateOf(meinvdate[2]));
            // An empty or unreadable box leaves its column unset instead of storing an invalid
            // date, unlike the dates above.
            for (const auto& [field, box] :
                 {QPair<QString, QLineEdit*>{QStringLiteral("eta"), meinvdate[3]},
                  {QStringLiteral("datereceived"), meinvdate[4]}})
                if (const QDate d = dateOf(box); d.isValid())
                    set(field, d);
            break;
        }
        case Kind::DebitMemo:
            // The memo's one date stands for all of them.
            for (QStringView f : {u"shipdate", u"duedate", u"dcdate"})
                set(f, dateOf(meinvdate[0]));
            break;
    }
    set(u"freight", QVariant::fromValue(freight));
    if (!memo)
        set(u"tax", QVariant::fromValue(Money()));
    set(u"amount", QVariant::fromValue(amount));
    set(u"dc", QVariant::fromValue(dc));
    set(u"dcamtentered", totDcAmtEntered->text());
    set(u"tdcpercent", Module1::controlValue(totDcRate));
    set(u"balance", QVariant::fromValue(total));
    set(u"total", QVariant::fromValue(total));
    // Forms without the drop shipment box count as not ticked. A ticked box stores payflag 3,
    // which statusText shows as completed for an order.
    const bool dropShip = CkDropShip && CkDropShip->isChecked();
    set(u"payflag", dropShip ? 3 : 0);
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight. The time is rebuilt from its parts to drop the milliseconds.
    const QDateTime now = QDateTime::currentDateTime();
    set(u"inputdate", now.date());
    set(u"inputtime", QTime(now.time().hour(), now.time().minute(), now.time().second()));
    set(u"userid", desk::gUserId);
    // The list's own entry for the billing address is no name to store, so a memo writes the
    // vendor's name in its place. Other kinds store the text as it stands.
    const QString shipTo = cmbShipTo->currentText();
    set(u"sadressname",
        memo && shipTo == QLatin1String(" Same As Bill To") ? txtVendName->text() : shipTo);
    set(u"memo", txtMemo->text());
    set(u"terms", txtTerms->text());
    set(u"salesman", txtSalesRep->text());
    set(u"shipvia", txtShipVia->text());
    set(u"ordtype", cmbOrderType->currentIndex());
    int status = 0;
    switch (m_policy.kind) {
        case Kind::Order:
            // Drop shipment wins over the mode: 3 when ticked, otherwise 1 for an edited order and
            // 0 for a new one. showOrderStatus reads 3 back as the ticked box.
            status = dropShip ? 3 : mode() == Edit ? 1 : 0;
            break;
        case Kind::Receipt:
            // Both boxes ticked give 0, the invoice alone 1, the items alone 2. The last case
            // relies on checkBeforeKey having refused a receipt with neither box ticked.
            status = ckInvoice->isChecked() && ckItems->isChecked() ? 0
                     : ckInvoice->isChecked()                       ? 1
                                                                    : 2;
            break;
        case Kind::DebitMemo:
            // No choice leaves the memo open.
            status = 3;
            for (int i = 0; i < 4; ++i)
                if (OptionApply[i]->isChecked())
                    status = i;
            break;
    }
    set(u"ordstatus", status);
    set(u"custpo", txtCustPO->text());
    set(u"fob", txtFob->text());
    set(u"remark", txtRemark->toPlainText().replace(u'\n', QLatin1String("\r\n")));
}

// Appends one row for each grid line that is kept. A memo stores quantities and extended amount
// negated while the unit cost stays positive; showLines turns the signs back.
void PurchaseForm::writeDetail(Recordset& rs) {
    const bool memo = m_policy.isDebitMemo();
    const grid::SpreadGrid& g = *fGrid;
    const QString documentNo = txtUid->text();
    const QDate invdate = dateOf(meinvdate[0]);
    // A memo has no shipping or cancel date of its own, so its lines repeat the document date.
    const QDate shpdate = memo ? invdate : dateOf(meinvdate[1]);
    const QDate canceldate = memo ? invdate : dateOf(meinvdate[2]);
    const bool editing = mode() == Edit;
    int lineNo = 0;
    for (int r = 1; r <= g.maxRows(); ++r) {
        auto cell = [&](int c) { return g.getText(c, r); };
        auto number = [&](int c) { return Module1::toNumber(cell(c)); };
        // A line whose quantities are all 0 shares the number of the line before it.
        const bool allZero =
            memo ? zeroCell(cell(7)) : zeroCell(cell(6)) && zeroCell(cell(7)) && zeroCell(cell(8));
        // Counted before the kind is looked at, so a line skipped below can still use up a number.
        // Quantities 5, 0, 3 are numbered 1, 1, 2, and an all-zero first line gets 0. Empty
        // quantity cells are not zero and do take a new number.
        if (!allZero)
            ++lineNo;
        const QString kind = cell(18);
        // Lines of these two kinds stay in the grid and are not stored.
        if (kind == u"mh" || kind == u"ph")
            continue;
        rs.addNew();
        rs.setValue(u"invno", documentNo);
        rs.setValue(u"itemno", cell(1));
        rs.setValue(u"description", cell(2));
        if (memo) {
            // A memo has one quantity, column 7, and its three quantity fields take the same
            // negated value: 4 returned is stored as -4 in each.
            const double returned = -number(7);
            for (QStringView f : {u"qord", u"qshp", u"qbord"})
                rs.setValue(f, returned);
            rs.setValue(u"extended", -number(11));
        } else {
            rs.setValue(u"qord", number(6));
            rs.setValue(u"qshp", number(7));
            rs.setValue(u"qbord", number(8));
            rs.setValue(u"extended", number(11));
        }
        rs.setValue(u"unit", number(10));
        rs.setValue(u"um", cell(9));
        rs.setValue(u"actualqty", 1.0);
        rs.setValue(u"itype", kind);
        rs.setValue(u"rowtext", cell(3));
        rs.setValue(u"coltext", cell(4));
        rs.setValue(u"invdate", invdate);
        rs.setValue(u"shpdate", shpdate);
        rs.setValue(u"canceldate", canceldate);
        rs.setValue(u"linenum", lineNo);
        rs.setValue(u"scalefactor", 1.0);
        // Column 20 carries the line's stored autonum, filled by showLines, back to the server.
        rs.setValue(u"autonum", cell(20));
        if (!m_policy.isOrder())
            rs.setValue(u"soautonum", cell(23));
        rs.setValue(u"editflag", editing ? cell(21) : QString());
        rs.update();
    }
}

// --- posting ----------------------------------------------------------------------------------

QString PurchaseForm::postDocument(QString& key, int mode, const Recordset& header,
                                   const Recordset& detail, int lastLineNo) {
    // Set before the posting starts, so it holds the attempted mode whether or not the posting
    // succeeds.
    m_savedMode = mode;
    // The server call runs inside the callback, which places the header and its lines under one
    // hold of the lock.
    return stocklock::postUnderStockLock(this, false, false, [&] {
        switch (m_policy.kind) {
            case Kind::Order:
                return desk::gServer->Update_PurchaseOrder(key, mode, header, detail, lastLineNo);
            case Kind::Receipt:
                return desk::gServer->Update_PurchaseInvoice(key, mode, header, detail, lastLineNo);
            case Kind::DebitMemo:
                break;
        }
        return desk::gServer->Update_PurchaseDebitMemo(key, mode, header, detail, lastLineNo);
    });
}

void PurchaseForm::prepareEdit() {
    // The largest counter as a number: keys past 9999 sort before 9999 as text.
    const QString documentNo = txtUid->text().trimmed();
    // The table name has to be put into the text, as SQL cannot bind it. The document number is
    // bound as a parameter.
    Recordset keys =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT autonum FROM %1 WHERE invno = ?")
                                         .arg(documentDescriptor().lineTable),
                                     {documentNo});
    QStringList autonums;
    // A result without the column is treated like a document with no lines, leaving the list
    // empty.
    if (keys.hasField(u"autonum"))
        for (; !keys.eof(); keys.moveNext())
            autonums << keys.text(u"autonum");
    txtLastAutoNo->setText(
        sofigures::lineCounterText(sofigures::lastLineCounter(documentNo, autonums)));
    // A receipt still goes with its order while no later receipt has changed the order.
    if (m_policy.isReceipt()) {
        ckAdjustCost->setChecked(false);
        ckAdjustCost->show();
        // Starts as false and becomes true just when both rows are found and carry equal stamps. A
        // receipt without an order number skips the queries. With 7 on both the link holds; once
        // the order moves to 8 it does not.
        m_orderLinked = false;
        const QString orderNo = txtSoNo->text().trimmed();
        if (!orderNo.isEmpty()) {
            const Recordset order = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT versionstamp FROM po WHERE invno = ?"), {orderNo});
            const Recordset receipt = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT versionstamp FROM poinv WHERE invno = ?"), {documentNo});
            m_orderLinked = order.hasField(u"versionstamp") && !order.eof() &&
                            receipt.hasField(u"versionstamp") && !receipt.eof() &&
                            order.value(u"versionstamp") == receipt.value(u"versionstamp");
        }
    }
}

int PurchaseForm::lastLineNumber() const {
    // Edit relies on prepareEdit having filled the box first. Text that is no number gives 0, the
    // same as a new document.
    return mode() == Edit ? txtLastAutoNo->text().toInt() : 0;
}
