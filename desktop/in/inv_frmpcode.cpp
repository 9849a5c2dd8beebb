/*
 * Edits one price code rule: a kind and a number for the item side and for the customer side, a
 * pricing method, and level rows of upper quantity, price and commission. m_levels holds the state
 * of the rows and the boxes show it: a leave handler hands its box text to m_levels, then
 * showLevels rewrites the boxes from there. Loading and clearing choose combo entries with signals
 * blocked and call the matching handlers themselves, in an order that keeps a handler from wiping
 * what was just filled. checkbeforesave puts the texts into their stored form, and writeFields
 * relies on that when it reads the boxes.
 */
#include "desktop/in/inv_frmpcode.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <optional>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/in/PriceCodeChecks.h"
#include "desktop/in/PriceCodeList.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

using WindowPlacement::pixels;

namespace {

// The leading blank is part of the stored text: checkbeforesave puts this value into the hidden
// item box and fillFields compares the loaded uid with it exactly. With the blank gone, rules
// already stored for all items would load as kind 1, the price group.
const QString kAllItems = QStringLiteral(" All Items");
const QString kAllCustomers = QStringLiteral(" All Customers");
// Position of the "All" entry in both kind lists. It has to match the order of sideNames in the
// constructor, where 0 is a single number, 1 a price group and 2 all.
constexpr int kAllKind = 2;
constexpr quint32 kClosedBgr = 12632256;  // a closed level row's grey

// The entries of the method list (index = stored method), with their blanks.
const char* const kMethods[] = {
    "Price D/C %                       (By Multi Level Quantity)",
    "Price D/C Amount              (By Multi Level Quantity)",
    "Cost Markup                      (By Multi Level Quantity)",
    "Cost Markup Amount         (By Multi Level Quantity)",
    "Given Price                        (By Multi Level Quantity)",
    "Price D/C %                   (By Fixed Customer Group)",
    "Price D/C Amount          (By Fixed Customer Group)",
    "Cost Markup %               (By Fixed Customer Group)",
    "Cost Markup Amount     (By Fixed Customer Group)",
    "Given Price                    (By Fixed Customer Group)",
    "Last Invoice Price",
};

// Layout inside bkFrame, in twips.
constexpr int kLabelLeft = 120;
constexpr int kListLeft = 1740;
// Level row r sits at kRowsTop + (r - 1) * kRowStep, so row 3 starts at 2400 + 2 * 375 = 3150
// twips. The headings stand 330 twips above the first row.
constexpr int kRowsTop = 2400;
constexpr int kRowStep = 375;
// Each column starts 120 twips after the one before it ends: Level ends at 120 + 720 = 840 and
// From starts at 960, From ends at 960 + 1560 = 2520 and To starts at 2640. A wider column
// therefore pushes those to its right.
constexpr int kColLevel = 120, kColFrom = 960, kColTo = 2640, kColPrice = 4320, kColComm = 6660;
constexpr int kLevelWidth = 720, kQtyWidth = 1560, kPriceWidth = 2220, kCommWidth = 1680;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Values that take no input stay readable on the grey.
void darkenDisabledText(QWidget* w) {
    // Only the Disabled colour group is changed, so a box that takes input keeps its normal text
    // colour.
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, role, QColor(80, 80, 80));
    w->setPalette(p);
}

// Sets the background for the active, inactive and disabled groups alike, so the colour stays when
// the window loses focus or the box is disabled. darkenDisabledText has to come after setPalette:
// it starts from the palette the box then has, while the copy taken here at the start would
// overwrite its text colours.
void paint(QLineEdit* box, bool white) {
    QPalette p = box->palette();
    const QColor back = white ? QColor(Qt::white) : Focus::fromBgr(kClosedBgr);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, back);
    box->setPalette(p);
    darkenDisabledText(box);
}

// A level box's look: white and taking input, or grey and disabled.
void setOpen(QLineEdit* box, bool open) {
    paint(box, open);
    box->setEnabled(open);
}

