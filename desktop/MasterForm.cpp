/*
 * Drives a window that views, adds, edits and deletes one record at a time, with the table, texts
 * and variations taken from a descriptor. The constructor builds the shared controls; finishForm
 * lays them out and ends in view mode, so further commands have to be added before it. m_mode,
 * m_recordShown and the enabled buttons are the shared state: svenable opens entry, svdisable
 * closes it, and closeEvent reads the Cancel button to know whether entry is open. Add draws a
 * number, Edit locks the record and rereads it, and Save checks the input, fills an in-memory
 * recordset and posts it. Opened for a caller, the window starts Add by itself and answers through
 * desk::gDialogOK and desk::gDialogText.
 */
#include "desktop/MasterForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "base/DbError.h"
#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/Rights.h"
#include "desktop/ServerUnreachable.h"
#include "desktop/mm_BrowseOption.h"
#include "server/NumberSource.h"
#include "server/NumberWidths.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSurface.h"

namespace {

using WindowPlacement::pixels;

// Layout of the frame in twips.
constexpr int kMargin = 120;
constexpr int kTopRow = 120;
constexpr int kRowHeight = 375;
// Leaves a gap under the top row: the key box ends at 120 + 315 = 435, List and the ribbons at 90
// + 375 = 465, so 195 twips stay free above the record frame.
constexpr int kFrameTop = 660;
constexpr int kButtonHeight = 435;
constexpr int kRibbonWidths[] = {855, 735, 600};  // Browse, Menu, Out
constexpr int kRibbonGap = 60;
constexpr int kPanelOffset = 930;  // the browse panel's left edge, left of the Browse ribbon
constexpr int kListLeft = 3660;    // left edge of btnList
constexpr int kKeyLabelWidth = 1680;
constexpr quint32 kPressedBgr = 14737632;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

const QString kMenuSection = QStringLiteral("Menu Bar");

// The width a command needs for its caption whole: the style's frame and margins around the
// text (a size hint can leave the text a pixel short of its contents, and asks a minimum width
// that a short caption does not need).
int commandWidth(const QPushButton* b) {
    // The style is asked for the contents of a button 1000 pixels wide, an arbitrary width larger
    // than the margins; what is missing from 1000 is frame and margins. If the contents come out
    // 988 wide, margins is 12.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = QRect(0, 0, 1000, b->height());
    const int margins = opt.rect.width() -
                        b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    QString text = b->text();
    // Takes out the mnemonic marks but keeps a doubled ampersand as one: "Save && &Exit" becomes
    // "Save \x01 &Exit", then "Save \x01 Exit", then "Save & Exit". Removing the single marks
    // first would lose the literal ampersand too.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, b->fontMetrics().horizontalAdvance(line));
    // A caption of several lines needs the width of its longest line, not of the whole text.
    return widest + margins;
}

}  // namespace

MasterForm::MasterForm(MasterFormDescriptor descriptor, QWidget* parent)
    : QWidget(parent), m_desc(std::move(descriptor)) {
    // The body reads m_desc and not descriptor, which has been moved from by now.
    setObjectName(m_desc.formName);
    setWindowTitle(m_desc.caption);

    Label1_0 = new QLabel(m_desc.keyLabel, this);
    Label1_0->setObjectName(QStringLiteral("Label1(0)"));
    txtUid = new QLineEdit(this);
    txtUid->setObjectName(m_desc.keyBox);
    txtUid->setMaxLength(10);
    Label1_0->setBuddy(txtUid);
    btnList = new QPushButton(QStringLiteral("&List .."), this);
    btnList->setObjectName(QStringLiteral("btnList"));

    // A ribbon is a toggle: its checked state has already changed when clicked arrives, and the
    // handlers read it from there. The filled background lets the colour set by setRibbonColour
    // show, and without a focus policy a click leaves the focus in the box being used.
    auto ribbon = [this](const char* name, const QString& text) {
        auto* r = new QToolButton(this);
        r->setObjectName(QString::fromLatin1(name));
        r->setText(text);
        r->setCheckable(true);
        r->setAutoFillBackground(true);
        r->setFocusPolicy(Qt::NoFocus);
        return r;
    };
    ribbonBrowse = ribbon("ribbonBrowse", QStringLiteral("Browse"));
    ribbonMenu = ribbon("ribbonMenu", QStringLiteral("Menu"));
    ribbonIn = ribbon("ribbonIn", QStringLiteral("Out"));

    bkFrame = new QFrame(this);
    bkFrame->setObjectName(QStringLiteral("bkFrame"));
    bkFrame->setFrameShape(QFrame::StyledPanel);

    btnpanel = new QFrame(this);
    btnpanel->setObjectName(QStringLiteral("btnpanel"));
    auto command = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, btnpanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnAdd = command("btnAdd", QStringLiteral("&Add"));
    btnEdit = command("btnEdit", QStringLiteral("&Edit"));
    btnSave = command("btnSave", QStringLiteral("&Save"));
    btnCancel = command("btnCancel", QStringLiteral("&Cancel"));
    btnDelete = command("btnDelete", QStringLiteral("&Delete"));
    btnExit = command("btnExit", QStringLiteral("E&xit"));
    // The order here is the order from left to right in finishForm and the Tab order in
    // placeCommandsAfterFields. btnExit has to stay in the list, as addCommand inserts in front of
    // it.
    m_commands = {btnAdd, btnEdit, btnSave, btnCancel, btnDelete, btnExit};

    arwpanel = new QFrame(this);
    arwpanel->setObjectName(QStringLiteral("arwpanel"));
    arwpanel->setFrameShape(QFrame::StyledPanel);
    arwpanel->setAutoFillBackground(true);
    static const char* const arrows[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        btnarrow[i] = new QPushButton(QString::fromLatin1(arrows[i]), arwpanel);
        btnarrow[i]->setObjectName(QStringLiteral("btnarrow%1").arg(i));
        // Browsing must not take the focus: leaving the key box would run txtUid_LostFocus with
        // each step.
        btnarrow[i]->setFocusPolicy(Qt::NoFocus);
        btnarrow[i]->setGeometry(twips(30 + i * 285, 30, 285, 315));
        // The index says which way to go, following the captions: 0 first, 1 previous, 2 next, 3
        // last. It is captured by value because i is gone when the click comes.
        connect(btnarrow[i], &QPushButton::clicked, this, [this, i] { btnarrow_Click(i); });
    }
    lblBrowseBy = new QLabel(m_desc.browseLabel(0), arwpanel);
    lblBrowseBy->setObjectName(QStringLiteral("lblBrowseBy"));
    lblBrowseBy->setGeometry(twips(1230, 30, 1290, 315));
    btnBrowseBy = new QPushButton(QStringLiteral(".."), arwpanel);
    btnBrowseBy->setObjectName(QStringLiteral("btnBrowseBy"));
    btnBrowseBy->setGeometry(twips(2520, 30, 300, 315));
    btnBrowseBy->setFocusPolicy(Qt::NoFocus);
    btnX = new QPushButton(QStringLiteral("X"), arwpanel);
    btnX->setObjectName(QStringLiteral("btnX"));
    btnX->setGeometry(twips(2850, 30, 300, 315));
    btnX->setFocusPolicy(Qt::NoFocus);
    arwpanel->hide();

    menuTab = new QFrame(this);
    menuTab->setObjectName(QStringLiteral("menuTab"));
    menuTab->setFrameShape(QFrame::StyledPanel);
    menuTab->setAutoFillBackground(true);
    // The panel's one page caption, as a tab over its entries.
    auto* menuCaption = new QTabBar(menuTab);
    menuCaption->setObjectName(QStringLiteral("menuCaption"));
    menuCaption->addTab(QStringLiteral("--  Main Menu  --"));
    menuCaption->setFocusPolicy(Qt::NoFocus);
    menuCaption->setGeometry(twips(0, 0, m_desc.menuWidthTwips, kMenuCaptionTwips));
    btnMenuClose = new QPushButton(QStringLiteral("Close Menu"), menuTab);
    btnMenuClose->setObjectName(QStringLiteral("btnMenuClose"));
    // Entry 0 of the menu belongs to Close Menu; addMenuCommand counts from 1 for the form's own
    // entries.
    btnMenuClose->setGeometry(
        twips(60, menuEntryTop(0), m_desc.menuWidthTwips - 120, kMenuEntryHeightTwips));
    menuTab->hide();

    connect(btnAdd, &QPushButton::clicked, this, &MasterForm::btnAdd_Click);
    connect(btnEdit, &QPushButton::clicked, this, &MasterForm::btnEdit_Click);
    connect(btnSave, &QPushButton::clicked, this, &MasterForm::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &MasterForm::btnCancel_Click);
    connect(btnDelete, &QPushButton::clicked, this, &MasterForm::btnDelete_Click);
    connect(btnList, &QPushButton::clicked, this, &MasterForm::btnList_Click);
    connect(btnExit, &QPushButton::clicked, this, &MasterForm::btnExit_Click);
    connect(btnBrowseBy, &QPushButton::clicked, this, &MasterForm::btnBrowseBy_Click);
    connect(btnX, &QPushButton::clicked, this, [this] {
        // setChecked emits no clicked signal, so the handler that hides the arrow panel is called
        // by hand.
        ribbonBrowse->setChecked(false);
        ribbonBrowse_Click();
    });
    connect(ribbonBrowse, &QToolButton::clicked, this, &MasterForm::ribbonBrowse_Click);
    connect(ribbonMenu, &QToolButton::clicked, this, &MasterForm::ribbonMenu_Click);
    connect(ribbonIn, &QToolButton::clicked, this, &MasterForm::ribbonIn_Click);
    connect(btnMenuClose, &QPushButton::clicked, this, &MasterForm::btnMenuClose_Click);
    // Keys are upper case as typed, unless the box is locked.
    connect(txtUid, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing and not from setText, so the automatic-number text that
        // doadd writes keeps its spelling and still compares equal to kAutoNo.
        if (!txtUid->isReadOnly())
            Module1::setTextCase(txtUid, 1);
    });
    // Clicks into the key box and its gain and loss of focus are seen in eventFilter; without this
    // filter a click would not clear the shown record.
    txtUid->installEventFilter(this);
}

