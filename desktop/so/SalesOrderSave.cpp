// The save of the sales order form: its checks, the two record sets the posting takes, the
// stock update lock around the posting (or the staging for the server agent) and the
// prepayment of a new order.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentFormDescriptor.h"
#include "desktop/LookupDispatch.h"
#include "desktop/Screens.h"
#include "desktop/StockUpdateLock.h"
#include "desktop/so/OrderLineGrid.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SplitText.h"
#include "desktop/so/so_frmso.h"
#include "desktop/so/so_splitComm.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"
#include "server/forms/SalesOrderTotal.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Text that does not fit the pattern, an empty box included, gives an invalid date and no error.
// CheckBeforeSave therefore looks at the date boxes before a record is filled.
QVariant dateOf(const QLineEdit* box) {
    return QDate::fromString(box->text().trimmed(), QStringLiteral("MM/dd/yyyy"));
}

}  // namespace

// --- record sets --------------------------------------------------------------------------------

FieldList so_frmso::recordLayout() const {
    return forms::salesHeaderFields();
}

FieldList so_frmso::detailLayout() const {
    return forms::salesLineFields();
}

// --- checks
// ---------------------------------------------------------------------------------------

bool so_frmso::checkFields() {
    // The order number was required by the frame before.
    if (!CheckBeforeSave() || !RecalcOrderTotals())
        return false;
    // The last of three checks. They stop at the first failure, so no totals are worked out for an
    // order without a customer or lines, and the split is judged only once the totals were
    // accepted.
    return splitcomm::splitAccepted(this, title(), txtSplitComm->text(), lblspSplit->text(),
                                    txtSalesRep->text());
}

// Mind the opposite senses: requireField returns true when the field is missing, validateDateField
// returns true when the date is good.
bool so_frmso::CheckBeforeSave() {
    if (Module1::requireField(txtUid, QStringLiteral("Sales Order No")))
        return false;
    if (Module1::requireField(txtCustNo, QStringLiteral("Customer No"), bkTab->tabBar())) {
        // The customer number is on the first page, which is brought up so that the user sees the
        // box in question.
        bkTab->setCurrentIndex(0);
        return false;
    }
    for (QLineEdit* date : meinvdate) {
        if (!Module1::validateDateField(date, 1)) {
            // The date boxes are on the first page.
            bkTab->setCurrentIndex(0);
            date->setFocus();
            return false;
        }
    }
    // The lines are later written with the text of this box, so spaces around the number are
    // removed before any record is filled.
    txtUid->setText(txtUid->text().trimmed());
    if (fGrid->maxRows() < 1) {
        information(QStringLiteral("Order sheet is empty!"), this);
        return false;
    }
    return true;
}

// Collects the cells of all rows, counted from 1, and leaves the arithmetic to the totals page. A
// false result stops the save.
bool so_frmso::RecalcOrderTotals() {
    QList<sofigures::LineCells> cells;
    cells.reserve(fGrid->maxRows());
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        cells << solines::cellsOf(*fGrid, r);
    // The order type is tested by its position in the list, the second entry, so reordering that
    // list would change what is passed here.
    return m_totals->RecalcOrderTotals(cells, cmbOrderType->currentIndex() == 1,
                                       btnSave->isEnabled());
}

// --- filling
// ----------------------------------------------------------------------------------------