// Describes the key box to the number entry. Form name, table, key column and number source repeat
// the values in makeDescriptor, so a change there has to be made here too.
keyentry::Member numberEntry() {
    keyentry::Member m;
    m.form = QStringLiteral("inv_frmpcode");
    m.table = QStringLiteral("pricecode");
    m.keyColumn = QStringLiteral("transnum");
    m.numberSource = QStringLiteral("no_pricecode");
    m.messageLabel = QStringLiteral("Price Code Setup No. : ");
    m.lookup = pricecodes::priceCodeList(QStringLiteral("Select a Price Code"));
    m.lookupLimitedToCandidates = true;
    return m;
}

}  // namespace

// Static, because the constructor passes the result to MasterForm before any member of this class
// exists.
MasterFormDescriptor inv_frmpcode::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("inv_frmpcode");
    d.caption = QStringLiteral(" Sales Price Structure Setup");
    d.table = QStringLiteral("pricecode");
    d.keyField = QStringLiteral("transnum");
    d.keyBox = QStringLiteral("txtTransnum");
    d.keyLabel = QStringLiteral("Price Code Setup No. :");
    d.keyLabelWidth = 2040;
    d.rightId = 11;
    d.numberSource = QStringLiteral("no_pricecode");
    d.lockKeyCaption = QStringLiteral("Price Code Setup No.");
    d.lockFormCaption = QStringLiteral("Price Code Setup");
    d.requiredKeyLabel = QStringLiteral("Price Code Setup No.");
    d.notFoundText = QStringLiteral("Price Code Setup # : ");
    d.deleteQuestion = QStringLiteral("Delete Current Price Code ?");
    // The object name the constructor gives to the item side's box; renaming that box means
    // changing this text as well.
    d.nameBox = QStringLiteral("tbox(0)");
    // The rule's own checks come first; a number taken twice is the server key's refusal.
    d.keyCheckedBeforeSave = false;
    d.listDefinition = pricecodes::priceCodeList(QStringLiteral("Select Price Code"));
    d.listWithoutPaging = true;
    return d;
}

