/*
 * Gives the document frame a small but complete sales order form to drive. makeDescriptor supplies
 * the names, captions and list settings, the constructor builds the three pages, and the overrides
 * answer the frame's calls. Header values go from a record to the boxes in fillFields, back in
 * writeFields, and on to the server in postDocument, while grid lines are only checked by
 * computeTotals. The status label is shared state: fillFields sets it and refuseByState decides by
 * its text.
 */
#include "tests/desktop/SampleOrderForm.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, int maxLength) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(left, top, width, 315));
    b->setMaxLength(maxLength);
    return b;
}

// Drops the text 30 twips so that it lines up with a box given the same top: at 120 the label
// spans 150 to 435 and the box 120 to 435.
void label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(twips(left, top + 30, width, 285));
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// All three colour bytes are 192, so the grey is the same whichever end red is read from.
constexpr quint32 kGreyBgr = 12632256;

}  // namespace

// Static because the default constructor calls it before the base class, and so the object,
// exists.
DocumentFormDescriptor SampleOrderForm::makeDescriptor() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("so_frmso");
    d.caption = QStringLiteral(" Sales Order Entry");
    d.table = QStringLiteral("so");
    d.keyField = QStringLiteral("invno");
    d.keyLabel = QStringLiteral("Sales Order No :");
    d.rightId = 13;
    d.numberSource = QStringLiteral("no_salesorder");
    d.lockKeyCaption = QStringLiteral("Sales Order No.");
    d.lockFormCaption = QStringLiteral("Sales Order Entry");
    d.requiredKeyLabel = QStringLiteral("Sales Order No");
    d.notFoundText = QStringLiteral("Sales Order No. : ");
    d.duplicatePrefix = QStringLiteral("Sales Order No. : '");
    d.duplicateSuffix = QStringLiteral("' already exist!");
    d.browseKeys = {QStringLiteral("S/O No [Sales Order No]"),
                    QStringLiteral("Customer [Customer Name]")};
    d.nameField = QStringLiteral("badressname");
    // Repeats the object name the constructor gives the customer name box; change the two
    // together.
    d.nameBox = QStringLiteral("txtCustName");
    d.lineTable = QStringLiteral("sodetail");
    d.callerContexts = {QString::fromLatin1(docform::kLookup),
                        QString::fromLatin1(docform::kSalesOrder)};
    // A reference into the descriptor, so the assignments below fill d.nearList itself.
    lookup::LookupDefinition& n = d.nearList;
    n.argHeaderPanelText = QStringLiteral("Select a Sales Order");
    n.argSelectStr = QStringLiteral("select");
    n.argTableName = QStringLiteral("so");
    n.argOrderBy = QStringLiteral("order by invno");
    n.argUniqueField = QStringLiteral("invno");
    n.argUniqueFieldOp = QStringLiteral(">=");
    n.argUniqueFieldPos = n.argSelectFieldPos = QStringLiteral("1");
    // Ten columns, matched by position with the ten titles, widths, alignments and data types
    // below. A column added here needs an entry at the same place in each. By position, invdate
    // appears as Order Date and orddate as Ship Date.
    n.argSelectedField = n.argDisplayingField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname,custpo");
    n.argSearchableCol = QStringLiteral("|1|7|8|9|");
    n.argFieldTitle = QStringLiteral(
        "S/O No.|Status|Order Date|Ship Date|Cancel Date|Ord Total|Unship $|Cust. No.|Name|Cust. "
        "P.O  ");
    n.argFieldWidth = QStringLiteral("9,5,9,9,9,7,7,7,10,8");
    n.argFieldAlign = QStringLiteral("0,2,2,2,2,1,1,0,0,0");
    n.argFieldColor = QStringLiteral("1,,2,,,3,");
    n.argFieldToConvert = QStringLiteral("|ordtype|");
    // Pairs of stored value and shown text. The codes are the indexes of cmbOrderType that
    // writeFields stores, 0 for a sales order and 1 for a back order.
    n.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    n.argColDataType = QStringLiteral(",,d,d,d,c,c,,,");
    // Copies the finished near list, so a setting added after this line would be missing from the
    // list definition.
    d.listDefinition = n;
    return d;
}

