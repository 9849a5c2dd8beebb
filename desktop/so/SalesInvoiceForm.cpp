/*
 * Runs one window for both sales invoices and credit memos, with the policy given at construction
 * deciding captions, controls, signs and posting calls. The constructor builds the pages and
 * connects the controls before it finishes the frame and loads the line setup. A stored document
 * goes from its soinv row into the header boxes, then its lines go into the grid, whose cells give
 * the sums. The line helpers share m_line, and m_orderLinked records whether an invoice still
 * follows its sales order, which governs the quantity boxes.
 */
#include "desktop/so/SalesInvoiceForm.h"

#include "desktop/so/SalesPageLayout.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/DocumentPrint.h"
#include "desktop/EntryLimits.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/Screens.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderDiscountEntry.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesLineMenu.h"
#include "desktop/so/so_frmShippingRate.h"
#include "desktop/so/so_splitComm.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

constexpr int kPageHeight = 5400;  // twips below the page tabs
// Paints the Order and BackOrder boxes while they are locked; it is a BGR value, so it passes
// through Focus::fromBgr before use.
constexpr quint32 kGreyBgr = 12632256;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Reads Null as 0, so that amounts and rates a row leaves empty can be shown and added without a
// test at each call.
double number(const Recordset& row, QStringView field) {
    return row.isNull(field) ? 0.0 : row.toDouble(field);
}

QString percentText(const Recordset& row, QStringView field) {
    return NumberFormat::format(number(row, field), u"######.00");
}

QString amountText(double value) {
    return Module1::formatAmount(value);
}

// A Null or invalid date gives an empty text, which leaves the date box blank.
QString dateText(const Recordset& row, QStringView field) {
    const QDate d = row.isNull(field) ? QDate() : row.date(field);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

// A quantity with its sign turned, as a credit memo shows what it stores negative.
QString turned(const QString& quantity) {
    // "-3" becomes "3" and "3" becomes "-3". Zero is handled apart so that it does not come out as
    // "-0", and text that is not a number is returned as it stands.
    bool ok = false;
    const double v = quantity.trimmed().toDouble(&ok);
    return ok ? QString::number(v == 0 ? 0.0 : -v) : quantity;
}

}  // namespace

