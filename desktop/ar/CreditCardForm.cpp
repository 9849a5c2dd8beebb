/*
 * Builds and runs the card register form for either holder on top of MasterForm, which is given a
 * descriptor and then calls the overrides here to fill, clear, check and write the boxes. The
 * holder is fixed at construction and decides the table, the server call and whether the customer
 * boxes exist. Customer entry is handed to a CustomerFields helper, while this class checks the
 * customer again before a save. Card numbers are masked both when the box is left and when the
 * record is written.
 */
#include "desktop/ar/CreditCardForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/ar/CustomerFields.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// Positions and widths are in the form's own units; WindowPlacement::pixels converts them for
// widgets placed directly.
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 1680;
constexpr int kBoxLeft = 1860;
constexpr int kRowStep = 435;
constexpr int kTypeLength = 12;  // a typed card type is cut to this when the list is left

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

}  // namespace

// Static because the constructor calls it to initialise the base class, before any member of this
// form, m_holder included, is set.
MasterFormDescriptor CreditCardForm::makeDescriptor(Holder holder) {
    const bool customer = holder == Holder::Customer;
    MasterFormDescriptor d;
    d.formName = customer ? QStringLiteral("ar_frmCreditCard") : QStringLiteral("ap_frmCreditCard");
    d.caption = customer ? QStringLiteral(" Credit Card Info. Maintenance")
                         : QStringLiteral(" Company Credit Card Info. Maintenance");
    d.table = customer ? QStringLiteral("ccinfo") : QStringLiteral("companyccinfo");
    d.keyField = QStringLiteral("transnum");
    d.keyBox = QStringLiteral("txtTransnum");
    d.keyLabel = QStringLiteral("C/C Info. Register No. :");
    d.keyLabelWidth = 2160;
    d.rightId = 1;
    d.numberSource =
        customer ? QStringLiteral("no_creditcard") : QStringLiteral("no_comcreditcard");
    d.lockKeyCaption = QStringLiteral("C/C Info. Reg. No.");
    d.lockFormCaption = QStringLiteral("C/C Info. Maintenance");
    d.keyCheckedBeforeSave = false;
    d.notFoundText = QStringLiteral("Credit Card Register # : ");
    d.deleteQuestion = QStringLiteral("Delete Current Credit Card Info. ?");
    d.browseKeys = {QStringLiteral("Reg. No [C/C Info Register No.]")};
    // The customer's additional search keys need matching fields and boxes, so the browse settings
    // in this branch belong together. The company form has no customer boxes and names only the
    // card type box.
    if (customer) {
        d.browseKeys << QStringLiteral("Cust. No [Customer No]")
                     << QStringLiteral("Cust. Name [Customer Name]");
        d.nameField = QStringLiteral("custno");
        d.nameBox = QStringLiteral("txtCustNo");
        d.moreBrowseFields = {QStringLiteral("custname")};
        d.moreBrowseBoxes = {QStringLiteral("txtCustName")};
        d.lookupAddBox = QStringLiteral("txtCustNo");
    } else {
        d.nameBox = QStringLiteral("cmbPaySubType");
    }
    // The form name must already be set here, since the lookup definition is found by it. Each
    // name used above needs an entry in keyentry.
    d.listDefinition = keyentry::member(d.formName)->lookup;
    return d;
}

// "123456789012" becomes "1234XXXX9012". The result has twelve characters and keeps the same ends,
// so masking it again changes nothing; that lets both the focus handler and writeFields call this
// freely. Below nine characters the first and last four would leave nothing between them to hide.
QString CreditCardForm::maskedCardNo(const QString& cardNo) {
    if (cardNo.size() < 9)
        return cardNo;
    return cardNo.left(4) + QStringLiteral("XXXX") + cardNo.right(4);
}

