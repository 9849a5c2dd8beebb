/*
 * Shows, edits and saves one row of userinfo at a time through the hooks it overrides in
 * MasterForm. The two option buttons are not stored: they follow from slevel, where ADMIN selects
 * the first and any other level the second. Clicks and program choices both end in Option1_Click,
 * which treats view mode differently from entry, so the current mode matters wherever the boxes
 * are filled. The level is put in capitals before it is checked, and the password is passed on as
 * typed. postRecord notes in m_savingFirstUser whether the company had no user yet, and
 * recordSaved reads that note.
 */
#include "desktop/sy/mm_frmUserList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// Compared exactly, with regard to case, so a typed level is put in capitals before it is tested
// against this.
const QString kAdmin = QStringLiteral("ADMIN");

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Serves both the key entry and the list of the form. The comma and bar lists run in step with the
// selected fields: uid is titled User ID with width 20, uname is titled Name with width 35. A
// column added to one list needs its place in the others.
lookup::LookupDefinition userLookup() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a User");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("userinfo");
    d.argOrderBy = QStringLiteral("order by uid");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = QStringLiteral("User ID|Name");
    d.argFieldWidth = QStringLiteral("20,35");
    d.argFieldAlign = QStringLiteral("0,0");
    d.argFieldColor = QStringLiteral(",2,");
    return d;
}

// The start id is the text standing in the level box, paired with the operator >=, whereas
// userLookup sets no start id.
lookup::LookupDefinition levelLookup(const QString& start) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Security Level");
    d.argStartID = start;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("usersecuritytable");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = QStringLiteral("Security Level|Description");
    d.argFieldWidth = QStringLiteral("20,30");
    d.argFieldAlign = QStringLiteral("0,0");
    return d;
}

// The key number entry of the user ids.
void addKeyEntry() {
    keyentry::Member m;
    m.form = QStringLiteral("mm_frmUserList");
    m.table = QStringLiteral("userinfo");
    m.keyColumn = QStringLiteral("uid");
    // Table, key column and number source repeat what makeDescriptor says; the two descriptions of
    // the form are separate and have to agree.
    m.numberSource = QStringLiteral("no_userinfo");
    m.messageLabel = QStringLiteral("User ID : ");
    m.lookup = userLookup();
    keyentry::addMember(m);
}

// Every column of userinfo but the password.
QString shownColumns() {
    // The list is built from the schema, so a new column of userinfo joins it without a change
    // here. It relies on the schema holding the table userinfo.
    QStringList names;
    for (const schema::Column& c : schema::findTable(u"userinfo")->columns)
        if (c.name.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            names << c.name;
    return names.join(u',');
}

// Turns form units into pixels, each of the four values by itself.
QRect area(int left, int top, int width, int height) {
    using WindowPlacement::pixels;
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// A null gives an empty text, and a value that does not read as a date is shown as stored instead
// of vanishing. A valid one is written on the 12-hour clock: 14:07:09 on 5 March 2024 becomes
// 03/05/2024 02:07:09 PM.
QString shownDate(const Recordset& row, QStringView field) {
    if (row.isNull(field))
        return {};
    const QDateTime at = row.dateTime(field);
    return at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : row.text(field);
}

}  // namespace

MasterFormDescriptor mm_frmUserList::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("mm_frmUserList");
    d.caption = QStringLiteral(" User Maintenance");
    d.table = QStringLiteral("userinfo");
    d.keyLabel = QStringLiteral("User ID :");
    d.rightId = 47;
    d.numberSource = QStringLiteral("no_userinfo");
    d.lockKeyCaption = QStringLiteral("User ID");
    d.lockFormCaption = QStringLiteral("User Maintenance");
    d.requiredKeyLabel = QStringLiteral("User ID");
    d.notFoundText = QStringLiteral("User ID : ");
    // The opening quote ends the prefix and the closing quote begins the suffix, so the key fits
    // between them.
    d.duplicatePrefix = QStringLiteral("User ID : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different User ID.!");
    d.deleteQuestion = QStringLiteral("Delete Current User Info ?");
    d.browseKeys = {QStringLiteral("User ID [User ID]"), QStringLiteral("User Name [User Name]")};
    d.listDefinition = userLookup();
    // Leaves the password out of the columns, in line with fillFields, which never reads it from
    // the row.
    d.shownColumns = shownColumns();
    return d;
}