// The base class is constructed before m_policy, so it reads the descriptor while the parameter
// still holds it. After the move the body has to use m_policy and not policy.
SalesInvoiceForm::SalesInvoiceForm(SalesInvoicePolicy policy, QWidget* parent)
    : DocumentForm(salespage::widened(policy.descriptor), parent), m_policy(std::move(policy)) {
    btnList->setText(m_policy.listCaption);
    btnDelete->setText(m_policy.deleteCaption);
    // btnPayment is created for invoices alone and is tested before use elsewhere. A credit memo
    // gets its own browse caption instead.
    if (m_policy.creditMemo)
        btnBrowseBy->setText(m_policy.browseByCaption);
    else
        btnPayment =
            addCommand(QStringLiteral("btnPayment"), QStringLiteral("Customer\nPa&yment .."));
    if (btnPayment) {
        // Nine commands in the row: a slightly smaller type, the two-line caption smaller still,
        // so that every caption fits.
        for (QPushButton* b : btnpanel->findChildren<QPushButton*>()) {
            // The factors apply to the button's own font: a 10 point caption becomes 9.2, and the
            // payment caption 7.
            QFont small = b->font();
            small.setPointSizeF(small.pointSizeF() * (b == btnPayment ? 0.7 : 0.92));
            b->setFont(small);
        }
    }
    buildCustomerPage();
    buildLinePage();
    buildTotalsPage();
    buildSideMenu();
    m_totals = new OrderTotalsEntry(this);

    HeaderPolicy header;
    const bool cm = m_policy.creditMemo;
    header.creditChecks = !cm;
    // The header entry is shared with other sales documents, and these settings switch its
    // behaviour. Credit checks, ship-to lists and adding a customer from the lookup are for
    // invoices; a credit memo also takes its due dates from the document date instead of the
    // terms.
    header.pastDueDocuments = QStringLiteral("invoice");
    header.statusInquiry = false;
    header.listShipTos = !cm;
    header.billToCountry = false;
    header.dates = 4;
    header.dueDates = cm ? HeaderPolicy::DueDates::DocumentDate : HeaderPolicy::DueDates::FromTerms;
    header.extendedQuantityColumn = solines::Ship;
    header.lookupAddsCustomer = !cm;
    header.afterPickBox = cm ? QStringLiteral("txtSoNo") : QStringLiteral("cmbShipTo");
    header.invoiceStyle = !cm;
    m_header = new OrderCustomerEntry(
        this, [this] { return mode() == Add || mode() == Edit; }, m_priceGroup, m_creditLimit,
        header);
    // The credit memo takes its address as it stands: New has no action there.
    if (cm)
        disconnect(btnnewship, nullptr, m_header, nullptr);
    connectControls();

    // Comes after the pages are built and the controls connected, so the frame finds the boxes and
    // m_line in place.
    finishDocument(kPageHeight);
    // A failed read of the setup is reported and the window still opens, with m_setup as it was
    // before the call.
    try {
        m_setup = sosetup::loadLineEntrySetup(this, *fGrid, lblColor, lblSize,
                                              {m_policy.tabStopRow, m_policy.gridWidthRow,
                                               m_policy.lookupByNo, m_policy.lookupByDesc});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Needs m_itemEntry, which connectControls created through connectLineEntry, and the setup
    // loaded just above; it cannot move ahead of either.
    m_itemEntry->setSetup(
        {m_setup.options, m_setup.groupWidths, m_setup.itemLookupByNo, m_setup.itemLookupByDesc});
    // The freight charge columns are in the schema of newer databases only.
    if (btnFtCharge)
        btnFtCharge->setVisible(schema::isColumnOf(u"ftdetail", u"dvinsurance") &&
                                schema::isColumnOf(u"ftdetail", u"dvcharge"));
}

SalesInvoiceForm::~SalesInvoiceForm() = default;

// Wires the buttons and fills m_line, the structure the line helpers work from. Controls that
// belong to one kind of document are tested for null first, so the same code serves both. The line
// helpers are connected last because they read what is filled in here.
void SalesInvoiceForm::connectControls() {
    connect(btnSelectCustomer, &QPushButton::clicked, this,
            &SalesInvoiceForm::btnSelectCustomer_Click);
    connect(btnSelectSalesOrder, &QPushButton::clicked, this,
            &SalesInvoiceForm::btnSelectSalesOrder_Click);
    txtSoNo->installEventFilter(this);
    if (btnPayment)
        connect(btnPayment, &QPushButton::clicked, this, &SalesInvoiceForm::btnPayment_Click);
    // The three freight buttons are taken as a set: when btnFtdetail exists, the other two are
    // used without a test of their own.
    if (btnFtdetail) {
        connect(btnFtdetail, &QPushButton::clicked, this, &SalesInvoiceForm::btnFtdetail_Click);
        connect(btnFtCharge, &QPushButton::clicked, this, &SalesInvoiceForm::btnFtCharge_Click);
        connect(btnFtUpdate, &QPushButton::clicked, this, &SalesInvoiceForm::btnFtUpdate_Click);
    }
    // As with the freight buttons, one test stands for the pair, so btnViewApplied has to be
    // created together with btnApplyPayment.
    if (btnApplyPayment) {
        connect(btnApplyPayment, &QPushButton::clicked, this,
                &SalesInvoiceForm::btnApplyPayment_Click);
        connect(btnViewApplied, &QPushButton::clicked, this,
                &SalesInvoiceForm::btnViewApplied_Click);
    }
    const QPair<const char*, int> menu[] = {{"btnMuSalesHistory", 5},
                                            {"btnMuStockStatus", 6},
                                            {"btnMuPicture", 7},
                                            {"btnMuPriceLookup", 8}};
    // The side menu buttons are looked up by name and a button that is not found is passed over.
    // The number is the function key whose action the button repeats.
    for (const auto& [name, key] : menu)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, [this, key] { sideMenuKey(key); });
    // The four popup buttons repeat keys 5 to 8 in order, so button 0 opens the same popup as
    // btnMuSalesHistory.
    for (int i = 0; i < 4; ++i)
        connect(btnPopUp[i], &QPushButton::clicked, this, [this, i] { sideMenuKey(5 + i); });
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnMuInvoiceHistory")))
        connect(b, &QPushButton::clicked, this, &SalesInvoiceForm::btnMuInvoiceHistory_Click);
    if (btnBarcodeScan)
        connect(btnBarcodeScan, &QPushButton::clicked, this,
                [this] { mm_BarcodeScan::openFor(*this, customerNo(), m_priceGroup); });
    connect(bkTab, &QTabWidget::currentChanged, this, &SalesInvoiceForm::pageShown);
    splitcomm::attachSplitBox(*this, txtSplitComm);
    if (!m_policy.creditMemo) {
        auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
        f11->setContext(Qt::WindowShortcut);
        connect(f11, &QShortcut::activated, this, &SalesInvoiceForm::shippingLabel);
    }

    // The line boxes the frame clears; their entry comes with the line commands.
    for (int c = 0; c <= solines::ColumnCount; ++c)
        m_line.box[c] = lineBox[c];
    m_line.lblColor = lblColor;
    m_line.lblSize = lblSize;
    m_line.ribbonInsert = ribbonInsert;
    // The description's browse button follows the description's right edge.
    m_line.picBrowseHolder = btnbrowseItem[1];
    m_line.grid = fGrid;
    m_line.form = this;
    m_line.owner = this;
    // Mode and credit limit are handed over as functions because both change while the window is
    // open; a copied value would go stale in the helpers.
    m_line.mode = [this] { return mode(); };
    m_line.creditLimit = [this] { return m_creditLimit; };
    m_line.showLinePage = [this] { bkTab->setCurrentIndex(1); };
    // Row, column and unit price start out disabled and painted to match, before any item has been
    // entered.
    for (int c : {solines::RowText, solines::ColText, solines::Unit}) {
        lineBox[c]->setEnabled(false);
        OrderLineBoxes::paint(lineBox[c], true);
    }
    m_line.rules.kind =
        m_policy.creditMemo ? LineRules::Kind::SalesCreditMemo : LineRules::Kind::SalesInvoice;
    m_line.rules.formName = m_policy.descriptor.formName;
    // Read at the time of asking, since prepareEdit, setDefaults and fillCombos change the flag
    // after this point.
    m_line.rules.orderLinked = [this] { return m_orderLinked; };
    connectLineEntry();
}

// Builds the helpers in the order they depend on each other. m_line must already hold the boxes,
// the grid and the rules, and OrderLineEntry takes the item entry by reference, so that one has to
// exist first.
void SalesInvoiceForm::connectLineEntry() {
    m_line.prepareBoxes(btnOK);
    m_line.showCellBoxes();

    m_itemEntry = new OrderItemEntry(m_line, this);
    m_discounts = new OrderDiscountEntry(m_line, this);
    // Routes the leaving of a discount box to m_discounts, which is looked up when the call comes.
    m_line.discountLeft = [this](QLineEdit* box) { m_discounts->boxLeft(box); };
    m_lineEntry = new OrderLineEntry(m_line, *m_itemEntry, this);
    m_lineEntry->connectCommands(btnbrowseItem, btnOK, btnRemove, ribbonInsert);
}

// --- LineGridOwner ------------------------------------------------------------------------------

QString SalesInvoiceForm::sourceOrderNo() const {
    return txtSoNo->text();
}

