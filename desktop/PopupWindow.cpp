/*
 * Gives the floating item windows their shared life cycle: load() runs the kind's own steps, then
 * sets the Auto switch and the position from the configuration, and unload() writes both back
 * once, from a close or from the destructor. In between, eventFilter turns focus and key events of
 * the item box into entering, leaving, moving on and completing. Leaving the box with a changed
 * text, or picking from the item lookup, ends in ms_txtItemNoLostFocus, where the kind looks the
 * item up. The free functions in popupwin do the text work (position, completion) and describe the
 * lookups.
 */
#include "desktop/PopupWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

using WindowPlacement::twips;

namespace popupwin {

QString positionText(double leftTwips, double topTwips) {
    // Single precision, as the values were kept; 'g' with enough digits drops a zero fraction.
    auto number = [](double v) { return QString::number(static_cast<float>(v), 'g', 9); };
    return number(leftTwips) + u':' + number(topTwips);
}

// Splits at the first colon and lets blanks stand around either number. "1500: 2250" is accepted;
// "1500:" fails on the empty half, and "1:2:3" fails because "2:3" is no number.
std::optional<QPointF> parsePosition(const QString& text) {
    const int colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool okLeft = false;
    bool okTop = false;
    const double left = text.left(colon).trimmed().toDouble(&okLeft);
    const double top = text.mid(colon + 1).trimmed().toDouble(&okTop);
    if (!okLeft || !okTop)
        return std::nullopt;
    return QPointF(left, top);
}

// With "ab" typed, the caret at 2 and "AB100" as first item, the result is "AB100", caret 2 and 3
// characters selected. The item's own spelling replaces what was typed.
Completion complete(const QString& typed, int caret, const QString& firstItem,
                    const QString& cellSeparator) {
    // Just the text before the caret has to match, ignoring case; whatever stood behind the caret
    // gives way to the item's tail. The size test keeps the selection length from going negative.
    if (caret > 0 && !firstItem.isEmpty() &&
        firstItem.left(caret).compare(typed.left(caret), Qt::CaseInsensitive) == 0 &&
        firstItem.size() >= caret)
        return {firstItem, caret, static_cast<int>(firstItem.size()) - caret};
    // A separator just before the last character starts the box over with that character: with "-"
    // as separator, "AB-7" becomes "7" with the caret behind it.
    if (!cellSeparator.isEmpty() && typed.size() > 1 &&
        typed.mid(typed.size() - 2, 1) == cellSeparator.left(1))
        return {typed.right(1), 1, 0};
    return {typed, caret, 0};
}

// Meant to run after the typed character is in the box, since it works from the text and caret as
// they stand. With the caret at the very start there is no prefix to complete, so no query is
// made.
void completeItemBox(QLineEdit* box) {
    const int caret = box->cursorPosition();
    if (caret == 0)
        return;
    const QString typed = box->text();
    QString first;
    // The whole text is sent, not just the part before the caret. A result without a row or
    // without uid leaves the first item empty, which complete() takes as no match.
    const Recordset rs = desk::gServer->Get_Any_First_Item(typed);
    if (!rs.eof() && rs.hasField(u"uid"))
        first = rs.text(u"uid");
    const Completion c = complete(typed, caret, first, desk::gMatrixItemSeparator);
    if (c.text == typed && c.selectionLength == 0)
        return;
    // setText would emit textChanged; blocked until the function returns, so slots connected to
    // the box do not react to the completion as if it were typing.
    QSignalBlocker block(box);
    box->setText(c.text);
    // The selection runs backwards from the end, so the cursor stays at the typed position. For
    // "AB100" it starts at 5 with length -3 and leaves the cursor at 2; a cursor at the end would
    // make the next key release treat the whole item as typed.
    if (c.selectionLength > 0)
        box->setSelection(c.caret + c.selectionLength, -c.selectionLength);
    else
        box->setCursorPosition(c.caret);
}

// The column settings are parallel lists, matched by position: price is the third field, so its
// title, width 10, alignment 1 and type c stand third too. A column added to one list needs an
// entry at the same place in the others.
lookup::LookupDefinition itemLookup(const QString& startId) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Item");
    d.argStartID = startId;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("item");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = QStringLiteral("uid,uname,price,stock,pline");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|5|");
    d.argFieldTitle = QStringLiteral("Item No.|Description|Unit Price|Stock on hand|Product Line");
    d.argFieldWidth = QStringLiteral("15,20,10,10,10");
    d.argFieldAlign = QStringLiteral("0,0,1,1,0");
    d.argFieldColor = QStringLiteral("2,1,,3,");
    d.argColDataType = QStringLiteral("s,s,c,i,s");
    return d;
}