CreditCardForm::CreditCardForm(Holder holder, QWidget* parent)
    : MasterForm(makeDescriptor(holder), parent), m_holder(holder) {
    int row = 0;
    // Reads row by reference, so each ++row moves whatever is placed next: row 0 is at 150, row 2
    // at 150 + 2 * 435 = 1020. A label and its box must be added before the row is advanced.
    auto top = [&row] { return 150 + row * kRowStep; };
    auto label = [&](const char* name, const char* text) {
        addLabel(QString::fromLatin1(name), QString::fromLatin1(text), kLabelLeft, top(),
                 kLabelWidth);
    };
    auto browseButton = [&](int index, int left) {
        auto* b = new QPushButton(QStringLiteral(".."), bkFrame);
        b->setObjectName(QStringLiteral("btnbrowseCust(%1)").arg(index));
        b->setGeometry(WindowPlacement::pixels(left), WindowPlacement::pixels(top()),
                       WindowPlacement::pixels(330), WindowPlacement::pixels(315));
        b->setAutoDefault(false);
        // Without a focus policy a click leaves the focus in the entry box, so opening the lookup
        // by mouse does not first trigger that box's leave check.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // For the company these boxes are not created and their pointers stay null, so any later use
    // of them must first test the holder.
    if (holder == Holder::Customer) {
        label("Label1(1)", "Customer No. :");
        txtCustNo = addBox(QStringLiteral("txtCustNo"), kBoxLeft, top(), 1905, 10);
        QPushButton* byNumber = browseButton(0, kBoxLeft + 1965);
        ++row;
        label("Label1(2)", "Customer Name :");
        txtCustName = addBox(QStringLiteral("txtCustName"), kBoxLeft, top(), 4200, 35);
        QPushButton* byName = browseButton(1, kBoxLeft + 4260);
        ++row;
        // The helper becomes a child of this form and is deleted with it. It asks for the mode at
        // each use, so it follows changes between view, add and edit without being told.
        m_customer = new CustomerFields(this, txtCustNo, txtCustName, byNumber, byName,
                                        [this] { return mode() != View; });
        custfields::installInquiryKey(this, txtCustNo);
    }
    label("Label1(3)", "Pay. Sub Type :");
    cmbPaySubType = new QComboBox(bkFrame);
    cmbPaySubType->setObjectName(QStringLiteral("cmbPaySubType"));
    cmbPaySubType->setEditable(true);
    cmbPaySubType->setInsertPolicy(QComboBox::NoInsert);
    cmbPaySubType->addItems({QStringLiteral("VISA"), QStringLiteral("MASTER"),
                             QStringLiteral("AMEX"), QStringLiteral("DISCOVER")});
    cmbPaySubType->setGeometry(WindowPlacement::pixels(kBoxLeft), WindowPlacement::pixels(top()),
                               WindowPlacement::pixels(1740), WindowPlacement::pixels(315));
    // textEdited reports only the user's typing, not setText, so the case conversion cannot
    // trigger itself and stored values are shown as they were saved.
    connect(cmbPaySubType->lineEdit(), &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(cmbPaySubType->lineEdit(), 1); });
    // In an editable combo box the focus event may arrive at the box or at its inner line edit, so
    // both are watched.
    cmbPaySubType->installEventFilter(this);
    cmbPaySubType->lineEdit()->installEventFilter(this);
    ++row;
    label("Label1(4)", "Card No. :");
    txtCardNo = addBox(QStringLiteral("txtCardNo"), kBoxLeft, top(), 3300, 30);
    connect(txtCardNo, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtCardNo, 1); });
    txtCardNo->installEventFilter(this);
    ++row;
    label("Label1(5)", "Card Holder :");
    txtCardHolder = addBox(QStringLiteral("txtCardHolder"), kBoxLeft, top(), 4200, 30);
    connect(txtCardHolder, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtCardHolder, 1); });
    ++row;
    label("Label1(6)", "Exp. Date :");
    txtExpDate = addBox(QStringLiteral("txtExpDate"), kBoxLeft, top(), 1200, 10);
    ++row;
    label("Label1(7)", "Memo :");
    txtMemo = addBox(QStringLiteral("txtMemo"), kBoxLeft, top(), 4200, 30);
    ++row;
    // Seven customer rows bring top() to 3195 and five company rows to 2325, so the size passed on
    // follows the rows that were added.
    finishForm(kBoxLeft + 4200 + 480, top() + 60);
}

bool CreditCardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the list's own drop-down, does
        // not count as leaving, so half-typed text is not rewritten.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (left && watched == txtCardNo) {
            // Replaces the full number on the screen itself; the digits in the middle cannot be
            // recovered from the box afterwards.
            txtCardNo->setText(maskedCardNo(txtCardNo->text()));
        } else if (left && (watched == cmbPaySubType || watched == cmbPaySubType->lineEdit()) &&
                   !cmbPaySubType->hasFocus()) {
            // The hasFocus test skips focus moves within the combo box. A longer type is then cut
            // to twelve characters: "MASTERCARD WORLD" becomes "MASTERCARD W".
            const QString typed = cmbPaySubType->currentText();
            if (typed.size() > kTypeLength)
                cmbPaySubType->setEditText(typed.left(kTypeLength));
        }
    }
    return MasterForm::eventFilter(watched, event);
}

// The names must match those writeFields sets, and the customer fields appear under the same
// condition in both. The lengths repeat those given to addBox in the constructor, so a change to
// one needs the other.
FieldList CreditCardForm::recordLayout() const {
    FieldList f{{QStringLiteral("transnum"), FieldType::Text, 10}};
    if (m_holder == Holder::Customer)
        f << FieldDef{QStringLiteral("custno"), FieldType::Text, 10}
          << FieldDef{QStringLiteral("custname"), FieldType::Text, 35};
    // The list keeps what it cuts a typed type to, so a type it shows can be saved.
    f << FieldDef{QStringLiteral("paysubtype"), FieldType::Text, kTypeLength}
      << FieldDef{QStringLiteral("cardno"), FieldType::Text, 30}
      << FieldDef{QStringLiteral("cardholder"), FieldType::Text, 30}
      << FieldDef{QStringLiteral("expdate"), FieldType::Text, 10}
      << FieldDef{QStringLiteral("memo"), FieldType::Text, 30};
    return f;
}

