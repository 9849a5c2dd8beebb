/*
 * Edits one row of glacct, either as a bank account or as an income or expense account; the kind
 * fixed at construction picks a text table, which fields are built and what is saved.
 * makeDescriptor hands MasterForm the table, captions and conditions, and numberEntry gives the
 * number box its matching rules. A row reaches the boxes through fillFields, is tested by
 * checkFields, goes into a record in writeFields and on to the server in postRecord. A bank's
 * opening balance is not read from the glacct row but from a journal line. The bank-only controls
 * stay null for the other kind, so each use of them depends on the kind being tested first.
 */
#include "desktop/ba/AccountForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/NumberBoxes.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

const QString kBank = QStringLiteral("Bank");
const QString kIncome = QStringLiteral("Income");
const QString kExpense = QStringLiteral("Expense");

// What tells the two kinds of account apart: captions, texts, lists and the save's values.
struct AccountTexts {
    // The strings are Latin-1 literals that live as long as the program, so the table can hold
    // bare pointers and be constexpr.
    const char* formName;
    const char* caption;
    const char* keyLabel;
    int keyLabelWidth;
    int rightId;
    const char* lockKeyCaption;
    const char* lockFormCaption;
    const char* notFound;       // showscreen's
    const char* entryNotFound;  // the number entry's
    const char* deleteQuestion;
    const char* browseKeys[2];
    const char* kindCondition;  // bound with "Bank"
    // Unlike kindCondition this text has its value written in and starts with " and", since it is
    // added to a where clause that already exists.
    const char* browseCondition;
    const char* listHeader;
    // Fields, widths, aligns and colours are separated by commas, titles and searchable positions
    // by bars. In the list set, fields, titles, widths and aligns must keep the same number of
    // entries: five for banks, three for the other accounts.
    const char* listFields;
    const char* listSearchable;
    const char* listTitles;
    const char* listWidths;
    const char* listAligns;
    const char* listColours;
    const char* nearHeader;
    const char* nearFields;
    const char* nearSearchable;
    const char* nearTitles;
    const char* nearWidths;
    const char* nearAligns;
    const char* nearColours;
    const char* listCaption;
};

// The members are filled by position, so a new one has to go into the struct and into both tables
// at the same place. Two neighbouring strings swapped would still compile.
constexpr AccountTexts kBankTexts{
    "gl_frmBank",
    " Bank Maintenance",
    "Bank G/L Account No. :",
    2280,
    43,
    "Bank G/L Accont No.",
    "Bank Maintenance",
    "Bank G/L Account # : ",
    "Bank G/L Account No. : ",
    "Delete Current Bank G/L Accont Info ?",
    {"Acct. No [Bank G/L Account No.]", "Bank Name [Bank Name]"},
    "accttype = ?",
    " and accttype='Bank'",
    "Select a Bank",
    "uid,uname,accttype,gltype,nextno",
    "|1|2|4|5|",
    "G/L Account #|Bank Name|G/L Account Type|Bank G/L Type|Next Check #",
    "10,20,13,12,9",
    "0,0,0,0,0",
    ",2,,1,3,",
    "Select Bank G/L Accont Info",
    "uid,uid,uname,accttype,gltype,nextno",
    "|1|2|4|5|",
    "G/L Account #|Bank Name|G/L Account Type|Bank G/L Type|Next Check #",
    "10,20,13,12,9",
    "0,0,0,0,0",
    ",2,,1,3,",
    "&List Banks ..",
};

constexpr AccountTexts kAccountTexts{
    "gl_frmAcct",
    " Income/Expense Code Setup",
    "G/L Account No. :",
    1680,
    33,
    "G/L Accont No.",
    "G/L Account Maintenance",
    "G/L Account # : ",
    "G/L Account No. : ",
    "Delete Current G/L Accont Info ?",
    {"Acct. No [G/L Account No.]", "Acct. Name [G/L Account Name]"},
    "accttype <> ?",
    " and accttype<>'Bank'",
    "Select a G/L Account",
    "uid,uname,accttype",
    "|1|2|",
    "G/L Account #|Account Name|G/L Account Type",
    "15,20,13",
    "0,0,0",
    ",2,,",
    "Select G/L Accont Info",
    "uid,uid,uname,accttype,gltype",
    "|1|2|4|",
    "G/L Account #|Bank Name|G/L Account Type|Bank G/L Type",
    "10,20,13,12",
    "0,0,0,0",
    ",2,,1,3",
    "&List Accounts ..",
};