// The comma expression runs addKeyEntry before the base constructor, so the key entry of this form
// is registered by the time MasterForm is built.
mm_frmUserList::mm_frmUserList(QWidget* parent)
    : MasterForm((addKeyEntry(), makeDescriptor()), parent) {
    // Row n of the form stands at 150 + n * kRow: the name is row 0 at 150, the options are rows 1
    // and 2 at 585 and 1020, the level is row 3 at 1455, and the last box is row 7 at 3195.
    constexpr int kLabel = 120, kBox = 2100, kRow = 435;
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Name :"), kLabel, 150, 1900);
    txtUname = addBox(QStringLiteral("txtUname"), kBox, 150, 4200, 35);

    const char* const notes[] = {" ( Grant access to All Menus & Reports )",
                                 " ( Limited Access to Menus & Reports depend on the Security "
                                 "Level )"};
    const char* const options[] = {"Administrator", "User"};
    for (int i = 0; i < 2; ++i) {
        const int top = 150 + (i + 1) * kRow;
        Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), bkFrame);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(area(kLabel, top, 1900, 315));
        auto* note = addLabel(QStringLiteral("lblNote(%1)").arg(i), QString::fromLatin1(notes[i]),
                              kBox, top, 7560);
        note->setEnabled(true);
        // clicked comes from the user and not from setChecked, which is why choose calls
        // Option1_Click itself. The index is captured by value because the loop variable is gone
        // when the click arrives.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[i]->installEventFilter(this);
    }

    lblLevel = addLabel(QStringLiteral("Label1(3)"), QStringLiteral("Security Level :"), kLabel,
                        150 + 3 * kRow, 1900);
    txtSLevel = addBox(QStringLiteral("txtSLevel"), kBox, 150 + 3 * kRow, 1740, 10);
    btnbrowseUid = new QPushButton(QStringLiteral(".."), bkFrame);
    btnbrowseUid->setObjectName(QStringLiteral("btnbrowseUid"));
    btnbrowseUid->setGeometry(area(kBox + 1800, 150 + 3 * kRow, 360, 315));
    // Without a focus policy a click on the button leaves the focus in the level box, and
    // btnbrowseUid_Click alone decides where it goes next.
    btnbrowseUid->setFocusPolicy(Qt::NoFocus);
    btnbrowseUid->hide();
    connect(btnbrowseUid, &QPushButton::clicked, this, &mm_frmUserList::btnbrowseUid_Click);
    // Lets eventFilter see F2 and the loss of focus in the level box.
    txtSLevel->installEventFilter(this);

    addLabel(QStringLiteral("Label1(4)"), QStringLiteral("Password :"), kLabel, 150 + 4 * kRow,
             1900);
    txtPassword =
        addBox(QStringLiteral("txtPassword"), kBox, 150 + 4 * kRow, 1905, desk::kPasswordLength);
    // textEdited is raised by typing but not by setText or clear, so emptying the box from the
    // program does not come through here.
    connect(txtPassword, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtPassword, 1); });

    addLabel(QStringLiteral("Label1(5)"), QStringLiteral("Date Created :"), kLabel, 150 + 5 * kRow,
             1900);
    txtCreated = addBox(QStringLiteral("txtCreated"), kBox, 150 + 5 * kRow, 3000, 0);
    addLabel(QStringLiteral("Label1(6)"), QStringLiteral("Date Last Modified :"), kLabel,
             150 + 6 * kRow, 1900);
    txtModified = addBox(QStringLiteral("txtModified"), kBox, 150 + 6 * kRow, 3000, 0);
    addLabel(QStringLiteral("Label1(7)"), QStringLiteral("Previous Level :"), kLabel,
             150 + 7 * kRow, 1900);
    txtPLevel = addBox(QStringLiteral("txtPLevel"), kBox, 150 + 7 * kRow, 1740, 0);
    // Shown only: the server sets them.
    for (QLineEdit* shown : {txtCreated, txtModified, txtPLevel}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    // The chain ends at the password: the browse button and the three display boxes take no focus
    // and need no place in it.
    setTabOrder(txtUname, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], txtSLevel);
    setTabOrder(txtSLevel, txtPassword);
    finishForm(9840, 150 + 8 * kRow + 60);
}