// Builds the controls, wires them and then loads the starting state. The order matters: kindChosen
// and service_Click, called near the end, read or write both kind lists, the method list, the
// priority list and the level boxes, so these have to exist by then.
inv_frmpcode::inv_frmpcode(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    keyentry::addMember(numberEntry());
    // No browsing and no side menu on this form.
    for (QToolButton* r : {ribbonBrowse, ribbonMenu, ribbonIn})
        r->hide();
    btnList->setText(QStringLiteral("&List All Price Code .."));

    auto combo = [this](const char* name, int left, int top, int width) {
        auto* c = new QComboBox(bkFrame);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(twips(left, top, width, 315));
        return c;
    };
    const char* const sideNames[2][3] = {{"Item No.", "Item Price Group", "All Items"},
                                         {"Customer No.", "Customer Price Group", "All Customers"}};
    addLabel(QStringLiteral("Label2(0)"), QStringLiteral("Item :"), kLabelLeft, 120, 1560);
    addLabel(QStringLiteral("Label2(1)"), QStringLiteral("Customer :"), kLabelLeft, 555, 1560);
    cmbItem = combo("cmbItem", kListLeft, 120, 2700);
    cmbCustomer = combo("cmbCustomer", kListLeft, 555, 2700);
    QComboBox* kinds[2] = {cmbItem, cmbCustomer};
    // Side 0 is the item and side 1 the customer. tbox, btnbrowse, m_lastLookup and the methods
    // that take a side use the same numbering.
    for (int side = 0; side < 2; ++side) {
        for (const char* k : sideNames[side])
            kinds[side]->addItem(QString::fromLatin1(k));
        const int top = side == 0 ? 120 : 555;
        tbox[side] = addBox(QStringLiteral("tbox(%1)").arg(side), 4560, top, 2400, 15);
        btnbrowse[side] = new QPushButton(QStringLiteral("..."), bkFrame);
        btnbrowse[side]->setObjectName(side == 0 ? QStringLiteral("btnbrowseItem")
                                                 : QStringLiteral("btnbrowseCust"));
        btnbrowse[side]->setGeometry(twips(7020, top, 360, 315));
        // Without focus the button stays out of the Tab order, and a click on it leaves the cursor
        // in the number box.
        btnbrowse[side]->setFocusPolicy(Qt::NoFocus);
        btnbrowse[side]->setAutoDefault(false);
        tbox[side]->installEventFilter(this);
    }
    addLabel(QStringLiteral("Label2(2)"), QStringLiteral("Priority :"), kLabelLeft, 990, 1560);
    cmbPriority = combo("cmbPriority", kListLeft, 990, 840);
    // The entries run from 1 without a gap because setpriority turns a priority into an index by
    // subtracting 1.
    for (int p = 1; p <= 18; ++p)
        cmbPriority->addItem(QString::number(p));
    // Always the form's own value: shown on grey, never chosen, no Tab stop.
    cmbPriority->setFocusPolicy(Qt::NoFocus);
    cmbPriority->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QPalette p = cmbPriority->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, QPalette::Button, Focus::fromBgr(kClosedBgr));
        cmbPriority->setPalette(p);
    }
    addLabel(QStringLiteral("Label2(3)"), QStringLiteral("Pricing Method :"), kLabelLeft, 1425,
             1560);
    service = combo("service", kListLeft, 1425, 5280);
    for (const char* m : kMethods)
        service->addItem(QString::fromLatin1(m));

    const int headTop = kRowsTop - 330;
    // This label and lblmethod are kept in members because their text changes later: setpriority
    // switches this one between "Level" and "Group", and service_Click fills the other with the
    // name of the method.
    lblLevel = addLabel(QStringLiteral("lblLevel"), QStringLiteral("Level"), kColLevel, headTop,
                        kLevelWidth);
    addLabel(QStringLiteral("lblFrom"), QStringLiteral("Quantity From"), kColFrom, headTop,
             kQtyWidth);
    addLabel(QStringLiteral("lblTo"), QStringLiteral("Quantity To"), kColTo, headTop, kQtyWidth);
    lblmethod = addLabel(QStringLiteral("lblmethod"), QString(), kColPrice, headTop, kPriceWidth);
    addLabel(QStringLiteral("lblComm"), QStringLiteral("Commission %"), kColComm, headTop,
             kCommWidth);
    for (int r = 1; r <= pricecodes::kLevels; ++r) {
        // Rows count from 1 in the object names, in m_levels and in the leave handlers, but from 0
        // in the arrays, hence r and i side by side.
        const int i = r - 1;
        const int top = kRowsTop + i * kRowStep;
        const QString n = QString::number(r);
        lblRow[i] = addLabel(QStringLiteral("lblRow(%1)").arg(n), n, kColLevel + 240, top, 300);
        tboxfrom[i] = addBox(QStringLiteral("tboxfrom(%1)").arg(n), kColFrom, top, kQtyWidth, 0);
        // The lower quantity is not typed; showLevels fills it from the row's from value in
        // m_levels.
        tboxfrom[i]->setReadOnly(true);
        tboxfrom[i]->setFocusPolicy(Qt::NoFocus);
        paint(tboxfrom[i], false);
        tboxto[i] = addBox(QStringLiteral("tboxto(%1)").arg(n), kColTo, top, kQtyWidth, 7);
        tboxprice[i] =
            addBox(QStringLiteral("tboxprice(%1)").arg(n), kColPrice, top, kPriceWidth, 12);
        tboxComm[i] = addBox(QStringLiteral("tboxComm(%1)").arg(n), kColComm, top, kCommWidth, 12);
        for (QLineEdit* b : {tboxfrom[i], tboxto[i], tboxprice[i], tboxComm[i]}) {
            b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            b->installEventFilter(this);
        }
        // Quantities, and prices and percents shown with thousands separators; each named by
        // its column's heading (the price column's is the method's).
        desk::markNumberBox(tboxto[i], desk::NumberKind::Quantity, desk::NumberFlag::Heading);
        desk::markNumberBox(tboxprice[i], desk::NumberKind::Amount, desk::NumberFlag::Heading);
        desk::markNumberBox(tboxComm[i], desk::NumberKind::Amount, desk::NumberFlag::Heading);
        // The levels' own format, not the company's amount format.
        desk::setShownFormat(tboxprice[i], &Module1::formatTierPrice);
        desk::setShownFormat(tboxComm[i], &Module1::formatTierCommission);
    }
    // Row by row in Tab order: to, price, commission.
    QWidget* previous = service;
    // Each call places one box behind the one before it, so the chain starts at the method list
    // and runs through the three typed boxes of a row before it goes down to the next row.
    for (int i = 0; i < pricecodes::kLevels; ++i)
        for (QWidget* w : {static_cast<QWidget*>(tboxto[i]), static_cast<QWidget*>(tboxprice[i]),
                           static_cast<QWidget*>(tboxComm[i])}) {
            setTabOrder(previous, w);
            previous = w;
        }
    // Together with the loop above, Tab goes item kind, item number, customer kind, customer
    // number, method, then the levels.
    setTabOrder(cmbItem, tbox[0]);
    setTabOrder(tbox[0], cmbCustomer);
    setTabOrder(cmbCustomer, tbox[1]);
    setTabOrder(tbox[1], service);

    btnCopyFrom = addCommand(QStringLiteral("btnCopyFrom"), QStringLiteral("Copy From  .."));
    connect(btnCopyFrom, &QPushButton::clicked, this, &inv_frmpcode::btnCopyFrom_Click);
    connect(btnbrowse[0], &QPushButton::clicked, this, &inv_frmpcode::btnbrowseItem_Click);
    connect(btnbrowse[1], &QPushButton::clicked, this, &inv_frmpcode::btnbrowseCust_Click);
    // The handlers are connected only after the lists are filled: the first entry added to an
    // empty combo box moves its index from -1 to 0 and would call them while some of the controls
    // they use do not exist yet.
    connect(cmbItem, &QComboBox::currentIndexChanged, this, &inv_frmpcode::cmbItem_Click);
    connect(cmbCustomer, &QComboBox::currentIndexChanged, this, &inv_frmpcode::cmbCustomer_Click);
    connect(service, &QComboBox::currentIndexChanged, this, &inv_frmpcode::service_Click);

    // Load: the lists filled, "Item No.", "Customer No." and method 0 chosen.
    selectSilently(cmbItem, 0);
    selectSilently(cmbCustomer, 0);
    // Index 0 is already chosen and the signals are blocked, so nothing would call the handlers.
    // Calling them directly sets the priority, the price heading and the first state of the
    // levels.
    kindChosen(0);
    kindChosen(1);
    selectSilently(service, 0);
    service_Click();
    finishForm(9360, kRowsTop + pricecodes::kLevels * kRowStep + 120);
    // The list command's caption is longer than the frame's.
    btnList->setGeometry(btnList->x(), btnList->y(), pixels(2220), btnList->height());
}