MasterForm::~MasterForm() = default;

QWidget* MasterForm::nameBox() const {
    // Searched by object name at each call, so the box may be created after the constructor has
    // run. The result is null when no child bears the name.
    return findChild<QWidget*>(m_desc.nameBox);
}

QLabel* MasterForm::addLabel(const QString& name, const QString& text, int left, int top,
                             int width) {
    auto* l = new QLabel(text, bkFrame);
    l->setObjectName(name);
    // The label starts 30 twips lower than a box given the same top but is 30 less high, so both
    // end at top + 315. Being on the box's row is also what lets captionOf find it.
    l->setGeometry(twips(left, top + 30, width, 285));
    return l;
}

QLineEdit* MasterForm::addBox(const QString& name, int left, int top, int width, int maxLength) {
    auto* b = new QLineEdit(bkFrame);
    // The object name has meaning: boxOfField finds the box of a field as "txt" plus the field's
    // name, and a name containing "name" makes showTextsFromTheirStart keep the beginning of long
    // texts in view.
    b->setObjectName(name);
    b->setGeometry(twips(left, top, width, 315));
    // A maxLength of 0 or less leaves Qt's own limit standing.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QPushButton* MasterForm::addCommand(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, btnpanel);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // Exit stays last, so the new command goes just before it. The position and width come from
    // finishForm, so the call must be made earlier; the click is left for the caller to connect.
    m_commands.insert(m_commands.indexOf(btnExit), b);
    return b;
}

QPushButton* MasterForm::addMenuCommand(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, menuTab);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (m_desc.menuEntriesAsKeys) {
        QFont small = b->font();
        small.setPointSizeF(8);
        b->setFont(small);
        // Left-aligned close to the edge: the longest entry, "  [ F5 ]   Sales History", whole.
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 1px;"));
    }
    // Counted before it is placed, so the first command gets entry 1, below Close Menu at entry 0,
    // and the third gets entry 3.
    ++m_menuCommands;
    b->setGeometry(twips(60, menuEntryTop(m_menuCommands), m_desc.menuWidthTwips - 120,
                         kMenuEntryHeightTwips));
    return b;
}

void MasterForm::removeCommand(QPushButton* command) {
    // The button goes on existing, so svenable and svdisable can still switch it. Taken out of the
    // list before finishForm, it leaves its share of the row to the others.
    command->hide();
    m_commands.removeOne(command);
}

