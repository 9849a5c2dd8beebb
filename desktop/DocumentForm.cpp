/*
 * Drives a document entry form of one to three pages: it builds the pages and commands, turns
 * pages, opens the document lists, and runs the locks and questions around editing and voiding.
 * The constructor creates the controls from a descriptor, and finishDocument later sizes them,
 * fills the combos and sets up the first page. The page buttons, the focus and the shortcuts turn
 * pages by setting the tab index, and the index change runs bkTab_Click, which decides what is
 * enabled for the page and mode. The frame's add, edit and save steps come in through newRecord,
 * refuseEdit and postRecord. Refusals travel as text, where an empty string means go on.
 */
#include "desktop/DocumentForm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/KeyEntry.h"
#include "desktop/Rights.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// These sizes are in twips; pixels and twips convert them at the moment a control is placed.
constexpr int kTabBarHeight = 420;  // the page tabs above a page's content
constexpr int kPanelMargin = 60;    // the customer panel inside its page
constexpr int kPageButtonWidth = 1095;
constexpr int kPageButtonHeight = 375;

using WindowPlacement::twips;

}  // namespace

// Runs in the initializer of the base class, before m_doc exists, so it may work from d alone. The
// copy keeps just the MasterFormDescriptor part of d.
MasterFormDescriptor DocumentForm::frameDescriptor(const DocumentFormDescriptor& d) {
    MasterFormDescriptor frame = d;
    // A menu key given by the form wins. Otherwise it is derived from the form name, and a derived
    // key "Abc" also sets menuInKey to "AbcIn"; when nothing can be derived, both stay as they
    // were given.
    if (frame.menuKey.isEmpty()) {
        frame.menuKey = docform::menuKeyOf(frame.formName);
        if (!frame.menuKey.isEmpty())
            frame.menuInKey = frame.menuKey + QStringLiteral("In");
    }
    frame.keyBox = QStringLiteral("txtTransnum");
    // The list command stands at least this wide beside the number box (finishDocument), and
    // the form is as wide as the two and the ribbons take.
    frame.listWidthTwips = std::max(kListWidth, d.listWidthTwips);
    frame.menuWidthTwips = kMenuWidth;
    frame.menuEntriesAsKeys = true;
    // The side panel stands at the form's right edge.
    frame.menuLeftTwips = d.formWidthTwips - kMenuWidth - 120;
    frame.cancelQuestion = QStringLiteral("Do you want to cancel ?");
    frame.cancelClearsDialogOK = true;
    // The pages turn in view mode too; the page panels follow the mode instead.
    frame.frameFollowsMode = false;
    return frame;
}