SampleOrderForm::SampleOrderForm(QWidget* parent) : SampleOrderForm(makeDescriptor(), parent) {}

SampleOrderForm::SampleOrderForm(DocumentFormDescriptor descriptor, QWidget* parent)
    : DocumentForm(std::move(descriptor), parent) {
    btnList->setText(QStringLiteral(" &List Open S/O .."));
    btnDelete->setText(QStringLiteral("&Void Order"));
    btnCancelOrder = addCommand(QStringLiteral("btnCancelOrder"), QStringLiteral("Cance&l Order"));

    // Page 1: the customer panel and the order type.
    bkCustPanel->resize(pixels(9000), pixels(900));
    label(bkCustPanel, QStringLiteral("Customer No. :"), 120, 120, 1320);
    txtCustNo = box(bkCustPanel, "txtCustNo", 1500, 120, 1500, 20);
    btnSelectCustomer = new QPushButton(QStringLiteral("Select .."), bkCustPanel);
    btnSelectCustomer->setObjectName(QStringLiteral("btnSelectCustomer"));
    btnSelectCustomer->setGeometry(twips(3060, 90, 1100, 375));
    label(bkCustPanel, QStringLiteral("Name :"), 120, 495, 1320);
    txtCustName = box(bkCustPanel, "txtCustName", 1500, 495, 4500, 50);
    label(bkFrame1, QStringLiteral("Order Type :"), 180, 1140, 1320);
    cmbOrderType = new QComboBox(bkFrame1);
    cmbOrderType->setObjectName(QStringLiteral("cmbOrderType"));
    cmbOrderType->setGeometry(twips(1560, 1110, 1800, 345));

    // Page 2: the line grid and the boxes of the line being entered.
    label(bkFrame2, QStringLiteral("Item No."), 120, 60, 1500);
    txtItemNo = box(bkFrame2, "txtItemNo", 120, 360, 1500, 20);
    label(bkFrame2, QStringLiteral("Description"), 1680, 60, 3000);
    txtDescription = box(bkFrame2, "txtDescription", 1680, 360, 3000, 50);
    label(bkFrame2, QStringLiteral("Order"), 4740, 60, 900);
    txtOrder = box(bkFrame2, "txtOrder", 4740, 360, 900, 12);
    fGrid = new QTableWidget(0, 2, bkFrame2);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Item No."), QStringLiteral("Order")});
    fGrid->setGeometry(twips(120, 780, 9000, 1200));

    // Page 3: the totals.
    label(bkFrame3, QStringLiteral("Discount % :"), 180, 1140, 1500);
    totDcRate = box(bkFrame3, "totDcRate", 1740, 1140, 1200, 12);
    label(bkFrame3, QStringLiteral("Total Amount :"), 180, 1575, 1500);
    txtTotalAmount = box(bkFrame3, "txtTotalAmount", 1740, 1575, 1500, 20);
    // Read-only stops typing only; fillFields and clearFields still change the text.
    txtTotalAmount->setReadOnly(true);
    label(bkFrame3, QStringLiteral("Prepayment Amount :"), 3600, 1575, 2400);
    totPrepayAmt = box(bkFrame3, "totPrepayAmt", 6060, 1575, 1500, 20);

    // Comes after all the widgets are made: the overrides use these pointers, which hold no usable
    // value until the lines above assign them.
    finishDocument(2520);
    m_itemListOpen = true;  // the item list the line entry searches, kept while loaded
}

// Stores the quantity unchecked, so a test can add a bad one and see computeTotals refuse it. The
// grid takes ownership of both items.
void SampleOrderForm::addLine(const QString& item, const QString& quantity) {
    const int row = fGrid->rowCount();
    fGrid->insertRow(row);
    fGrid->setItem(row, 0, new QTableWidgetItem(item));
    fGrid->setItem(row, 1, new QTableWidgetItem(quantity));
}