void MasterForm::finishForm(int frameWidthTwips, int frameHeightTwips) {
    // A longer key caption moves the key box and List to the right; a key box widened for the
    // longest key moves List.
    const int keyShift = std::max(0, m_desc.keyLabelWidth - kKeyLabelWidth);
    // A caption 2100 twips wide gives a keyShift of 2100 - 1680 = 420 and puts the box at 2280;
    // one of 1680 or less leaves it at 1860.
    txtUid->setGeometry(twips(1860 + keyShift, kTopRow, 1740, 315));
    const int listShift = keyShift + WindowPlacement::twips(desk::fields::fit(txtUid));
    const int ribbonsWidth =
        kRibbonWidths[0] + kRibbonWidths[1] + kRibbonWidths[2] + 2 * kRibbonGap;
    const int listRight = kListLeft + m_desc.listWidthTwips;
    // The window is as wide as the wider of two demands: the record frame with its margins, or the
    // top row. With a List button of 1200 and no shift the row needs 4860 + 60 + 930 + 2310 + 120
    // = 8280 twips, so a frame narrower than 8040 is stretched to fit.
    const int width =
        std::max(frameWidthTwips + 2 * kMargin,
                 listRight + listShift + kRibbonGap + kPanelOffset + ribbonsWidth + kMargin);
    const int panelTop = kFrameTop + frameHeightTwips + kMargin;
    const int height = panelTop + kButtonHeight + 2 * kMargin;

    Label1_0->setGeometry(twips(kMargin, kTopRow + 45, m_desc.keyLabelWidth, 285));
    btnList->setGeometry(
        twips(kListLeft + listShift, kTopRow - 30, m_desc.listWidthTwips, kRowHeight));
    int left = width - kMargin - ribbonsWidth;
    QToolButton* ribbons[] = {ribbonBrowse, ribbonMenu, ribbonIn};
    for (int i = 0; i < 3; ++i) {
        ribbons[i]->setGeometry(twips(left, kTopRow - 30, kRibbonWidths[i], kRowHeight));
        left += kRibbonWidths[i] + kRibbonGap;
    }
    // Reaches from 930 twips left of the Browse ribbon to the right end of the Out ribbon, 930 +
    // 2310 = 3240 in all. While open it covers the ribbons, the pressed Browse included, which is
    // why it has its own X to close it.
    arwpanel->setGeometry(twips(width - kMargin - ribbonsWidth - kPanelOffset, kTopRow - 30,
                                kPanelOffset + ribbonsWidth, kRowHeight));
    bkFrame->setGeometry(twips(kMargin, kFrameTop, width - 2 * kMargin, frameHeightTwips));
    btnpanel->setGeometry(twips(kMargin, panelTop, width - 2 * kMargin, kButtonHeight + 60));
    // Equal buttons while every caption fits; else each as wide as its caption asks.
    const int step = (width - 2 * kMargin) / int(m_commands.size());
    int asked = 0;
    bool fits = true;
    for (QPushButton* b : std::as_const(m_commands)) {
        asked += WindowPlacement::twips(commandWidth(b)) + 60;
        fits = fits && WindowPlacement::twips(commandWidth(b)) <= step - 60;
    }
    int x = 0;
    // Else each its caption and an equal part of the room left, or, without room, a part in
    // proportion to its caption.
    const int room = width - 2 * kMargin - asked;
    for (QPushButton* b : std::as_const(m_commands)) {
        const int need = WindowPlacement::twips(commandWidth(b)) + 60;
        const int share = fits        ? step
                          : room >= 0 ? need + room / int(m_commands.size())
                                      : need * (width - 2 * kMargin) / asked;
        b->setGeometry(twips(x + 30, 30, share - 60, kButtonHeight));
        x += share;
    }
    // The width without the side menu, in pixels. placeSideMenu adds the menu's width to this and
    // not to the current width, so opening the menu repeatedly does not make the window grow. It
    // has to be set before readMenuKeys below.
    m_baseWidth = pixels(width);
    // The surface must exist before it is sized; placeSideMenu later takes the window's height
    // from it.
    makeSurface();
    sizeToSurface(QSize(pixels(width), pixels(height)));
    menuTab->setGeometry(
        twips(m_desc.menuLeftTwips < 0 ? width - m_desc.menuWidthTwips : m_desc.menuLeftTwips,
              kFrameTop, m_desc.menuWidthTwips, frameHeightTwips));
    // Both panels lie over other controls, the menu over the record frame and the arrows over the
    // ribbons, so they are lifted above controls created in the meantime.
    menuTab->raise();
    arwpanel->raise();

    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);
    // Load: view mode with an empty screen.
    try {
        // svdisable calls entryEnabled and clearscreen calls clearFields, which depend on the
        // form; an exception from them is shown instead of breaking off the building of the
        // window.
        svdisable();
        clearscreen();
        m_recordShown = false;
        // Comes last because a menu remembered as open is placed at once, which uses the base
        // width, the surface and the menu's position set above.
        readMenuKeys();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- the scrolled surface --------------------------------------------------------------------

void MasterForm::makeSurface() {
    // A second call changes nothing: one window has one surface.
    if (m_surface)
        return;
    WindowSurface* surface = WindowSurface::install(this);
    m_scroll = surface->scrollArea();
    m_surface = surface->surface();
}

void MasterForm::sizeToSurface(const QSize& size) {
    WindowSurface::of(this)->setFixedSize(size);
}

void MasterForm::showTextsFromTheirStart() {
    // A text the form puts into a box (a record shown, a name looked up) longer than the box
    // shows its beginning, not its end; a box being typed into keeps its caret.
    // Name boxes only: a code or item box keeps its caret for its completion.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().contains(u"name", Qt::CaseInsensitive))
            connect(box, &QLineEdit::textChanged, box, [box] {
                if (!box->hasFocus())
                    box->setCursorPosition(0);
            });
}

bool MasterForm::event(QEvent* event) {
    // Before the first show: controls a form made on the window after finishForm.
    if (event->type() == QEvent::Polish)
        showTextsFromTheirStart();
    return QWidget::event(event);
}

// --- state ----------------------------------------------------------------------------------

bool MasterForm::keyLocked() const {
    // The read-only state of the key box is itself the flag. It means that the number is assigned
    // by the save; doadd sets it and svdisable lifts it. Disabling the box is a separate thing,
    // used for editing and for viewers.
    return txtUid->isReadOnly();
}

void MasterForm::setKeyLocked(bool locked) {
    txtUid->setReadOnly(locked);
}

void MasterForm::svenable() {
    if (m_desc.frameFollowsMode)
        bkFrame->setEnabled(true);
    // The buttons also carry state: an enabled Cancel makes closeEvent refuse to close, and a
    // disabled Add keeps Form_Activate from starting a second one.
    btnAdd->setEnabled(false);
    btnEdit->setEnabled(false);
    btnSave->setEnabled(true);
    btnCancel->setEnabled(true);
    btnDelete->setEnabled(false);
    btnExit->setEnabled(false);
    btnList->setEnabled(false);
    // Browsing would replace the record being entered, so the arrow panel is closed and its ribbon
    // disabled. The handler is called directly because setChecked does not emit clicked.
    ribbonBrowse->setChecked(false);
    ribbonBrowse_Click();
    ribbonBrowse->setEnabled(false);
    entryEnabled(true);
}

void MasterForm::limitKeyForAdd() {
    // A new record's key takes no more than the narrowest place that stores the source's
    // numbers; a stored one is found and shown however long it is.
    const int longest = NumberWidths::limit(m_desc.numberSource);
    if (longest <= 0 || keyLocked() || longest >= txtUid->maxLength() ||
        txtUid->text().size() > longest)
        return;
    // Kept for svdisable, where a value above 0 means the box was narrowed. With 10 here and a
    // limit of 8, the box takes 8 characters during Add and 10 again afterwards.
    m_viewKeyLength = txtUid->maxLength();
    txtUid->setMaxLength(longest);
}

void MasterForm::svdisable() {
    // Widens the key box again before another record is looked up, so that a stored key longer
    // than the limit for new ones can be typed and shown whole.
    if (m_viewKeyLength > 0) {
        txtUid->setMaxLength(m_viewKeyLength);
        m_viewKeyLength = 0;
    }
    setKeyLocked(false);
    txtUid->setEnabled(true);
    if (m_desc.frameFollowsMode)
        bkFrame->setEnabled(false);
    btnAdd->setEnabled(true);
    // Edit and Delete follow m_recordShown as it stands now. Callers that empty the screen do so
    // first; showSaved, which sets the flag afterwards, enables the two buttons itself.
    btnEdit->setEnabled(m_recordShown);
    btnSave->setEnabled(false);
    btnCancel->setEnabled(false);
    btnDelete->setEnabled(m_recordShown);
    btnExit->setEnabled(true);
    btnList->setEnabled(true);
    ribbonBrowse->setEnabled(true);
    entryEnabled(false);
}

void MasterForm::clearscreen() {
    txtUid->clear();
    // Empties the form's own boxes. Clearing m_recordShown with them keeps btnEdit_Click and
    // btnDelete_Click from acting on a record that is no longer on the screen.
    clearFields();
    m_recordShown = false;
    m_shownKey.clear();
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
}

void MasterForm::forgetShownRecord() {
    // Unlike clearscreen this leaves the boxes as they are, but Edit and Delete have nothing to
    // work on until a record is shown or saved again.
    m_recordShown = false;
    m_shownKey.clear();
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
}

void MasterForm::setViewOnlyMode() {
    // The disabled key box makes txtUid_Click do nothing, so the record stays on the screen; Exit
    // and the Browse ribbon remain. The hidden Save button is also the sign by which writeMenuKeys
    // knows a viewer.
    txtUid->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{btnList, ribbonMenu, ribbonIn, btnAdd,
                                                      btnEdit, btnSave, btnCancel, btnDelete})
        w->hide();
}

