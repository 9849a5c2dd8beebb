/*
 * Maintains ship-to addresses by giving the general master form its texts, boxes and field list
 * and the steps that differ for this table. A stored record reaches the boxes through
 * fillFields(); for saving, checkFields() and checkRecord() test the entry, writeFields() gathers
 * it and postRecord() hands it to the server. Two searches feed the form: one picks an address and
 * loads it by its register number, the other fills in a customer number.
 */
#include "desktop/so/so_frmShiptoAdd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/KeyEntry.h"
#include "desktop/ar/CustomerSearch.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// Positions are in twips, which pixels() converts. Rows count from 0, so row 5 starts at 150 + 5 x
// 435 = 2325. kRows has to grow with each row added, because the bottom edge given to finishForm()
// comes from it.
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 1680;
constexpr int kBoxLeft = 1860;
constexpr int kTop = 150;
constexpr int kRowStep = 435;
constexpr int kWideBox = 5400;
constexpr int kRows = 9;

// Register numbers that end in the typed digits: the near list over them.
lookup::LookupDefinition nearList() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Ship To Address");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("shipto");
    d.argOrderBy = QStringLiteral("order by uid");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    // The lists go by position: seven columns here, then seven titles, widths and alignments, with
    // 1 to 7 searchable. A column added to one has to be added to the others.
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("uid,custno,shiptoname,address1,city,state,zip");
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle =
        QStringLiteral("Register No|Customer No|Ship To Name|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,10,20,14,10,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral(",,2,");
    return d;
}

// Form name, table and number source are the same strings as in makeDescriptor(), so a change has
// to be made in both places.
void registerKeyEntry() {
    keyentry::Member m;
    m.form = QStringLiteral("so_frmShiptoAdd");
    m.table = QStringLiteral("shipto");
    m.keyColumn = QStringLiteral("uid");
    m.numberSource = QStringLiteral("no_shipto");
    m.messageLabel = QStringLiteral("Ship To Register No. : ");
    m.lookup = nearList();
    m.lookupLimitedToCandidates = true;
    keyentry::addMember(m);
}

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

}  // namespace

MasterFormDescriptor so_frmShiptoAdd::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("so_frmShiptoAdd");
    d.caption = QStringLiteral(" Ship to Address Maintenance");
    d.table = QStringLiteral("shipto");
    d.keyLabel = QStringLiteral("Register No. :");
    d.rightId = 18;
    d.numberSource = QStringLiteral("no_shipto");
    d.lockKeyCaption = QStringLiteral("Ship To Address");
    d.lockFormCaption = QStringLiteral("Ship To Address Maintenance");
    d.requiredKeyLabel = QStringLiteral("Ship To Register No");
    d.notFoundText = QStringLiteral("Register No: ");
    d.duplicatePrefix = QStringLiteral("Register No : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Register No.!");
    d.deleteQuestion = QStringLiteral("Delete Current Ship To Name Info ?");
    d.browseKeys = {QStringLiteral("Customer No. [Customer No]"),
                    QStringLiteral("Ship To Name [Ship To Name]")};
    d.nameField = QStringLiteral("shiptoname");
    d.nameBox = QStringLiteral("txtShipToName");
    // In customer order: by customer number, a customer's addresses by register number.
    d.keyBrowseField = QStringLiteral("custno");
    d.keyBrowseBox = QStringLiteral("txtCustNo");
    d.lookupAddBox = QStringLiteral("txtCustNo");
    d.listWidthTwips = 1950;
    return d;
}