QString SalesInvoiceForm::customerNo() const {
    return txtCustNo->text();
}

QString SalesInvoiceForm::documentNo() const {
    return txtUid->text();
}

bool SalesInvoiceForm::insertFlag() const {
    return ribbonInsert->isChecked();
}

QWidget* SalesInvoiceForm::lineGrid() const {
    return fGrid;
}

QWidget* SalesInvoiceForm::totalsFirstBox() const {
    return totDcRate;
}

QWidget* SalesInvoiceForm::itemNumberBox() const {
    return lineBox[solines::ItemNo];
}

QWidget* SalesInvoiceForm::descriptionBox() const {
    return lineBox[solines::Description];
}

QString SalesInvoiceForm::remarkText() const {
    // The text box keeps bare line feeds, while the remark is handed on with carriage return and
    // line feed. fillFields and setDefaults turn it the other way, so a remark shown and read back
    // keeps its line ends.
    return txtRemark->toPlainText().replace(u'\n', QLatin1String("\r\n"));
}

// --- showing ------------------------------------------------------------------------------------

Recordset SalesInvoiceForm::findRecord(const QString& key) {
    // Any kind by its number: refuseShown names the form that shows another kind.
    return desk::gServer->Get_sqlResult(QStringLiteral("SELECT * FROM soinv WHERE invno = ?"),
                                        {key});
}

// An empty answer from kindRefusal means the document belongs in this form. Otherwise its text is
// shown and true tells the caller not to show the row.
bool SalesInvoiceForm::refuseShown(const Recordset& row) {
    const QString refusal = soinvrules::kindRefusal(m_policy.kind, row.text(u"type"),
                                                    row.toInt(u"arinvflag"), row.text(u"invno"));
    if (refusal.isEmpty())
        return false;
    information(refusal, this);
    return true;
}

QString SalesInvoiceForm::statusOf(const Recordset& row) const {
    const Money balance = row.isNull(u"balance") ? Money() : row.money(u"balance");
    return m_policy.creditMemo ? soinvrules::creditMemoStatus(balance)
                               : soinvrules::invoiceStatus(balance);
}

void SalesInvoiceForm::storedShown(const Recordset& row) {
    // The order matches the four date boxes: document date, order date, due date and discount
    // date, as boxes 0 to 3.
    const char* const dates[4] = {"invdate", "orddate", "duedate", "dcdate"};
    for (int i = 0; i < 4; ++i)
        meinvdate[i]->setText(dateText(row, QString::fromLatin1(dates[i])));
}

// Shows a stored row in the boxes. The line grid is filled last through showLines, and its sums
// are computed from the grid afterwards, while tax, amount and total come from the row itself.
void SalesInvoiceForm::fillFields(const Recordset& row) {
    const bool cm = m_policy.creditMemo;
    // A credit memo stores its money negative and shows it as a credit.
    const double sign = cm ? -1 : 1;
    const Money balance = row.isNull(u"balance") ? Money() : row.money(u"balance");
    lblStatus->setText(statusOf(row));
    if (cm) {
        // The stored balance of a credit memo is negative while credit remains, so it is turned
        // for display: -40.00 appears as 40.00. btnApplyPayment_Click reads this label back and
        // goes on only when it is above zero.
        lblUnappliedAmount->setText(amountText(-balance.toDouble()));
        setUnappliedShown(true);
        btnViewApplied->setEnabled(true);
        // A balance of zero means the credit is used up, so there is nothing left to apply.
        btnApplyPayment->setEnabled(balance != Money());
    } else {
        showBoxes(row.text(u"invno"));
    }
    lblVersionStamp->setText(row.text(u"versionstamp"));
    txtSoNo->setText(row.text(u"sono"));
    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"badressname"));
    txtBillToAddress1->setText(row.text(u"baddress1"));
    txtBillToAddress2->setText(row.text(u"baddress2"));
    txtBillToCity->setText(row.text(u"bcity"));
    txtBillToState->setText(row.text(u"bstate"));
    txtBillToZip->setText(row.text(u"bzip"));
    txtBillToCountry->setText(row.text(u"bcountry"));
    storedShown(row);
    totTaxAmt->setText(amountText(sign * number(row, u"tax")));
    totTaxAmtCopy->setText(totTaxAmt->text());
    totSalesAmt->setText(amountText(sign * number(row, u"amount")));
    totDcAmt->setText(amountText(number(row, u"dc")));
    totDcAmtCopy->setText(totDcAmt->text());
    const QString entered = row.text(u"dcamtentered");
    // An empty flag counts as "N", the same value clearFields gives a new document.
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    totDcRate->setText(percentText(row, u"tdcpercent"));
    totTotAmt->setText(amountText(sign * number(row, u"total")));
    totFreight->setText(amountText(sign * number(row, u"freight")));
    totFreightCopy->setText(totFreight->text());
    totWeight->setText(row.text(u"weight"));
    if (totbox)
        totbox->setText(row.text(u"nofbox"));
    cmbShipTo->setEditText(row.text(u"sadressname"));
    txtShipToAddress1->setText(row.text(u"saddress1"));
    txtShipToAddress2->setText(row.text(u"saddress2"));
    txtShipToCity->setText(row.text(u"scity"));
    txtShipToState->setText(row.text(u"sstate"));
    txtShipToZip->setText(row.text(u"szip"));
    txtShipToCountry->setText(row.text(u"scountry"));
    txtMemo->setText(row.text(u"memo"));
    desk::putStored(txtTerms, row.text(u"terms"));
    desk::putStored(txtSalesRep, row.text(u"salesman"));
    m_header->codeLeft(1);
    desk::putStored(txtShipVia, row.text(u"shipvia"));
    const int ordtype = row.toInt(u"ordtype");
    // A stored type outside the list selects nothing; falling back to the first entry would show a
    // type the document does not have.
    cmbOrderType->setCurrentIndex(ordtype >= 0 && ordtype < cmbOrderType->count() ? ordtype : -1);
    const int status = row.toInt(u"ordstatus");
    if (cm) {
        // A credit memo's status is its apply choice; any other value chooses none.
        for (int i = 0; i < 4; ++i) {
            // Qt does not let the checked button of an exclusive group be unchecked by itself.
            // Lifting the exclusivity for the moment allows none to be chosen, as with a status of
            // 5, and it is restored right after.
            OptionApply[i]->setAutoExclusive(false);
            OptionApply[i]->setChecked(i == status);
            OptionApply[i]->setAutoExclusive(true);
        }
    } else {
        cmbOrderStatus->setCurrentIndex(status >= 0 && status < cmbOrderStatus->count() ? status
                                                                                        : -1);
        totPrepayAmt->clear();
    }
    // findText gives -1 for a value that is neither H nor F, which leaves the box without a
    // selection.
    cmbHF->setCurrentIndex(cmbHF->findText(row.text(u"housefactor")));
    txtCustPO->setText(row.text(u"custpo"));
    totTaxRate->setText(percentText(row, u"taxrate"));
    totCommRate->setText(percentText(row, u"commission"));
    txtFob->setText(row.text(u"fob"));
    txtRemark->setPlainText(
        row.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));
    txtTypeRef->setText(row.text(u"ordtyperef"));
    // The price group follows the type reference just shown. The barcode scan is opened with it,
    // so the assignment has to stay after the box is filled.
    m_priceGroup = txtTypeRef->text();
    txtCreditRef->setText(row.text(u"ordstatusref"));
    txtDept->setText(row.text(u"deptcode"));

    showSplit(row);

    showLines(row.text(u"invno"));
    if (btnFtUpdate)
        btnFtUpdate->show();
}