// Any kind other than Bank gets the income and expense table. The reference is to a constant, so
// it can be kept.
const AccountTexts& textsOf(AccountForm::Kind kind) {
    return kind == AccountForm::Kind::Bank ? kBankTexts : kAccountTexts;
}

// Each byte becomes one character, so the tables must stay within Latin-1; a UTF-8 accent would
// come out as two characters.
QString latin(const char* text) {
    return QString::fromLatin1(text);
}

// Builds the part that the list button's lookup and the number entry's lookup have in common: rows
// of glacct in uid order, with uid as the unique field. It sets no limit to one kind; each caller
// has to add its own.
lookup::LookupDefinition accountLookup(const char* header, const char* fields,
                                       const char* searchable, const char* titles,
                                       const char* widths, const char* aligns,
                                       const char* colours) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = latin(header);
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("glacct");
    d.argOrderBy = QStringLiteral("order by uid");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    // The same columns are fetched and shown, so a column added to a field list also needs its
    // title, width and align.
    d.argSelectedField = d.argDisplayingField = latin(fields);
    d.argSearchableCol = latin(searchable);
    d.argFieldTitle = latin(titles);
    d.argFieldWidth = latin(widths);
    d.argFieldAlign = latin(aligns);
    d.argFieldColor = latin(colours);
    return d;
}

// Field frame rows, in twips.
constexpr int kLabelLeft = 120;
// A label ends at 120 + 2280 = 2400 twips, 60 short of the boxes at kBoxLeft.
constexpr int kLabelWidth = 2280;
constexpr int kBoxLeft = 2460;
// Boxes are 315 high, which leaves 120 twips between rows.
constexpr int kRow = 435;
constexpr int kFirstRow = 150;

}  // namespace

// Static because the constructor calls it for the base class before an AccountForm exists;
// numberEntry calls it again for the same values.
MasterFormDescriptor AccountForm::makeDescriptor(Kind kind) {
    const AccountTexts& t = textsOf(kind);
    MasterFormDescriptor d;
    d.formName = latin(t.formName);
    d.caption = latin(t.caption);
    d.table = QStringLiteral("glacct");
    d.keyLabel = latin(t.keyLabel);
    d.keyLabelWidth = t.keyLabelWidth;
    d.rightId = t.rightId;
    d.numberSource = QStringLiteral("no_glacct");
    d.lockKeyCaption = latin(t.lockKeyCaption);
    d.lockFormCaption = latin(t.lockFormCaption);
    d.requiredKeyLabel = QStringLiteral("G/L Account No.");
    d.notFoundText = latin(t.notFound);
    // The duplicate test runs over every account, whatever its kind: one number series.
    d.duplicatePrefix = QStringLiteral("G/L Account No : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different G/L Account No.!");
    d.deleteQuestion = latin(t.deleteQuestion);
    d.browseKeys = {latin(t.browseKeys[0]), latin(t.browseKeys[1])};
    // This condition has a placeholder and goes with kindValues, so the two must change together.
    // Both kinds bind "Bank": one compares with =, the other with <>.
    d.kindCondition = latin(t.kindCondition);
    d.kindValues = {kBank};
    d.browseCondition = latin(t.browseCondition);
    d.deleteUnderLock = true;
    d.listDefinition = accountLookup(t.listHeader, t.listFields, t.listSearchable, t.listTitles,
                                     t.listWidths, t.listAligns, t.listColours);
    // Has to follow the setting of browseCondition above. It keeps the list to the same kind as
    // the browsing, because accountLookup leaves the condition empty.
    d.listDefinition.argExtendedWhere = d.browseCondition;
    d.listWidthTwips = 1950;
    d.callerContexts.clear();
    return d;
}