// Of these columns writeFields sets uname, slevel and password; the key reaches postRecord as an
// argument of its own.
FieldList mm_frmUserList::recordLayout() const {
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, 35},
            {QStringLiteral("slevel"), FieldType::Text, 10},
            {QStringLiteral("password"), FieldType::Text, 255},
            {QStringLiteral("transdate"), FieldType::Text, 20},
            {QStringLiteral("lastmodified"), FieldType::Text, 20},
            {QStringLiteral("prevlevel"), FieldType::Text, 10}};
}

// The row has to be filled in view mode. In any other mode choose would reach the part of
// Option1_Click that empties the level of an ordinary user, just after it was set here.
void mm_frmUserList::fillFields(const Recordset& row) {
    txtUname->setText(row.text(u"uname"));
    txtSLevel->setText(row.text(u"slevel"));
    txtCreated->setText(shownDate(row, u"transdate"));
    txtModified->setText(shownDate(row, u"lastmodified"));
    txtPLevel->setText(row.text(u"prevlevel"));
    // The stored password stays in the library: an edit types a new one or keeps it.
    txtPassword->clear();
    choose(row.text(u"slevel") == kAdmin ? 0 : 1);
}

// A cleared form stands for an administrator. ADMIN is written after choose because Option1_Click
// returns early in view mode and sets no level there.
void mm_frmUserList::clearFields() {
    for (QLineEdit* box : {txtUname, txtSLevel, txtPassword, txtCreated, txtModified, txtPLevel})
        box->clear();
    choose(0);
    txtSLevel->setEnabled(true);
    txtSLevel->setText(kAdmin);
    btnbrowseUid->setEnabled(true);
}

// The index is 0 for administrator or 1 for user. Checking one button unchecks the other, as radio
// buttons of one parent exclude each other.
void mm_frmUserList::choose(int index) {
    Option1[index]->setChecked(true);
    Option1_Click(index);
}

// Leaves the browse button alone, since view mode shows a level without offering to change it.
void mm_frmUserList::setLevelShown(bool shown) {
    txtSLevel->setVisible(shown);
    lblLevel->setVisible(shown);
}

// In view mode only the visibility of the level changes, so the displayed value survives. During
// entry the choice also sets the value: User empties the box and opens it with its browse button,
// Administrator writes ADMIN and hides both.
void mm_frmUserList::Option1_Click(int index) {
    const bool user = index == 1;
    if (mode() == View) {
        setLevelShown(user);
        return;
    }
    if (user)
        txtSLevel->clear();
    else
        txtSLevel->setText(kAdmin);
    txtSLevel->setEnabled(user);
    setLevelShown(user);
    btnbrowseUid->setEnabled(user);
    btnbrowseUid->setVisible(user);
}

// An edit starts from a record filled in view mode, where Option1_Click never touches the browse
// button, so its visibility is taken here from the chosen option.
void mm_frmUserList::entryEnabled(bool editing) {
    if (editing)
        btnbrowseUid->setVisible(Option1[1]->isChecked());
}

void mm_frmUserList::btnbrowseUid_Click() {
    try {
        // A pick moves on to the password; closing the list without one returns to the level,
        // which keeps its text.
        if (const auto pick = desk::pickFromLookup(this, levelLookup(txtSLevel->text()))) {
            txtSLevel->setText(pick->trimmed().toUpper());
            txtPassword->setFocus();
        } else {
            txtSLevel->setFocus();
        }
    } catch (const std::exception& e) {
        // Errors are caught here because an exception must not leave a slot and pass through the
        // event loop of Qt.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

bool mm_frmUserList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSLevel) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            // The zero timer opens the list after the key event has been dealt with, not from
            // inside the filter. F2 is swallowed in view mode as well, where it opens nothing.
            if (mode() != View)
                QTimer::singleShot(0, this, &mm_frmUserList::btnbrowseUid_Click);
            return true;
        }
        // Falls through to the base filter, which sees the loss of focus too.
        if (event->type() == QEvent::FocusOut)
            txtSLevel->setText(txtSLevel->text().toUpper());
    }
    return MasterForm::eventFilter(watched, event);
}