void SalesInvoiceForm::showSplit(const Recordset& row) {
    // A Null rate makes the sum fail the test, as no split.
    const bool rated =
        !row.isNull(u"commrate1") && !row.isNull(u"commrate2") && !row.isNull(u"commrate3") &&
        number(row, u"commrate1") + number(row, u"commrate2") + number(row, u"commrate3") > 0;
    // Stored rates of 50, 30 and 20 give "Y" and the split list; three zeros give "N" and an empty
    // label.
    txtSplitComm->setText(rated ? QStringLiteral("Y") : QStringLiteral("N"));
    lblspSplit->setText(rated ? sofigures::splitList(row) : QString());
}

// Fills the freight box grid of an invoice. It uses fs without a test, although clearFields allows
// for a form without that grid, so it is to be called for invoices only, as fillFields does.
void SalesInvoiceForm::showBoxes(const QString& invno) {
    Recordset boxes;
    try {
        // Box numbers are digits kept as text: box 10 comes after box 9.
        boxes = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM ftdetail WHERE invno = ? ORDER BY LENGTH(boxno), boxno"),
            {invno});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Emptied before the field test, so that after a failed read the boxes of the previous invoice
    // do not stay on screen.
    fs->setMaxRows(0);
    // After a failed read the record set has no fields, and this test ends the method there. An
    // invoice without boxes passes it and simply adds no rows.
    if (!boxes.hasField(u"boxno"))
        return;
    // Tests isHidden and not isVisible because a button on a page that is not in front counts as
    // invisible in Qt. What matters here is whether the constructor hid it for want of the charge
    // columns.
    const bool charges = btnFtCharge && !btnFtCharge->isHidden();
    // A Null amount stays blank here, unlike the shipping charge below, which is shown as a
    // formatted zero.
    auto money = [&](QStringView f) {
        return boxes.isNull(f) ? QString() : NumberFormat::format(boxes.toDouble(f), u"###,###.00");
    };
    for (boxes.moveFirst(); !boxes.eof(); boxes.moveNext()) {
        const int r = fs->maxRows() + 1;
        fs->setMaxRows(r);
        fs->setText(1, r, boxes.text(u"boxno"));
        fs->setText(2, r, boxes.text(u"weight"));
        if (!charges)
            continue;
        fs->setText(3, r, NumberFormat::format(number(boxes, u"shippingcharge"), u"###,###.00"));
        fs->setText(4, r, boxes.text(u"dvinsurance"));
        fs->setText(5, r, money(u"dvcharge"));
        fs->setText(6, r, boxes.text(u"codamount"));
        // Each charge takes two columns, its name and its amount: charge 1 goes to columns 7 and
        // 8, charge 3 to 11 and 12, and the last two fields follow in 13 and 14.
        for (int m = 1; m <= 3; ++m) {
            fs->setText(5 + 2 * m, r, boxes.text(QStringLiteral("misccharge%1").arg(m)));
            fs->setText(6 + 2 * m, r, money(QStringLiteral("misccharge%1amount").arg(m)));
        }
        fs->setText(13, r, boxes.text(u"usehundredwt"));
        fs->setText(14, r, boxes.text(u"servicename"));
    }
}

// Loads the stored lines in autonum order. If the read fails the message is shown, the grid is
// left empty and the sums are worked out over no rows.
void SalesInvoiceForm::showLines(const QString& invno) {
    Recordset lines;
    try {
        lines = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY autonum"), {invno});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Redrawing is held back while the rows change and must be switched on again below, on the
    // path with rows as well as the one without.
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    if (lines.hasField(u"autonum")) {
        fGrid->setMaxRows(lines.recordCount());
        int r = 0;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            solines::fillRow(*fGrid, ++r, lines);
            if (!m_policy.creditMemo)
                continue;
            // A credited line is stored with a negative shipped quantity. With qshp -3 and
            // extended -45.00 the grid shows 3 ordered, 3 shipped, 0 on back order and 45.00,
            // replacing what fillRow put there.
            const QString credited = turned(lines.text(u"qshp"));
            fGrid->setText(solines::Order, r, credited);
            fGrid->setText(solines::Ship, r, credited);
            fGrid->setText(solines::BackOrder, r, QStringLiteral("0"));
            fGrid->setText(
                solines::Extended, r,
                amountText(lines.isNull(u"extended") ? 0.0 : -lines.toDouble(u"extended")));
        }
    }
    fGrid->sheet().setRedraw(true);
    showLineSums();
}