DocumentForm::DocumentForm(DocumentFormDescriptor descriptor, QWidget* parent)
    : MasterForm(frameDescriptor(descriptor), parent), m_doc(std::move(descriptor)) {
    // Copies the completed frame settings back over the base part of m_doc, so that values filled
    // in by frameDescriptor, such as menuKey and keyBox, read the same through m_doc as through
    // the frame. The document's own fields are not touched.
    static_cast<MasterFormDescriptor&>(m_doc) = MasterForm::descriptor();
    bkFrame->setFrameShape(QFrame::NoFrame);

    btnPrint = addCommand(QStringLiteral("btnPrint"), QStringLiteral("    &Print"));
    connect(btnPrint, &QPushButton::clicked, this, &DocumentForm::btnPrint_Click);

    bkTab = new QTabWidget(bkFrame);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    // All three frames are created whatever the page count, so the rest of the class can use them
    // without a null test.
    QFrame** pages[] = {&bkFrame1, &bkFrame2, &bkFrame3};
    for (int i = 0; i < 3; ++i) {
        *pages[i] = new QFrame;
        (*pages[i])->setObjectName(QStringLiteral("bkFrame%1").arg(i + 1));
        // With lastPage() at 2, indexes 0 and 1 become tabs and bkFrame3 goes to the else branch.
        if (i < lastPage()) {
            bkTab->addTab(*pages[i], m_doc.pageCaptions.value(i));
        } else {
            // Never shown: the pages beyond the one hold nothing.
            (*pages[i])->setParent(bkFrame);
            (*pages[i])->hide();
        }
    }
    bkTab->setTabBarAutoHide(m_doc.singlePage);
    // The label belongs to bkFrame, not to a page, so it stays in view when the pages turn.
    lblStatus = new QLabel(bkFrame);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);

    // The panel starts on page 1; bkTab_Click gives it another parent when the totals page shows
    // it too.
    bkCustPanel = new QFrame(bkFrame1);
    bkCustPanel->setObjectName(QStringLiteral("bkCustPanel"));
    bkCustPanel->setFrameShape(QFrame::StyledPanel);

    auto pageButton = [this](QWidget* page, const char* name, const QString& text) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // The filter reports the focus arriving and the mouse press, which eventFilter acts on
        // before or without a click.
        b->installEventFilter(this);
        return b;
    };
    btnNext1 = pageButton(bkFrame1, "btnNext1", QStringLiteral("Next >>"));
    btnPrev1 = pageButton(bkFrame2, "btnPrev1", QStringLiteral("<< Back "));
    btnNext2 = pageButton(bkFrame2, "btnNext2", QStringLiteral("Next >>"));
    btnPrev2 = pageButton(bkFrame3, "btnPrev2", QStringLiteral("<< Back "));
    connect(btnNext1, &QPushButton::clicked, this, &DocumentForm::btnNext1_Click);
    connect(btnPrev1, &QPushButton::clicked, this, &DocumentForm::btnPrev1_Click);
    connect(btnNext2, &QPushButton::clicked, this, &DocumentForm::btnNext2_Click);
    connect(btnPrev2, &QPushButton::clicked, this, &DocumentForm::btnPrev2_Click);
    // Connected after the pages are added: adding the first tab already emits currentChanged, and
    // bkTab_Click would then use buttons that do not exist yet. The signal's index is dropped, as
    // the slot asks page() itself.
    connect(bkTab, &QTabWidget::currentChanged, this, &DocumentForm::bkTab_Click);
    if (!m_doc.voidQuestion.isEmpty()) {
        // Drops every receiver of the click, including the frame's own delete, so that one click
        // does not both delete and void. Without a void question the frame's handler stays.
        disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
        connect(btnDelete, &QPushButton::clicked, this, &DocumentForm::btnVoid_Click);
    }

    btnAll = new QPushButton(QStringLiteral("All"), arwpanel);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    // Without focus of its own, a click on All does not take the focus out of the box being
    // filled.
    btnAll->setFocusPolicy(Qt::NoFocus);
    btnAll->setVisible(!m_doc.historyList.argSelectedField.isEmpty());
    connect(btnAll, &QPushButton::clicked, this, &DocumentForm::btnAll_Click);
    placeBrowsePanel();

    // The number box takes what the key column holds (document numbers are longer than codes).
    desk::limitToColumn(txtUid, m_doc.table.toLatin1().constData(),
                        m_doc.keyField.toLatin1().constData());
    // Enter in the number box goes to the page tabs, which makes the box lose the focus.
    Focus::setEnterMovesOn(txtUid, false);
    registerNumberEntry();
    installKeys();
}

DocumentForm::~DocumentForm() = default;

void DocumentForm::placeBrowsePanel() {
    // All beside By: the arrows and the key's label give up a little of their width.
    if (btnAll->isHidden())
        return;
    // The arrows take 255 twips each and end at 1050; the label, By, All and X follow at 1095,
    // 2220, 2535 and 2925, the last ending at 3210. Widening one means moving those to its right.
    for (int i = 0; i < 4; ++i)
        btnarrow[i]->setGeometry(twips(30 + i * 255, 30, 255, 315));
    lblBrowseBy->setGeometry(twips(1095, 30, 1125, 315));
    btnBrowseBy->setGeometry(twips(2220, 30, 300, 315));
    btnAll->setGeometry(twips(2535, 30, 375, 315));
    btnX->setGeometry(twips(2925, 30, 285, 315));
}

void DocumentForm::registerNumberEntry() {
    keyentry::Member m;
    m.form = m_doc.formName;
    m.table = m_doc.table;
    m.keyColumn = m_doc.keyField;
    m.numberSource = m_doc.numberSource;
    // The form's own label for the number wins; the not-found text stands in when there is none.
    m.messageLabel = m_doc.numberEntryLabel.isEmpty() ? m_doc.notFoundText : m_doc.numberEntryLabel;
    m.offersAdd = m_doc.numberOffersAdd;
    m.lookup = m_doc.nearList;
    m.lookupLimitedToCandidates = true;
    m.skipUnchangedShown = true;
    m.kindCondition = m_doc.kindCondition;
    m.kindValues = m_doc.kindValues;
    keyentry::addMember(m);
}