// Laid out like itemLookup, with seven columns that are all listed as searchable. No
// argColDataType is given here.
lookup::LookupDefinition customerLookup(const QString& startId) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Customer");
    d.argStartID = startId;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("customer");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = QStringLiteral("Customer No|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    return d;
}

// The buttons are found by object name and skipped when not found, so renaming one in the lookup
// dialog would drop its adjustment without an error.
void showListOnly(const lookup::LookupDefinition& definition, QWidget* parent, QWidget* owner) {
    lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), parent);
    dlg.setPagingEnabled(false);
    dlg.set_InitialArgument(definition);
    if (auto* all = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll")))
        all->setEnabled(false);
    if (auto* sort = dlg.findChild<QPushButton*>(QStringLiteral("btnSort")))
        sort->setVisible(true);
    if (auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("btnOK")))
        ok->setVisible(false);
    // The flag is shared by the dialogs of the desktop; clearing it first keeps an earlier
    // dialog's OK from being taken for this one's.
    desk::gDialogOK = false;
    if (owner)
        owner->setFocus();
    Dialogs::execDialog(dlg);
}

}  // namespace popupwin

namespace {

QPushButton* makeSwitch(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    // A click leaves the focus in the item box, so pressing a switch does not count as leaving the
    // box and starts no lookup.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoFillBackground(true);
    return b;
}

}  // namespace