// Works from the grid cells and not from the database, so it has to run after the rows are in
// place. It sets the quantity and the taxable and commissionable sums, and leaves the stored
// totals as they are.
void SalesInvoiceForm::showLineSums() {
    const sofigures::OrderTotals t =
        sofigures::shownTotals(solines::cellsOfAll(*fGrid), false, true);
    // A row whose figures cannot be read is reported by its line number, one message per row, and
    // the sums are still shown.
    for (int bad : t.badRows)
        information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab "
                                   "then try again!")
                        .arg(bad),
                    this);
    totTotQty->setText(QString::number(t.quantity, 'f', 0));
    totSubjTax->setText(amountText(t.subjectToTax.toDouble()));
    totSubjComm->setText(amountText(t.subjectToCommission.toDouble()));
}

// --- clearing and new documents -----------------------------------------------------------------

void SalesInvoiceForm::clearFields() {
    // Brings the form back to blank before another document is shown or entered. Boxes in this
    // first list exist for both kinds of document; those that may be absent are in the list below
    // with a null test.
    for (QLineEdit* b :
         {txtSoNo,           txtCustNo,      txtCustName,    txtBillToAddress1, txtBillToAddress2,
          txtBillToCity,     txtBillToState, txtBillToZip,   txtBillToCountry,  txtShipToAddress1,
          txtShipToAddress2, txtShipToCity,  txtShipToState, txtShipToZip,      txtShipToCountry,
          txtMemo,           txtTerms,       txtSalesRep,    txtShipVia,        meinvdate[0],
          meinvdate[1],      meinvdate[2],   meinvdate[3],   txtCustPO,         txtDept,
          txtCreditRef,      txtTypeRef,     txtFob,         totDcRate,         totDcAmt,
          totSubjTax,        totTaxRate,     totTaxAmt,      totSubjComm,       totCommRate,
          totTotQty,         totSalesAmt,    totDcAmtCopy,   totTaxAmtCopy,     totTotAmt,
          totFreight,        totFreightCopy, totPrepayAmt,   totWeight})
        b->clear();
    for (QLineEdit* b : {txtPayment, totbox, txtSourceInvBalance})
        if (b)
            b->clear();
    txtRemark->clear();
    lblVersionStamp->clear();
    lblStatus->clear();
    lblSalesRepName->clear();
    // Selects the first entry, or nothing when the list is still empty, as it is before fillCombos
    // has run.
    for (QComboBox* c : {cmbShipTo, cmbOrderType, cmbOrderStatus})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    txtSplitComm->setText(QStringLiteral("N"));
    totDcAmtEntered->setText(QStringLiteral("N"));
    fGrid->setMaxRows(0);
    clearLineEntry();
    if (fs)
        fs->setMaxRows(0);
    setPrepaymentVisible(false);
    if (btnFtUpdate)
        btnFtUpdate->hide();
    if (unappliedPanel)
        setUnappliedShown(false);
    // The limit belongs to the customer that was shown. Keeping it would let the line helpers,
    // which read it through m_line, measure the next document against the wrong customer.
    m_creditLimit = Money();
}

void SalesInvoiceForm::setPrepaymentVisible(bool visible) {
    lblPrepayAmt->setVisible(visible);
    totPrepayAmt->setVisible(visible);
}