bool mm_frmUserList::checkFields() {
    // The password is saved as typed, blanks included, because the sign-on compares it so:
    // the box is trimmed only when it holds nothing else, as a blank new password.
    if (mode() == Add && txtPassword->text().trimmed().isEmpty() &&
        Module1::requireField(txtPassword, QStringLiteral("Password")))
        return false;
    return true;
}

// The level is trimmed and put in capitals before the early return, so an edit gets the same form
// as a new user: " clerk " becomes CLERK.
bool mm_frmUserList::checkRecord() {
    txtSLevel->setText(txtSLevel->text().trimmed().toUpper());
    const QString level = txtSLevel->text();
    // A new user's level must have rights; an existing user may be moved to any level.
    if (mode() != Add || level == kAdmin)
        return true;
    const QString found = desk::gServer->Gets_FindRecord(
        QStringLiteral("SELECT uid FROM userright WHERE slevel = ?"), {level});
    // Gets_FindRecord answers with an empty text when the row exists and with Not Found when it
    // does not; anything else is shown as the message itself.
    if (found.isEmpty())
        return true;
    Dialogs::message(found == QLatin1String("Not Found")
                         ? QStringLiteral("Security Level : '") + level +
                               QStringLiteral("' doesn't exist! Enter a different Security Level!")
                         : found,
                     title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    txtSLevel->setFocus();
    return false;
}

void mm_frmUserList::writeFields(Recordset& rs) {
    rs.setValue(u"uname", txtUname->text());
    rs.setValue(u"slevel", txtSLevel->text());
    // The typed password; empty in an edit keeps the stored one.
    rs.setValue(u"password", txtPassword->text());
}

QString mm_frmUserList::postRecord(QString& key, int mode, const Recordset& rs) {
    // The first user ends the sign-on without a password: the session that saves it is such
    // a sign-on, and from then on the users of this form sign on.
    m_savingFirstUser = false;
    if (mode == Add) {
        // Asked before the save, because afterwards the new user would be found. eof alone is not
        // enough: a result without the uid column is no answer to the query and must not count as
        // an empty table.
        const Recordset any =
            desk::gServer->Get_sqlResult(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"));
        m_savingFirstUser = any.hasField(u"uid") && any.eof();
    }
    return desk::gServer->Update_UserID(key, mode, rs);
}

void mm_frmUserList::recordSaved() {
    if (!m_savingFirstUser)
        return;
    // Cleared before the message, so one first user gives one message.
    m_savingFirstUser = false;
    const QString user = txtUid->text();
    Dialogs::message(QStringLiteral("User ID : '") + user +
                         QStringLiteral("' is the first user of this company: signing on "
                                        "without a password has ended, and this session has "
                                        "no rights any more. Exit the program, start it again "
                                        "and sign on as '") +
                         user + QStringLiteral("' with its password."),
                     title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
}

void mm_frmUserList::saveRefused(const QString& text) {
    // The two refusals that concern the administrator level are known by their exact text; all
    // others take the usual way of MasterForm.
    if (text != clsServer::kLastAdminEdit && text != clsServer::kFirstUserAdmin) {
        MasterForm::saveRefused(text);
        return;
    }
    Dialogs::message(text, title(), MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok, this);
    // Offers the level that the refusal asks for. Only the text changes, not the chosen option, so
    // the next save goes through checkRecord with ADMIN.
    txtSLevel->setText(kAdmin);
    txtSLevel->setFocus();
}

QString mm_frmUserList::deleteRecord(const QString& key) {
    return desk::gServer->Delete_User(key);
}
