// The save of the invoice and credit memo forms: the checks, the record sets the postings take
// (header, lines and the invoice's freight boxes) and the posting under the stock update lock
// (or the staging for the server agent).
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentFormDescriptor.h"
#include "desktop/FollowUpEntry.h"
#include "desktop/Screens.h"
#include "desktop/StockUpdateLock.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "desktop/so/OrderLineGrid.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/SplitText.h"
#include "desktop/so/so_splitComm.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// A null box counts as zero, so a caller need not test for a box the form does not have.
Money moneyOf(const QLineEdit* box) {
    return box ? Money::fromDouble(Module1::controlValue(box)) : Money();
}

QVariant money(Money value) {
    return QVariant::fromValue(value);
}

// Text in another format gives an invalid date and no exception; requiredDate is the variant that
// throws.
QDate dateOf(const QLineEdit* box) {
    return QDate::fromString(box->text().trimmed(), QStringLiteral("MM/dd/yyyy"));
}

// A date the header needs: a box that holds none stops the fill.
QDate requiredDate(const QLineEdit* box) {
    const QDate d = dateOf(box);
    // FillDocumentHeader catches this, shows the text and returns false, so the box's content has
    // to be part of the message.
    if (!d.isValid())
        throw std::runtime_error("'" + box->text().toStdString() + "' is not a date.");
    return d;
}

}  // namespace

FieldList SalesInvoiceForm::recordLayout() const {
    return m_policy.creditMemo ? forms::creditMemoHeaderFields() : forms::invoiceHeaderFields();
}

FieldList SalesInvoiceForm::detailLayout() const {
    return forms::invoiceLineFields();
}

// --- checks -------------------------------------------------------------------------------------

bool SalesInvoiceForm::checkFields() {
    // The order matters: the totals are recalculated after the required fields, dates and lines
    // have passed, and the commission split is judged last. A failure at one step leaves out the
    // later ones.
    if (!CheckDocumentBeforeSave() || !RecalcDocumentTotals())
        return false;
    return splitcomm::splitAccepted(this, title(), txtSplitComm->text(), lblspSplit->text(),
                                    txtSalesRep->text());
}

bool SalesInvoiceForm::RecalcDocumentTotals() {
    return m_totals->RecalcDocumentTotals(solines::cellsOfAll(*fGrid), btnSave->isEnabled());
}