// The positions of the order types and statuses are what a document stores: status 1 is "Open" and
// 2 is "Hold". Entries may be added at the end, but reordering them would change the meaning of
// stored rows.
void SalesInvoiceForm::fillCombos() {
    cmbInvoiceFormat->clear();
    cmbInvoiceFormat->addItems(
        {QStringLiteral("Default A"), QStringLiteral("Format B"), QStringLiteral("Foramt C")});
    cmbShipTo->clear();
    cmbShipTo->addItems({QStringLiteral(" None"), QStringLiteral(" Same As Bill To")});
    cmbOrderType->clear();
    cmbOrderType->addItems(m_policy.documentTypes);
    cmbOrderStatus->clear();
    cmbOrderStatus->addItems(
        {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Hold")});
    cmbHF->clear();
    cmbHF->addItems({QStringLiteral("H"), QStringLiteral("F")});
    for (QComboBox* c : {cmbInvoiceFormat, cmbShipTo, cmbOrderType, cmbOrderStatus, cmbHF})
        c->setCurrentIndex(0);
    fGrid->setMaxRows(0);
    m_priceGroup.clear();
    m_orderLinked = false;
}

QString SalesInvoiceForm::drawNumber() {
    // With the number styles the user picks the style's source when the invoice is saved.
    if (!m_policy.creditMemo && desk::gInvoiceNumberStyles)
        return QString::fromLatin1(kAutoNo);
    // A credit memo, or an invoice without number styles, takes its number from the base class at
    // once.
    return DocumentForm::drawNumber();
}

// A new document starts with today's date in all four date boxes and no tie to an order. The
// default remark is for invoices, so a credit memo leaves before it is read.
void SalesInvoiceForm::setDefaults() {
    const QString today = Module1::formatDateText(QDate::currentDate());
    for (QLineEdit* d : meinvdate)
        d->setText(today);
    m_orderLinked = false;
    if (m_policy.creditMemo)
        return;
    const QString ini = desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
    txtRemark->setPlainText(
        sosetup::defaultRemark(ini).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void SalesInvoiceForm::doadd() {
    DocumentForm::doadd();
    // The base class may come back without having entered add mode or drawn a number. In that case
    // there is no new document, and neither the rate entries nor the customer choice should be
    // touched.
    if (mode() != Add || txtUid->text().isEmpty())
        return;
    if (m_rateCalc)
        m_rateCalc->clearEntries();
    if (desk::gSelectCustomerAlways)
        btnSelectCustomer_Click();
}

// An invoice usually starts from a sales order, so its first box is the order number; a credit
// memo starts from the customer.
QWidget* SalesInvoiceForm::firstField() const {
    return m_policy.creditMemo ? static_cast<QWidget*>(txtCustNo) : txtSoNo;
}

void SalesInvoiceForm::btnSelectCustomer_Click() {
    m_header->btnSelectCustomer_Click();
}

// --- modes --------------------------------------------------------------------------------------

void SalesInvoiceForm::enableControls() {
    // Entry opens the line and customer commands in both modes, but the source order and the
    // customer can be chosen only while adding. On edit they stay fixed, since the document is
    // already stored under them.
    const bool adding = mode() == Add;
    for (QWidget* w : std::initializer_list<QWidget*>{btnSelectCustomer, btnnewship, btnOK,
                                                      btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(true);
    // Payments are closed during entry because they work on the stored invoice; disableControls
    // opens them again.
    if (btnPayment)
        btnPayment->setEnabled(false);
    btnSelectSalesOrder->setEnabled(adding);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSoNo, txtCustNo, txtCustName})
        w->setEnabled(adding);
    for (int i = 0; i < 2; ++i)
        if (auto* b = findChild<QPushButton*>(QStringLiteral("btnbrowseCust(%1)").arg(i)))
            b->setEnabled(adding);
    // The credit memo shows its apply choices in place of the unapplied amount and returns here,
    // so nothing below may be relied on for it.
    if (m_policy.creditMemo) {
        optionApplyPanel->show();
        setUnappliedShown(false);
        // The type of a stored credit memo decides its stock: it stays.
        cmbOrderType->setEnabled(adding);
        return;
    }
    // The format choice goes with the number styles: drawNumber leaves the number open then, and
    // the choice is of use for a new invoice alone.
    const bool styles = adding && desk::gInvoiceNumberStyles;
    cmbInvoiceFormat->setVisible(styles);
    lblInvoiceFormat->setVisible(styles);
    txtPayment->setVisible(adding);
    lblPayment->setVisible(adding);
    txtPayment->clear();
    if (!adding)
        lblStatus->clear();
}

// The counterpart of enableControls for viewing. The order type of a credit memo is enabled again
// because editing may have locked it.
void SalesInvoiceForm::disableControls() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSelectCustomer, btnnewship, btnOK, btnRemove,
                                         ribbonInsert, btnRemark, btnSelectSalesOrder})
        w->setEnabled(false);
    if (btnPayment)
        btnPayment->setEnabled(true);
    if (m_policy.creditMemo) {
        optionApplyPanel->hide();
        cmbOrderType->setEnabled(true);
        return;
    }
    cmbInvoiceFormat->hide();
    lblInvoiceFormat->hide();
}

QString SalesInvoiceForm::sourceKey() const {
    return txtSoNo->text().trimmed();
}

// Passes the action on to the server's lock call under the captions of the source document, with
// this workstation and user as the holder. The server's answer is returned unchanged.
QString SalesInvoiceForm::lockSourceKey(const QString& key, int action) {
    return desk::gServer->Sets_Lock(m_policy.sourceTable, m_policy.sourceKeyCaption,
                                    m_policy.sourceFormCaption, key, action, desk::gWorkstation,
                                    desk::gUserId);
}

// Prepares two things an edit depends on: the highest line counter used so far, from which new
// lines continue, and whether the invoice still follows its sales order.
void SalesInvoiceForm::prepareEdit() {
    if (btnFtUpdate)
        btnFtUpdate->hide();
    // The largest counter as a number: keys past 9999 sort before 9999 as text.
    const QString number = txtUid->text().trimmed();
    // Fetches the keys as they are and leaves the comparison to lastLineCounter, since MAX in the
    // database would compare them as text.
    Recordset keys = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT autonum FROM soinvdetail WHERE invno = ?"), {number});
    QStringList autonums;
    if (keys.hasField(u"autonum"))
        for (; !keys.eof(); keys.moveNext())
            autonums << keys.text(u"autonum");
    // The box serves as storage for the counter, which lastLineNumber reads back as a number.
    txtLastAutoNo->setText(
        sofigures::lineCounterText(sofigures::lastLineCounter(number, autonums)));
    // Starts from not linked, so a credit memo or an invoice without an order leaves below with
    // the flag cleared from the document edited before.
    m_orderLinked = false;
    const QString order = txtSoNo->text().trimmed();
    if (m_policy.creditMemo || order.isEmpty())
        return;
    // The invoice follows its order while the order was not changed after it.
    const Recordset so = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT versionstamp FROM so WHERE invno = ?"), {order});
    const Recordset inv = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT versionstamp FROM soinv WHERE invno = ?"), {number});
    // Both rows must exist and carry the same version stamp. If the order has been deleted or
    // saved since, the stamps no longer match and pageShown locks the ordered and back-order
    // quantities.
    m_orderLinked = !so.eof() && so.hasField(u"versionstamp") && !inv.eof() &&
                    inv.hasField(u"versionstamp") &&
                    so.text(u"versionstamp") == inv.text(u"versionstamp");
}

// An empty or unreadable counter gives 0, so a document without lines starts its numbering from
// the beginning.
int SalesInvoiceForm::lastLineNumber() const {
    return txtLastAutoNo->text().toInt();
}

void SalesInvoiceForm::clearLineEntry() {
    // m_line receives its grid in connectControls; before that there are no line boxes to clear,
    // and the test lets clearFields run regardless.
    if (m_line.grid)
        m_line.clear();
}

void SalesInvoiceForm::customerPanelPlaced(int page) {
    for (QLineEdit* b : {txtCustNo, txtCustName})
        custfields::paintPanelBox(b, page);
    btnSelectCustomer->setVisible(page == 1);
    for (int i = 0; i < 2; ++i)
        if (auto* b = findChild<QPushButton*>(QStringLiteral("btnbrowseCust(%1)").arg(i)))
            b->setVisible(page == 1);
    if (page == 1 && mode() != View) {
        // The order can be chosen while adding and as long as none has been entered. Once a number
        // is in the box it is locked, so that the lines taken from that order cannot end up under
        // another one.
        const bool open = mode() == Add && txtSoNo->text().isEmpty();
        txtSoNo->setEnabled(open);
        btnSelectSalesOrder->setEnabled(open);
    }
}

// Places a floating panel over the totals page. The offsets are twips from the corner of bkFrame3,
// converted to pixels and mapped into the tab widget. The panel shows only while page 2 is in
// front, so it has to be placed again when the page changes.
void SalesInvoiceForm::placeOverTotals(QWidget* panel, int left, int top, bool shown) {
    const bool visible = shown && bkTab->currentIndex() == 2;
    if (visible) {
        const QPoint page = bkFrame3->mapTo(bkTab, QPoint(0, 0));
        panel->move(page + QPoint(WindowPlacement::pixels(left), WindowPlacement::pixels(top)));
        panel->raise();
    }
    panel->setVisible(visible);
}

void SalesInvoiceForm::setUnappliedShown(bool shown) {
    // Remembers the wish apart from the visibility, because placeOverTotals hides the panel on
    // other pages. pageShown uses the remembered value to bring it back.
    m_unappliedShown = shown;
    // The top works out at 720 + 2415 + 120 = 3255 twips, which is the offset of seven rows of 345
    // plus a margin.
    placeOverTotals(unappliedPanel, 4800, 720 + 7 * 345 + 120, shown);
}

// Runs on each change of page. The floating panels are placed first because they follow the page
// in every mode; the rest concerns entry and is left out while viewing.
void SalesInvoiceForm::pageShown(int index) {
    if (unappliedPanel)
        setUnappliedShown(m_unappliedShown);
    if (freightPanel)
        placeOverTotals(freightPanel, 4800, kFreightPanelTop, true);
    if (mode() == View)
        return;
    // The preset is made on the totals page, when the credit's total is known, and for a new memo
    // that came from an invoice. It runs again on each return to the page and then replaces a
    // choice made by hand.
    if (index == 2 && m_policy.creditMemo && mode() == Add && !txtSoNo->text().isEmpty())
        presetApplyChoice();
    if (index == 1 && m_policy.creditMemo) {
        lineBox[solines::Ship]->setEnabled(true);
        setBackground(lineBox[solines::Ship], QColor(Qt::white));
    } else if (index == 1) {
        // Lines of an order the invoice no longer follows take their shipment only.
        const bool fixed = !txtSoNo->text().isEmpty() && !m_orderLinked;
        // Takes both ways through the loop, locking or opening, because the boxes keep their state
        // from the document entered before.
        for (int c : {solines::Order, solines::BackOrder}) {
            lineBox[c]->setEnabled(!fixed);
            setBackground(lineBox[c], fixed ? Focus::fromBgr(kGreyBgr) : QColor(Qt::white));
        }
        lineBox[solines::Ship]->setEnabled(true);
        setBackground(lineBox[solines::Ship], QColor(Qt::white));
    }
}

void SalesInvoiceForm::presetApplyChoice() {
    // A credit memo made from an invoice: to that invoice while its balance covers the credit,
    // else to the customer's open invoices, else to the next one.
    int choice = 0;
    // With a credit of 100.00, a source balance of 120.00 keeps choice 0. A balance of 80.00 does
    // not cover it, so the customer's balances are added up to decide between the other two.
    if (Module1::toNumber(txtSourceInvBalance->text()) < Module1::toNumber(totTotAmt->text())) {
        const Recordset open = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT SUM(balance) AS open FROM soinv WHERE custno = ?"),
            {txtCustNo->text()});
        // SUM over no rows gives Null, which counts as 0 here and leads to choice 2.
        const double sum = open.hasField(u"open") && !open.eof() ? number(open, u"open") : 0;
        choice = sum > 0 ? 1 : 2;
    }
    OptionApply[choice]->setChecked(true);
}