void CreditCardForm::fillFields(const Recordset& row) {
    if (m_holder == Holder::Customer) {
        txtCustNo->setText(row.text(u"custno"));
        txtCustName->setText(row.text(u"custname"));
    }
    cmbPaySubType->setEditText(row.text(u"paysubtype"));
    txtCardNo->setText(row.text(u"cardno"));
    txtCardHolder->setText(row.text(u"cardholder"));
    txtExpDate->setText(row.text(u"expdate"));
    txtMemo->setText(row.text(u"Memo"));
}

void CreditCardForm::clearFields() {
    if (m_holder == Holder::Customer) {
        txtCustNo->clear();
        txtCustName->clear();
    }
    // The list position and the edit text are reset separately, because a typed type need not
    // match an item of the list.
    cmbPaySubType->setCurrentIndex(-1);
    cmbPaySubType->clearEditText();
    txtCardNo->clear();
    txtCardHolder->clear();
    txtExpDate->clear();
    txtMemo->clear();
}

void CreditCardForm::writeFields(Recordset& rs) {
    // Masked here as well: a save that never left the box sends no full number either.
    txtCardNo->setText(maskedCardNo(txtCardNo->text()));
    // The company layout has no customer fields to set, and the boxes behind them do not exist
    // there.
    if (m_holder == Holder::Customer) {
        rs.setValue(u"custno", txtCustNo->text());
        rs.setValue(u"custname", txtCustName->text());
    }
    rs.setValue(u"paysubtype", cmbPaySubType->currentText());
    rs.setValue(u"cardno", txtCardNo->text());
    rs.setValue(u"cardholder", txtCardHolder->text());
    rs.setValue(u"expdate", txtExpDate->text());
    rs.setValue(u"memo", txtMemo->text());
}

QString CreditCardForm::postRecord(QString& key, int mode, const Recordset& rs) {
    return m_holder == Holder::Customer ? desk::gServer->Update_CreditCard(key, mode, rs)
                                        : desk::gServer->Update_CompanyCreditCard(key, mode, rs);
}

// requireField returns true when a box is missing its entry, which ends the check at the first
// gap. The customer query comes last, so the server is asked, and the user questioned, only once
// all required boxes are filled.
bool CreditCardForm::checkFields() {
    const bool customer = m_holder == Holder::Customer;
    // The company form leaves the focus where it is.
    QWidget* stay = customer ? nullptr : QApplication::focusWidget();
    if (customer && Module1::requireField(txtCustNo, QStringLiteral("Customer No.")))
        return false;
    // The text is tested in the inner line edit, but the focus target is the combo box unless the
    // company form keeps the current widget.
    if (Module1::requireField(cmbPaySubType->lineEdit(), QStringLiteral("Pay. Sub Type"),
                              stay ? stay : cmbPaySubType))
        return false;
    const struct {
        QLineEdit* box;
        const char* label;
    } required[] = {
        {txtCardNo, "Credit Card No."}, {txtCardHolder, "Card Holder"}, {txtExpDate, "Exp. Date"}};
    for (const auto& r : required)
        if (Module1::requireField(r.box, QString::fromLatin1(r.label), stay))
            return false;
    return !customer || customerOnFile();
}

// Gets_FindRecord answers with text: empty means the number was found, "Not Found" means no such
// customer, and anything else is shown as a message and stops the save. Only an unknown customer
// can be accepted by the user, with No as the default answer.
bool CreditCardForm::customerOnFile() {
    // The cleaned number goes back into the box, so " c100 " is looked up as "C100" and the same
    // text is what writeFields reads.
    txtCustNo->setText(txtCustNo->text().trimmed().toUpper());
    const QString number = txtCustNo->text();
    const QString found = desk::gServer->Gets_FindRecord(
        QStringLiteral("SELECT uid FROM customer WHERE uid = ?"), {number});
    if (found.isEmpty())
        return true;
    if (found == QLatin1String("Not Found")) {
        if (Dialogs::message(QStringLiteral("Customer No : '") + number +
                                 QStringLiteral("' not found! Do you want to save anyway ?"),
                             title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                             this) == MsgAnswer::Yes)
            return true;
        // After No the cursor returns to the number, ready for correction.
        txtCustNo->setFocus();
        return false;
    }
    Dialogs::message(found, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    return false;
}

QWidget* CreditCardForm::firstField() const {
    // Opened by the lookup's Add the customer is given: the card type is next.
    if (m_holder == Holder::Customer && mode() == Add && linkTopic() != QLatin1String("LOOKUP"))
        return txtCustNo;
    return cmbPaySubType;
}

// The lookup's Add already supplies the customer, so entry continues at the card type.
QWidget* CreditCardForm::lookupAddField() const {
    return cmbPaySubType;
}