bool SalesInvoiceForm::CheckDocumentBeforeSave() {
    // requireField answers true when the check fails, the reverse of validateDateField below, so
    // the two conditions read differently on purpose.
    if (Module1::requireField(txtUid, QStringLiteral("Sales Order No")))
        return false;
    if (Module1::requireField(txtCustNo, QStringLiteral("Customer No"), bkTab->tabBar())) {
        bkTab->setCurrentIndex(0);
        return false;
    }
    // These are the first three date boxes. The fourth, an invoice's dcdate, is tested by
    // requiredDate when the header is filled.
    for (int i = 0; i < 3; ++i) {
        if (!Module1::validateDateField(meinvdate[i], 1)) {
            bkTab->setCurrentIndex(0);
            meinvdate[i]->setFocus();
            return false;
        }
    }
    // writeDetail and freightBoxes take the number from this box as it stands, so trimming it here
    // keeps stray blanks out of the lines and the freight boxes.
    txtUid->setText(txtUid->text().trimmed());
    if (fGrid->maxRows() < 1) {
        Dialogs::message(QStringLiteral("Order sheet is empty!"), title(), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return false;
    }
    return true;
}

// --- record sets --------------------------------------------------------------------------------

bool SalesInvoiceForm::FillDocumentHeader(Recordset& rs) {
    // update() is reached when writeFields has set all its values. An exception on the way, such
    // as a missing date, skips it, is shown to the user and becomes false.
    try {
        rs.addNew();
        writeFields(rs);
        rs.update();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool SalesInvoiceForm::FillDocumentLines(Recordset& rs) {
    try {
        writeDetail(rs);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

void SalesInvoiceForm::writeFields(Recordset& rs) {
    const bool cm = m_policy.creditMemo;
    // The credit memo is shown positive and stored negative; its discount keeps its sign.
    auto stored = [cm](Money m) { return money(cm ? -m : m); };
    const Money amount = moneyOf(totSalesAmt);
    const Money freight = moneyOf(totFreight);
    const Money tax = moneyOf(totTaxAmt);
    const Money dc = moneyOf(totDcAmt);
    // With amount 100, freight 10, tax 8 and discount 5 the total is 113. An invoice stores these
    // as they are; a credit memo stores -100, -10, -8 and -113 but keeps the discount at 5, so its
    // stored columns add up as -118 + 5 = -113. Code that sums stored rows has to allow for that
    // sign.
    const Money total = amount + freight + tax - dc;
    // The stamp goes along with an edit; in the other modes the field stays unset.
    if (mode() == Edit)
        rs.setValue(u"versionstamp", int(Module1::toNumber(lblVersionStamp->text())));
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"sono", txtSoNo->text());
    // The header's invno is left empty although lines and freight boxes carry the number;
    // postDocument hands the posting its key as a separate argument.
    rs.setValue(u"invno", QString());
    const QPair<const char*, QLineEdit*> texts[] = {{"badressname", txtCustName},
                                                    {"baddress1", txtBillToAddress1},
                                                    {"baddress2", txtBillToAddress2},
                                                    {"bcity", txtBillToCity},
                                                    {"bstate", txtBillToState},
                                                    {"bzip", txtBillToZip},
                                                    {"bcountry", txtBillToCountry},
                                                    {"saddress1", txtShipToAddress1},
                                                    {"saddress2", txtShipToAddress2},
                                                    {"scity", txtShipToCity},
                                                    {"sstate", txtShipToState},
                                                    {"szip", txtShipToZip},
                                                    {"scountry", txtShipToCountry},
                                                    {"memo", txtMemo},
                                                    {"terms", txtTerms},
                                                    {"salesman", txtSalesRep},
                                                    {"shipvia", txtShipVia},
                                                    {"custpo", txtCustPO},
                                                    {"fob", txtFob},
                                                    {"ordtyperef", txtTypeRef},
                                                    {"ordstatusref", txtCreditRef},
                                                    {"deptcode", txtDept}};
    for (const auto& [field, box] : texts)
        rs.setValue(QString::fromLatin1(field), box->text());
    const QString shipTo = cmbShipTo->currentText();
    // The entry is matched exactly, its leading blank included. Were its text changed in the list
    // alone, the words themselves would be stored as the ship-to name.
    rs.setValue(u"sadressname",
                shipTo == QLatin1String(" Same As Bill To") ? txtCustName->text() : shipTo);
    // The names follow the order of the boxes in meinvdate: 0 invoice, 1 ship, 2 due, 3 discount.
    // writeDetail relies on the same positions.
    const char* const dates[] = {"invdate", "shipdate", "duedate", "dcdate"};
    // The credit memo's one date is all of them, as far as its header has them.
    for (int i = 0; i < 4; ++i)
        if (rs.hasField(QString::fromLatin1(dates[i])))
            rs.setValue(QString::fromLatin1(dates[i]), requiredDate(meinvdate[cm ? 0 : i]));
    rs.setValue(u"freight", stored(freight));
    rs.setValue(u"weight", Module1::controlValue(totWeight));
    // Without a totbox the field is left unset rather than written as 0.
    if (totbox)
        rs.setValue(u"nofbox", int(Module1::controlValue(totbox)));
    rs.setValue(u"tax", stored(tax));
    rs.setValue(u"amount", stored(amount));
    rs.setValue(u"dc", money(dc));
    rs.setValue(u"dcamtentered", totDcAmtEntered->text());
    rs.setValue(u"tdcpercent", Module1::controlValue(totDcRate));
    // Balance and total get the same value and payflag 0, in an edit as well as in a new document:
    // nothing paid is taken off here.
    rs.setValue(u"balance", stored(total));
    rs.setValue(u"total", stored(total));
    rs.setValue(u"payflag", 0);
    // The clock is read once, so date and time belong together even around midnight. The time is
    // rebuilt from its parts to drop the milliseconds: 14:05:09.730 is stored as 14:05:09.
    const QDateTime now = QDateTime::currentDateTime();
    rs.setValue(u"inputdate", now.date());
    rs.setValue(u"inputtime", QTime(now.time().hour(), now.time().minute(), now.time().second()));
    rs.setValue(u"userid", desk::gUserId);
    rs.setValue(u"ordtype", cmbOrderType->currentIndex());
    if (cm) {
        // The index of the checked option becomes ordstatus, 0 when none is checked. The value 2
        // is what invoiceFollowUps later searches for to offer a waiting credit, so the order of
        // the options is part of the stored data.
        int choice = 0;
        for (int i = 0; i < 4; ++i)
            if (OptionApply[i] && OptionApply[i]->isChecked())
                choice = i;
        rs.setValue(u"ordstatus", choice);
    } else {
        rs.setValue(u"ordstatus", cmbOrderStatus->currentIndex());
        // The hold is recognised by the entry's text, not its index. Saving a held invoice again
        // renews the time and the user; any other status blanks the user.
        if (cmbOrderStatus->currentText() == u"Hold") {
            rs.setValue(u"orderholddatetime", now);
            rs.setValue(u"orderholdby", desk::gUserId);
        } else {
            rs.setValue(u"orderholdby", QString());
        }
        // A combo box without a selection has index -1, which qMax turns into 0.
        rs.setValue(u"invoiceformat",
                    desk::gInvoiceNumberStyles ? qMax(0, cmbInvoiceFormat->currentIndex()) : 0);
    }
    // One upper-case letter is stored, "house" as "H"; an empty box stays empty.
    rs.setValue(u"housefactor", cmbHF->currentText().trimmed().toUpper().left(1));
    rs.setValue(u"taxrate", Module1::controlValue(totTaxRate));
    rs.setValue(u"commission", Module1::controlValue(totCommRate));
    rs.setValue(u"remark", remarkText());
    rs.setValue(u"seasoncode", QString());
    // These are the same three texts that checkFields passed to splitAccepted, so what was checked
    // is what gets written.
    splitcomm::writeSplit(rs, txtSplitComm->text(), lblspSplit->text(), txtSalesRep->text());
}

void SalesInvoiceForm::writeDetail(Recordset& detail) {
    const bool cm = m_policy.creditMemo;
    // dateOf does not throw, so the lines depend on the date check made before the save. A credit
    // memo uses its one date in all three places, as its header does.
    const QDate invdate = dateOf(meinvdate[0]);
    solines::writeLines(detail, *fGrid,
                        {txtUid->text(), invdate, cm ? invdate : dateOf(meinvdate[1]),
                         cm ? invdate : dateOf(meinvdate[2]), mode() == Edit, cm, true});
}

Recordset SalesInvoiceForm::freightBoxes() const {
    // The set has its fields even when there is no freight sheet, so the invoice posting gets an
    // empty set and not a missing one.
    Recordset rs = Recordset::inMemory(forms::freightBoxFields());
    if (!fs)
        return rs;
    // The names follow the sheet's columns, which count from 1: columns[7] is column 8,
    // misccharge1amount. The numbers in charges are sheet columns too, so moving a column means
    // changing both lists.
    const char* const columns[] = {"boxno",          "weight",
                                   "shippingcharge", "dvinsurance",
                                   "dvcharge",       "codamount",
                                   "misccharge1",    "misccharge1amount",
                                   "misccharge2",    "misccharge2amount",
                                   "misccharge3",    "misccharge3amount",
                                   "usehundredwt",   "servicename"};
    // The charges are amounts: a cell that is no number is 0.
    const QList<int> charges = {3, 5, 8, 10, 12};
    for (int r = 1; r <= fs->maxRows(); ++r) {
        rs.addNew();
        rs.setValue(u"invno", txtUid->text());
        for (int c = 1; c <= 14; ++c) {
            const QString cell = fs->getText(c, r);
            // The weight in column 2 is converted like the charges; the remaining columns go in as
            // the cell's text.
            if (charges.contains(c) || c == 2)
                rs.setValue(QString::fromLatin1(columns[c - 1]), Module1::toNumber(cell));
            else
                rs.setValue(QString::fromLatin1(columns[c - 1]), cell);
        }
        rs.update();
    }
    return rs;
}

// --- posting ------------------------------------------------------------------------------------

QString SalesInvoiceForm::postDocument(QString& key, int mode, const Recordset& header,
                                       const Recordset& detail, int lastLineNo) {
    // followUpsOfSave reads this after the posting to tell a new document from an edited one.
    m_savedMode = mode;
    if (m_policy.creditMemo)
        return stocklock::postUnderStockLock(this, false, false, [&] {
            return desk::gServer->Update_SalesCreditMemo(key, mode, header, detail, lastLineNo);
        });
    // The sheet is read before the stock lock is asked for, so the posting works on a finished
    // set.
    const Recordset boxes = freightBoxes();
    // A new invoice goes to the server agent's staging tables when it runs; it changes no stock.
    const bool staged = desk::gServerAgent && mode == Add;
    // The same flag informs the lock helper and picks the server call, so the two cannot disagree.
    // An edited invoice is posted directly even when the server agent runs.
    return stocklock::postUnderStockLock(this, staged, false, [&] {
        return staged ? desk::gServer->Update_SalesInvoiceServer(key, mode, header, detail, boxes,
                                                                 lastLineNo)
                      : desk::gServer->Update_SalesInvoice(key, mode, header, detail, boxes,
                                                           lastLineNo);
    });
}

// --- after the save -----------------------------------------------------------------------------

void SalesInvoiceForm::recordSaved() {
    // The status comes last so that it is shown after deposits, credits and payments have been
    // applied. It is also reached when the follow-ups end early.
    followUpsOfSave();
    showStoredStatus();
}

void SalesInvoiceForm::followUpsOfSave() {
    const bool added = m_savedMode == Add;
    // The document is already saved at this point, so an error here does not undo it. The user is
    // told to apply the amount by hand, the base class still finishes the save, and nothing is
    // printed.
    try {
        if (m_policy.creditMemo)
            applyNewCredit(added);
        else if (added && !invoiceFollowUps())
            return;
    } catch (const std::exception& e) {
        Dialogs::message(QStringLiteral("Error occured during preparing deposit/prepayment apply "
                                        "entry.. Error : ") +
                             QString::fromStdString(e.what()) +
                             QStringLiteral(" You have to apply deposit/prepayment amount in the "
                                            "Apply Deposit/Prepayment Entry!"),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        totPrepayAmt->clear();
        DocumentForm::recordSaved();
        return;
    }
    DocumentForm::recordSaved();
    if (added && !m_policy.creditMemo)
        printDocument();
}

bool SalesInvoiceForm::invoiceFollowUps() {
    const QString number = txtUid->text().trimmed();
    const QString customer = txtCustNo->text();
    // A busy entry ends the follow-ups, the print with them.
    auto stop = [this](bool toFirstPage) {
        // On false followUpsOfSave returns without calling the base class, so a stop that still
        // needs that step has to take it here.
        if (toFirstPage)
            DocumentForm::recordSaved();
        return false;
    };
    auto ask = [this](const QString& text) {
        return Dialogs::message(text, title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                                this) == MsgAnswer::Yes;
    };
    // A deposit goes before a waiting credit. The credit is looked up when there is no deposit to
    // offer, not when the user declines one.
    if (Module1::controlValue(totPrepayAmt) > 0 && !txtSourceDepositNo->text().isEmpty()) {
        if (ask(QStringLiteral("There's an open prepayment/deposit for the current invoice. "
                               "Amount : ") +
                totPrepayAmt->text() +
                QStringLiteral(" Do you want to apply the amount to the current invoice now?"))) {
            QWidget* entry = followup::open(
                QStringLiteral("ar_frmprepayapply"), QStringLiteral("btnAdd"),
                QStringLiteral("Deposit/Prepayment Apply Entry is open already and in ADD or "
                               "EDIT Mode ! "),
                this);
            // followup::open gives null both for a busy entry and for one that did not open. A
            // screen found here means it is busy, which ends the follow-ups; otherwise the deposit
            // is skipped and the payment step still runs.
            if (!entry && desk::openScreen(QStringLiteral("ar_frmprepayapply")))
                return stop(true);
            if (entry) {
                for (const auto& [name, value] :
                     {QPair<const char*, QString>{"txtTransnum", txtSourceDepositNo->text()},
                      QPair<const char*, QString>{"txtInvNo", number}})
                    if (auto* b = entry->findChild<QLineEdit*>(QString::fromLatin1(name)))
                        b->setText(value);
                // The amount comes back through the shared desk::gDialogText, so it has to be read
                // straight after the run, before another dialog can replace it.
                if (followup::run(entry, QString::fromLatin1(docform::kPrepay)))
                    totPrepayAmt->setText(desk::gDialogText);
                else
                    totPrepayAmt->clear();
            }
        }
    } else {
        totPrepayAmt->clear();
        // A credit memo of the customer waiting for the next invoice.
        const Recordset credit = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT invno, balance FROM soinv WHERE type = 'C/M' AND custno = ? "
                           "AND ordstatus = 2 AND balance < 0 ORDER BY invno"),
            {customer});
        // One credit is offered for each new invoice, the one that sorts first by invno. Credits
        // are stored negative, so balance < 0 means something is still open, and -25 is shown as
        // an amount of 25.
        if (credit.hasField(u"invno") && !credit.eof() &&
            ask(QStringLiteral("There's an open credit which can be applied to the current "
                               "invoice. Amount : ") +
                Module1::formatAmount(-credit.toDouble(u"balance")) +
                QStringLiteral(" Do you want to apply the amount to the current invoice now?"))) {
            QWidget* entry = followup::open(
                QStringLiteral("ar_frmCreditapply"), QStringLiteral("btnExit"),
                QStringLiteral("Apply Credit Entry is open already and in ADD or EDIT Mode ! "),
                this);
            if (!entry && desk::openScreen(QStringLiteral("ar_frmCreditapply")))
                return stop(false);
            if (entry) {
                if (auto* b = entry->findChild<QLineEdit*>(QStringLiteral("txtTransnum")))
                    b->setText(credit.text(u"invno"));
                // The outcome is not shown on the form: totPrepayAmt was cleared above and stays
                // so.
                followup::run(entry, QString::fromLatin1(docform::kCreditMemo));
            }
        }
    }
    if (txtPayment && Module1::controlValue(txtPayment) > 0) {
        QWidget* running = desk::openScreen(QStringLiteral("ar_frmqkPay"));
        auto* add = running ? running->findChild<QPushButton*>(QStringLiteral("btnAdd")) : nullptr;
        // A disabled Add button is the sign that the payment screen is in the middle of an entry,
        // which must not be disturbed.
        if (add && !add->isEnabled()) {
            Dialogs::message(
                QStringLiteral("Customer Payment Entry is open already and in ADD or EDIT Mode ! "),
                title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
            return stop(true);
        }
        // An idle payment screen is closed before the payment is entered from this form.
        if (running)
            running->close();
        // The box then shows the text that came back, which replaces the amount typed; an empty
        // text clears it.
        const QString paid = cashforms::payFromInvoice(this, customer, number, moneyOf(txtPayment));
        if (paid.isEmpty())
            txtPayment->clear();
        else
            txtPayment->setText(paid);
    }
    return true;
}

void SalesInvoiceForm::applyNewCredit(bool added) {
    // Starting at 3 makes "none checked" count as "do not apply now": a new memo with option 0 or
    // 1 goes on, anything else clears the amount and ends here.
    int choice = 3;
    for (int i = 0; i < 4; ++i)
        if (OptionApply[i] && OptionApply[i]->isChecked())
            choice = i;
    if (!added || choice > 1) {
        totPrepayAmt->clear();
        return;
    }
    QWidget* entry = followup::open(
        QStringLiteral("ar_frmCreditapply"), QStringLiteral("btnEdit"),
        QStringLiteral("Apply Open Credit Entry is open already and in ADD or EDIT Mode ! "), this);
    // Unlike a busy entry after an invoice, this ends just the apply step; followUpsOfSave still
    // lets the base class finish.
    if (!entry)
        return;
    // Option 0 fills in the memo's source document as the one to apply to; option 1 leaves that
    // box empty in the entry.
    const QString source = choice == 0 ? txtSoNo->text() : QString();
    for (const auto& [name, value] :
         {QPair<const char*, QString>{"txtTransnum", txtUid->text().trimmed()},
          QPair<const char*, QString>{"txtInvNo", source}})
        if (auto* b = entry->findChild<QLineEdit*>(QString::fromLatin1(name)))
            b->setText(value);
    if (followup::run(entry, QString::fromLatin1(docform::kCreditMemo)))
        totPrepayAmt->setText(desk::gDialogText);
    else
        totPrepayAmt->clear();
}
