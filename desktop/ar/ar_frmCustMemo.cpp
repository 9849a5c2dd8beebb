/*
 * Edits one customer memo record on top of MasterForm, which is driven by the descriptor and the
 * overrides here. fillFields copies a loaded row into the widgets and writeFields copies the
 * entries back into a record, which postRecord passes to the server. The stamp panel follows that
 * cycle: fillFields shows it, while clearing the form or starting an entry hides it, so it never
 * shows beside values being typed.
 */
#include "desktop/ar/ar_frmCustMemo.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/CustomerFields.h"
#include "server/clsServer.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 1680;
constexpr int kBoxLeft = 1860;
constexpr int kRowStep = 435;
constexpr int kMemoWidth = 6300;

// Gives empty text for a missing or invalid date, so a memo that is not done yet shows a blank
// stamp box.
QString dateText(const Recordset& row, QStringView column) {
    const QDate d = row.date(column);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

// The comma and bar lists are parallel: five fields, five titles, five widths, five alignments and
// five colours, where an empty colour entry still counts. A column added or moved in one list must
// be added or moved in all of them.
lookup::LookupDefinition listDefinition() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Customer Memo");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("m_popup");
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argUniqueField = QStringLiteral("transnum");
    d.argUniqueFieldOp = QStringLiteral(">=");
    // Position 1 is transnum, the first name in the field list below; it has to follow if that
    // order changes.
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("transnum,custno,custname,memo,taskdone");
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|");
    d.argFieldTitle = QStringLiteral("Reg. #|Cust. No.|Customer Name|Memo|Done");
    d.argFieldWidth = QStringLiteral("8,8,13,17,5");
    d.argFieldAlign = QStringLiteral("0,0,0,0,2");
    d.argFieldColor = QStringLiteral(",,2,3,");
    return d;
}

}  // namespace