// Takes form name, table, key column, number source and kind condition from the descriptor, so the
// number box and the form cannot disagree about them. makeDescriptor does not set keyField, so the
// descriptor's own default is what arrives here.
keyentry::Member AccountForm::numberEntry(Kind kind) {
    const AccountTexts& t = textsOf(kind);
    const MasterFormDescriptor d = makeDescriptor(kind);
    keyentry::Member m;
    m.form = d.formName;
    m.table = d.table;
    m.keyColumn = d.keyField;
    m.numberSource = d.numberSource;
    m.messageLabel = latin(t.entryNotFound);
    // Gets no argExtendedWhere, unlike the list button's definition; the limit to candidates set
    // below stands in its place.
    m.lookup = accountLookup(t.nearHeader, t.nearFields, t.nearSearchable, t.nearTitles,
                             t.nearWidths, t.nearAligns, t.nearColours);
    m.lookupLimitedToCandidates = true;
    m.kindCondition = d.kindCondition;
    m.kindValues = d.kindValues;
    // An income or expense form finds a bank's number, and then says it is not found here.
    m.exactMatchOfAnyKind = kind != Kind::Bank;
    return m;
}

// The base class is built first from the descriptor, which is why btnList, txtUid and bkFrame can
// be used here. Fields are then placed from the top down, and finishForm comes last, when all of
// them exist.
AccountForm::AccountForm(Kind kind, QWidget* parent)
    : MasterForm(makeDescriptor(kind), parent), m_kind(kind) {
    const AccountTexts& t = textsOf(kind);
    const bool bank = kind == Kind::Bank;
    keyentry::addMember(numberEntry(kind));

    btnList->setText(latin(t.listCaption));
    if (!bank)
        txtUid->setToolTip(
            QStringLiteral("If you have your company's chart of accounts then enter the account "
                           "no, otherwise enter any alphanumeric code."));

    int top = kFirstRow;
    addLabel(QStringLiteral("Label1(1)"),
             bank ? QStringLiteral("Bank Name :") : QStringLiteral("Account Name :"), kLabelLeft,
             top, kLabelWidth);
    txtUname = addBox(QStringLiteral("txtUname"), kBoxLeft, top, 4200, 30);
    top += kRow;
    addLabel(QStringLiteral("Label1(2)"), QStringLiteral("G/L Account Type :"), kLabelLeft, top,
             kLabelWidth);
    cmbAcctType = new QComboBox(bkFrame);
    cmbAcctType->setObjectName(QStringLiteral("cmbAcctType"));
    cmbAcctType->setGeometry(WindowPlacement::pixels(kBoxLeft), WindowPlacement::pixels(top),
                             WindowPlacement::pixels(2040), WindowPlacement::pixels(315));
    // The entries are also the only types fillFields accepts. Expense is added first and so is the
    // entry an untouched list shows.
    if (bank)
        cmbAcctType->addItem(kBank);
    else
        cmbAcctType->addItems({kExpense, kIncome});
    if (bank)
        addBankFields();
    // Must match the number of rows built: name and type, and for a bank the five from
    // addBankFields. The height is then 150 + 6 * 435 + 315 + 150 = 3225 twips for a bank and 150
    // + 435 + 315 + 150 = 1050 for the others.
    const int rows = bank ? 7 : 2;
    finishForm(7200, kFirstRow + (rows - 1) * kRow + 315 + kFirstRow);
}

