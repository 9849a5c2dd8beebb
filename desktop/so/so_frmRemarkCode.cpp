/*
 * Maintains the remark codes of table soremark, each a code and a multi-line description.
 * MasterForm runs the form from the descriptor, and the overrides here only move the description
 * between record and screen. The editor works with LF line ends and the record with CR LF, so text
 * is converted in both directions and its length is measured in the stored form.
 * m_storedDescription keeps the description as last loaded or saved, for browsing.
 */
#include "desktop/so/so_frmRemarkCode.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// The layout is in twips, which pixels() converts; the form's size is worked out from the same
// constants.
constexpr int kBoxLeft = 1860;
constexpr int kBoxWidth = 6600;
constexpr int kBoxHeight = 1275;

// One definition serves both the form's list and the key entry; only the header differs. Titles,
// widths and alignments go by position with the columns uid and uname, so a new column needs an
// entry in each.
lookup::LookupDefinition remarkList(const char* header) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QString::fromLatin1(header);
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("soremark");
    d.argOrderBy = QStringLiteral("order by uid");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = QStringLiteral("Remark Code|Description");
    d.argFieldWidth = QStringLiteral("20,35");
    d.argFieldAlign = QStringLiteral("0,0");
    d.argFieldColor = QStringLiteral(",2,");
    return d;
}

// Several codes ending in the typed digits open the list of every code.
void registerKeyEntry() {
    keyentry::Member m;
    // The form name, the table and the number source repeat those in makeDescriptor and must be
    // changed together with them.
    m.form = QStringLiteral("so_frmRemarkCode");
    m.table = QStringLiteral("soremark");
    m.keyColumn = QStringLiteral("uid");
    m.numberSource = QStringLiteral("no_remark");
    m.messageLabel = QStringLiteral("Remark Code : ");
    m.lookup = remarkList("Select a remark");
    keyentry::addMember(m);
}

// Multi-line text is kept with CR LF line ends, as the documents' remark boxes hold it.
QString stored(const QString& shown) {
    QString text = shown;
    // Expects bare LF, as the editor gives it; text that already had CR LF would get a second CR.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

MasterFormDescriptor so_frmRemarkCode::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("so_frmRemarkCode");
    d.caption = QStringLiteral(" Remark Maintenance");
    d.table = QStringLiteral("soremark");
    d.keyLabel = QStringLiteral("Code Name :");
    d.rightId = 20;
    d.numberSource = QStringLiteral("no_remark");
    d.lockKeyCaption = QStringLiteral("Remark Code");
    d.lockFormCaption = QStringLiteral("Remark Code Maintenance");
    d.requiredKeyLabel = QStringLiteral("Remark Code");
    d.notFoundText = QStringLiteral("Remark Code : ");
    d.duplicatePrefix = QStringLiteral("Remark Code : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Remark Code.!");
    d.deleteQuestion = QStringLiteral("Delete Current Remark Code Info ?");
    d.browseKeys = {QStringLiteral("Code Name [Remark Code]"),
                    QStringLiteral("Description [Remark Description]")};
    d.listDefinition = remarkList("Select a Remark");
    d.listWidthTwips = 1950;
    return d;
}

so_frmRemarkCode::so_frmRemarkCode(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    registerKeyEntry();
    btnList->setText(QStringLiteral("&List RemarkCode .."));
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Description :"), 120, 150, 1680);
    txtUname = new QPlainTextEdit(bkFrame);
    txtUname->setObjectName(QStringLiteral("txtUname"));
    txtUname->setGeometry(pixels(kBoxLeft), pixels(150), pixels(kBoxWidth), pixels(kBoxHeight));
    txtUname->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of putting a tab into the description.
    txtUname->setTabChangesFocus(true);
    txtUname->installEventFilter(this);
    connect(txtUname, &QPlainTextEdit::textChanged, this, &so_frmRemarkCode::limitDescription);
    // Called once the description box is in place. The size is the box's far edges plus a margin:
    // 1860 + 6600 + 240 = 8700 wide and 150 + 1275 + 150 = 1575 high.
    finishForm(kBoxLeft + kBoxWidth + 240, 150 + kBoxHeight + 150);
}

void so_frmRemarkCode::limitDescription() {
    // The record the server takes holds 255 characters: more is refused as typed or pasted.
    const QString text = stored(txtUname->toPlainText());
    // A line break counts as two characters here: 251 letters with 3 breaks are 254 on the screen
    // but 257 stored, and so are cut.
    if (text.size() <= kDescriptionLength)
        return;
    QString cut = text.left(kDescriptionLength);
    // The cut can fall between CR and LF. The CR left over is dropped, or it would not be turned
    // back into a line break below.
    if (cut.endsWith(u'\r'))
        cut.chop(1);
    cut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Without the block setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker block(txtUname);
    txtUname->setPlainText(cut);
    // setPlainText puts the cursor at the start, so it is moved to the end for typing to go on.
    txtUname->moveCursor(QTextCursor::End);
    Dialogs::beep();
}

// Only colours the box as the focus comes and goes; the event still passes to MasterForm and the
// editor.
bool so_frmRemarkCode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUname) {
        if (event->type() == QEvent::FocusIn)
            Module1::highlightField(txtUname);
        else if (event->type() == QEvent::FocusOut)
            Module1::unhighlightField(txtUname);
    }
    return MasterForm::eventFilter(watched, event);
}

FieldList so_frmRemarkCode::recordLayout() const {
    // The description's length is the constant that limitDescription cuts to, so a text the editor
    // accepts fits the field.
    return {{QStringLiteral("uid"), FieldType::Text, 10},
            {QStringLiteral("uname"), FieldType::Text, kDescriptionLength}};
}

void so_frmRemarkCode::fillFields(const Recordset& row) {
    // Kept exactly as the table holds it, apart from null becoming empty, while the editor gets
    // the LF form.
    m_storedDescription = Module1::nullToEmpty(row.value(u"uname"));
    QString shown = m_storedDescription;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtUname->setPlainText(shown);
}

void so_frmRemarkCode::clearFields() {
    txtUname->clear();
    m_storedDescription.clear();
}

void so_frmRemarkCode::writeFields(Recordset& rs) {
    rs.setValue(u"uname", stored(txtUname->toPlainText()));
}

QString so_frmRemarkCode::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_RemarkCode(key, mode, rs);
}

void so_frmRemarkCode::recordSaved() {
    // From now on the description just posted is the stored one; otherwise browsing would still
    // use the text from before the save.
    m_storedDescription = stored(txtUname->toPlainText());
}

QString so_frmRemarkCode::browseText(const QString& box) const {
    // With a record shown, browsing goes by its saved description even if the box has been edited
    // since; with none shown, by the typed text in its stored form, so that line breaks match the
    // table.
    if (box == txtUname->objectName())
        return recordShown() ? m_storedDescription : stored(txtUname->toPlainText());
    return MasterForm::browseText(box);
}