bool so_frmso::FillHeaderRecord(Recordset& rs) {
    // An exception on the way is shown and becomes false. The record may be partly filled by then,
    // so it must not be posted after a false.
    try {
        writeFields(rs);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Writes the header from what the form shows, for new and changed orders alike.
void so_frmso::writeFields(Recordset& rs) {
    // Each figure is converted once, and the same Money value goes into its own field and into the
    // total, so the stored total agrees with the stored parts.
    const Money amount = Money::fromDouble(Module1::controlValue(totSalesAmt));
    const Money tax = Money::fromDouble(Module1::controlValue(totTaxAmt));
    const Money dc = Money::fromDouble(Module1::controlValue(totDcAmt));
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"invdate", dateOf(meinvdate[0]));
    rs.setValue(u"amount", QVariant::fromValue(amount));
    rs.setValue(u"memo", txtMemo->text());
    // The Total Amount the totals page shows, stored as every writer of an order stores it and
    // shown again from it when the order is opened; the balance starts from it.
    const Money total = forms::salesOrderTotal(amount, tax, dc);
    rs.setValue(u"balance", QVariant::fromValue(total));
    // An order carries no freight here: the field is always zero and the total above is made
    // without it.
    rs.setValue(u"freight", QVariant::fromValue(Money()));
    rs.setValue(u"tax", QVariant::fromValue(tax));
    rs.setValue(u"total", QVariant::fromValue(total));
    // Written on every save, edits included. The open order list asks for a payflag below 3, so a
    // saved order appears there.
    rs.setValue(u"payflag", 0);
    // One reading of the clock serves the input date, the input time and the hold stamp, so they
    // cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    rs.setValue(u"inputdate", now.date());
    // Rebuilt from hours, minutes and seconds to drop the milliseconds: 14:05:09.730 is stored as
    // 14:05:09.
    rs.setValue(u"inputtime", QTime(now.time().hour(), now.time().minute(), now.time().second()));
    rs.setValue(u"userid", desk::gUserId);
    const QString shipTo = cmbShipTo->currentText();
    // The list entry starts with a space and has to match exactly. It is an instruction, not a
    // name, so the customer's name is stored in its place.
    rs.setValue(u"sadressname",
                shipTo == QLatin1String(" Same As Bill To") ? txtCustName->text() : shipTo);
    // Boxes whose text is stored unchanged, each beside its field name. A further plain text field
    // needs just one more pair.
    const QPair<const char*, QLineEdit*> addresses[] = {{"saddress1", txtShipToAddress1},
                                                        {"saddress2", txtShipToAddress2},
                                                        {"scity", txtShipToCity},
                                                        {"sstate", txtShipToState},
                                                        {"szip", txtShipToZip},
                                                        {"scountry", txtShipToCountry},
                                                        {"badressname", txtCustName},
                                                        {"baddress1", txtBillToAddress1},
                                                        {"baddress2", txtBillToAddress2},
                                                        {"bcity", txtBillToCity},
                                                        {"bstate", txtBillToState},
                                                        {"bzip", txtBillToZip},
                                                        {"bcountry", txtBillToCountry},
                                                        {"terms", txtTerms},
                                                        {"salesman", txtSalesRep},
                                                        {"shipvia", txtShipVia},
                                                        {"custpo", txtCustPO},
                                                        {"fob", txtFob},
                                                        {"ordtyperef", txtTypeRef},
                                                        {"ordstatusref", txtCreditRef},
                                                        {"deptcode", txtDept}};
    for (const auto& [field, box] : addresses)
        rs.setValue(QString::fromLatin1(field), box->text());
    rs.setValue(u"shipdate", dateOf(meinvdate[1]));
    // Type and status are stored as list positions, -1 when nothing is selected. The invoice made
    // from an order reads them back as positions, so the entries of these lists must keep their
    // order.
    rs.setValue(u"ordtype", cmbOrderType->currentIndex());
    rs.setValue(u"ordstatus", cmbOrderStatus->currentIndex());
    rs.setValue(u"dc", QVariant::fromValue(dc));
    rs.setValue(u"taxrate", Module1::controlValue(totTaxRate));
    rs.setValue(u"commission", Module1::controlValue(totCommRate));
    rs.setValue(u"remark", remarkText());
    rs.setValue(u"canceldate", dateOf(meinvdate[2]));
    rs.setValue(u"seasoncode", QString());

    // Uses the same three texts that splitAccepted judged in checkFields.
    splitcomm::writeSplit(rs, txtSplitComm->text(), lblspSplit->text(), txtSalesRep->text());

    // The status is recognised by its text here, not by its position. Each save of an order on
    // hold stamps the time and user anew; any other status blanks the user.
    if (cmbOrderStatus->currentText() == u"Hold") {
        rs.setValue(u"orderholddatetime", now);
        rs.setValue(u"orderholdby", desk::gUserId);
    } else {
        rs.setValue(u"orderholdby", QString());
    }
    // Stored as a single capital letter: "house" becomes H, and an empty box stays empty.
    rs.setValue(u"housefactor", cmbHF->currentText().trimmed().left(1).toUpper());
    // Set only on an order added in trade show mode; otherwise the field is not put in the record
    // at all.
    if (mode() == Add && desk::gTradeShowMode)
        rs.setValue(u"addedinshow", true);
    rs.setValue(u"tdcpercent", Module1::controlValue(totDcRate));
    rs.setValue(u"dcamtentered", totDcAmtEntered->text());
}

bool so_frmso::FillDetailRecord(Recordset& rs) {
    try {
        writeDetail(rs);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

void so_frmso::writeDetail(Recordset& rs) {
    // The lines are given the order number and the three dates from the same boxes as the header,
    // so both records carry the same values.
    solines::writeLines(rs, *fGrid,
                        {txtUid->text(), dateOf(meinvdate[0]), dateOf(meinvdate[1]),
                         dateOf(meinvdate[2]), mode() == Edit, false});
}

// --- posting ------------------------------------------------------------------------------------

QString so_frmso::postDocument(QString& key, int mode, const Recordset& header,
                               const Recordset& detail, int lastLineNo) {
    // recordSaved is not told the mode, so it is kept here for the question whether the saved
    // order was a new one.
    m_savedMode = mode;
    // New orders go to the server agent's staging tables when it runs; they change no stock.
    const bool staged = desk::gServerAgent && mode == Add;
    // The posting is passed as a function, so that postUnderStockLock can run it under the lock.
    // Changed orders go straight to the order tables even when the server agent is on; only new
    // ones are staged. The key is passed by reference, so the server call can change it.
    return stocklock::postUnderStockLock(this, staged, true, [&] {
        return staged
                   ? desk::gServer->Update_SalesOrderServer(key, mode, header, detail, lastLineNo)
                   : desk::gServer->Update_SalesOrder(key, mode, header, detail, lastLineNo);
    });
}

// The prepayment screen is offered only for a new order with an amount above zero. This comes
// before the base class ends the save, while the order number and amount are still in their boxes.
void so_frmso::recordSaved() {
    if (Module1::controlValue(totPrepayAmt) > 0 && m_savedMode == Add)
        prepaymentHandOff();
    else
        totPrepayAmt->clear();
    DocumentForm::recordSaved();
}

// The order is already saved when this runs, so nothing here can undo it. Each way out that brings
// no deposit clears the amount, and the user can enter it in the deposit screen later.
void so_frmso::prepaymentHandOff() {
    const QString screenName = QStringLiteral("ar_frmprePay");
    try {
        if (QWidget* open = desk::openScreen(screenName); open && open->isVisible()) {
            auto* add = open->findChild<QPushButton*>(QStringLiteral("btnAdd"));
            // A disabled Add button is the sign that the screen is in the middle of an entry.
            // Closing it could lose that work, so the user is asked to enter the amount by hand;
            // an idle screen is closed and opened afresh.
            if (add && !add->isEnabled()) {
                information(QStringLiteral("Customer Deposit/Prepayment Entry is open already and "
                                           "in ADD or EDIT Mode ! You need to save prepayment "
                                           "amount manually in the Customer Deposit/ Prepayment "
                                           "Entry!"),
                            this);
                totPrepayAmt->clear();
                return;
            }
            open->close();
        }
        QWidget* entry = desk::showScreen(screenName, this);
        if (!entry) {
            // Refused by its right, or not on this desktop: the amount is entered there later.
            totPrepayAmt->clear();
            return;
        }
        // The origin and the two boxes are set before Form_Activate is called, so the entry finds
        // them in place when it starts.
        entry->setProperty("LinkTopic", QString::fromLatin1(docform::kSalesOrder));
        for (const auto& [name, value] :
             {QPair<const char*, QString>{"txtSoNo", txtUid->text()},
              QPair<const char*, QString>{"txtAmount", totPrepayAmt->text()}})
            if (auto* box = entry->findChild<QLineEdit*>(QString::fromLatin1(name)))
                box->setText(value);
        // Cleared first, so that a Yes left by an earlier dialog is not taken for this one. After
        // the entry returns, the flag tells whether its text replaces the amount or the amount is
        // cleared.
        desk::gDialogOK = false;
        if (auto* form = qobject_cast<MasterForm*>(entry))
            form->Form_Activate();
        desk::runApplicationModal(entry);
        if (desk::gDialogOK)
            totPrepayAmt->setText(desk::gDialogText);
        else
            totPrepayAmt->clear();
    } catch (const std::exception& e) {
        information(QStringLiteral("Error occured during preparing deposit/prepayment entry.. "
                                   "Error : ") +
                        QString::fromStdString(e.what()) +
                        QStringLiteral(" You have to enter deposit/prepayment amount in the "
                                       "Customer Deposit/Prepayment Entry!"),
                    this);
        totPrepayAmt->clear();
    }
}