// --- state ---------------------------------------------------------------------------------

void inv_frmpcode::selectSilently(QComboBox* box, int index) {
    // Until the blocker goes out of scope currentIndexChanged is not delivered, so neither
    // kindChosen nor service_Click runs by itself. Callers run them at the point where clearing a
    // box or resetting the rows does no harm.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

int inv_frmpcode::priority() const {
    return pricecodes::priority(cmbItem->currentIndex(), cmbCustomer->currentIndex());
}

void inv_frmpcode::setpriority() {
    // Priority 4, for example, is shown by selecting index 3.
    cmbPriority->setCurrentIndex(priority() - 1);
    // Methods 5 to 9 are the entries marked "By Fixed Customer Group", so the first column is
    // headed "Group" for them. Methods 0 to 4 and method 10 keep "Level".
    const int m = service->currentIndex();
    lblLevel->setText(m >= 5 && m <= 9 ? QStringLiteral("Group") : QStringLiteral("Level"));
}

// Copies m_levels over the boxes of all rows. Text typed into a box but not yet handed to m_levels
// is lost here, which is why the leave handlers pass their text on before they call this.
void inv_frmpcode::showLevels() {
    for (int r = 1; r <= pricecodes::kLevels; ++r) {
        const int i = r - 1;
        const pricecodes::LevelRow& row = m_levels.row(r);
        tboxfrom[i]->setText(row.from);
        tboxto[i]->setText(row.to);
        tboxprice[i]->setText(row.price);
        tboxComm[i]->setText(row.commission);
        // The upper quantity needs more than an open row: the level logic can keep it closed while
        // price and commission of the same row take input.
        setOpen(tboxto[i], row.open && row.toEnabled);
        setOpen(tboxprice[i], row.open);
        setOpen(tboxComm[i], row.open);
    }
}

void inv_frmpcode::clearlevelrows(int from) {
    m_levels.closeFrom(from);
    showLevels();
}

void inv_frmpcode::entryEnabled(bool editing) {
    // Copying fills a record that is being added and keeps its number, so the command is of no use
    // in Edit or View. btnCopyFrom_Click checks the mode again.
    btnCopyFrom->setEnabled(editing && mode() == Add);
}

QWidget* inv_frmpcode::firstField() const {
    return tbox[0];
}

QWidget* inv_frmpcode::editFocus() const {
    return cmbItem;
}

// --- kinds and method ----------------------------------------------------------------------

void inv_frmpcode::kindChosen(int side) {
    const QComboBox* kind = side == 0 ? cmbItem : cmbCustomer;
    setpriority();
    // A number typed for one kind does not fit another, so each choice empties the box. Code that
    // loads a record has to call this first and set the text afterwards, as fillFields does.
    tbox[side]->clear();
    const bool all = kind->currentIndex() == kAllKind;
    // With "All" there is nothing to type. The box is hidden but still used: checkbeforesave
    // writes the fixed text for "All" into it, and writeFields stores it from there.
    tbox[side]->setVisible(!all);
    btnbrowse[side]->setVisible(!all);
}

void inv_frmpcode::cmbItem_Click() {
    kindChosen(0);
}

void inv_frmpcode::cmbCustomer_Click() {
    kindChosen(1);
}

void inv_frmpcode::service_Click() {
    // A combo box without a choice reports -1; that is treated as method 0.
    const int m = std::max(service->currentIndex(), 0);
    // The heading is the entry's text up to the bracket, without the padding: "Cost Markup %
    // (By Fixed Customer Group)" gives "Cost Markup %". Method 10 has no bracket and gets a
    // heading of its own.
    lblmethod->setText(m == 10 ? QStringLiteral("Price for Comm.")
                               : service->itemText(m).section(u'(', 0, 0).trimmed());
    // The rows are set up for the method before they are shown. A caller that loads stored levels
    // must do so after this method, or the new method replaces them.
    m_levels.chooseMethod(m);
    showLevels();
    setpriority();
}

// --- level boxes ---------------------------------------------------------------------------

void inv_frmpcode::tboxto_LostFocus(int row) {
    QLineEdit* box = tboxto[row - 1];
    // showLevels can disable a box; a box that takes no input has nothing to hand over when it is
    // left.
    if (!box->isEnabled())
        return;
    Module1::unhighlightField(box);
    try {
        // leaveTo answers with an empty text when the quantity is taken and with the message to
        // show when it is not. The rows are redrawn in both cases, before the message appears.
        const QString refused = m_levels.leaveTo(row, box->text());
        showLevels();
        if (!refused.isEmpty()) {
            Dialogs::message(refused, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            // After a refusal the cursor goes back to the same box. The message box itself causes
            // no second leave, as eventFilter passes over focus changes between windows.
            box->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Hands the price to the level logic and redraws all rows, so what m_levels makes of the text
// shows at once. The row counts from 1: row 2 is tboxprice[1]. Unlike an upper quantity, a price
// is not refused here.
void inv_frmpcode::tboxprice_LostFocus(int row) {
    QLineEdit* box = tboxprice[row - 1];
    if (!box->isEnabled())
        return;
    Module1::unhighlightField(box);
    m_levels.leavePrice(row, box->text());
    showLevels();
}

// Takes the same way as tboxprice_LostFocus, for the commission of the row.
void inv_frmpcode::tboxComm_LostFocus(int row) {
    QLineEdit* box = tboxComm[row - 1];
    if (!box->isEnabled())
        return;
    Module1::unhighlightField(box);
    m_levels.leaveCommission(row, box->text());
    showLevels();
}

// Only the case is changed on leaving; blanks at the ends stay until checkbeforesave trims them.
void inv_frmpcode::tbox_LostFocus(int index) {
    tbox[index]->setText(tbox[index]->text().toUpper());
}

bool inv_frmpcode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving for another window (a message box, a lookup) is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The array index i is turned into row i + 1 for the handlers. The read-only lower
            // quantity has no leave rule.
            for (int i = 0; i < pricecodes::kLevels; ++i) {
                if (watched == tboxto[i])
                    tboxto_LostFocus(i + 1);
                else if (watched == tboxprice[i])
                    tboxprice_LostFocus(i + 1);
                else if (watched == tboxComm[i])
                    tboxComm_LostFocus(i + 1);
            }
            for (int side = 0; side < 2; ++side)
                if (watched == tbox[side])
                    tbox_LostFocus(side);
        }
    } else if (event->type() == QEvent::KeyPress) {
        for (int side = 0; side < 2; ++side) {
            if (watched == tbox[side] && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
                // F2 opens the same lookup as the browse button. In View it does nothing, yet the
                // key still ends here and is not passed on.
                if (mode() != View)
                    browse(side);
                return true;
            }
        }
    }
    return MasterForm::eventFilter(watched, event);
}

// --- the record ----------------------------------------------------------------------------

FieldList inv_frmpcode::recordLayout() const {
    // The key first, as the frame fills it; the posting reads the fields by name.
    FieldList f{{QStringLiteral("transnum"), FieldType::Text, 10},
                {QStringLiteral("uid"), FieldType::Text, 25},
                {QStringLiteral("uname"), FieldType::Text, 15},
                {QStringLiteral("description"), FieldType::Text, 30},
                {QStringLiteral("method"), FieldType::Double, 0}};
    // Gives to1, to2 and so on, then the p and c fields in the same way. writeFields builds its
    // names by the same pattern, so prefix and numbering have to agree in both places.
    for (const char* level : {"to", "p", "c"})
        for (int n = 1; n <= pricecodes::kLevels; ++n)
            f.append({QString::fromLatin1(level) + QString::number(n), FieldType::Double, 0});
    f.append({QStringLiteral("isItem"), FieldType::Boolean, 0});
    f.append({QStringLiteral("isCustomer"), FieldType::Boolean, 0});
    f.append({QStringLiteral("priority"), FieldType::Integer, 0});
    return f;
}

void inv_frmpcode::fillFields(const Recordset& row) {
    const QString uid = row.text(u"uid");
    const QString uname = row.text(u"uname");
    // A null flag counts as false, so the kind is then worked out from the stored text.
    const bool isItem = !row.isNull(u"isitem") && row.toInt(u"isitem") != 0;
    const bool isCustomer = !row.isNull(u"iscustomer") && row.toInt(u"iscustomer") != 0;
    // The flag alone cannot tell a group from all items. With isItem set the kind is 0; without it
    // a uid of " All Items" gives 2 and any other text, such as "TOOLS", gives 1. The box is
    // filled after kindChosen because that call empties it.
    selectSilently(cmbItem, isItem ? 0 : uid == kAllItems ? kAllKind : 1);
    kindChosen(0);
    tbox[0]->setText(uid);
    selectSilently(cmbCustomer, isCustomer ? 0 : uname == kAllCustomers ? kAllKind : 1);
    kindChosen(1);
    tbox[1]->setText(uname);
    const int method = row.isNull(u"method") ? 0 : row.toInt(u"method");
    // A stored method outside the list is brought to its nearest end, so 12 shows as 10 and -1 as
    // 0.
    selectSilently(service, std::clamp(method, 0, 10));
    service_Click();
    // Has to follow service_Click, whose chooseMethod sets the rows up anew and would replace the
    // levels loaded here.
    m_levels.load(row);
    showLevels();
}

// The method comes before the rows are emptied, since service_Click sets the rows up for method 0.
// Closing from row 2 and emptying row 1 then leaves no level values behind.
void inv_frmpcode::clearFields() {
    for (QLineEdit* box : tbox)
        box->clear();
    selectSilently(service, 0);
    service_Click();
    selectSilently(cmbItem, 0);
    kindChosen(0);
    selectSilently(cmbCustomer, 0);
    kindChosen(1);
    m_levels.closeFrom(2);
    m_levels.emptyRow(1);
    showLevels();
}

void inv_frmpcode::newRecord() {
    // Row 1 from 0 without an upper limit.
    m_levels.chooseMethod(service->currentIndex());
    showLevels();
}

// Reads the boxes as they stand. For a side set to "All" this works because checkbeforesave has
// put the fixed text into the hidden box, and the priority is right because each change of kind
// runs setpriority.
void inv_frmpcode::writeFields(Recordset& rs) {
    rs.setValue(u"uid", tbox[0]->text());
    rs.setValue(u"isItem", cmbItem->currentIndex() == 0);
    rs.setValue(u"uname", tbox[1]->text());
    rs.setValue(u"isCustomer", cmbCustomer->currentIndex() == 0);
    rs.setValue(u"priority", cmbPriority->currentText().toInt());
    // The method is a Double field in recordLayout, hence the conversion of the index.
    rs.setValue(u"method", double(service->currentIndex()));
    for (int n = 1; n <= pricecodes::kLevels; ++n) {
        const QString s = QString::number(n);
        rs.setValue(QStringLiteral("to") + s, Module1::controlValue(tboxto[n - 1]));
        rs.setValue(QStringLiteral("p") + s, Module1::controlValue(tboxprice[n - 1]));
        rs.setValue(QStringLiteral("c") + s, Module1::controlValue(tboxComm[n - 1]));
    }
}

QString inv_frmpcode::postRecord(QString& key, int mode, const Recordset& rs) {
    return desk::gServer->Update_PriceCode(key, mode, rs);
}

void inv_frmpcode::saveRefused(const QString& text) {
    Dialogs::message(text, title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
}

// --- save checks ---------------------------------------------------------------------------

bool inv_frmpcode::checkRecord() {
    // A number typed by hand is required: a rule without one could not be found again.
    if (txtUid->text().isEmpty() && Module1::requireField(txtUid, descriptor().requiredKeyLabel))
        return false;
    return checkbeforesave();
}

bool inv_frmpcode::sideOnFile(int side) {
    // Asks whether the number or group of one side exists. A passed check and a question answered
    // with Yes let the save go on. Errors from the server are not caught here; they end in the
    // handler of checkbeforesave.
    const QComboBox* kind = side == 0 ? cmbItem : cmbCustomer;
    const pricecodes::Check c =
        side == 0
            ? pricecodes::itemSideOnFile(*desk::gServer, kind->currentIndex(), tbox[0]->text())
            : pricecodes::customerSideOnFile(*desk::gServer, kind->currentIndex(), tbox[1]->text());
    switch (c.outcome) {
        case pricecodes::Check::Outcome::Passed:
            return true;
        case pricecodes::Check::Outcome::Ask:
            // No is the default answer, so pressing Enter by habit does not accept a number the
            // check has doubts about. After No the cursor returns to the box in question.
            if (Dialogs::message(c.text, title(), MsgIcon::Question, MsgButtons::YesNo,
                                 MsgAnswer::No, this) == MsgAnswer::Yes)
                return true;
            tbox[side]->setFocus();
            return false;
        default:
            Dialogs::message(c.text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            return false;
    }
}

bool inv_frmpcode::checkbeforesave() {
    try {
        const char* const labels[2] = {"Item No. or Item Group", "Customer No. or Customer Group"};
        const QComboBox* kinds[2] = {cmbItem, cmbCustomer};
        // Both sides are completed and put into stored form before the server is asked about
        // either of them.
        for (int side = 0; side < 2; ++side) {
            if (kinds[side]->currentIndex() == kAllKind) {
                // The loop goes on from here without the trimming and upper case below. Those
                // would turn " All Items" into "ALL ITEMS", and fillFields would no longer know
                // the rule as one for all items.
                tbox[side]->setText(side == 0 ? kAllItems : kAllCustomers);
                continue;
            }
            if (Module1::requireField(tbox[side], QString::fromLatin1(labels[side])))
                return false;
            // Numbers are stored trimmed and in upper case, so " ab1 " is checked and saved as
            // "AB1".
            tbox[side]->setText(tbox[side]->text().trimmed().toUpper());
        }
        // The item side is asked first; if it fails, the customer side is not asked and the user
        // gets one message at a time.
        if (!sideOnFile(0) || !sideOnFile(1))
            return false;
        // Only one rule may exist for a pair of item and customer texts. In Edit the stored rule
        // may itself hold this pair, so its own number goes along; otherwise that argument is
        // empty.
        const pricecodes::Check pair =
            pricecodes::onePerPair(*desk::gServer, tbox[0]->text(), tbox[1]->text(),
                                   mode() == Edit ? txtUid->text() : QString());
        if (pair.outcome == pricecodes::Check::Outcome::Passed)
            return true;
        Dialogs::message(pair.text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
        // Each outcome other than Passed stops the save with a message, but only Refuse moves the
        // cursor to Cancel.
        if (pair.outcome == pricecodes::Check::Outcome::Refuse)
            btnCancel->setFocus();
        return false;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// --- commands ------------------------------------------------------------------------------

void inv_frmpcode::btnCopyFrom_Click() {
    if (mode() != Add)
        return;
    const std::optional<QString> from = Dialogs::input(
        QStringLiteral("Type the Price Code Setup No. to copy from .. then click OK."),
        QStringLiteral("Price Code Copy"), QString(), 0, false, this);
    // Cancel gives no value and OK may give an empty one; both leave the new record as it is.
    if (!from || from->isEmpty())
        return;
    // The number of the new record is read first, because showpricecode loads the other rule and
    // its number over it. It is put back once the form has forgotten which record it loaded.
    const QString number = txtUid->text();
    showpricecode(*from);
    // A copy to be saved as a new price code under the number of this one.
    forgetShownRecord();
    txtUid->setText(number);
}

void inv_frmpcode::browse(int side) {
    try {
        const QComboBox* kind = side == 0 ? cmbItem : cmbCustomer;
        // For a number or a group the lookup is built anew from the typed text. With "All" the
        // last one is used again; if there is none yet, the minimum turns index 2 into 1 and the
        // group lookup is built.
        if (kind->currentIndex() != kAllKind || m_lastLookup[side].argTableName.isEmpty())
            m_lastLookup[side] =
                pricecodes::sideLookup(side, std::min(kind->currentIndex(), 1), tbox[side]->text());
        const auto pick = desk::pickFromLookup(this, m_lastLookup[side]);
        // Without a pick the typed text stays and the cursor goes back to its box.
        if (!pick) {
            tbox[side]->setFocus();
            return;
        }
        tbox[side]->setText(*pick);
        // After a pick the cursor moves on to the next choice: from the item to the customer kind,
        // from the customer to the method.
        QWidget* next = side == 0 ? static_cast<QWidget*>(cmbCustomer) : service;
        if (next->isEnabled())
            next->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_frmpcode::btnbrowseItem_Click() {
    browse(0);
}

void inv_frmpcode::btnbrowseCust_Click() {
    browse(1);
}