FieldList SampleOrderForm::recordLayout() const {
    // The order posting copies every header column of so; the sample fills a few.
    FieldList fields{{QStringLiteral("invno"), FieldType::Text, 20}};
    // Takes the columns from the schema, so the layout follows the table. invno is already first
    // and is skipped to keep it from appearing twice. The table named in the descriptor must exist
    // in the schema, as the result is used without a check.
    for (const schema::Column& c : schema::findTable(documentDescriptor().table)->columns)
        if (c.name != QLatin1String("invno"))
            fields.append({c.name, c.type, c.size});
    fields.append({QStringLiteral("shipdate"), FieldType::Date, 0});
    return fields;
}

void SampleOrderForm::fillFields(const Recordset& row) {
    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"badressname"));
    const int payflag = row.toInt(u"payflag");
    // refuseByState compares these exact texts, so a changed wording must change there too. Any
    // payflag other than 3 or 4 leaves the label empty, and the order can be edited.
    lblStatus->setText(payflag == 4   ? QStringLiteral("< CANCELED >")
                       : payflag == 3 ? QStringLiteral("< COMPLETED >")
                                      : QString());
    txtTotalAmount->setText(Module1::formatAmount(row.toDouble(u"total")));
    btnCancelOrder->setEnabled(true);
}

void SampleOrderForm::clearFields() {
    for (QLineEdit* b : {txtCustNo, txtCustName, totDcRate, txtTotalAmount, totPrepayAmt})
        b->clear();
    lblStatus->clear();
    // Until fillCombos has run there is no entry to select.
    if (cmbOrderType->count() > 0)
        cmbOrderType->setCurrentIndex(0);
    // Removes the rows with their items but keeps the two column headings.
    fGrid->setRowCount(0);
    clearLineEntry();
    btnCancelOrder->setEnabled(false);
}

void SampleOrderForm::writeFields(Recordset& rs) {
    // Normalizes what was typed: " c1 " is stored as "C1".
    rs.setValue(u"custno", txtCustNo->text().trimmed().toUpper());
    rs.setValue(u"badressname", txtCustName->text());
    // Stores the position in the list, which makes the order of the entries in fillCombos part of
    // the data.
    rs.setValue(u"ordtype", cmbOrderType->currentIndex());
    rs.setValue(u"prepayment", Module1::controlValue(totPrepayAmt));
}

FieldList SampleOrderForm::detailLayout() const {
    return {{QStringLiteral("autonum"), FieldType::Text, 20},
            {QStringLiteral("invno"), FieldType::Text, 20},
            {QStringLiteral("itemno"), FieldType::Text, 20},
            {QStringLiteral("qord"), FieldType::Double, 0},
            {QStringLiteral("editflag"), FieldType::Text, 1}};
}

void SampleOrderForm::writeDetail(Recordset&) {
    // The sample's lines feed its totals only; it stores none.
}

// key is a reference to the frame's own variable, not a copy.
QString SampleOrderForm::postDocument(QString& key, int mode, const Recordset& header,
                                      const Recordset& detail, int lastLineNo) {
    return desk::gServer->Update_SalesOrder(key, mode, header, detail, lastLineNo);
}

QWidget* SampleOrderForm::firstField() const {
    return txtCustNo;
}

// A caller from the sales order context gets the prepayment exactly as it stands in the box,
// without formatting; other contexts are left to the base class.
QString SampleOrderForm::callerAnswer(const QString& context) const {
    if (context == QLatin1String(docform::kSalesOrder))
        return totPrepayAmt->text();
    return DocumentForm::callerAnswer(context);
}

// The flag lets the count rise once per form, so a second call during closing changes nothing.
void SampleOrderForm::unloading() {
    if (m_itemListOpen) {
        m_itemListOpen = false;
        ++recordsetsClosed;
    }
}

// Clears first so that a repeated call does not double the entries.
void SampleOrderForm::fillCombos() {
    cmbOrderType->clear();
    cmbOrderType->addItems({QStringLiteral("Sales Order"), QStringLiteral("Back Order")});
}

void SampleOrderForm::setDefaults() {
    cmbOrderType->setCurrentIndex(0);
}