QString MasterForm::message(const QString& text, int icon) {
    // Icon 2 gives the critical sign, other numbers the information sign. The text is returned
    // unchanged, so a caller can show a refusal and pass it on in one step.
    Dialogs::message(text, title(), icon == 2 ? MsgIcon::Critical : MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
    return text;
}

bool MasterForm::refuseDelete(const QString&) {
    // Default: nothing forbids the deletion. A form answering true has to tell the user why
    // itself, since btnDelete_Click then returns without a word.
    return false;
}

bool MasterForm::refuseShown(const Recordset&) {
    // Default: a record that was found is shown. On true showscreen empties the screen and shows
    // no message of its own.
    return false;
}

bool MasterForm::refuseEdit(const QString&) {
    // Default: the record may be edited. The question is put while the lock is already held and
    // the record freshly read, and true makes btnEdit_Click give the lock back.
    return false;
}

QString MasterForm::callerAnswer(const QString&) const {
    // The topic of the caller is passed in so that a form can answer differently for each; by
    // default the answer is the key.
    return txtUid->text();
}

void MasterForm::saveRefused(const QString& text) {
    Dialogs::message(text, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
}

QString MasterForm::deleteRecord(const QString& key) {
    // Table and key column are the form's own; the key, and the kind of a table of several
    // kinds, go in bound.
    QVariantList values{key};
    return desk::gServer->Delete_A_Record(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_desc.table, m_desc.keyField) +
            kindFilter(values),
        values);
}

QString MasterForm::kindFilter(QVariantList& values) const {
    if (m_desc.kindCondition.isEmpty())
        return {};
    // Adds the values to the list that already holds the key, so their order matches the
    // placeholders: the key's first, then those of the condition. The parentheses keep an OR
    // inside the condition from escaping the test on the key.
    values += m_desc.kindValues;
    return QStringLiteral(" AND (%1)").arg(m_desc.kindCondition);
}

void MasterForm::writeRecord(Recordset& rs) {
    // Field 0 takes the key, so recordLayout has to put the key first. The recordset lives in
    // memory, and nothing reaches the database before postRecord.
    rs.addNew();
    rs.setValue(0, txtUid->text());
    writeFields(rs);
    rs.update();
}

bool MasterForm::fillRecord(Recordset& rs) {
    try {
        writeRecord(rs);
        return true;
    } catch (const DbError& e) {
        // A text longer than its field is said by the box's caption, the box taking the focus.
        static const QRegularExpression tooSmall(
            QStringLiteral("The field '([^']+)' is too small.* at most (\\d+)\\)"));
        // Relies on the wording of the error: "The field 'address' is too small ... at most 40)"
        // yields address and 40. If that wording changes, the match fails and the user gets the
        // general error message instead of the box's caption.
        const QRegularExpressionMatch m = tooSmall.match(e.text());
        if (!m.hasMatch()) {
            Module1::showErrorMessage(m_desc.fillErrorCode, QString::fromStdString(e.what()));
            return false;
        }
        // Null when the field has no box named after it; the message then falls back to the bare
        // number of characters.
        QLineEdit* box = boxOfField(m.captured(1));
        const QString caption = box ? captionOf(box) : QString();
        message(caption.isEmpty()
                    ? QStringLiteral("A box holds more than the %1 characters it can save.")
                          .arg(m.captured(2))
                    : NumberWidths::tooLongText(caption, m.captured(2).toInt()),
                0);
        // Focus is given only to a box that can take it, not to one that is hidden or disabled.
        if (box && box->isVisible() && box->isEnabled())
            box->setFocus();
        return false;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(m_desc.fillErrorCode, QString::fromStdString(e.what()));
        return false;
    }
}

QLineEdit* MasterForm::boxOfField(const QString& field) const {
    // Letter case is ignored, so a field reported as "address" finds a box called txtAddress.
    const QString name = QStringLiteral("txt") + field;
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

QString MasterForm::captionOf(const QLineEdit* box) const {
    // The label that names the box: its buddy, else the nearest caption left of it on its row.
    const QLabel* named = nullptr;
    // Geometry is relative to the parent, so only labels with the same parent as the box can be
    // compared with it.
    const QRect at = box->geometry();
    for (QLabel* l : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->buddy() == box) {
            named = l;
            break;
        }
        // Among labels that end left of the box and overlap its row, the one reaching furthest
        // right wins: with labels ending at 40 and 90 before a box at 100, the second is taken.
        // Blank labels do not count.
        const QRect r = l->geometry();
        if (r.right() < at.left() && r.bottom() >= at.top() && r.top() <= at.bottom() &&
            !l->text().trimmed().isEmpty() && (!named || r.right() > named->geometry().right()))
            named = l;
    }
    if (!named)
        return {};
    QString text = named->text();
    // Reduces the caption to plain words for use in a sentence: "&Name.:" becomes "Name.:", then
    // loses the colon and the dot. A caption of nothing but such signs ends up empty, and
    // fillRecord treats that as no caption.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}

bool MasterForm::mf_CreateNewField(Recordset& rs) {
    try {
        // Replaces what rs held with an empty record set of the form's layout, made without asking
        // the server.
        rs = Recordset::inMemory(recordLayout());
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

// --- showing ----------------------------------------------------------------------------------

Recordset MasterForm::findRecord(const QString& key) {
    QVariantList values{key};
    // The names come from the descriptor and are put into the text; the key and the kind go in
    // bound. shownColumns has to contain the key field, because showscreen treats a row without it
    // as not found.
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(m_desc.shownColumns, m_desc.table, m_desc.keyField) +
                           kindFilter(values);
    return desk::gServer->Get_sqlResult(select, values);
}

void MasterForm::showscreen(const QString& key) {
    if (!desk::gServer)
        return;
    const Recordset row = findRecord(key);
    if (row.eof() || !row.hasField(m_desc.keyField)) {
        // The user is told which key was missing before the screen is cleared. The key box may be
        // disabled, as in a viewer, and is then not focused.
        message(m_desc.notFoundText + key + QStringLiteral(" not found!"), 0);
        clearscreen();
        if (txtUid->isEnabled())
            txtUid->setFocus();
        return;
    }
    if (refuseShown(row)) {
        clearscreen();
        return;
    }
    try {
        // Shows the key as stored, which may differ in spelling from the one asked for; m_shownKey
        // below is taken from the box after this.
        txtUid->setText(row.text(m_desc.keyField));
        fillFields(row);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // The numbers as leaving their boxes shows them, whatever the fill wrote.
    desk::showNumbers(this);

    const bool editable = m_mode != View || editableShown();
    btnEdit->setEnabled(editable);
    btnDelete->setEnabled(editable);
    // Still false where the record was not found or was refused, since clearscreen reset it there.
    // btnEdit_Click reads this flag to learn whether its second reading succeeded.
    m_recordShown = true;
    m_shownKey = txtUid->text();
}

// --- commands ---------------------------------------------------------------------------------

void MasterForm::btnAdd_Click() {
    doadd();
}

void MasterForm::doadd() {
    // A cachedAddRight of 0 or more selects the cached right; a negative one means that the right
    // "add" is checked under the form's rightId.
    if (m_desc.cachedAddRight >= 0
            ? !Module1::checkCachedRightShown(m_desc.cachedAddRight, 1)
            : !Module1::checkUserRight(m_desc.rightId, QStringLiteral("add")))
        return;
    try {
        const QString number = drawNumber();
        clearscreen();
        // Three kinds of answer are told apart: the automatic-number text, where the save assigns
        // the number and the box is locked; a number drawn now; and an empty text, where the user
        // types the key.
        if (number == QLatin1String(kAutoNo)) {
            setKeyLocked(true);
            txtUid->setText(number);
        } else if (!number.isEmpty()) {
            // An error or a refused right is shown, never taken for the number.
            if (NumberSource::isFailure(number)) {
                message(number, 0);
                return;
            }
            txtUid->setText(number);
        }
        // Comes after the key is filled in and perhaps locked, because both decide whether the box
        // may be narrowed.
        limitKeyForAdd();
        newRecord();
        m_mode = Add;
        // What is remembered of an earlier save belongs to the earlier record and must not be held
        // against the new one.
        m_lastSave.forget();
        svenable();
        // With a number in place the entry starts at the first field, without one in the key box.
        if (!number.isEmpty()) {
            if (QWidget* first = firstField())
                first->setFocus();
        } else {
            txtUid->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        // Returns to view mode with an empty screen, so that a failed start does not leave half a
        // new record open.
        clearscreen();
        svdisable();
        if (txtUid->isEnabled())
            txtUid->setFocus();
    }
}

QString MasterForm::drawNumber() {
    // The number source decides whether the answer is a number, the automatic-number text,
    // nothing, or a failure text; doadd sorts these out.
    return desk::gServer->Gets_NextNo(m_desc.numberSource);
}

QString MasterForm::savedNumber(const QString& key) const {
    if (key != QLatin1String(kAutoNo))
        return key;
    // What the save will draw: the source's next number as it stands now.
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT nprefix, ndigit, nnextno FROM no_setup WHERE sourcename = ?"),
        {m_desc.numberSource});
    if (row.eof() || !row.hasField(u"nnextno"))
        return {};
    return NumberSource::format(row.text(u"nprefix"), row.toInt(u"ndigit"),
                                NumberSource::leadingNumber(row.text(u"nnextno")));
}

bool MasterForm::refuseLongKey(const QString& key) {
    const int longest = NumberWidths::limit(m_desc.numberSource);
    // With the automatic-number text in the box, the number to come is measured and not that text,
    // so the user hears about it before the save draws one.
    if (longest <= 0 || key.isEmpty() || savedNumber(key).size() <= longest)
        return false;
    message(NumberWidths::tooLongText(m_desc.numberSource), 0);
    txtUid->setFocus();
    return true;
}

void MasterForm::btnEdit_Click() {
    if (!m_recordShown) {
        Module1::showErrorMessage(2);
        btnAdd->setFocus();
        return;
    }
    // Asked first, before the right is checked and the lock is taken, so a refusal here has
    // nothing to undo.
    if (refuseEditAtOnce(txtUid->text().trimmed()))
        return;
    if (!Module1::checkUserRight(m_desc.rightId, QStringLiteral("edit")))
        return;
    // This trimmed key is used for the lock, the reread and the release alike. Sets_Lock takes the
    // lock with 1 and gives it back with 2.
    const QString key = txtUid->text().trimmed();
    // The lock first, then the record as stored under it: what is edited is what the lock
    // protects.
    const QString refused =
        desk::gServer->Sets_Lock(m_desc.lockTableName(), m_desc.lockKeyCaption,
                                 m_desc.lockFormCaption, key, 1, desk::gWorkstation, desk::gUserId);
    // A refused lock leaves the shown record as it was.
    if (!refused.isEmpty()) {
        message(refused, 0);
        return;
    }
    // Still in view mode here, so editableShown has its say in whether the buttons stay enabled.
    showscreen(key);
    // Deleted meanwhile, or refused by what the form finds: nothing to edit, and the lock goes
    // back.
    if (!m_recordShown || refuseEdit(key)) {
        desk::gServer->Sets_Lock(m_desc.lockTableName(), m_desc.lockKeyCaption,
                                 m_desc.lockFormCaption, key, 2, desk::gWorkstation, desk::gUserId);
        return;
    }
    m_mode = Edit;
    m_lastSave.forget();
    svenable();
    // The key is what the lock was taken on, so it must not change during the edit; svdisable
    // enables the box again. This follows svenable so that switching the entry on cannot undo it.
    txtUid->setEnabled(false);
    if (QWidget* first = editFocus())
        first->setFocus();
}

bool MasterForm::ckinput() {
    try {
        // The checks run in a fixed order: the form's early ones, the key present, the fields, the
        // key's spelling and length, whether it is free, and last the record as a whole. The first
        // refusal ends the save.
        if (!checkBeforeKey())
            return false;
        if (m_desc.keyCheckedBeforeSave && Module1::requireField(txtUid, m_desc.requiredKeyLabel))
            return false;
        if (!checkFields())
            return false;
        // The automatic-number text is left alone: in upper case it would no longer equal kAutoNo
        // and would be taken for a typed key.
        if (txtUid->text() != QLatin1String(kAutoNo))
            txtUid->setText(txtUid->text().trimmed().toUpper());
        const QString key = txtUid->text();
        // A stored record keeps its key, however long: only a new one is measured.
        if (m_mode == Add && refuseLongKey(key))
            return false;
        if (m_desc.keyCheckedBeforeSave && m_mode == Add && key != QLatin1String(kAutoNo)) {
            // The exact answer "Not Found" means the key is free. An unreachable server is sorted
            // out first, or its text would be reported as a duplicate. The kind is left out of the
            // condition, so a key used by another kind of the same table counts as taken.
            const QString found = desk::gServer->Gets_FindRecord(
                QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(m_desc.keyField, m_desc.table),
                {key});
            if (desk::isServerUnreachable(found)) {
                saveRefused(desk::unreachableSave(found, desk::documentNoun(m_desc.caption)));
                return false;
            }
            if (found != QLatin1String("Not Found")) {
                message(m_desc.duplicatePrefix + key + m_desc.duplicateSuffix, 0);
                txtUid->setFocus();
                return false;
            }
        }
        return checkRecord();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool MasterForm::settleLastSave() {
    // btnSave_Click goes on only when this answers true. If the earlier save turns out to have
    // been stored after all, its result is shown as a normal save would show it, with the key box
    // standing in when no number is known.
    return m_lastSave.proceed(
        desk::documentNoun(m_desc.caption),
        [this] {
            // Stored before: not stored again.
            const QString number = m_lastSave.storedNumber();
            showSaved(number.isEmpty() ? txtUid->text() : number);
        },
        [this](const QString& said) { saveRefused(said); });
}

void MasterForm::btnSave_Click() {
    // A number box holding no number would be stored as 0: nothing is written until it is put
    // right. The document and cash forms save through here too.
    if (!desk::numberBoxesValid(this) || !settleLastSave() || !ckinput())
        return;
    // Created after the checks, so their messages appear under the normal cursor; it ends with the
    // method on whichever path that returns.
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    // The same variable goes to postRecord and then to showSaved, so a number the posting writes
    // into it is the one shown, not the text in the box.
    QString key = txtUid->text();
    QString refused;
    if (!fillRecord(rs))
        return;
    try {
        refused = postRecord(key, m_mode, rs);
    } catch (const DbError& e) {
        // An unreachable server leaves open whether the record was stored. It is therefore turned
        // into a refusal and handed to m_lastSave, which settleLastSave consults on the next try;
        // other database errors are just shown.
        if (!e.isServerUnreachable()) {
            Module1::showErrorMessage(3, QString::fromStdString(e.what()));
            return;
        }
        refused = clsServer::Gets_ErrorText({}, e);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    if (!refused.isEmpty()) {
        // Nothing was stored, or it may have been and the next save asks first: the form stays
        // as it is, in Add or Edit, for the next try.
        saveRefused(m_lastSave.answered(refused, desk::documentNoun(m_desc.caption)));
        return;
    }
    showSaved(key);
}

void MasterForm::showSaved(const QString& key) {
    txtUid->setText(key);
    // Entry is closed before anything else, since close() below would be refused while Cancel is
    // enabled. m_recordShown can still be false after an Add, which is why Edit and Delete are
    // enabled by hand.
    svdisable();
    m_recordShown = true;
    m_shownKey = key;
    btnEdit->setEnabled(true);
    btnDelete->setEnabled(true);
    Dialogs::beep();
    m_mode = View;
    btnAdd->setFocus();
    recordSaved();
    // The saved numbers as a reload would show them: typed but not left, or written by the save.
    desk::showNumbers(this);
    // A window opened for a caller has done its work with the save: it leaves the answer in the
    // shared dialog variables and closes.
    if (m_desc.callerContexts.contains(m_linkTopic)) {
        desk::gDialogOK = true;
        desk::gDialogText = callerAnswer(m_linkTopic);
        close();
    }
}

void MasterForm::btnCancel_Click() {
    if (!m_desc.cancelQuestion.isEmpty() &&
        Dialogs::message(m_desc.cancelQuestion, title(), MsgIcon::Question, MsgButtons::YesNo,
                         MsgAnswer::No, this) != MsgAnswer::Yes)
        return;
    const QString key = txtUid->text();
    // A release that failed: the user decides whether to cancel anyway.
    auto cancelAnyway = [this](QString refused) {
        // Answers true at once when nothing was refused. The text is taken by value because the
        // notice about clearing locks is added to it before it becomes the question.
        if (refused.isEmpty())
            return true;
        Module1::addLockClearNotice(refused, QStringLiteral("cancel"));
        return Dialogs::message(refused, title(), MsgIcon::Question, MsgButtons::YesNo,
                                MsgAnswer::No, this) == MsgAnswer::Yes;
    };
    if (m_mode == Add) {
        // Only a number really drawn can be given back: the automatic-number text and an empty key
        // stand for none.
        if (m_desc.cancelGivesNumberBack && key != QLatin1String(kAutoNo) && !key.isEmpty()) {
            QString number = key;
            desk::gServer->Cancels_NextNo(m_desc.numberSource, number);
        }
        if (!cancelAnyway(releaseOtherLocks()))
            return;
    } else if (m_mode == Edit) {
        // The record's own lock goes first, then the others the form holds. When the user answers
        // No to a failed release, the method returns with the entry still open and its boxes
        // untouched.
        if (!cancelAnyway(desk::gServer->Sets_Lock(m_desc.lockTableName(), m_desc.lockKeyCaption,
                                                   m_desc.lockFormCaption, key, 2,
                                                   desk::gWorkstation, desk::gUserId)))
            return;
        if (!cancelAnyway(releaseOtherLocks()))
            return;
    }
    // Cleared before svdisable, which would otherwise enable Edit and Delete for the record that
    // was left.
    clearscreen();
    svdisable();
    m_mode = View;
    m_lastSave.forget();
    m_recordShown = false;
    txtUid->setFocus();
    if (m_desc.callerContexts.contains(m_linkTopic)) {
        if (m_desc.cancelClearsDialogOK)
            desk::gDialogOK = false;
        close();
    }
}

void MasterForm::btnDelete_Click() {
    if (!m_recordShown) {
        Module1::showErrorMessage(2);
        return;
    }
    const QString key = txtUid->text();
    // The order is the form's refusal, the question, the right, then the lock, so no lock is held
    // while the question waits for an answer.
    if (refuseDelete(key))
        return;
    // With a suffix the key is set between the two parts, so the question names the record;
    // without one the text is used as it stands.
    const QString question = m_desc.deleteQuestionSuffix.isEmpty()
                                 ? m_desc.deleteQuestion
                                 : m_desc.deleteQuestion + key + m_desc.deleteQuestionSuffix;
    if (Dialogs::message(question, QStringLiteral("Confirm Delete"), MsgIcon::Question,
                         MsgButtons::YesNo, MsgAnswer::No, this) != MsgAnswer::Yes)
        return;
    if (!Module1::checkUserRight(m_desc.rightId, QStringLiteral("void")))
        return;
    // The lock keeps a record from being deleted while another workstation has it open for
    // editing. If it is refused, nothing is deleted.
    if (m_desc.deleteUnderLock) {
        const QString held = desk::gServer->Sets_Lock(m_desc.lockTableName(), m_desc.lockKeyCaption,
                                                      m_desc.lockFormCaption, key, 1,
                                                      desk::gWorkstation, desk::gUserId);
        if (!held.isEmpty()) {
            message(held, 0);
            return;
        }
    }
    // The result is kept so that the lock goes back whether or not the deletion succeeded, before
    // the method decides what to do with the screen.
    const bool deleted = deleteShown(key);
    if (m_desc.deleteUnderLock)
        desk::gServer->Sets_Lock(m_desc.lockTableName(), m_desc.lockKeyCaption,
                                 m_desc.lockFormCaption, key, 2, desk::gWorkstation, desk::gUserId);
    if (!deleted)
        return;
    clearscreen();
    btnAdd->setFocus();
}

bool MasterForm::deleteShown(const QString& key) {
    // A record another workstation removed meanwhile is no silent success.
    QVariantList values{key};
    const QString found = desk::gServer->Gets_FindRecord(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(m_desc.keyField, m_desc.table) +
            kindFilter(values),
        values);
    if (found == QLatin1String("Not Found")) {
        message(m_desc.notFoundText + key + QStringLiteral(" not found!"), 2);
        clearscreen();
        return false;
    }
    const QString refused = deleteRecord(key);
    // The text from refusalShown marks a refusal the user has already been told, so it is not
    // shown a second time.
    if (refused == refusalShown())
        return false;
    if (!refused.isEmpty()) {
        message(refused, 2);
        return false;
    }
    return true;
}

void MasterForm::btnList_Click() {
    try {
        desk::LookupPickOptions options;
        options.unpaged = m_desc.listWithoutPaging;
        // Leaving the list without a choice gives no value, and the record on the screen stays.
        if (const auto pick = desk::pickFromLookup(this, m_desc.listDefinition, options))
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void MasterForm::btnExit_Click() {
    close();
}

void MasterForm::closeEvent(QCloseEvent* event) {
    // An enabled Cancel means that an Add or Edit is open. Closing then would leave its locks or
    // drawn number behind, so the window stays and points to Cancel.
    if (btnCancel->isEnabled()) {
        message(QStringLiteral("Cancel the transaction first !"), 0);
        event->ignore();
        btnCancel->setFocus();
        return;
    }
    // A window can be closed more than once, for example when it is shown again; the menu settings
    // and the form's own ending run the first time. An error there is shown but does not keep the
    // window open.
    if (!m_unloaded) {
        m_unloaded = true;
        try {
            writeMenuKeys();
            unloading();
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
        // Without a confirmed answer an old text is removed, so the caller cannot take it for the
        // user's choice.
        if (m_linkTopic == QLatin1String("LOOKUP") && !desk::gDialogOK)
            desk::gDialogText.clear();
    }
    event->accept();
}

// --- caller context ---------------------------------------------------------------------------

void MasterForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event at each showing, but the Tab order needs to be set once, after the
    // form's boxes exist.
    if (!m_commandsOrdered) {
        m_commandsOrdered = true;
        placeCommandsAfterFields();
    }
    // Waits for the event loop, so that an Add for a caller, with its possible message boxes,
    // starts once the showing is finished.
    QTimer::singleShot(0, this, &MasterForm::Form_Activate);
}

void MasterForm::placeCommandsAfterFields() {
    // The frame's commands exist before the form's boxes do, so they would come between the
    // key box and the first box; Tab leads from the key box into the record and reaches the
    // commands after its last box.
    QWidget* last = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to this window. Whatever was met
    // last inside the frame and takes the focus is the place after which the commands are hung.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (bkFrame->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            last = w;
    }
    if (!last)
        return;
    for (QPushButton* b : std::as_const(m_commands)) {
        // Each command is hung behind the one before it, giving last box, Add, Edit and so on in
        // the order of m_commands, with commands added by the form in their place.
        setTabOrder(last, b);
        last = b;
    }
}

void MasterForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void MasterForm::Form_Activate() {
    // Once per opening: a refused Add would otherwise come back with every activation, the
    // refusal's own box included.
    if (!m_desc.callerContexts.contains(m_linkTopic) || !btnAdd->isEnabled() || !isVisible() ||
        m_lookupAddStarted)
        return;
    // Set before the Add starts, because a message box opened by it gives the window back its
    // activation on closing and would come through here again.
    m_lookupAddStarted = true;
    startForCaller();
}

void MasterForm::startForCaller() {
    auto* carried =
        m_desc.lookupAddBox.isEmpty() ? txtUid : findChild<QLineEdit*>(m_desc.lookupAddBox);
    if (!carried)
        carried = txtUid;
    // Read before doadd, which clears the screen and with it the value the caller handed over.
    const QString proposed = carried->text();
    doadd();
    // Nothing handed over leaves what Add put there ("Auto No." in the key box).
    if (!proposed.isEmpty())
        carried->setText(proposed);
    // A value in a box of the record starts it whatever it holds; in the key box only a key.
    if (carried != txtUid || !proposed.isEmpty())
        if (QWidget* field = lookupAddField())
            field->setFocus();
}

// --- key box ----------------------------------------------------------------------------------

bool MasterForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUid) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                txtUid_Click();
                break;
            case QEvent::FocusIn:
                // Put off until the focus change is over, so that it follows the highlighting
                // installed by finishForm. A locked key cannot be typed over and should not look
                // as if it could.
                if (keyLocked())
                    QTimer::singleShot(0, txtUid, [this] { Module1::unhighlightField(txtUid); });
                break;
            case QEvent::FocusOut:
                // Leaving for another window (a message box) is not leaving the box.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                    static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                    QTimer::singleShot(0, this, &MasterForm::txtUid_LostFocus);
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MasterForm::txtUid_Click() {
    // In Add or Edit a click must not wipe the entry. In view mode it empties the form, ready for
    // another key to be typed.
    if (m_mode != View || !txtUid->isEnabled())
        return;
    clearscreen();
    m_recordShown = false;
    svdisable();
}

void MasterForm::txtUid_LostFocus() {
    if (!keyLocked())
        Module1::unhighlightField(txtUid);
    // A form without an entry in the keyentry table gets no further handling when its key box is
    // left.
    if (const keyentry::Member* row = keyentry::member(m_desc.formName))
        keyentry::keyLeft(*this, *row);
}

// --- browsing ---------------------------------------------------------------------------------

void MasterForm::ribbonBrowse_Click() {
    setRibbonColour(ribbonBrowse);
    arwpanel->setVisible(ribbonBrowse->isChecked());
}

void MasterForm::btnarrow_Click(int index) {
    BusyCursor busy;
    try {
        int browseKey = 0;
        // Compares the caption with the choices from 1 on; a caption matching none of them leaves
        // 0, browsing by key. Should two choices bear the same caption, the later one counts.
        for (int i = 1; i < m_desc.browseKeys.size(); ++i)
            if (lblBrowseBy->text() == m_desc.browseLabel(i))
                browseKey = i;
        const bool byName = browseKey > 0 || !m_desc.keyBrowseField.isEmpty();
        // Choice 1 is the name, and further ones come from the lists with an offset of 2, so
        // choice 3 reads entry 1. Field and box lists must therefore run in step. Even choice 0
        // uses a description when keyBrowseField is set.
        const QString descField = browseKey > 1   ? m_desc.moreBrowseFields.value(browseKey - 2)
                                  : browseKey > 0 ? m_desc.nameField
                                                  : m_desc.keyBrowseField;
        const QString descBox = browseKey > 1   ? m_desc.moreBrowseBoxes.value(browseKey - 2)
                                : browseKey > 0 ? m_desc.nameBox
                                                : m_desc.keyBrowseBox;
        QString key = txtUid->text();
        QString description;
        // The positions are fixed by what browseRecord expects: 2 the table, 3 the condition, 4
        // the order, 6 the key field, 10 the description field. The parts are joined with '^', so
        // none of them may contain that sign.
        QStringList f(Module1::kLookupFields);
        f[1] = QStringLiteral("select top 1");
        const QString keyField =
            m_desc.browseKeyField.isEmpty() ? m_desc.keyField : m_desc.browseKeyField;
        f[2] = m_desc.browseTable.isEmpty() ? m_desc.table : m_desc.browseTable;
        f[3] = m_desc.browseCondition;
        f[6] = keyField;
        f[7] = QStringLiteral(">=");
        f[11] = QStringLiteral(">=");
        if (byName) {
            const QString shown = browseText(descBox);
            // Where the descriptor wants the text as shown, an empty box is passed as one blank.
            // Otherwise First passes nothing, Last a blank, and the two steps between them the
            // text in the box.
            if (m_desc.browseDescriptionAsShown)
                description = !shown.isEmpty() ? shown : QStringLiteral(" ");
            else
                description = index == 0 ? QString() : index == 3 ? QStringLiteral(" ") : shown;
            // The key is the second sort field, so records with the same description keep a
            // definite order.
            f[4] = QStringLiteral("order by %1 ASC ,%2").arg(descField, keyField);
            f[5] = QStringLiteral("ASC");
            f[10] = descField;
        } else {
            f[4] = QStringLiteral("order by ") + keyField;
        }
        const QString found =
            Module1::browseRecord(QString(), key, description, index, f.join(u'^'));
        // No record in that direction: the screen stays and a beep says so.
        if (found.isEmpty())
            Dialogs::beep();
        else
            showscreen(found);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

QString MasterForm::browseText(const QString& box) const {
    // Reads line edits only; a box of another kind, or none, counts as an empty text.
    const auto* name = findChild<QLineEdit*>(box);
    return name ? name->text() : QString();
}

void MasterForm::btnBrowseBy_Click() {
    mm_BrowseOption chooser(this);
    // Stops at the number of options the dialog has, even when the descriptor lists more.
    for (int i = 0; i < m_desc.browseKeys.size() && i < mm_BrowseOption::kOptions; ++i)
        chooser.setChoice(i, m_desc.browseKeys[i]);
    chooser.setBrowseBy(lblBrowseBy->text());
    // Reset first, so that an answer left over from another dialog is not mistaken for a choice
    // here. The text taken over is later compared with browseLabel in btnarrow_Click.
    desk::gDialogOK = false;
    Dialogs::execDialog(chooser);
    if (desk::gDialogOK)
        lblBrowseBy->setText(desk::gDialogText);
}

// --- side menu --------------------------------------------------------------------------------

void MasterForm::setRibbonColour(QToolButton* ribbon) {
    QPalette p = ribbon->palette();
    // A released ribbon takes the button colour of the window itself, not that of its own palette,
    // which still holds the pressed colour.
    p.setColor(QPalette::Button, ribbon->isChecked() ? Focus::fromBgr(kPressedBgr)
                                                     : palette().color(QPalette::Button));
    ribbon->setPalette(p);
}

bool MasterForm::menuPressed() const {
    return ribbonMenu->isChecked();
}

bool MasterForm::menuInPressed() const {
    return ribbonIn->isChecked();
}

void MasterForm::placeSideMenu() {
    // Brings a maximised or minimised window back to its normal state, so that the new size can
    // take effect.
    setWindowState(Qt::WindowNoState);
    setRibbonColour(ribbonMenu);
    setRibbonColour(ribbonIn);
    const int panel = pixels(m_desc.menuWidthTwips);
    // Only both ribbons together widen the window. With a base width of 800 pixels and a
    // right-aligned panel of 200, the menu goes from 600 to 800 and the window grows to 1000, so
    // the menu fills the added strip. With Menu alone it lies over the record at 600.
    const bool beside = ribbonMenu->isChecked() && ribbonIn->isChecked();
    sizeToSurface(QSize(m_baseWidth + (beside ? panel : 0), m_surface->height()));
    const int left = m_desc.menuLeftTwips < 0 ? m_baseWidth - panel : pixels(m_desc.menuLeftTwips);
    menuTab->move(beside ? left + panel : left, menuTab->y());
    menuTab->setVisible(ribbonMenu->isChecked());
}

void MasterForm::ribbonMenu_Click() {
    if (m_desc.menuKey.isEmpty() && !m_desc.sideMenuWithoutKeys) {
        // The click has already pressed the ribbon, so a form without a side menu has to release
        // it again.
        ribbonMenu->setChecked(false);
        return;
    }
    placeSideMenu();
}

void MasterForm::ribbonIn_Click() {
    if (m_desc.menuKey.isEmpty() && !m_desc.sideMenuWithoutKeys) {
        ribbonIn->setChecked(false);
        return;
    }
    placeSideMenu();
}

void MasterForm::btnMenuClose_Click() {
    // Out keeps its state, so the menu opens in the same place the next time.
    ribbonMenu->setChecked(false);
    placeSideMenu();
}

QString MasterForm::menuIniPath() const {
    return desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
}

void MasterForm::readMenuKeys() {
    if (m_desc.menuKey.isEmpty())
        return;
    const QString path = menuIniPath();
    // Anything other than "Y", a missing entry included, means released. setChecked does not emit
    // clicked, so placeSideMenu is called once, after both ribbons are set.
    ribbonMenu->setChecked(IniFile::read(path, kMenuSection, m_desc.menuKey) == u"Y");
    ribbonIn->setChecked(IniFile::read(path, kMenuSection, m_desc.menuInKey) == u"Y");
    placeSideMenu();
}

void MasterForm::writeMenuKeys() {
    // A form turned into a viewer (Save hidden) keeps the workstation's menu settings.
    if (m_desc.menuKey.isEmpty() || btnSave->isHidden())
        return;
    const QString path = menuIniPath();
    // Both states are written, the released one as "N", so that closing the menu is remembered as
    // well as opening it.
    IniFile::write(path, kMenuSection, m_desc.menuKey,
                   ribbonMenu->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    IniFile::write(path, kMenuSection, m_desc.menuInKey,
                   ribbonIn->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}