// Runs only for a bank, from the constructor. It goes on at the third row, at 150 + 2 * 435 = 1020
// twips, below the two rows both kinds share.
void AccountForm::addBankFields() {
    using WindowPlacement::pixels;
    int top = kFirstRow + 2 * kRow;
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("Bank G/L Type :"), kLabelLeft, top,
             kLabelWidth);
    cmbGltype = new QComboBox(bkFrame);
    cmbGltype->setObjectName(QStringLiteral("cmbGltype"));
    cmbGltype->setGeometry(pixels(kBoxLeft), pixels(top), pixels(2040), pixels(315));
    cmbGltype->addItems({QStringLiteral("Asset"), QStringLiteral("Liability")});
    top += kRow;
    // The record's fields take 10 characters.
    addLabel(QStringLiteral("Label1(4)"), QStringLiteral("Next Check # :"), kLabelLeft, top,
             kLabelWidth);
    txtNextNo = addBox(QStringLiteral("txtNextNo"), kBoxLeft, top, 2040, 10);
    top += kRow;
    addLabel(QStringLiteral("Label1(5)"), QStringLiteral("Next Deposit Slip # :"), kLabelLeft, top,
             kLabelWidth);
    txtNextDepositNo = addBox(QStringLiteral("txtNextDepositNo"), kBoxLeft, top, 2040, 10);
    top += kRow;
    addLabel(QStringLiteral("Label1(6)"), QStringLiteral("Opening Balance :"), kLabelLeft, top,
             kLabelWidth);
    txtAmount = addBox(QStringLiteral("txtAmount"), kBoxLeft, top, 2040, 15);
    txtAmount->setAlignment(Qt::AlignRight);
    // The opening balance is a signed amount (a credit is negative).
    desk::markNumberBox(txtAmount, desk::NumberKind::Amount, desk::NumberFlag::Negative);
    top += kRow;
    addLabel(QStringLiteral("Label1(7)"), QStringLiteral("Opening Balance Date :"), kLabelLeft, top,
             kLabelWidth);
    txtPostingDate = addBox(QStringLiteral("txtPostingDate"), kBoxLeft, top, 1440, 11);
    btnCal = new QPushButton(QStringLiteral("..."), bkFrame);
    btnCal->setObjectName(QStringLiteral("btnCal"));
    // In a dialog an auto-default button can be pressed by Enter typed in another field, which
    // would open the calendar unasked.
    btnCal->setAutoDefault(false);
    // F2 in the date box opens the calendar too; Tab passes it by.
    btnCal->setFocusPolicy(Qt::NoFocus);
    btnCal->setGeometry(pixels(kBoxLeft + 1500), pixels(top), pixels(420), pixels(315));
    // These two are never seen. They carry the entry number and type of the opening balance's
    // journal line from readOpeningBalance to writeFields, so that a save hands back the line it
    // was read from.
    txtSourceTransnum = addBox(QStringLiteral("txtSourceTransnum"), 0, 0, 0, 30);
    txtSourceType = addBox(QStringLiteral("txtSourceType"), 0, 0, 0, 30);
    txtSourceTransnum->hide();
    txtSourceType->hide();

    // editingFinished comes on Enter as well as on leaving the box, so both handlers must bear
    // being run repeatedly on the same text.
    connect(txtAmount, &QLineEdit::editingFinished, this, &AccountForm::txtAmount_LostFocus);
    connect(txtPostingDate, &QLineEdit::editingFinished, this,
            &AccountForm::txtPostingDate_LostFocus);
    connect(btnCal, &QPushButton::clicked, this, &AccountForm::btnCal_Click);
    // With the widget context F2 works only while the date box itself has the focus. The mode is
    // tested in the handler because btnCal_Click does not test it.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), txtPostingDate);
    f2->setContext(Qt::WidgetShortcut);
    connect(f2, &QShortcut::activated, this, [this] {
        if (mode() != View)
            btnCal_Click();
    });
}

// Only the exact text "Income" gives Income; an empty choice, another spelling or another case
// gives Expense.
QString AccountForm::defaultType() const {
    return m_incomeExpense == kIncome ? kIncome : kExpense;
}

// The choice is always remembered, but the list changes at once only when the form is in View with
// no record. Otherwise it would alter the type of the account on screen; clearFields picks the
// choice up later.
void AccountForm::setIncomeExpense(const QString& choice) {
    m_incomeExpense = choice;
    if (m_kind == Kind::IncomeExpense && mode() == View && !recordShown())
        cmbAcctType->setCurrentText(defaultType());
}

// m_activated is set on the first show whatever the kind, even when a record was already loaded
// and the default was therefore not applied. Showing the form again then cannot overwrite a type
// the user has picked.
void AccountForm::showEvent(QShowEvent* event) {
    MasterForm::showEvent(event);
    // The first activation sets the default type; later ones leave the list alone.
    if (!m_activated && m_kind == Kind::IncomeExpense && !recordShown())
        cmbAcctType->setCurrentText(defaultType());
    m_activated = true;
}