void SampleOrderForm::enableControls() {
    btnSelectCustomer->setEnabled(true);
    btnCancelOrder->setEnabled(false);
    cmbOrderType->setEnabled(true);
}

// Cancelling an order needs one on screen, so the button follows recordShown() here, whereas
// enableControls turns it off.
void SampleOrderForm::disableControls() {
    btnSelectCustomer->setEnabled(false);
    btnCancelOrder->setEnabled(recordShown());
}

// Returning true refuses the edit after telling the user why; with an empty status it returns
// false and shows no message.
bool SampleOrderForm::refuseByState() {
    if (lblStatus->text() == QLatin1String("< COMPLETED >")) {
        information(QStringLiteral("Cannot edit the completed order!"), this);
        return true;
    }
    if (lblStatus->text() == QLatin1String("< CANCELED >")) {
        information(QStringLiteral("Cannot edit the canceled order!"), this);
        return true;
    }
    return false;
}

// Finds the highest line number in use, which lastLineNumber() then reports. autonum is text and
// sorts as text, so the newest line comes first only while the numbers are padded to equal width.
void SampleOrderForm::prepareEdit() {
    const Recordset last = desk::gServer->Get_sqlResult(
        QStringLiteral(
            "SELECT autonum FROM sodetail WHERE invno = ? ORDER BY autonum DESC LIMIT 1"),
        {keyBox()->text()});
    // The last four characters are the line number: a key ending in 0012 gives 12. An order
    // without lines gives 0, as does an ending that is not a number.
    m_lastAutoNo =
        last.eof() || !last.hasField(u"autonum") ? 0 : last.text(u"autonum").right(4).toInt();
}

// Adds nothing up: it checks that each quantity is a number and stops at the first that is not.
// The run is counted before the check, so refused runs count too.
bool SampleOrderForm::computeTotals() {
    ++totalsRuns;
    for (int row = 0; row < fGrid->rowCount(); ++row) {
        bool ok = false;
        fGrid->item(row, 1)->text().toDouble(&ok);
        if (!ok) {
            information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items "
                                       "Tab then try again!")
                            .arg(row + 1),
                        this);
            return false;
        }
    }
    return true;
}

void SampleOrderForm::clearLineEntry() {
    for (QLineEdit* b : {txtItemNo, txtDescription, txtOrder})
        b->clear();
}

QWidget* SampleOrderForm::lineGrid() const {
    return fGrid;
}

QWidget* SampleOrderForm::itemNumberBox() const {
    return txtItemNo;
}

QWidget* SampleOrderForm::descriptionBox() const {
    return txtDescription;
}

QWidget* SampleOrderForm::totalsFirstBox() const {
    return totDcRate;
}

// On page 1 the customer boxes are white and the select button shows; on the others the boxes turn
// grey and the button is hidden, marking the panel as display only.
void SampleOrderForm::customerPanelPlaced(int page) {
    for (QLineEdit* b : {txtCustNo, txtCustName}) {
        // Works on a copy of the palette, which takes effect only when set back on the box.
        QPalette p = b->palette();
        p.setColor(QPalette::Base, page == 1 ? QColor(Qt::white) : Focus::fromBgr(kGreyBgr));
        b->setPalette(p);
    }
    btnSelectCustomer->setVisible(page == 1);
}

// Returns object names rather than pointers, so renaming either box changes this answer as well.
QStringList SampleOrderForm::handedOverBoxes() const {
    return {keyBox()->objectName(), txtCustNo->objectName()};
}

void SampleOrderForm::handedOverRestored() {
    txtCustNo->setFocus();
}

// Locks the source in table po, not the form's own so, because the source document is a purchase
// order. The action passes through unchanged, and the lock is requested for the current
// workstation and user.
QString SampleOrderForm::lockSourceKey(const QString& key, int action) {
    return desk::gServer->Sets_Lock(QStringLiteral("po"), QStringLiteral("Purchase Order No."),
                                    QStringLiteral("Sample Entry"), key, action, desk::gWorkstation,
                                    desk::gUserId);
}