// Static because the constructor passes the result to the base class before this object's own
// members exist. ar_frmMemoPopup repeats some of these values: it finds the key box by the name
// txtTransnum, checks right 12, and locks with the same table, key caption and form caption.
// Change them in both places, or the two forms no longer lock a memo under the same terms.
MasterFormDescriptor ar_frmCustMemo::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ar_frmCustMemo");
    d.caption = QStringLiteral(" Customer Memo Maintenance");
    d.table = QStringLiteral("m_popup");
    d.keyField = QStringLiteral("transnum");
    d.keyBox = QStringLiteral("txtTransnum");
    d.keyLabel = QStringLiteral("Memo Register No. :");
    d.keyLabelWidth = 2160;
    d.rightId = 12;
    d.numberSource = QStringLiteral("no_custmemo");
    d.lockKeyCaption = QStringLiteral("Memo Register No.");
    d.lockFormCaption = QStringLiteral("Customer Memo Maintenance");
    d.keyCheckedBeforeSave = false;
    d.notFoundText = QStringLiteral("Memo Register # : ");
    d.deleteQuestion = QStringLiteral("Delete Current Customer Memo ?");
    // The captions stand in the order of the fields they belong to: the key field, then nameField,
    // then moreBrowseFields.
    d.browseKeys = {QStringLiteral("Reg. No [Memo Register No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.nameField = QStringLiteral("custno");
    d.nameBox = QStringLiteral("txtCustNo");
    d.moreBrowseFields = {QStringLiteral("custname")};
    d.moreBrowseBoxes = {QStringLiteral("txtCustName")};
    d.lookupAddBox = QStringLiteral("txtCustNo");
    d.listDefinition = listDefinition();
    return d;
}

ar_frmCustMemo::ar_frmCustMemo(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    int row = 0;
    // Reads row by reference at each call, so widgets placed before the next ++row share a line.
    // The third line, with row at 2, starts at 150 + 2 * 435 = 1020.
    auto top = [&row] { return 150 + row * kRowStep; };
    auto browseButton = [&](int index, int left) {
        auto* b = new QPushButton(QStringLiteral(".."), bkFrame);
        b->setObjectName(QStringLiteral("btnbrowseCust(%1)").arg(index));
        b->setGeometry(pixels(left), pixels(top()), pixels(330), pixels(315));
        // Enter in a box must not press a browse button, and without focus of its own a click on
        // it leaves the cursor where it was.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Customer No. :"), kLabelLeft, top(),
             kLabelWidth);
    txtCustNo = addBox(QStringLiteral("txtCustNo"), kBoxLeft, top(), 1905, 10);
    QPushButton* byNumber = browseButton(0, kBoxLeft + 1965);
    ++row;
    addLabel(QStringLiteral("Label1(2)"), QStringLiteral("Customer Name :"), kLabelLeft, top(),
             kLabelWidth);
    txtCustName = addBox(QStringLiteral("txtCustName"), kBoxLeft, top(), 4200, 35);
    QPushButton* byName = browseButton(1, kBoxLeft + 4260);
    ++row;
    // Both boxes and both buttons must exist before they are handed over. The lambda asks for the
    // mode when it is called, not now, so it answers false in view mode and true in the others.
    m_customer = new CustomerFields(this, txtCustNo, txtCustName, byNumber, byName,
                                    [this] { return mode() != View; });
    custfields::installInquiryKey(this, txtCustNo);
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("Memo :"), kLabelLeft, top(), kLabelWidth);
    txtMemo = addBox(QStringLiteral("txtMemo"), kBoxLeft, top(), kMemoWidth, 100);
    ++row;
    ckPopup = new QCheckBox(QStringLiteral("Popup this memo automatically"), bkFrame);
    ckPopup->setObjectName(QStringLiteral("ckPopup"));
    ckPopup->setGeometry(pixels(kBoxLeft), pixels(top()), pixels(3600), pixels(315));
    ckTaskDone = new QCheckBox(QStringLiteral("Done."), bkFrame);
    ckTaskDone->setObjectName(QStringLiteral("ckTaskDone"));
    ckTaskDone->setGeometry(pixels(kBoxLeft + 3900), pixels(top()), pixels(1500), pixels(315));
    ++row;

    // The stamps of a loaded memo: date and user of its creation, last change and completion.
    datePanel = new QFrame(this);
    datePanel->setObjectName(QStringLiteral("datePanel"));
    datePanel->setFrameShape(QFrame::StyledPanel);
    const int panelTop = top();
    // Holds the addresses of the member pointers, because the boxes do not exist yet; the loop
    // creates each box and stores it in its member through them.
    const struct {
        const char* caption;
        QLineEdit** date;
        const char* dateName;
        QLineEdit** user;
        const char* userName;
    } stamps[] = {{"Created :", &txtCreateddate, "txtCreateddate", &txtCreatedby, "txtCreatedby"},
                  {"Modified :", &txtlastModified, "txtlastModified", &txtUserId, "txtUserId"},
                  {"Done :", &txtDonedate, "txtDonedate", &txtDoneby, "txtDoneby"}};
    // The count of 3 must match the rows of the table above and the 3 in kPanelHeight. The lines
    // start at 90, 480 and 870.
    for (int i = 0; i < 3; ++i) {
        const int y = 90 + i * 390;
        auto* l = new QLabel(QString::fromLatin1(stamps[i].caption), datePanel);
        l->setGeometry(pixels(120), pixels(y + 30), pixels(1500), pixels(285));
        auto makeBox = [&](const char* name, int left) {
            auto* b = new QLineEdit(datePanel);
            b->setObjectName(QString::fromLatin1(name));
            b->setReadOnly(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setGeometry(pixels(left), pixels(y), pixels(1500), pixels(315));
            return b;
        };
        *stamps[i].date = makeBox(stamps[i].dateName, kBoxLeft - 120);
        *stamps[i].user = makeBox(stamps[i].userName, kBoxLeft + 1440);
    }
    // Top margin, three lines and bottom margin: 90 + 1170 + 60 = 1320.
    constexpr int kPanelHeight = 90 + 3 * 390 + 60;
    row += 3;
    // With the panel on the fifth line, at 150 + 4 * 435 = 1890, this asks for 8400 by 3270. The
    // frame's position is read only after this call.
    finishForm(kBoxLeft + kMemoWidth + 240, panelTop + kPanelHeight + 60);
    // Inside bkFrame's area but not in it: the panel stays readable while the entries are
    // disabled in view mode.
    datePanel->setGeometry(bkFrame->x() + pixels(kLabelLeft - 60), bkFrame->y() + pixels(panelTop),
                           pixels(kBoxLeft + 1440 + 1500 + 120), pixels(kPanelHeight));
    // A child hidden explicitly stays hidden when the form is shown, so an empty form has no stamp
    // panel until fillFields shows it.
    datePanel->hide();
}

// The text lengths of custno, custname and memo equal the limits given to their boxes in the
// constructor; change them together. The creation and completion stamps are left out because this
// form only reads them.
FieldList ar_frmCustMemo::recordLayout() const {
    return {{QStringLiteral("transnum"), FieldType::Text, 10},
            {QStringLiteral("custno"), FieldType::Text, 10},
            {QStringLiteral("custname"), FieldType::Text, 35},
            {QStringLiteral("taskdone"), FieldType::Text, 1},
            {QStringLiteral("popupall"), FieldType::Text, 1},
            {QStringLiteral("memo"), FieldType::Text, 100},
            {QStringLiteral("lastmodified"), FieldType::Date, 0},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

void ar_frmCustMemo::fillFields(const Recordset& row) {
    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"custname"));
    txtMemo->setText(row.text(u"Memo"));
    // Only an exact Y ticks a box; N and an empty value both leave it clear.
    ckPopup->setChecked(row.textView(u"popupall") == QLatin1String("Y"));
    ckTaskDone->setChecked(row.textView(u"taskdone") == QLatin1String("Y"));
    txtCreateddate->setText(dateText(row, u"createddate"));
    txtCreatedby->setText(row.text(u"createdby"));
    txtlastModified->setText(dateText(row, u"LastModified"));
    txtUserId->setText(row.text(u"userid"));
    txtDonedate->setText(dateText(row, u"donedate"));
    txtDoneby->setText(row.text(u"doneby"));
    datePanel->show();
}

void ar_frmCustMemo::clearFields() {
    for (QLineEdit* b : {txtCustNo, txtCustName, txtMemo, txtCreateddate, txtCreatedby,
                         txtlastModified, txtUserId, txtDonedate, txtDoneby})
        b->clear();
    ckPopup->setChecked(false);
    ckTaskDone->setChecked(false);
    datePanel->hide();
}

// Sets every column of recordLayout except transnum, which travels separately as the key of
// postRecord. Both flags are written as Y or N, never blank, and the popup's query selects on
// popupall = 'Y'.
void ar_frmCustMemo::writeFields(Recordset& rs) {
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"custname", txtCustName->text());
    rs.setValue(u"popupall", ckPopup->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    rs.setValue(u"taskdone", ckTaskDone->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    rs.setValue(u"lastmodified", Clock::today());
    rs.setValue(u"userid", desk::gUserId);
    rs.setValue(u"memo", txtMemo->text());
}

QString ar_frmCustMemo::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_CustMemo(key, mode, rs);
}

// The customer number is the only required entry; a memo without text passes.
bool ar_frmCustMemo::checkFields() {
    if (Module1::requireField(txtCustNo, QStringLiteral("Customer No.")))
        return false;
    // Normalised after the check, so " c100 " is stored as C100 and matches queries by customer
    // number.
    txtCustNo->setText(txtCustNo->text().trimmed().toUpper());
    return true;
}

// On an edit the customer is already filled in, so typing starts in the memo text; a plain add
// starts with the customer.
QWidget* ar_frmCustMemo::firstField() const {
    // Opened by the lookup's Add the customer is given: the memo text is next.
    if (mode() == Edit || linkTopic() == QLatin1String("LOOKUP"))
        return txtMemo;
    return txtCustNo;
}

QWidget* ar_frmCustMemo::lookupAddField() const {
    return txtMemo;
}

// Only hides: when entry ends, the panel comes back through fillFields, with the stamps of the row
// loaded then.
void ar_frmCustMemo::entryEnabled(bool entering) {
    if (entering)
        datePanel->hide();
}