// Changes the server's field list in this copy only. writeFields stores a Money in begBal, so the
// field's type here and the value there belong together.
FieldList AccountForm::recordLayout() const {
    FieldList fields = forms::accountFields();
    // The opening balance goes to the posting exact.
    for (FieldDef& f : fields)
        if (f.name == QLatin1String("begBal"))
            f.type = FieldType::Currency;
    return fields;
}

void AccountForm::fillFields(const Recordset& row) {
    txtUname->setText(row.text(u"uname"));
    const QString type = row.text(u"accttype");
    // MatchFixedString ignores case, so a stored "BANK" finds the entry "Bank".
    const int at = cmbAcctType->findText(type, Qt::MatchFixedString);
    // A type the list does not hold (an account that came with the database) is said, and the
    // list keeps its entry.
    if (at < 0)
        throw std::runtime_error("G/L Account Type " + type.toStdString() + " is not in the list");
    cmbAcctType->setCurrentIndex(at);
    // The boxes below do not exist for the other kind.
    if (m_kind != Kind::Bank)
        return;
    const int gl = cmbGltype->findText(row.text(u"gltype"), Qt::MatchFixedString);
    // A bank type the list does not know is not an error here, unlike the account type above: the
    // first entry, Asset, is shown.
    cmbGltype->setCurrentIndex(gl < 0 ? 0 : gl);
    txtNextNo->setText(row.text(u"nextno"));
    txtNextDepositNo->setText(row.text(u"nextdepositno"));
    readOpeningBalance(row.text(u"uid"));
}

// Looks up the account's BANKBEGBAL line in the journal and uses the first row returned. The
// amount and date come from there, together with the two hidden source values.
void AccountForm::readOpeningBalance(const QString& account) {
    const Recordset line = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT debit, credit, postingdate, entryno, type FROM gljournaldetail "
                       "WHERE glacct = ? AND type = ?"),
        {account, QStringLiteral("BANKBEGBAL")});
    // An account without such a line must empty all four boxes, or the balance and source of the
    // account shown before would remain and be saved with this one.
    if (line.eof() || !line.hasField(u"debit")) {
        for (QLineEdit* box : {txtAmount, txtPostingDate, txtSourceTransnum, txtSourceType})
            box->clear();
        return;
    }
    const Money debit = line.money(u"debit");
    // Turns the journal's two columns into one signed amount. A debit of 500.00 shows as 500.00; a
    // debit of zero with a credit of 200.00 shows as -200.00.
    const Money amount = debit > Money() ? debit : -line.money(u"credit");
    txtAmount->setText(NumberFormat::format(amount, Module1::gAmountFormat));
    const QDate date = line.date(u"postingdate");
    txtPostingDate->setText(date.isValid() ? Module1::formatDateText(date) : QString());
    txtSourceTransnum->setText(line.text(u"entryno"));
    txtSourceType->setText(line.text(u"type"));
}

// The early return for income and expense accounts keeps the null bank boxes from being touched.
// For a bank the hidden source boxes are emptied too, so a new account does not carry the journal
// line of the previous one.
void AccountForm::clearFields() {
    txtUname->clear();
    if (m_kind == Kind::IncomeExpense) {
        cmbAcctType->setCurrentText(defaultType());
        return;
    }
    cmbAcctType->setCurrentIndex(0);
    cmbGltype->setCurrentIndex(0);
    for (QLineEdit* box :
         {txtNextNo, txtNextDepositNo, txtAmount, txtPostingDate, txtSourceTransnum, txtSourceType})
        box->clear();
}

void AccountForm::txtAmount_LostFocus() {
    // A text that is no amount stays as it stands, for the save to refuse.
    if (txtAmount->text().trimmed().isEmpty())
        txtAmount->clear();
    else if (const std::optional<Money> amount = desk::moneyIn(txtAmount))
        txtAmount->setText(NumberFormat::format(*amount, Module1::gAmountFormat));
}