so_frmShiptoAdd::so_frmShiptoAdd(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    registerKeyEntry();
    auto top = [](int row) { return kTop + row * kRowStep; };
    auto label = [&](int n, const char* text, int row) {
        addLabel(QStringLiteral("Label1(%1)").arg(n), QString::fromLatin1(text), kLabelLeft,
                 top(row), kLabelWidth);
    };
    label(1, "Customer No :", 0);
    txtCustNo = addBox(QStringLiteral("txtCustNo"), kBoxLeft, top(0), 1905, 10);
    btnbrowseUid = new QPushButton(QStringLiteral(".."), bkFrame);
    btnbrowseUid->setObjectName(QStringLiteral("btnbrowseUid(0)"));
    btnbrowseUid->setGeometry(pixels(kBoxLeft + 1965), pixels(top(0)), pixels(330), pixels(315));
    btnbrowseUid->setAutoDefault(false);
    // Without a focus of its own the button stays out of the tab order, and a click leaves the
    // cursor where it was.
    btnbrowseUid->setFocusPolicy(Qt::NoFocus);
    label(2, "Ship To Name :", 1);
    txtShipToName = addBox(QStringLiteral("txtShipToName"), kBoxLeft, top(1), kWideBox, 35);
    label(3, "Location ID :", 2);
    txtLocationID = addBox(QStringLiteral("txtLocationID"), kBoxLeft, top(2), kWideBox, 35);
    label(4, "Address :", 3);
    txtShipToAddress1 = addBox(QStringLiteral("txtShipToAddress1"), kBoxLeft, top(3), kWideBox, 35);
    txtShipToAddress2 = addBox(QStringLiteral("txtShipToAddress2"), kBoxLeft, top(4), kWideBox, 35);
    label(5, "City, St, Zip :", 5);
    txtShipToCity = addBox(QStringLiteral("txtShipToCity"), kBoxLeft, top(5), 2880, 20);
    txtShipToState = addBox(QStringLiteral("txtShipToState"), kBoxLeft + 2940, top(5), 630, 3);
    txtShipToZip = addBox(QStringLiteral("txtShipToZip"), kBoxLeft + 3630, top(5), 1770, 10);
    desk::fields::markAddress(txtShipToCity, txtShipToState, txtShipToZip);
    // Contact, telephone and fax take what the record sent to the server holds.
    label(6, "Contact :", 6);
    txtShipToContact = addBox(QStringLiteral("txtShipToContact"), kBoxLeft, top(6), 3600, 20);
    label(7, "Telephone :", 7);
    txtShipToTel = addBox(QStringLiteral("txtShipToTel"), kBoxLeft, top(7), 2400, 15);
    label(8, "Fax :", 8);
    txtShipToFax = addBox(QStringLiteral("txtShipToFax"), kBoxLeft, top(8), 2400, 15);
    // Setting the text from code does not raise editingFinished, so this does not call itself.
    connect(txtShipToState, &QLineEdit::editingFinished, this,
            [this] { txtShipToState->setText(txtShipToState->text().toUpper()); });

    btnSelectCustomer = new QPushButton(QStringLiteral("Ship To Sea&rch .."), this);
    btnSelectCustomer->setObjectName(QStringLiteral("btnSelectCustomer"));
    btnSelectCustomer->setAutoDefault(false);
    connect(btnSelectCustomer, &QPushButton::clicked, this,
            &so_frmShiptoAdd::btnSelectCustomer_Click);
    connect(btnbrowseUid, &QPushButton::clicked, this, [this] { btnbrowseUid_Click(0); });

    // The right edge is 1860 + 5400 + 240 = 7500 and the bottom is top(9) + 30 = 4095, below the
    // last row, 8. The geometry copied from btnList afterwards is a snapshot and does not follow a
    // later move of that button.
    finishForm(kBoxLeft + kWideBox + 240, top(kRows) + 30);
    // The search takes the place of the list command.
    btnSelectCustomer->setGeometry(btnList->geometry());
    btnList->hide();
    lblBrowseBy->setText(QStringLiteral("Cust No"));
}

// The order is binding: fillFields() pairs these boxes by index with its column names, so
// txtLocationID, third here, takes storename, third there. A box added or moved here needs the
// same change there, or the lookup goes to the wrong column or past the end of the array.
QList<QLineEdit*> so_frmShiptoAdd::entryBoxes() const {
    return {txtCustNo,         txtShipToName, txtLocationID,  txtShipToAddress1,
            txtShipToAddress2, txtShipToCity, txtShipToState, txtShipToZip,
            txtShipToContact,  txtShipToTel,  txtShipToFax};
}

// uid and country have no entry box here and writeFields() sets neither; the key travels
// separately through postRecord().
FieldList so_frmShiptoAdd::recordLayout() const {
    auto text = [](const char* name, int size) {
        return FieldDef{QString::fromLatin1(name), FieldType::Text, size};
    };
    return {text("uid", 10),          text("custno", 10),
            text("shiptoname", 35),   text("address1", 35),
            text("address2", 35),     text("city", 20),
            text("state", 10),        text("zip", 10),
            text("lastmodified", 15), text("country", 15),
            text("userid", 15),       text("contact", 20),
            text("tel", 15),          text("fax", 15),
            text("storename", 35),    {QStringLiteral("addedinshow"), FieldType::Boolean, 0}};
}

void so_frmShiptoAdd::fillFields(const Recordset& row) {
    static const char* const columns[] = {"custno",   "shiptoname", "storename", "address1",
                                          "address2", "city",       "state",     "zip",
                                          "contact",  "tel",        "fax"};
    const QList<QLineEdit*> boxes = entryBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(Module1::nullToEmpty(row.value(QString::fromLatin1(columns[i]))));
}

void so_frmShiptoAdd::clearFields() {
    for (QLineEdit* box : entryBoxes())
        box->clear();
}