// Creates and wires the controls but reads no configuration. The hooks used by load() are virtual,
// and a call from this constructor would not reach the kind's overrides, so load() has to follow
// once the object is complete.
PopupWindow::PopupWindow(const ConfigKeys& keys, const ItemBoxRules& rules, QWidget* parent)
    : QDialog(parent), m_keys(keys), m_rules(rules) {
    // Closing deletes the object, so it must live on the heap, and a pointer kept elsewhere is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setModal(false);
    txtItemNo = new QLineEdit(this);
    txtItemNo->setObjectName(QStringLiteral("txtItemNo"));
    txtItemNo->setMaxLength(30);
    txtItemNo->installEventFilter(this);
    btnbrowseItem = new QPushButton(QStringLiteral("..."), this);
    btnbrowseItem->setObjectName(QStringLiteral("btnbrowseItem"));
    btnbrowseItem->setFocusPolicy(Qt::NoFocus);
    ribbonAuto = makeSwitch(QStringLiteral("ribbonAuto"), QStringLiteral("Auto"), this);
    ribbonSelect = makeSwitch(QStringLiteral("ribbonSelect"), QStringLiteral("Select"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setAutoDefault(false);
    btnbrowseItem->setAutoDefault(false);
    // Coloured once by hand, because toggled is emitted just on a change: a switch that stays up
    // would get no colour from the connections below.
    colourSwitch(ribbonAuto, switchDownColor());
    colourSwitch(ribbonSelect, switchDownColor());
    if (m_rules.upperCaseAndComplete)
        Module1::keepTextCase(txtItemNo, 1);

    connect(btnbrowseItem, &QPushButton::clicked, this, &PopupWindow::btnbrowseItem_Click);
    connect(btnClose, &QPushButton::clicked, this, &PopupWindow::btnClose_Click);
    connect(ribbonAuto, &QPushButton::toggled, this,
            [this] { colourSwitch(ribbonAuto, switchDownColor()); });
    connect(ribbonSelect, &QPushButton::toggled, this, [this](bool down) {
        colourSwitch(ribbonSelect, switchDownColor());
        selectChanged(down);
    });
}

// A popup destroyed with its owner form, without a close, still keeps its position and Auto
// switch (by the shared rules: the kind's own steps are gone with it).
PopupWindow::~PopupWindow() {
    // A window that was never loaded has not read its Auto switch, and saving it would put "N"
    // over a stored "Y".
    if (m_loaded && !m_unloaded)
        unload();
}

QColor PopupWindow::switchDownColor() {
    return QColor(255, 255, 239);
}

// The colour for the up state comes from the application's palette, since the button's own palette
// may still hold the down colour from the last call.
void PopupWindow::colourSwitch(QPushButton* button, const QColor& downColor) {
    QPalette pal = button->palette();
    const QColor face = QApplication::palette().color(QPalette::Button);
    pal.setColor(QPalette::Button, button->isChecked() ? downColor : face);
    button->setPalette(pal);
}

bool PopupWindow::autoDown() const {
    return ribbonAuto->isChecked();
}

bool PopupWindow::selectDown() const {
    return ribbonSelect->isChecked();
}

QString PopupWindow::configPath() const {
    return desk::gIniPath;
}

// Runs once. An error in the kind's steps is shown and the shared part still follows. Exactly "Y"
// presses Auto; any other text leaves it up. A kind without a position key returns before any
// placement, so placeWithoutPosition is not called for it either.
void PopupWindow::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        loadSteps();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    const QString autoValue = Module1::readIniValue(m_keys.section, m_keys.autoKey, configPath());
    ribbonAuto->setChecked(autoValue == QStringLiteral("Y"));
    if (m_keys.positionKey.isEmpty())
        return;
    // Kept as read, because unload() compares it with the final position to decide whether to
    // write.
    m_positionRead = Module1::readIniValue(m_keys.section, m_keys.positionKey, configPath());
    placeFromConfig(m_positionRead);
}

// The stored numbers are twips, rounded to whole ones before they become pixels. An empty text has
// no colon and so takes the other branch.
void PopupWindow::placeFromConfig(const QString& positionText) {
    if (const auto pos = popupwin::parsePosition(positionText))
        move(WindowPlacement::pixels(qRound(pos->x())), WindowPlacement::pixels(qRound(pos->y())));
    else
        placeWithoutPosition();
}

void PopupWindow::placeWithoutPosition() {
    placeAtActiveForm();
}

// If this popup is itself the active window, the parent's window is used instead. With neither at
// hand the popup stays where it is.
void PopupWindow::placeAtActiveForm() {
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this)
        active = parentWidget() ? parentWidget()->window() : nullptr;
    if (active)
        move(active->pos());
}

// As a child of the owner's window the popup is destroyed with it, and the destructor then saves
// its settings. A null owner just clears m_owner; the parent stays as it was.
void PopupWindow::set_ownerForm(QWidget* argOwnerForm) {
    m_owner = argOwnerForm;
    QWidget* ownerWindow = argOwnerForm ? argOwnerForm->window() : nullptr;
    if (ownerWindow && parentWidget() != ownerWindow) {
        // Reparenting a window resets its flags and hides it; keep both.
        const QPoint at = pos();
        const bool shown = isVisible();
        setParent(ownerWindow, windowFlags());
        move(at);
        if (shown)
            show();
    }
}

void PopupWindow::btnClose_Click() {
    close();
}

// Saves before the base handles the event, while the window still stands at the position to be
// stored.
void PopupWindow::closeEvent(QCloseEvent* event) {
    unload();
    QDialog::closeEvent(event);
}