// Keeps the date in step with the amount: without an amount there is no date, and with one there
// is always a date. With 0.00 the date is emptied; with 250.00 and an empty date box, today is
// filled in.
void AccountForm::txtPostingDate_LostFocus() {
    if (mode() == View)
        return;
    const std::optional<Money> amount = desk::moneyIn(txtAmount);
    // An amount that cannot be read counts as none here, so the date goes as well.
    if (!amount || amount->isZero()) {
        txtPostingDate->clear();
        return;
    }
    if (txtPostingDate->text().trimmed().isEmpty()) {
        txtPostingDate->setText(Module1::formatDateText(Clock::today()));
        return;
    }
    // A date that fails the test is replaced by today, not left for the user to correct.
    if (!Module1::validateDateField(txtPostingDate, 0))
        txtPostingDate->setText(Module1::formatDateText(Clock::today()));
}

void AccountForm::btnCal_Click() {
    // The button takes no focus of its own, so the date box is given it before the calendar opens.
    txtPostingDate->setFocus();
    mm_frmcal calendar(this);
    // The calendar is told which box it works for before it runs. It is a local object, so nothing
    // may hold on to it after execDialog returns.
    calendar.getCntr(txtPostingDate, 0, 0);
    Dialogs::execDialog(calendar);
}

// Tests in the order type, name, date, and stops at the first failure, so the user gets one
// message at a time. The type and date tests put the focus in the field at fault.
bool AccountForm::checkFields() {
    if (cmbAcctType->currentText().isEmpty()) {
        Dialogs::message(QStringLiteral("G/L Account Type is required ! "),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        cmbAcctType->setFocus();
        return false;
    }
    // requireField answers true when the field is missing, the reverse of this method's own
    // result.
    if (Module1::requireField(txtUname, m_kind == Kind::Bank ? QStringLiteral("Bank Name")
                                                             : QStringLiteral("Account Name")))
        return false;
    if (m_kind != Kind::Bank)
        return true;
    const std::optional<Money> amount = desk::moneyIn(txtAmount);
    // The date matters only beside an amount other than zero. An amount that cannot be read raises
    // no message here; it is left to storedMoney in writeFields.
    if (amount && !amount->isZero() && !Module1::formatDateText(txtPostingDate->text())) {
        Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be "
                                        "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  "
                                        "03/15/1997"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        txtPostingDate->setFocus();
        return false;
    }
    return true;
}

void AccountForm::writeFields(Recordset& rs) {
    const QString type = cmbAcctType->currentText();
    rs.setValue(u"uname", txtUname->text());
    rs.setValue(u"accttype", type);
    // All the bank columns are still written, as blanks and a zero balance, so the record holds
    // definite values for them. The type goes into gltype as well, and breakid follows it: Income
    // gives 6, Expense gives 7.
    if (m_kind != Kind::Bank) {
        rs.setValue(u"gltype", type);
        rs.setValue(u"nextno", QString());
        rs.setValue(u"nextdepositno", QString());
        rs.setValue(u"breakid", type == kIncome ? 6 : 7);
        rs.setValue(u"begBal", QVariant::fromValue(Money()));
        rs.setValue(u"sourcetransnum", QString());
        rs.setValue(u"sourcetype", QString());
        return;
    }
    rs.setValue(u"gltype", cmbGltype->currentText());
    rs.setValue(u"nextno", txtNextNo->text());
    rs.setValue(u"nextdepositno", txtNextDepositNo->text());
    rs.setValue(u"breakid", 2);
    // The save has checked the box; an amount it still cannot read stops the save.
    rs.setValue(u"begBal", QVariant::fromValue(desk::storedMoney(txtAmount)));
    // formatDateText turns the typed date into the month, day and four-digit year form that
    // fromString expects. Without a usable date the field is not set at all.
    if (const std::optional<QString> date = Module1::formatDateText(txtPostingDate->text()))
        rs.setValue(u"postingdate", QDate::fromString(*date, QStringLiteral("MM/dd/yyyy")));
    // Returned as readOpeningBalance found them, or empty when the account had no opening balance
    // line.
    rs.setValue(u"sourcetransnum", txtSourceTransnum->text());
    rs.setValue(u"sourcetype", txtSourceType->text());
    rs.setValue(u"userid", desk::gUserId);
}

// The key goes on by reference, so a number changed by the server call reaches the caller.
QString AccountForm::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_Glaccount(key, mode, rs);
}

QWidget* AccountForm::editFocus() const {
    return cmbAcctType;
}