// --- keys and popups ----------------------------------------------------------------------------

void SalesInvoiceForm::customerInquiry() {
    custfields::showCustomerInquiry(this, txtCustNo->text());
}

// Opens a popup for the item in the line box and the customer of the document, so the answer
// depends on the line being entered and not on a row of the grid.
void SalesInvoiceForm::sideMenuKey(int functionKey) {
    popups::openSalesLineMenu(this, functionKey, m_policy.descriptor.formName,
                              lineBox[solines::ItemNo]->text(), txtCustNo->text());
}

void SalesInvoiceForm::shippingLabel() {
    // Both boxes receive the number of the document on screen, so the label window opens with it
    // filled in. If the window does not open, nothing more is done.
    QWidget* labels = desk::showScreen(QStringLiteral("mm_prtShipLabel"), this);
    if (!labels)
        return;
    for (int i = 0; i < 2; ++i)
        if (auto* b = labels->findChild<QLineEdit*>(QStringLiteral("txtfrom_%1").arg(i)))
            b->setText(txtUid->text().trimmed());
}

void SalesInvoiceForm::printDocument() {
    desk::handToPrintProgram(m_policy.reportType, m_policy.printSection, txtUid->text(), this);
}

// --- lists --------------------------------------------------------------------------------------

void SalesInvoiceForm::runList(const lookup::LookupDefinition& definition, bool show) {
    // Database errors are caught here for the list as well as for showing the picked document.
    // With show false the list is for reading and a pick has no effect.
    try {
        const auto pick =
            desk::pickFromLookup(this, definition, {.hideShowAll = true, .newestOnTop = true});
        if (show && pick)
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void SalesInvoiceForm::btnMuInvoiceHistory_Click() {
    const QString customer = txtCustNo->text();
    if (customer.isEmpty()) {
        information(QStringLiteral("Select a Customer first!"), this);
        return;
    }
    // Takes a copy of the invoice policy's history list even when the form is a credit memo,
    // because the list is of invoices. Changing the copy leaves the shared definition alone.
    lookup::LookupDefinition d = SalesInvoicePolicy::invoice().descriptor.historyList;
    d.argHeaderPanelText =
        QStringLiteral("Invoice History (Customer No. :") + customer + QStringLiteral(")");
    // The customer number goes in as a parameter, and its one value has to match the one
    // placeholder in this condition.
    d.argExtendedWhere = QStringLiteral(" and custno = ? and type = 'INV' ");
    d.argExtendedParams = {customer};
    d.argFieldTitle = QStringLiteral(
        "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer No.|Name|S/O No.  ");
    runList(d, false);
}

void SalesInvoiceForm::btnViewApplied_Click() {
    lookup::LookupDefinition d = doclookups::memoApplications(true);
    // The placeholder of the applications list is filled with this memo's number. The list is run
    // with show true, so a pick replaces the document on screen.
    d.argExtendedParams = {txtUid->text().trimmed()};
    runList(d, true);
}

// --- linked entries -----------------------------------------------------------------------------

void SalesInvoiceForm::btnPayment_Click() {
    if (!recordShown()) {
        information(QStringLiteral("Select a Invoice first!"), this);
        return;
    }
    const QString name = QStringLiteral("ar_frmqkPay");
    if (QWidget* open = desk::openScreen(name)) {
        // A disabled Add button is taken as the sign that the payment window is in the middle of
        // an entry. That window is then left alone with a message; an idle one is closed so that
        // it can be opened afresh for this customer.
        auto* add = open->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        if (add && !add->isEnabled()) {
            information(
                QStringLiteral("Customer Payment Entry is open already and in ADD or EDIT Mode ! "),
                this);
            bkTab->setCurrentIndex(0);
            btnAdd->setFocus();
            return;
        }
        open->close();
    }
    // A payment of the customer; saved, the invoice shows its paid amount and balance.
    cashforms::payFromInvoice(this, txtCustNo->text(), QString(), Money());
    // The payment changed the stored invoice, so the form reads it again to show the new balance
    // and status.
    if (desk::gDialogOK)
        showscreen(txtUid->text().trimmed());
}

// Opens the credit application for this memo and waits for it. A memo with no unapplied amount on
// its label has nothing to give, so the click does nothing.
void SalesInvoiceForm::btnApplyPayment_Click() {
    if (Module1::toNumber(lblUnappliedAmount->text()) <= 0)
        return;
    try {
        const QString name = QStringLiteral("ar_frmCreditapply");
        if (QWidget* open = desk::openScreen(name)) {
            auto* exit = open->findChild<QPushButton*>(QStringLiteral("btnExit"));
            // Here the disabled Exit button marks an entry in progress, and the open window is
            // kept so that the entry is not lost.
            if (exit && !exit->isEnabled()) {
                information(
                    QStringLiteral("Apply Credit Entry is open already and in ADD or EDIT Mode ! "),
                    this);
                return;
            }
            open->close();
        }
        QWidget* apply = desk::showScreen(name, this);
        if (!apply)
            return;
        // The link topic and the memo number have to be set before the modal run below, since that
        // call does not return until the window is finished.
        apply->setProperty("LinkTopic", QString::fromLatin1(docform::kCreditMemo));
        if (auto* memo = apply->findChild<QLineEdit*>(QStringLiteral("txtTransnum")))
            memo->setText(txtUid->text().trimmed());
        // Cleared before the modal run, because the flag is shared by other dialogs and an earlier
        // yes would otherwise be taken as the result of this one.
        desk::gDialogOK = false;
        desk::runApplicationModal(apply);
        if (desk::gDialogOK)
            showscreen(txtUid->text().trimmed());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- void ---------------------------------------------------------------------------------------

bool SalesInvoiceForm::refuseVoid(const QString& key) {
    // Checked before the posted-entries question, whose yes removes the ledger entries; the
    // void posting checks the applications again inside its transaction.
    const Recordset links = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum, type FROM arpay WHERE %1 = ?").arg(m_policy.linkColumn),
        {key});
    // A read that gave no transnum column counts as a refusal: without knowing whether
    // transactions are applied, the void must not go ahead.
    if (!links.hasField(u"transnum")) {
        Module1::showErrorMessage(
            3, QStringLiteral("The transactions applied to the document cannot be read."));
        return true;
    }
    // No applied transaction is the one case in which the void may proceed.
    if (links.eof())
        return false;
    // Names the first transaction found, even when several are applied, between the prefix and
    // suffix of the document kind.
    information(m_policy.linkPrefix + links.text(u"transnum") +
                    QStringLiteral(" , Transaction Type : ") + links.text(u"type") +
                    m_policy.linkSuffix,
                this);
    return true;
}

// Each kind has its own posting on the server, and the text it gives back goes to the caller
// unchanged.
QString SalesInvoiceForm::postVoid(const QString& key, const QString& memo) {
    return m_policy.creditMemo ? desk::gServer->Update_SalesCreditMemoVoid(key, memo, desk::gUserId)
                               : desk::gServer->Update_SalesInvoiceVoid(key, memo, desk::gUserId);
}

void SalesInvoiceForm::unloading() {
    // Gives up the rate calculator with the window; doadd tests for it before clearing its
    // entries, so an empty one is allowed.
    m_rateCalc.reset();
}