// The steps are independent: a failed write is shown and the next one still runs. A position equal
// to the text read at load is not written again, while the Auto switch is written each time.
void PopupWindow::unload() {
    if (m_unloaded)
        return;
    // Set before the work, as a close is followed by the destructor and a message shown below
    // could let a second close in.
    m_unloaded = true;
    const QString path = configPath();
    if (writesPosition() && !m_keys.positionKey.isEmpty()) {
        // pos() includes the window frame, as move() does in placeFromConfig, so the window comes
        // back to the same corner.
        const QString now = popupwin::positionText(twips(pos().x()), twips(pos().y()));
        if (now != m_positionRead && !IniFile::write(path, m_keys.section, m_keys.positionKey, now))
            Module1::showErrorMessage(1, QStringLiteral("The window position could not be saved."));
    }
    if (!IniFile::write(path, m_keys.section, m_keys.autoKey,
                        autoDown() ? QStringLiteral("Y") : QStringLiteral("N")))
        Module1::showErrorMessage(1, QStringLiteral("The Auto switch could not be saved."));
    // An exception must not leave a Qt event handler or a destructor, and unload() is called from
    // both.
    try {
        unloadSteps();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Returning true consumes the key. Enter would otherwise reach QDialog, which may press a default
// button, and Tab would start Qt's own focus change.
bool PopupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtItemNo) {
        switch (event->type()) {
            case QEvent::FocusIn:
                itemBoxEntered(static_cast<QFocusEvent*>(event)->reason());
                break;
            case QEvent::FocusOut:
                itemBoxLeft();
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    moveOnFromItemBox(true);
                    return true;
                }
                // Shift+Tab can arrive as Backtab or as Tab with Shift, and both move back. With
                // Ctrl or Alt held the key goes on to the base.
                if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                    !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                    moveOnFromItemBox(key->key() == Qt::Key_Tab &&
                                      !(key->modifiers() & Qt::ShiftModifier));
                    return true;
                }
                if (key->key() == Qt::Key_F2) {
                    btnbrowseItem_Click();
                    return true;
                }
                break;
            }
            // Completion waits for the release, when the character of the press is already in the
            // text.
            case QEvent::KeyRelease:
                itemBoxKeyReleased(static_cast<QKeyEvent*>(event)->key());
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PopupWindow::itemBoxEntered(Qt::FocusReason reason) {
    Module1::highlightField(txtItemNo);
    // Back from another window (the item lookup closed without a choice, a message box) the
    // box was never left: what was typed before still counts as a change when it is left.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // The baseline for itemBoxLeft, which looks the item up when the text differs from it.
    m_itemOnEntry = txtItemNo->text();
}

void PopupWindow::itemBoxLeft() {
    Module1::unhighlightField(txtItemNo);
    // A message of the lookup takes the focus from the box while the box is being left.
    if (m_leavingItemBox || (m_rules.skipWhileSearchOpen && desk::gSearchOpen))
        return;
    // Entered and left with "A1", the box starts no lookup unless the kind asks for one on every
    // leave; left with "A2" it does.
    if (m_rules.classifyOnEveryLeave || txtItemNo->text() != m_itemOnEntry) {
        m_leavingItemBox = true;
        ms_txtItemNoLostFocus();
        m_leavingItemBox = false;
        // Read again after the lookup, since the kind may have changed the text; the result
        // becomes the new baseline.
        m_itemOnEntry = txtItemNo->text();
    }
}

void PopupWindow::moveOnFromItemBox(bool forward) {
    if (forward)
        Module1::sendTabKey(txtItemNo);
    else
        Focus::previous(txtItemNo);
    // Nothing else of the window takes the focus (the picture view): the box is left and
    // entered again where it is, so that the item typed is looked up all the same.
    if (focusWidget() == txtItemNo) {
        // No focus event has come in this case, so both halves are called by hand. The lookup may
        // move the focus itself, hence the second test, and the Tab reason makes itemBoxEntered
        // take a new baseline.
        itemBoxLeft();
        if (focusWidget() == txtItemNo)
            itemBoxEntered(Qt::TabFocusReason);
    }
}

// Enter is left out because its press has already moved on from the box. completeItemBox
// dereferences gServer, so the test for a server has to stand before the call.
void PopupWindow::itemBoxKeyReleased(int key) {
    if (!m_rules.upperCaseAndComplete || !desk::gAutoItemSearch || key == Qt::Key_Return ||
        key == Qt::Key_Enter || !desk::gServer)
        return;
    popupwin::completeItemBox(txtItemNo);
}

// The lookup starts from the present text. A pick is handed straight to itemPicked, because
// setText causes no focus event that would start the item's lookup.
void PopupWindow::btnbrowseItem_Click() {
    try {
        if (const auto pick = desk::pickFromLookup(this, popupwin::itemLookup(txtItemNo->text()))) {
            txtItemNo->setText(*pick);
            itemPicked();
        } else {
            itemNotPicked();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