// The boxes are read as they stand, so custno is trimmed and in capitals once checkRecord() has
// run. The addedinshow mark is either set to true or not touched; false is not written here.
void so_frmShiptoAdd::writeFields(Recordset& rs) {
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"shiptoname", txtShipToName->text());
    rs.setValue(u"address1", txtShipToAddress1->text());
    rs.setValue(u"address2", txtShipToAddress2->text());
    rs.setValue(u"city", txtShipToCity->text());
    rs.setValue(u"state", txtShipToState->text());
    rs.setValue(u"zip", txtShipToZip->text());
    rs.setValue(u"lastmodified", Module1::formatDateText(Clock::today()));
    // Who changed the address last, beside when.
    rs.setValue(u"userid", desk::gUserId);
    rs.setValue(u"contact", txtShipToContact->text());
    rs.setValue(u"tel", txtShipToTel->text());
    rs.setValue(u"fax", txtShipToFax->text());
    rs.setValue(u"storename", txtLocationID->text());
    // Addresses entered at a trade show are the ones the merge carries into the company.
    if (mode() == Add && desk::gTradeShowMode)
        rs.setValue(u"addedinshow", true);
}

QString so_frmShiptoAdd::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_ShipTo(key, mode, rs);
}

// requireField() answers true for a missing field, hence the negation. The name is not tested
// while the customer number is missing.
bool so_frmShiptoAdd::checkFields() {
    return !Module1::requireField(txtCustNo, QStringLiteral("Customer No")) &&
           !Module1::requireField(txtShipToName, QStringLiteral("Ship To Name"));
}

// The server's answer is read in three ways: empty means the customer exists, Not Found leaves the
// decision to the user, and other text is shown as an error and refuses the record. An address can
// be kept for an unknown customer, but only after a Yes; No is the preset answer.
bool so_frmShiptoAdd::checkRecord() {
    // The cleaned number goes back into the box, from which writeFields() takes it: ab12 typed
    // with blanks around it is looked up and stored as AB12.
    txtCustNo->setText(txtCustNo->text().trimmed().toUpper());
    const QString customer = txtCustNo->text();
    const QString found = desk::gServer->Gets_FindRecord(
        QStringLiteral("SELECT uid FROM customer WHERE uid = ?"), {customer});
    if (found.isEmpty())
        return true;
    if (found == QLatin1String("Not Found")) {
        if (Dialogs::message(QStringLiteral("Customer No : '") + customer +
                                 QStringLiteral("' not found! Do you want to save anyway ?"),
                             title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                             this) == MsgAnswer::Yes)
            return true;
        txtCustNo->setFocus();
        return false;
    }
    Dialogs::message(found, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    return false;
}

// A search in the middle of an entry would replace the register number and bring another address
// over what has been typed.
void so_frmShiptoAdd::entryEnabled(bool editing) {
    btnSelectCustomer->setEnabled(!editing);
}

QWidget* so_frmShiptoAdd::firstField() const {
    return txtCustNo;
}

// With a register number but no customer number the answer is txtCustNo; with both it is the name
// box, whether that is filled or not.
QWidget* so_frmShiptoAdd::lookupAddField() const {
    if (txtUid->text().isEmpty())
        return txtUid;
    if (txtCustNo->text().isEmpty())
        return txtCustNo;
    return txtShipToName;
}

// The button belongs to this class, so the base class cannot hide it.
void so_frmShiptoAdd::setViewOnlyMode() {
    MasterForm::setViewOnlyMode();
    btnSelectCustomer->hide();
}

// The search hands its result back in the shared desk::gDialogText. It is cleared first, because
// text left by an earlier dialog would pass for a choice; if it is still empty afterwards, nothing
// was picked and the register number stays.
void so_frmShiptoAdd::btnSelectCustomer_Click() {
    desk::gDialogText.clear();
    {
        ar_frmShipToSearch search(this);
        Dialogs::execDialog(search);
    }
    if (desk::gDialogText.isEmpty()) {
        txtUid->setFocus();
        return;
    }
    txtUid->setText(desk::gDialogText);
    // Setting the text does not move the focus, so the handler for leaving the box is called by
    // hand.
    txtUid_LostFocus();
}

// Only the customer number is filled in; no record is loaded. The results are copied out because
// the dialog lives inside the try block. If opening or running it throws, the error is shown and
// picked stays false, so it ends like a cancelled search: the typed number stays and the box gets
// the focus.
void so_frmShiptoAdd::btnbrowseUid_Click(int) {
    bool picked = false;
    QString number;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgumentImport(QStringLiteral("Cust_lookupByCustNo-001"), txtCustNo->text(),
                                      QString(), QString());
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        picked = dlg.dialogOK();
        number = dlg.dialogText();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (picked)
        txtCustNo->setText(number);
    else
        txtCustNo->setFocus();
}