void DocumentForm::installKeys() {
    auto key = [this](const QKeySequence& sequence, auto action) {
        auto* s = new QShortcut(sequence, this);
        // With the window as context the key works whichever control of the form has the focus.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_F4), [this] { customerInquiry(); });
    // The number f is the key's own number: f = 5 gives Key_F1 + 4, which is F5, and calls
    // sideMenuKey(5).
    for (int f = 5; f <= 8; ++f)
        key(QKeySequence(Qt::Key_F1 + f - 1), [this, f] { sideMenuKey(f); });
    key(QKeySequence(Qt::Key_Escape), [this] { escapePressed(); });
    // Qt tells the main Return key from the keypad's Enter, so both need a shortcut.
    key(QKeySequence(Qt::SHIFT | Qt::Key_Return), [this] { shiftEnterPressed(); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_Enter), [this] { shiftEnterPressed(); });
}

// Places everything once the page height is known. Heights and widths come in twips. A page height
// of 6000 makes the tab widget 6420 high with tabs, and 6000 for a single page, whose tab bar is
// hidden.
void DocumentForm::finishDocument(int pageHeightTwips, int belowPagesTwips) {
    const int frameWidth = this->frameWidth();
    const int pagesHeight = (m_doc.singlePage ? 0 : kTabBarHeight) + pageHeightTwips;
    finishForm(frameWidth, pagesHeight + belowPagesTwips);
    bkTab->setGeometry(0, 0, pixels(frameWidth), pixels(pagesHeight));
    lblStatus->setGeometry(twips(frameWidth - 3300, 0, 3240, kTabBarHeight - 60));
    // The label overlaps the tab widget in the strip beside the tabs, so it has to be raised above
    // it.
    lblStatus->raise();
    // The list command's caption is the document's own and longer than the frame's; it stands
    // right of the number box, which a long number caption moves.
    btnList->setGeometry(txtUid->geometry().right() + 1 + pixels(60), pixels(90),
                         pixels(std::max(kListWidth, m_doc.listWidthTwips)), pixels(375));

    // Counted inside the page, which begins below the tabs, so the tab height is left out. A page
    // height of 6000 puts the buttons at 5535; a frame width of 12000 puts Next at 10785 and page
    // 2's Back at 9630.
    const int buttonTop = pageHeightTwips - kPageButtonHeight - 90;
    const int right = frameWidth - 120 - kPageButtonWidth;
    btnNext1->setGeometry(twips(right, buttonTop, kPageButtonWidth, kPageButtonHeight));
    btnNext2->setGeometry(twips(right, buttonTop, kPageButtonWidth, kPageButtonHeight));
    btnPrev1->setGeometry(
        twips(right - kPageButtonWidth - 60, buttonTop, kPageButtonWidth, kPageButtonHeight));
    btnPrev2->setGeometry(twips(right, buttonTop, kPageButtonWidth, kPageButtonHeight));
    bkCustPanel->move(pixels(kPanelMargin), pixels(kPanelMargin));
    if (m_doc.singlePage) {
        bkCustPanel->hide();
        for (QPushButton* b : {btnNext1, btnPrev1, btnNext2, btnPrev2})
            b->hide();
    } else if (lastPage() == 2) {
        // With two pages there is no Next on page 2, so its Back moves into the right-hand place.
        btnNext2->hide();
        btnPrev2->hide();
        btnPrev1->setGeometry(twips(right, buttonTop, kPageButtonWidth, kPageButtonHeight));
    }
    if (!m_doc.customerPanel)
        bkCustPanel->hide();
    try {
        // The first page is current already and no index change will come, so bkTab_Click is
        // called by hand to set the starting state. An exception from either call is shown as a
        // message and the laid-out form remains.
        fillCombos();
        bkTab_Click();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

int DocumentForm::page() const {
    // Pages count from 1, as lastPage() does, while the tab index counts from 0.
    return bkTab->currentIndex() + 1;
}

bool DocumentForm::mf_CreateNewFieldDetail(Recordset& rs) {
    try {
        // The columns are those postRecord uses, so lines entered in the form and lines written
        // for the save share one layout.
        rs = Recordset::inMemory(detailLayout());
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

QStringList DocumentForm::handedOverBoxes() const {
    // Object names of the line edits a caller may fill before startForCaller; that method looks
    // them up by these names and restores their text.
    return {txtUid->objectName()};
}

// --- the frame's steps ------------------------------------------------------------------------

QString DocumentForm::postRecord(QString& key, int mode, const Recordset& header) {
    // A failure here throws, and the save shows it as its own.
    Recordset detail = Recordset::inMemory(detailLayout());
    // The detail set is built anew for each save, so lines of an earlier attempt that was refused
    // cannot be posted again.
    writeDetail(detail);
    return postDocument(key, mode, header, detail, lastLineNumber());
}

void DocumentForm::newRecord() {
    // The combos are filled before the defaults, so a default can select an entry that was just
    // loaded.
    fillCombos();
    setDefaults();
    bkTab->setCurrentIndex(0);
    // Needed when page 1 is already current: setting the same index emits no change, bkTab_Click
    // does not run, and the panel would stay disabled from view mode.
    bkCustPanel->setEnabled(true);
}

QString DocumentForm::lockSource(int action) {
    // Action 1 takes the lock on the document this one was made from and action 2 gives it back.
    // The key is read from the form at each call; an empty key means there is no source, which
    // counts as success.
    const QString key = sourceKey().trimmed();
    return key.isEmpty() ? QString() : lockSourceKey(key, action);
}

bool DocumentForm::loadFromSource(const QString& key,
                                  const std::function<bool(const QString&)>& load) {
    // The source is locked before it is read, so that what load puts on the form cannot be changed
    // meanwhile by another holder of the lock. A refusal loads nothing.
    const QString locked = lockSourceKey(key, 1);
    if (!locked.isEmpty()) {
        Dialogs::message(locked, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return false;
    }
    bool loaded = false;
    try {
        // When load throws, loaded stays false and the lock is handled below as for a plain
        // failure.
        loaded = load(key);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // A failed load gives the lock back unless the form already stands on the same source, whose
    // lock is still needed for the document in entry. Case and outer blanks do not count: "a100 "
    // matches "A100".
    if (!loaded && sourceKey().trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        lockSourceKey(key, 2);
    return loaded;
}

// Returns true when the edit must not start. The source lock is taken first, and a refusal after
// that gives it back; prepareEdit runs only when nothing refused.
bool DocumentForm::refuseEdit(const QString& key) {
    const QString title = QString::fromLatin1(Module1::kDesktopTitle);
    const QString source = lockSource(1);
    if (!source.isEmpty()) {
        Dialogs::message(source, title, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        return true;
    }
    if (refuseEditUnderLocks(key)) {
        lockSource(2);
        return true;
    }
    prepareEdit();
    return false;
}

bool DocumentForm::refuseEditUnderLocks(const QString& key) {
    // Asked under the locks, so no other workstation edits the document whose ledger entries
    // this removes, and a refused lock leaves them as they are.
    if (m_doc.reachesLedger && desk::gCheckPosted) {
        // Three kinds of answer: empty goes on to refuseByState, "NOEDIT" refuses silently, and
        // other text is shown and refuses.
        const QString posted = desk::gServer->ckPosted(m_doc.table, m_doc.keyField, key, true);
        // "NOEDIT": the user kept the ledger entries. A failure is said, not passed over.
        if (!posted.isEmpty() && posted != QLatin1String("NOEDIT"))
            Dialogs::message(posted, QString::fromLatin1(Module1::kDesktopTitle),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        if (!posted.isEmpty())
            return true;
    }
    return refuseByState();
}

QWidget* DocumentForm::editFocus() const {
    return bkTab->tabBar();
}

// Sets the controls for a change of mode, where bkTab_Click sets them for a change of page; the
// two must agree on Save and the customer panel.
void DocumentForm::entryEnabled(bool editing) {
    for (QFrame* p : {bkFrame1, bkFrame2, bkFrame3})
        p->setEnabled(editing || m_doc.pagesInView);
    if (editing) {
        // On a three-page document opened for entry at page 1 Save stays off until page 3 is
        // reached, where bkTab_Click first computes the totals.
        btnSave->setEnabled(page() == lastPage());
        bkCustPanel->setEnabled(page() == 1);
        enableControls();
    } else {
        if (page() == 1)
            bkCustPanel->setEnabled(false);
        disableControls();
    }
}

void DocumentForm::showStoredStatus() {
    const QString key = txtUid->text().trimmed();
    if (key.isEmpty())
        return;
    // Reads the document again, so the status line shows what was stored and not what the boxes
    // hold. A record set without the key column counts as not read, just as one without rows does.
    const Recordset row = findRecord(key);
    // A document not read back leaves the line as it stands.
    if (!row.hasField(m_doc.keyField) || row.eof())
        return;
    lblStatus->setText(statusOf(row));
    storedShown(row);
}

void DocumentForm::recordSaved() {
    // The page turns before the focus is set, because bkTab_Click may move the focus itself.
    bkTab->setCurrentIndex(0);
    btnAdd->setFocus();
}

void DocumentForm::startForCaller() {
    // The texts are saved before doadd, since starting a new record sets the boxes to their
    // defaults. A name without a matching line edit is skipped. If the caller filled in "1234", it
    // is put back afterwards.
    QList<QPair<QLineEdit*, QString>> kept;
    for (const QString& name : handedOverBoxes())
        if (auto* box = findChild<QLineEdit*>(name))
            kept.append({box, box->text()});
    // Adding can be refused; the mode is then not Add and nothing is restored.
    doadd();
    if (mode() != Add)
        return;
    // What the caller left empty was not handed over ("Auto No." stays).
    for (const auto& [box, value] : kept)
        if (!value.isEmpty())
            box->setText(value);
    handedOverRestored();
}

void DocumentForm::setViewOnlyMode() {
    MasterForm::setViewOnlyMode();
    // Not every form has a cancel-order button, so it is looked up by name and left alone when
    // absent.
    menuTab->hide();
    if (auto* cancelOrder = findChild<QPushButton*>(QStringLiteral("btnCancelOrder")))
        cancelOrder->hide();
}

// --- lists ------------------------------------------------------------------------------------

void DocumentForm::btnList_Click() {
    // listPaged goes in as the history flag, so a paged list also gets historyArgument and has its
    // Show All button hidden.
    showDocumentList(m_doc.listDefinition, m_doc.listPaged);
}

void DocumentForm::btnAll_Click() {
    showDocumentList(m_doc.historyList, true);
}

// Opens the lookup dialog and shows the document picked in it. The history flag decides paging,
// the extra argument and which of the dialog's buttons can be used.
void DocumentForm::showDocumentList(const lookup::LookupDefinition& definition, bool history) {
    // The Next button of the page waits while the list is open.
    QPushButton* next = page() == 1 ? btnNext1 : page() == 2 ? btnNext2 : nullptr;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        // The list shows every row at once; the history pages through them.
        if (!history)
            dlg.setPagingEnabled(false);
        dlg.set_InitialArgument(definition);
        auto* showAll = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll"));
        if (history) {
            if (showAll)
                showAll->hide();
            dlg.set_OptionalArgument(m_doc.historyArgument);
        } else {
            if (showAll)
                showAll->setEnabled(false);
            if (auto* sort = dlg.findChild<QPushButton*>(QStringLiteral("btnSort")))
                sort->setVisible(true);
        }
        if (next)
            next->setEnabled(false);
        // Clears the program-wide answer, so that one left by an earlier dialog is not taken for
        // this one's.
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (next)
            next->setEnabled(true);
        if (dlg.dialogOK())
            showscreen(dlg.dialogText());
    } catch (const std::exception& e) {
        // The exception may have come while the button was disabled; without this it would stay
        // off.
        if (next)
            next->setEnabled(true);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (txtUid->isEnabled())
        txtUid->setFocus();
}

// --- void -------------------------------------------------------------------------------------

void DocumentForm::cancelOrderUnderLock(const QString& table, const QString& key,
                                        const std::function<QString(const QString&)>& post) {
    // Asks for the memo before taking the lock, so other workstations are not held up while the
    // user types. Then post does the cancel under the lock and answers with an empty string on
    // success.
    const QString title = QString::fromLatin1(Module1::kDesktopTitle);
    mm_inputbox input(this);
    input.setWindowTitle(QStringLiteral("Cancel Memo"));
    input.setPrompt(QStringLiteral("Enter Cancel Memo .."));
    // The box stops typing at 30 characters; the left(30) below keeps the limit even if the box is
    // not found by its name.
    if (auto* answer = input.findChild<QLineEdit*>(QStringLiteral("txtAnswer")))
        answer->setMaxLength(30);
    Dialogs::execDialog(input);
    if (!input.dialogOK())
        return;
    const QString memo = input.dialogText().left(30);
    auto lock = [&](int action) {
        return desk::gServer->Sets_Lock(table, descriptor().lockKeyCaption,
                                        descriptor().lockFormCaption, key, action,
                                        desk::gWorkstation, desk::gUserId);
    };
    if (const QString locked = lock(1); !locked.isEmpty()) {
        Dialogs::message(locked, title, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    if (const QString answer = post(memo); !answer.isEmpty()) {
        Dialogs::message(answer, title, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok, this);
        // The cancel did not happen: the order is not left locked for everyone.
        lock(2);
        return;
    }
    clearscreen();
    btnAdd->setFocus();
}

void DocumentForm::btnVoid_Click() {
    // The steps run from cheap to binding: early refusal, question, user right, refusal by key,
    // memo, locks, reload, ledger, and finally the void. Up to the locks a plain return is enough;
    // after them a refusal has to give them back.
    if (!recordShown()) {
        Module1::showErrorMessage(2);
        return;
    }
    const QString title = QString::fromLatin1(Module1::kDesktopTitle);
    try {
        if (refuseVoidAtOnce(txtUid->text().trimmed()))
            return;
        // No is the default answer, so a stray Enter voids nothing.
        if (Dialogs::message(m_doc.voidQuestion, m_doc.voidQuestionTitle, MsgIcon::Question,
                             MsgButtons::YesNo, MsgAnswer::No, this) != MsgAnswer::Yes)
            return;
        if (!Module1::checkUserRight(m_doc.rightId, QStringLiteral("void")))
            return;
        // Kept in a variable because the form is loaded again below, while the locks and the void
        // must go on naming the document the user agreed to.
        const QString key = txtUid->text().trimmed();
        if (refuseVoid(key))
            return;
        QString memo;
        if (m_doc.voidMemoAsked) {
            mm_inputbox input(this);
            input.setWindowTitle(QStringLiteral("Void Memo"));
            input.setPrompt(QStringLiteral("Enter Void Memo .."));
            Dialogs::execDialog(input);
            // Cancelling the memo stops the void unless voidMemoCancelVoids is set; then the void
            // goes on with an empty memo.
            if (!input.dialogOK() && !m_doc.voidMemoCancelVoids)
                return;
            if (input.dialogOK())
                memo = input.dialogText();
        }
        // The lock is taken on lockTable when the form names one, otherwise on the document's own
        // table; the ledger check below uses m_doc.table in either case.
        const QString table = m_doc.lockTable.isEmpty() ? m_doc.table : m_doc.lockTable;
        auto lock = [&](int action) {
            return desk::gServer->Sets_Lock(table, m_doc.voidLockKeyCaption,
                                            m_doc.voidLockFormCaption, key, action,
                                            desk::gWorkstation, desk::gUserId);
        };
        const QString locked = lock(1);
        if (!locked.isEmpty()) {
            Dialogs::message(locked, title, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            return;
        }
        // The source is locked second, so when it is refused only the document's own lock has to
        // be given back.
        const QString sourceLocked = lockSource(1);
        if (!sourceLocked.isEmpty()) {
            Dialogs::message(sourceLocked, title, MsgIcon::Information, MsgButtons::Ok,
                             MsgAnswer::Ok, this);
            lock(2);
            return;
        }
        // Under the lock: the document as stored, then the ledger question, whose yes removes
        // the ledger entries at once.
        {
            // The inner block ends the busy cursor before the ledger check can put a question to
            // the user.
            BusyCursor busy;
            showscreen(key);
        }
        // The reload may find the document gone, for instance removed from another workstation
        // before the lock was taken; nothing is shown then, and the void is refused.
        bool refused = !recordShown();
        if (!refused && m_doc.reachesLedger && desk::gCheckPosted) {
            const QString posted = desk::gServer->ckPosted(m_doc.table, m_doc.keyField, key, true);
            if (!posted.isEmpty() && posted != QLatin1String("NOEDIT"))
                Dialogs::message(posted, title, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                                 this);
            // "NOEDIT" refuses as well, only without a message.
            refused = !posted.isEmpty();
        }
        QString answer;
        if (!refused) {
            answer = postVoid(key, memo);
            if (!answer.isEmpty()) {
                Dialogs::message(answer, title, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok,
                                 this);
                refused = true;
            }
        }
        if (refused) {
            // The void took the locks; a void that did not happen gives them back.
            lock(2);
            lockSource(2);
            return;
        }
        clearscreen();
        btnAdd->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// --- pages ------------------------------------------------------------------------------------

void DocumentForm::bkTab_Click() {
    // Runs after each page change and once from finishDocument. It moves the customer panel,
    // enables the current page with its buttons, and in entry mode also sets Save and the focus.
    const int current = page();
    const bool entry = mode() != View;
    // A single page has no totals step and no page to move to, so only the page, the line entry
    // and Save are set.
    if (m_doc.singlePage) {
        bkFrame1->setEnabled(entry);
        if (!entry)
            clearLineEntry();
        else
            btnSave->setEnabled(true);
        return;
    }
    // The totals first: a bad line keeps every control as it was, Save disabled.
    if (current == lastPage() && entry && !computeTotals())
        return;
    // Page 2 leaves the panel where it is. With customerPanelOnTotals, going 1, 2, 3 moves it on
    // reaching page 3, and it returns on reaching page 1.
    if (current != 2 && m_doc.customerPanel && (current == 1 || m_doc.customerPanelOnTotals)) {
        QFrame* holder = current == 1 ? bkFrame1 : bkFrame3;
        if (bkCustPanel->parentWidget() != holder) {
            // Qt hides a widget that gets a new parent, hence the show() after the move.
            bkCustPanel->setParent(holder);
            bkCustPanel->move(pixels(kPanelMargin), pixels(kPanelMargin));
            bkCustPanel->show();
        }
    }
    // Only the current page is enabled, so Tab cannot run into boxes of a page that is not in
    // front.
    QFrame* pages[] = {bkFrame1, bkFrame2, bkFrame3};
    for (int i = 0; i < 3; ++i)
        pages[i]->setEnabled((entry || m_doc.pagesInView) && i + 1 == current);
    // The line entry is page 2 of three.
    const bool linePage = current == 2 && lastPage() == 3;
    // The half-entered line survives on the line page, and on page 1 if headerPageKeepsLineEntry
    // is set. Turning to page 3 drops it, and view mode drops it on every page.
    if (!entry || (!linePage && !(current == 1 && m_doc.headerPageKeepsLineEntry)))
        clearLineEntry();
    if (QWidget* grid = lineGrid())
        grid->setEnabled(linePage);
    // The buttons follow the page and not the mode, but as children of the page they also need it
    // enabled, which in view mode takes pagesInView.
    btnNext1->setEnabled(current == 1);
    btnPrev1->setEnabled(current == 2);
    btnNext2->setEnabled(current == 2 && lastPage() == 3);
    btnPrev2->setEnabled(current == 3);
    if (current != 2 && m_doc.customerPanel)
        customerPanelPlaced(current);
    if (!entry)
        return;
    bkCustPanel->setEnabled(current == 1);
    // On the last page this line is reached only with good totals, because a failed computeTotals
    // has already returned above.
    btnSave->setEnabled(current == lastPage());
    // The number box is a Tab stop on the first page only.
    txtUid->setFocusPolicy(current == 1 ? Qt::StrongFocus : Qt::ClickFocus);
    if (current == 1) {
        // Tab sent from the page tabs lands on the first box of page 1, whichever box the form put
        // there. Pending events are handled first so that the focus has really arrived on the
        // tabs.
        bkTab->tabBar()->setFocus();
        QApplication::processEvents();
        Module1::sendTabKey(bkTab->tabBar());
    } else if (linePage) {
        QWidget* item = itemNumberBox();
        if (item && item->isEnabled())
            item->setFocus();
        else
            bkTab->tabBar()->setFocus();
    } else {
        // The tabs take the focus first, so it has a place to stand when there is no rate box or
        // it is disabled.
        bkTab->tabBar()->setFocus();
        QWidget* rate = totalsFirstBox();
        if (rate && rate->isEnabled())
            rate->setFocus();
    }
}

void DocumentForm::showEvent(QShowEvent* event) {
    MasterForm::showEvent(event);
    // Done at the first showing, when the boxes added after this class's constructor exist, and
    // not repeated when the form is shown again.
    if (!m_nextPlaced) {
        m_nextPlaced = true;
        placeNextAfterFirstPage();
    }
}

void DocumentForm::placeNextAfterFirstPage() {
    // The page buttons exist before the form's boxes, so page 1's Next came first on its page
    // in the Tab order: the Tab that turning to page 1 sends from the page tabs reached Next,
    // whose focus turned on to page 2 at once, and page 1 could not be gone back to while a
    // document was entered. Next follows the page's last box (Tab from there leads on to
    // page 2).
    QWidget* last = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the form. The last match is
    // the final Tab stop of page 1; if there is none, the order stays as it is.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w != btnNext1 && bkFrame1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    }
    if (last)
        setTabOrder(last, btnNext1);
}

void DocumentForm::btnNext1_Click() {
    // Setting the index that is already current does nothing, so a click followed by the focus
    // turn does not run bkTab_Click twice.
    bkTab->setCurrentIndex(1);
}

void DocumentForm::btnPrev1_Click() {
    bkTab->setCurrentIndex(0);
}

void DocumentForm::btnNext2_Click() {
    if (lastPage() == 3)
        bkTab->setCurrentIndex(2);
}

void DocumentForm::btnPrev2_Click() {
    bkTab->setCurrentIndex(1);
}

void DocumentForm::pageButtonFocused(QPushButton* button) {
    // A button that takes the focus turns its page, as a click would; the Next buttons only
    // while a document is entered. Checked once the focus has settled: a click may have
    // turned the page already.
    QTimer::singleShot(0, this, [this, button] {
        // If a click has already turned the page, the button is hidden with its old page or has
        // lost the focus, and the page must not turn again.
        if (!button->isVisible() || QApplication::focusWidget() != button)
            return;
        const bool entry = mode() != View;
        if (button == btnNext1 && entry)
            btnNext1_Click();
        else if (button == btnPrev1)
            btnPrev1_Click();
        else if (button == btnNext2 && entry)
            btnNext2_Click();
        else if (button == btnPrev2)
            btnPrev2_Click();
    });
}

bool DocumentForm::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button &&
        (button == btnNext1 || button == btnPrev1 || button == btnNext2 || button == btnPrev2)) {
        // A mouse press leaving page 2 drops the half-entered line; the keyboard keeps it.
        if (event->type() == QEvent::MouseButtonPress && mode() != View &&
            (button == btnPrev1 || button == btnNext2))
            clearLineEntry();
        // The event is only observed; it still goes on to the base class below, so the button
        // takes the focus as usual.
        if (event->type() == QEvent::FocusIn)
            pageButtonFocused(button);
    } else if (watched == txtUid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Without page tabs Enter moves on as Tab does.
            if (m_doc.singlePage)
                Module1::sendTabKey(txtUid);
            else
                bkTab->tabBar()->setFocus();
            // The key ends here and the line edit does not see it. Enter with Shift is not caught,
            // as that combination belongs to shiftEnterPressed.
            return true;
        }
    }
    return MasterForm::eventFilter(watched, event);
}

// --- keys before the controls -----------------------------------------------------------------

void DocumentForm::escapePressed() {
    // Escape acts only while lines are being entered: on page 2 of a three-page document, or on
    // page 2 of a two-page one with secondPageLines.
    if (mode() == View || page() != 2 || (lastPage() != 3 && !m_doc.secondPageLines))
        return;
    clearLineEntry();
    QWidget* item = itemNumberBox();
    QWidget* description = descriptionBox();
    // The focus goes to the first Tab stop of item number and description. If neither is one, the
    // item box still gets it when enabled. A Tab stop that is disabled ends the search, and the
    // focus stays where it is.
    auto tabStop = [](QWidget* w) { return w && (w->focusPolicy() & Qt::TabFocus); };
    if (tabStop(item)) {
        if (item->isEnabled())
            item->setFocus();
    } else if (tabStop(description)) {
        if (description->isEnabled())
            description->setFocus();
    } else if (item && item->isEnabled()) {
        item->setFocus();
    }
}

void DocumentForm::shiftEnterPressed() {
    if (m_doc.singlePage)
        return;
    // Goes one page forward: from 1 to 2, and from 2 to 3 when there are three. On the last page
    // nothing happens. The mode is not asked, so it also turns pages in view mode.
    if (page() == 1)
        btnNext1_Click();
    else if (page() == 2 && lastPage() == 3)
        btnNext2_Click();
}
