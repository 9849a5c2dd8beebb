/*
 * Maintains the item table: shows, adds, edits and deletes items, where one item number may cover
 * several rows of the table, one per row/column cell. The table m_fields drives the item page:
 * buildItemPage makes a box from each entry, and fillFields, clearFields and fillRecord walk the
 * same entries between record and screen. Showing goes through showItem, which leaves the wanted
 * cell in m_findRow and m_findCol for findRecord and then brings buttons, history pages and popups
 * into line. A save relies on checkFields, checkRecord, postRecord and recordSaved running in that
 * order, since they hand m_cellsSaved and m_savingCells to each other. New group and matrix items
 * are posted as one record per cell, from the lines in lstGrptoAdd.
 */
#include "desktop/in/inv_frmitem.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/Lookup.h"
#include "desktop/NumberBoxes.h"
#include "desktop/Rights.h"
#include "desktop/in/ItemHistoryTabs.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/ItemRecord.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/in/inv_addrwcol.h"
#include "desktop/in/inv_editrwcol.h"
#include "desktop/in/inv_frmPicture.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Also the name under which the constructor registers the number box with keyentry and by which
// unameLeft finds that entry again, so both must use this one constant.
const QString kFormName = QStringLiteral("inv_frmitem");
const QString kAllCustomer = QStringLiteral(" All Customer");
// Goes to Update_Item in place of an item number when postNewCells saves group cells with numbers
// of their own. The leading space is part of the value.
const QString kUniqueGroup = QStringLiteral(" UNIQUEGROUPITEMNO");

// Layout of the first tab, in twips.
constexpr int kRowStep = 360;
constexpr int kTop = 90;
constexpr int kLeftLabel = 90, kLeftBox = 2160, kLeftWidth = 2040;
constexpr int kRightLabel = 4740, kRightBox = 6600, kRightWidth = 2280;
// Rows 0 to 14: the item type and the first right-hand box share row 0, and the long description
// takes row 14 across both columns. A further row needs this count raised, and the heights below
// follow from it.
constexpr int kPanelRows = 15;
constexpr int kPanelHeight = kTop + kPanelRows * kRowStep + 60;
constexpr int kButtonTop = kPanelHeight + 120;
constexpr int kButtonHeight = 375;
// Worked through: the panel is 90 + 15 * 360 + 60 = 5550 high, the buttons start at 5670, and the
// page comes to 5670 + 375 + 120 = 6165 twips.
constexpr int kPageHeight = kButtonTop + kButtonHeight + 120;
constexpr int kTabBar = 420;
constexpr int kHeaderHeight = 420;  // the description row above the tabs

QString plainNumber(double v) {
    return NumberFormat::plainText(v);
}

// Anything but a single Y or y counts as no, an empty text included. The same test serves the
// typed key in eventFilter and the save in fillRecord, so the two cannot disagree.
bool isYes(const QString& text) {
    return text == u"Y" || text == u"y";
}

}  // namespace

MasterFormDescriptor inv_frmitem::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = kFormName;
    d.caption = QStringLiteral(" Item Maintenance");
    d.table = QStringLiteral("item");
    d.keyLabel = QStringLiteral("Item No :");
    d.rightId = kRightId;
    d.numberSource = QStringLiteral("no_item");
    d.lockKeyCaption = QStringLiteral("Item No.");
    d.lockFormCaption = QStringLiteral("Item Maintenance");
    d.notFoundText = QStringLiteral("Item # : ");
    d.deleteQuestion = QStringLiteral("Delete Current item : ");
    d.deleteQuestionSuffix = QStringLiteral(" ?");
    d.browseKeys = {QStringLiteral("Item No")};
    // The form's own checks of the number run before the save (checkFields).
    d.keyCheckedBeforeSave = false;
    d.cancelQuestion = QStringLiteral("Do you want to cancel ?");
    d.cancelClearsDialogOK = true;
    d.cancelGivesNumberBack = false;
    d.frameFollowsMode = false;
    d.sideMenuWithoutKeys = true;
    // The constructor sizes the side menu entries from the same figure, as 1935 - 120, so a new
    // width has to be changed there too.
    d.menuWidthTwips = 1935;
    d.menuLeftTwips = 7560;
    return d;
}

// The order of building matters. The browse buttons must exist before buildItemPage places the
// third one, the history tabs before the sales inquiry button asks them for its place, and
// everything before the closing clearscreen, which empties the boxes and hides buttons through
// clearFields.
inv_frmitem::inv_frmitem(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    txtUid->setMaxLength(20);
    btnList->hide();
    // The browse key is always the item number; the option button beside it does nothing.
    disconnect(btnBrowseBy, nullptr, this, nullptr);
    btnBrowseBy->setText(QStringLiteral("Option .."));
    lblBrowseBy->setGeometry(twips(1230, 30, 720, 315));
    btnBrowseBy->setGeometry(twips(1980, 30, 840, 315));
    lblBrowseBy->setText(QStringLiteral("Item No"));

    // The leave of the number box: exact number, padded tail, not-found or add question.
    keyentry::Member m;
    m.form = kFormName;
    m.table = QStringLiteral("item");
    m.keyColumn = QStringLiteral("uid");
    m.numberSource = QStringLiteral("no_item");
    m.messageLabel = QStringLiteral("Item No. : ");
    m.showFirstCompletion = true;
    m.skipWhileSearchOpen = true;
    m.skipUnchangedShown = true;
    keyentry::addMember(m);

    for (int i = 0; i < 3; ++i) {
        btnbrowseUid[i] = new QPushButton(QStringLiteral("..."), this);
        btnbrowseUid[i]->setObjectName(QStringLiteral("btnbrowseUid(%1)").arg(i));
        // Without focus of its own, a click on a browse button leaves the focus in the box it
        // stands by, so the leave step of that box does not run ahead of the lookup.
        btnbrowseUid[i]->setFocusPolicy(Qt::NoFocus);
        connect(btnbrowseUid[i], &QPushButton::clicked, this, [this, i] { btnbrowseUid_Click(i); });
    }

    auto* lblUname = new QLabel(QStringLiteral("Descrption :"), bkFrame);
    lblUname->setObjectName(QStringLiteral("Label1(1)"));
    lblUname->setGeometry(twips(0, 75, 1680, 285));
    txtUname = new QLineEdit(bkFrame);
    txtUname->setObjectName(QStringLiteral("txtUname"));
    txtUname->setMaxLength(45);
    txtUname->setGeometry(twips(1740, 30, 5100, 315));
    // The new parent comes first: setParent moves a widget to the top left corner of its parent,
    // so a geometry set earlier would lose its position.
    btnbrowseUid[1]->setParent(bkFrame);
    btnbrowseUid[1]->setGeometry(twips(6900, 0, 360, 375));

    Tab1 = new QTabWidget(bkFrame);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    // The page tabs are clicked or reached by their access keys: Tab goes from the
    // description straight into the item's boxes.
    Tab1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("tabItemInfo"));
    auto* assembly = new QWidget;
    assembly->setObjectName(QStringLiteral("tabAssembly"));
    auto* sales = new QWidget;
    sales->setObjectName(QStringLiteral("tabSalesHistory"));
    auto* purchase = new QWidget;
    purchase->setObjectName(QStringLiteral("tabPurchaseHistory"));
    auto* years = new QWidget;
    years->setObjectName(QStringLiteral("tabYearsHistory"));
    Tab1->addTab(info, QStringLiteral("&1. Item Information"));
    Tab1->addTab(assembly, QStringLiteral("&2. Assembly"));
    Tab1->addTab(sales, QStringLiteral("     &3. Sales Histroy     "));
    Tab1->addTab(purchase, QStringLiteral("&4. Purchase Histroy"));
    Tab1->addTab(years, QStringLiteral("&5. 3 Years History"));
    // Hidden and not removed, so the tab keeps index 1 and the sales, purchase and years pages
    // stay at 2, 3 and 4, the numbers showItem and the tab change handler test for.
    Tab1->setTabVisible(1, false);

    fraItem = new QFrame(info);
    fraItem->setObjectName(QStringLiteral("fraItem"));
    fraItem->setFrameShape(QFrame::StyledPanel);
    buildItemPage();

    m_history = new ItemHistoryTabs(this, sales, purchase, years);
    btnPopup[0] = new QPushButton(QStringLiteral("Matrix Item Sales Inquiry"), sales);
    btnPopup[0]->setObjectName(QStringLiteral("btnPopup(0)"));
    btnPopup[0]->setAutoDefault(false);
    btnPopup[0]->setGeometry(m_history->salesInquiryButtonPlace());
    connect(btnPopup[0], &QPushButton::clicked, this, [this] { popupButton_Click(0); });

    // Kept hidden as a hand-over list: its lines are read once a row and column dialog has closed,
    // one by one in postNewCells and joined into one text in Command5_Click.
    lstGrptoAdd = new QListWidget(this);
    lstGrptoAdd->setObjectName(QStringLiteral("lstGrptoAdd"));
    lstGrptoAdd->hide();

    // Popups: F6 stock status, F7 picture, F8 price lookup, F9 matrix stock.
    for (int f = 6; f <= 9; ++f) {
        // For f = 6 the key is Key_F1 + 5, which is F6, and the popup index is 1; for f = 9 they
        // are F9 and 4. The indexes are those of btnPopup and of the cases in popupButton_Click.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + f - 1), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, f] { popupButton_Click(f - 5); });
    }

    // The side menu: two entries with an action, the others as the menu shows them.
    struct Entry {
        const char* name;
        const char* text;
    };
    const Entry entries[] = {{"mnuCustomerInquiry", "  Customer Inquiry"},
                             {"mnuInvoiceHistory", "  Invoice History"},
                             {"mnuShippingAddress", "  Shipping Address"},
                             {"mnuOrderStatus", "  Order Status Inquiry"},
                             {"mnuStockStatus", "  [ F6 ]   Stock Status"},
                             {"mnuItemPicture", "  [ F7 ]   Item Picture"}};
    int n = 0;
    for (const Entry& e : entries) {
        auto* b = new QPushButton(QString::fromLatin1(e.text), menuTab);
        b->setObjectName(QString::fromLatin1(e.name));
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 2px;"));
        QFont small = b->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        b->setFont(small);
        b->setGeometry(twips(60, menuEntryTop(n++), 1935 - 120, kMenuEntryHeightTwips));
    }
    // After the loop n is 6, the number of entries, so the close button takes the next place below
    // the last of them.
    btnMenuClose->setGeometry(twips(60, menuEntryTop(n), 1935 - 120, kMenuEntryHeightTwips));
    // Found by the object name given in the entries above. If a name changes in one place only,
    // findChild returns null, connect has no sender, and the menu entry does nothing when clicked.
    connect(findChild<QPushButton*>(QStringLiteral("mnuStockStatus")), &QPushButton::clicked, this,
            &inv_frmitem::mnuStockStatus_Click);
    connect(findChild<QPushButton*>(QStringLiteral("mnuItemPicture")), &QPushButton::clicked, this,
            &inv_frmitem::mnuItemPicture_Click);

    txtUid->installEventFilter(this);
    txtUname->installEventFilter(this);

    // 9615 - 240 = 9375 twips, the width buildItemPage also starts from for the panel. The height
    // is 420 for the description row, 420 for the tab bar and 6165 for the page, 7005 in all.
    const int frameWidth = 9615 - 240;
    const int frameHeight = kHeaderHeight + kTabBar + kPageHeight;
    finishForm(frameWidth, frameHeight);
    Tab1->setGeometry(twips(0, kHeaderHeight, frameWidth, kTabBar + kPageHeight));
    // After the number box, as wide as a whole number needs.
    btnbrowseUid[0]->setGeometry(txtUid->geometry().right() + 1 + pixels(60), pixels(90),
                                 pixels(360), pixels(375));
    m_history->layoutPages(frameWidth - 120, kPageHeight);
    // Enter in the long description goes to Save when it repeats the description.
    Focus::setEnterMovesOn(box("txtUnameLong"), false);

    // Load: the item defaults, costs by the right to see them, the long description's width.
    try {
        // A failed read is reported and the form still opens. The row and column captions then
        // keep the empty labels they have in m_fields.
        readDefaults();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (!desk::gAllowCostView)
        for (const char* b : {"txtCost", "txtLandedCost", "txtLastCost", "txtAveCost"}) {
            // Hidden boxes are still filled by fillFields, and fillRecord still reads the three of
            // them that are saved. A user without the right to see costs therefore writes back the
            // figures that were loaded, not zeros.
            box(b)->hide();
            if (QLabel* l = captionOf(b))
                l->hide();
        }
    // The years page is loaded when its tab comes to the front. When another record is shown with
    // that tab already open no tab change happens, so showItem makes the same call itself.
    connect(Tab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 4)
            m_history->showYears(txtUid->text());
    });
    svdisable();
    clearscreen();
}

inv_frmitem::~inv_frmitem() = default;

void inv_frmitem::buildItemPage() {
    fraItem->setGeometry(twips(60, 60, 9615 - 240 - 240, kPanelHeight));
    // Each entry gives the box name, caption, table column, kind and greatest length, where 0 sets
    // no limit here. The kind decides how a value is formatted, checked and saved. A new column
    // needs just an entry, but its position also decides where the box stands: the loop below
    // counts on 12 being the price group and 27 the long description.
    m_fields = {
        {"txtPline", "Product Line :", "Pline", Kind::Text, 10},
        {"txtCustom1", "Catagory 1 :", "custom1", Kind::Text, 10},
        {"txtCustom2", "Catagory 2 :", "custom2", Kind::Text, 10},
        {"txtPrice", "Sales Price :", "Price", Kind::Amount, 20},
        {"txtPrice8", "Minimum Sales Price :", "price8", Kind::Amount, 20},
        {"txtCost", "Standard Cost :", "cost", Kind::UnitCost, 20},
        {"txtLandedCost", "Landed Cost :", "LandedCost", Kind::UnitCost, 20},
        {"txtLastCost", "Last Cost :", "lastcost", Kind::UnitCost, 20},
        {"txtAveCost", "Average Cost :", "avecost", Kind::Shown, 20},
        {"txtStock", "Stock Qty. :", "stock", Kind::Shown, 20},
        {"txtUM", "U/M Code :", "um", Kind::Text, 6},
        {"txtItemsPerBox", "Qty. per Carton :", "ItemsPerBox", Kind::Number, 20},
        {"txtPriceCode", "Price Group :", "pricecode", Kind::Text, 10},
        {"txtMinStock", "Reorder Qty. :", "MinStock", Kind::Number, 20},
        {"txtLotNo", "Lot # :", "LotNo", Kind::Text, 6},
        {"txtAlertMsg", "Out of Stock Msg. ?", "alertmsg", Kind::YesNo, 1},
        {"txtCommission", "Commission ?", "commission", Kind::YesNo, 1},
        {"txtTaxable", "Taxable ?", "taxable", Kind::YesNo, 1},
        {"txtDiscont", "Discontinued ?", "discont", Kind::YesNo, 1},
        {"txtVend1", "Supplier 1 :", "Vend1", Kind::Text, 20},
        {"txtVend2", "Supplier 2 :", "Vend2", Kind::Text, 20},
        {"txtStyle", "Item Group :", "Style", Kind::Text, 10},
        {"txtitemrow", "", "itemrow", Kind::Text, 10},
        {"txtItemCol", "", "itemcol", Kind::Text, 10},
        {"txtColnum", "Column # :", "colnum", Kind::Number, 20},
        {"txtUpcNo", "Barcode #", "UpcNo", Kind::Text, 20},
        {"txtCatalogNo", "Catalog #", "CatalogNo", Kind::Text, 20},
        {"txtUnameLong", "Long Description", "UnameLong", Kind::Text, 0},
    };
    auto* typeLabel = new QLabel(QStringLiteral("Item Type  :"), fraItem);
    typeLabel->setObjectName(QStringLiteral("lblItemType"));
    typeLabel->setGeometry(twips(kLeftLabel, kTop + 30, kLeftBox - kLeftLabel - 60, 285));
    cmbitemtype = new QComboBox(fraItem);
    cmbitemtype->setObjectName(QStringLiteral("cmbitemtype"));
    // The position in this list is the itemtype value stored in the record: 0 inventory, 1 group,
    // 2 matrix. The rest of the form tests for these numbers, so the order must not change.
    cmbitemtype->addItems({QStringLiteral("Inventory Item"), QStringLiteral("Group Item"),
                           QStringLiteral("Matrix Item")});
    cmbitemtype->setGeometry(twips(kLeftBox, kTop, kLeftWidth, 315));
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // That is why showItem and newRecord call cmbitemtype_Click themselves after the type has been
    // set by code.
    connect(cmbitemtype, &QComboBox::activated, this, &inv_frmitem::cmbitemtype_Click);

    // Left column after the type: product line to price group; right column: reorder to
    // catalog; the long description across.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Entries 0 to 11 take rows 1 to 12 on the left, below the item type. Entry 12 goes to row
        // 13 on the left, entries 13 to 26 to rows 0 to 13 on the right, and entry 27 to row 14
        // across. Stock, for example, is entry 9: row 10, top 90 + 10 * 360 = 3690.
        Field& f = m_fields[i];
        int row, labelLeft, boxLeft, width;
        if (i < 12) {
            row = int(i) + 1;
            labelLeft = kLeftLabel;
            boxLeft = kLeftBox;
            width = kLeftWidth;
        } else if (i < 27) {
            row = int(i) - 12;
            labelLeft = kRightLabel;
            boxLeft = kRightBox;
            width = f.kind == Kind::YesNo ? 450 : kRightWidth;
        } else {
            row = 14;
            labelLeft = kLeftLabel;
            boxLeft = kLeftBox;
            // From the left edge of the left boxes to the right edge of the right ones: 6600 +
            // 2280 - 2160 = 6720 twips.
            width = kRightBox + kRightWidth - kLeftBox;
        }
        if (i == 12) {  // the price group ends the left column
            row = 13;
            labelLeft = kLeftLabel;
            boxLeft = kLeftBox;
            width = kLeftWidth;
        }
        if (i > 12 && i < 27)
            row = int(i) - 13;
        const int top = kTop + row * kRowStep;
        f.caption = new QLabel(QString::fromLatin1(f.label), fraItem);
        // The caption takes the box name with its first three letters exchanged, so txtPline gets
        // lblPline.
        f.caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(f.box).mid(3));
        f.caption->setGeometry(twips(labelLeft, top + 30, boxLeft - labelLeft - 60, 285));
        f.edit = new QLineEdit(fraItem);
        f.edit->setObjectName(QString::fromLatin1(f.box));
        f.edit->setGeometry(twips(boxLeft, top, width, 315));
        if (f.width > 0)
            f.edit->setMaxLength(f.width);
        f.caption->setBuddy(f.edit);
        // Shown boxes are for display only: they cannot be typed in, and fillRecord leaves their
        // columns out of the record.
        if (f.kind == Kind::Shown)
            f.edit->setReadOnly(true);
        // Just the boxes that eventFilter treats by name are watched here. A new case there for
        // another box has no effect until that box is added to this condition.
        if (f.kind == Kind::YesNo || f.edit->objectName() == u"txtUnameLong" ||
            f.edit->objectName() == u"txtCost" || f.edit->objectName() == u"txtColnum")
            f.edit->installEventFilter(this);
        // Prices, costs and quantities take numbers only; the column number is a whole one.
        if (f.kind == Kind::Amount)
            desk::markNumberBox(f.edit, desk::NumberKind::Amount);
        else if (f.kind == Kind::UnitCost)
            desk::markNumberBox(f.edit, desk::NumberKind::UnitCost);
        else if (f.kind == Kind::Number)
            desk::markNumberBox(f.edit, f.edit->objectName() == u"txtColnum"
                                            ? desk::NumberKind::Whole
                                            : desk::NumberKind::Quantity);
    }
    // The long description takes as many characters as its column holds.
    int longSize = 255;
    for (const FieldDef& d : items::itemRecordLayout())
        if (d.name == u"unamelong")
            longSize = d.size;
    box("txtUnameLong")->setMaxLength(longSize);
    // The third lookup button stands by the item type.
    // On the page over the panel, so that it answers in view mode as the other two do.
    btnbrowseUid[2]->setParent(fraItem->parentWidget());
    btnbrowseUid[2]->setGeometry(twips(60 + kLeftBox + kLeftWidth + 60, 60 + kTop - 30, 360, 375));
    btnbrowseUid[2]->raise();

    txtUidCopy = new QLineEdit(fraItem);
    txtUidCopy->setObjectName(QStringLiteral("txtUidCopy"));
    txtUidCopy->hide();

    // Below the panel the popup buttons, each as wide as its caption; the row and column
    // command stands in the header, usable in view mode.
    QWidget* page = fraItem->parentWidget();
    Command5 = new QPushButton(QStringLiteral("Add/Edit Row/Column"), bkFrame);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setAutoDefault(false);
    Command5->setGeometry(twips(7380, 0, 1965, kButtonHeight));  // its caption whole
    connect(Command5, &QPushButton::clicked, this, &inv_frmitem::Command5_Click);
    const char* captions[] = {"[F6] Stock Detail", "[F7] Item Picture", "[F8] Price Detail",
                              "[F9] Matrix Item Stock Detail"};
    int left = 60;
    for (int i = 1; i <= 4; ++i) {
        btnPopup[i] = new QPushButton(QString::fromLatin1(captions[i - 1]), page);
        btnPopup[i]->setObjectName(QStringLiteral("btnPopup(%1)").arg(i));
        btnPopup[i]->setAutoDefault(false);
        // Opened by their function keys or a click; Tab goes from the last box to the
        // commands.
        btnPopup[i]->setFocusPolicy(Qt::NoFocus);
        // The size hint is in pixels while the row is laid out in twips, so it is converted before
        // 120 is added as margin. The matrix button comes last, so hiding it for other item types
        // leaves no gap between the others.
        const int width = WindowPlacement::twips(btnPopup[i]->sizeHint().width()) + 120;
        btnPopup[i]->setGeometry(twips(left, kButtonTop, width, kButtonHeight));
        left += width + 60;
        connect(btnPopup[i], &QPushButton::clicked, this, [this, i] { popupButton_Click(i); });
    }
}

// Reads the item settings. When a settings record is found, its values go to the shared desk
// settings and to this form's own copies; when none is found, the form takes over what the desk
// settings hold. Without a server it returns at once and leaves the captions as they were built.
void inv_frmitem::readDefaults() {
    if (!desk::gServer)
        return;
    const items::ItemDefaults d = items::readItemDefaults(*desk::gServer);
    if (d.found) {
        desk::gRowDesc = d.rowDesc;
        desk::gColDesc = d.colDesc;
        desk::gKeepGroupItemNo = d.separateGroupNumbers;
        desk::gAutoDash = d.autoDash;
        // Either setting alone is enough for the dash; with both off the separator is empty.
        desk::gItemNoSeparator =
            (d.separateGroupNumbers || d.autoDash) ? QStringLiteral("-") : QString();
    }
    m_rowDesc = d.found ? d.rowDesc : desk::gRowDesc;
    m_colDesc = d.found ? d.colDesc : desk::gColDesc;
    m_separateGroupNumbers = d.found ? d.separateGroupNumbers : desk::gKeepGroupItemNo;
    captionOf("txtitemrow")->setText(m_rowDesc);
    captionOf("txtItemCol")->setText(m_colDesc);
    // An axis without a description is not in use, and its box and caption disappear. The hidden
    // box keeps its text, which matters because showscreen, postRecord and deleteRecord take the
    // keys of the cell from it.
    const bool rows = !m_rowDesc.isEmpty();
    const bool cols = !m_colDesc.isEmpty();
    captionOf("txtitemrow")->setVisible(rows);
    box("txtitemrow")->setVisible(rows);
    captionOf("txtItemCol")->setVisible(cols);
    box("txtItemCol")->setVisible(cols);
}

// Looks through m_fields first and then among all child widgets, with the exact spelling:
// txtitemrow is written small, txtItemCol is not. An unknown name gives null, and the callers here
// use the result unchecked, so the name must exist.
QLineEdit* inv_frmitem::box(const char* name) const {
    for (const Field& f : m_fields)
        if (qstrcmp(f.box, name) == 0)
            return f.edit;
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Knows only the captions made from m_fields and gives null for any other name.
QLabel* inv_frmitem::captionOf(const char* name) const {
    for (const Field& f : m_fields)
        if (qstrcmp(f.box, name) == 0)
            return f.caption;
    return nullptr;
}

// No selection has the index -1 and is read as 0, an inventory item.
int inv_frmitem::itemType() const {
    return cmbitemtype->currentIndex() < 0 ? 0 : cmbitemtype->currentIndex();
}

// --- showing --------------------------------------------------------------------------------

void inv_frmitem::showscreen(const QString& key) {
    // The record shown again under its own number (Edit's reload) keeps its cell.
    if (recordShown() && key == shownKey())
        showItem(key, box("txtitemrow")->text(), box("txtItemCol")->text());
    else
        showItem(key, QString(), QString());
}

// With no cell asked for, the number alone is searched and its first cell in matrix order is
// returned. As soon as either key is given both are compared, so row RED with an empty column
// finds only the cell whose column is empty as well.
Recordset inv_frmitem::findRecord(const QString& key) {
    QString select = QStringLiteral("SELECT * FROM item WHERE uid = ?");
    QVariantList values{key};
    if (!m_findRow.isEmpty() || !m_findCol.isEmpty()) {
        select += QStringLiteral(" AND itemrow = ? AND itemcol = ?");
        values << m_findRow << m_findCol;
    }
    return desk::gServer->Get_sqlResult(
        select + QStringLiteral(" ORDER BY matrixseq, itemrow, itemcol LIMIT 1"), values);
}

// Shows one cell of an item, or the first one when both keys are empty. The keys are held in
// members because findRecord receives only the item number, and they are cleared straight after
// the base class has read the record, so that a later search by number is not narrowed to this
// cell.
void inv_frmitem::showItem(const QString& itemNo, const QString& itemRow, const QString& itemCol) {
    m_findRow = itemRow;
    m_findCol = itemCol;
    MasterForm::showscreen(itemNo);
    m_findRow.clear();
    m_findCol.clear();
    // Nothing was found, so there is no item type or number to set the buttons, history pages and
    // popups by.
    if (!recordShown())
        return;
    const QString number = txtUid->text();
    try {
        if (Tab1->currentIndex() == 4)
            m_history->showYears(number);
        const int type = itemType();
        // This must follow the base class call: the item type is set by fillFields, and
        // clearFields and entryEnabled hide these same buttons.
        Command5->setVisible(type == 1 || type == 2);
        Command5->setEnabled(type == 1 || type == 2);
        btnPopup[4]->setVisible(type == 2);
        btnPopup[0]->setVisible(type == 2);
        if (popups::isShown(popups::Kind::Picture))
            static_cast<inv_frmPicture*>(popups::loaded(popups::Kind::Picture))
                ->SetPicture(number, kFormName);
        cmbitemtype_Click();
        // Only the history page in front is loaded for the new record.
        if (Tab1->currentIndex() == 2)
            m_history->showSales();
        else if (Tab1->currentIndex() == 3)
            m_history->showPurchases();
        popupsFollow();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_frmitem::popupsFollow() {
    const QString number = txtUid->text();
    popups::LineItem line;
    line.itemNo = number;
    // For a matrix item the stock popup is given the row along with the number. The column is not
    // passed, so it follows the whole line and not the single cell.
    if (itemType() == 2) {
        line.matrixLine = true;
        line.row = box("txtitemrow")->text();
    }
    popups::followStockStatus(line);
    popups::followPriceLookup(number, kAllCustomer);
    popups::followPicture(kFormName, number);
}

// Puts the record into the boxes by kind. A null quantity or stock figure shows as an empty box,
// while prices and costs are always formatted as numbers. Only the value 1 shows as Y.
void inv_frmitem::fillFields(const Recordset& row) {
    txtUname->setText(row.text(u"uname"));
    for (Field& f : m_fields) {
        const QString column = QString::fromLatin1(f.column);
        switch (f.kind) {
            case Kind::Text:
                f.edit->setText(row.text(column));
                break;
            case Kind::Amount:
                f.edit->setText(Module1::formatAmount(row.toDouble(column)));
                break;
            case Kind::UnitCost:
                f.edit->setText(Module1::formatUnitCost(row.toDouble(column)));
                break;
            case Kind::Number:
                f.edit->setText(row.isNull(column) ? QString() : plainNumber(row.toDouble(column)));
                break;
            case Kind::YesNo:
                f.edit->setText(row.toInt(column) == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
                break;
            case Kind::Shown:
                // Of the two Shown boxes the average cost is formatted like the other costs, and
                // the stock is a plain number that stays empty when null.
                if (f.edit->objectName() == u"txtAveCost")
                    f.edit->setText(Module1::formatUnitCost(row.toDouble(column)));
                else
                    f.edit->setText(row.isNull(column) ? QString()
                                                       : plainNumber(row.toDouble(column)));
                break;
        }
    }
    const int type = row.toInt(u"itemtype");
    // A stored type outside 0 to 2 has no entry in the list and is shown as an inventory item.
    cmbitemtype->setCurrentIndex(type >= 0 && type <= 2 ? type : 0);
    txtUidCopy->setText(row.text(u"uidcopy"));
}

// Setting the type back to 0 goes with hiding the three buttons: the row and column command and
// the two matrix buttons have no use without a group or matrix item on screen.
void inv_frmitem::clearFields() {
    txtUname->clear();
    for (Field& f : m_fields)
        f.edit->clear();
    txtUidCopy->clear();
    cmbitemtype->setCurrentIndex(0);
    Command5->hide();
    btnPopup[4]->hide();
    btnPopup[0]->hide();
    if (m_history)
        m_history->clear();
}

// Only an inventory item has its group, row and column typed by hand. For group and matrix items
// these three differ from cell to cell and are filled in by postNewCells, so their boxes are
// closed.
void inv_frmitem::cmbitemtype_Click() {
    if (mode() == Edit)
        Dialogs::beep();
    const bool plain = itemType() == 0;
    for (const char* b : {"txtStyle", "txtitemrow", "txtItemCol"})
        box(b)->setEnabled(plain);
}

// --- modes ----------------------------------------------------------------------------------

void inv_frmitem::newRecord() {
    Tab1->setCurrentIndex(0);
    for (const char* b : {"txtPrice", "txtPrice8", "txtCost", "txtLandedCost", "txtLastCost"})
        box(b)->setText(QStringLiteral(".00"));
    box("txtUM")->setText(QStringLiteral("EACH"));
    for (const char* b : {"txtAlertMsg", "txtCommission", "txtTaxable", "txtDiscont"})
        box(b)->setText(QStringLiteral("N"));
    cmbitemtype->setCurrentIndex(0);
    cmbitemtype_Click();
}

// The panel and the browse buttons are opposites: during entry the panel is open and browsing is
// closed, otherwise the reverse, so no other record can be browsed up over an unfinished one.
void inv_frmitem::entryEnabled(bool editing) {
    fraItem->setEnabled(editing);
    for (QPushButton* b : btnbrowseUid)
        b->setEnabled(!editing);
    if (editing) {
        m_history->setYearsEnabled(true);
        if (mode() == Edit) {
            // The type can be chosen while adding but is fixed once the item exists, because it
            // decides how many records the item has and which server call saves it.
            cmbitemtype->setEnabled(false);
            const bool matrix = itemType() == 2;
            Command5->setVisible(matrix);
            Command5->setEnabled(matrix);
            btnPopup[4]->setVisible(matrix);
            btnPopup[0]->setVisible(matrix);
        }
    } else {
        // The list has an enabled state of its own beside that of the panel. Without this line an
        // Add that follows an Edit would open the panel with the type still locked.
        cmbitemtype->setEnabled(true);
        Command5->hide();
        btnPopup[4]->hide();
        btnPopup[0]->hide();
    }
}

// A read-only number box cannot take the entry, so the description is then the first field.
QWidget* inv_frmitem::firstField() const {
    return txtUid->isReadOnly() ? static_cast<QWidget*>(txtUname) : txtUid;
}

QWidget* inv_frmitem::editFocus() const {
    return txtUname;
}

QWidget* inv_frmitem::lookupAddField() const {
    return txtUname;
}

void inv_frmitem::startForCaller() {
    // The number typed in the lookup becomes the new item's number, "Auto No." or not; an
    // empty one leaves what Add put there.
    const QString proposed = txtUid->text();
    doadd();
    // When doadd did not lead into Add mode there is no new record to number, and the box keeps
    // what it shows.
    if (mode() != Add || proposed.isEmpty())
        return;
    txtUid->setText(proposed);
    txtUname->setFocus();
}

// --- saving ---------------------------------------------------------------------------------

bool inv_frmitem::checkFields() {
    // Cleared at the start of each save. Left over from an earlier save of cells, it would make
    // recordSaved empty the screen after an ordinary one.
    m_cellsSaved = false;
    // The checks below concern a new number only; an existing item keeps the one it has.
    if (mode() != Add)
        return true;
    if (txtUid->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Must have Item No."), title(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return false;
    }
    // Trimmed and put in capitals just as fillRecord stores it, so ab1 typed with a space behind
    // it is looked up as AB1.
    const QString number = txtUid->text().trimmed().toUpper();
    if (number != QLatin1String(kAutoNo) && desk::gServer->is_ItemNo_Exist(number)) {
        Dialogs::message(
            QStringLiteral("Item No. : ") + number + QStringLiteral(" has been added already !"),
            title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtUid->setFocus();
        return false;
    }
    return true;
}

// Brings the number boxes into a uniform form, then follows one of two ways. A new group or matrix
// item asks for its rows and columns and needs at least one line in the list; other saves check
// the bar code. False stops the save with the entry still open.
bool inv_frmitem::checkRecord() {
    for (const char* b : {"txtPrice", "txtPrice8"})
        box(b)->setText(Module1::formatAmount(Module1::controlValue(box(b))));
    for (const char* b : {"txtCost", "txtLandedCost", "txtLastCost", "txtItemsPerBox"})
        box(b)->setText(plainNumber(Module1::controlValue(box(b))));
    // Worked out again at every save, so a save broken off earlier leaves no wrong value.
    // postRecord reads it to choose between posting cells and posting a single record.
    m_savingCells = mode() == Add && (itemType() == 1 || itemType() == 2);
    if (m_savingCells) {
        // The rows and columns of the new item, then one record per cell.
        m_saved = 0;
        inv_addrwcol dlg(this);
        dlg.setitemno(txtUid->text().trimmed());
        dlg.setWindowTitle(QStringLiteral(" Row & Column Setup"));
        Dialogs::execDialog(dlg);
        // The flag was set to 0 before the dialog opened, and only -1 counts as confirmed. Closing
        // the dialog any other way stops the save.
        if (m_saved != -1)
            return false;
        if (lstGrptoAdd->count() == 0) {
            Dialogs::message(QStringLiteral("At least one item should be slected to use!"), title(),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
            return false;
        }
        return true;
    }
    QLineEdit* upc = box("txtUpcNo");
    // The trimmed text goes back into the box before the search, so the code compared is the same
    // one fillRecord saves.
    upc->setText(upc->text().trimmed());
    if (desk::gAutoUpcSearch && !upc->text().isEmpty()) {
        const QString other = duplicateUpc();
        if (!other.isEmpty()) {
            Dialogs::message(
                QStringLiteral("Duplicated Upc No already exist! Reference Item No :") + other +
                    QStringLiteral(" Please use a different Upc No for this item.."),
                title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
            upc->setFocus();
            return false;
        }
    }
    return true;
}

// Gives the number of another item with this bar code, or an empty text when there is none. In an
// edit the item's own number is left out of the search, and with it all its other cells, which may
// therefore share the code.
QString inv_frmitem::duplicateUpc() const {
    const QString upc = box("txtUpcNo")->text();
    const Recordset rs =
        mode() == Add
            ? desk::gServer->Get_sqlResult(
                  QStringLiteral("SELECT uid FROM item WHERE upcno = ? LIMIT 1"), {upc})
            : desk::gServer->Get_sqlResult(
                  QStringLiteral("SELECT uid FROM item WHERE upcno = ? AND uid <> ? LIMIT 1"),
                  {upc, txtUid->text()});
    // A search that fails stops the save: it never reads as "no other item".
    if (!rs.hasField(u"uid"))
        throw std::runtime_error("The bar code search failed.");
    return rs.eof() ? QString() : rs.text(u"uid");
}

FieldList inv_frmitem::recordLayout() const {
    return items::itemRecordLayout();
}

// Fills the record from the boxes. The mode decides the stamps: Add sets the input fields, Edit
// the modified fields, and 3, used by Command5_Click, sets both, since that call can create cells
// as well as change them.
void inv_frmitem::fillRecord(Recordset& rs, int fillMode) {
    const QString number = txtUid->text().trimmed().toUpper();
    rs.setValue(u"uid", number);
    rs.setValue(u"uidcopy", number);
    rs.setValue(u"uname", txtUname->text());
    const int type = itemType();
    rs.setValue(u"itemtype", type);
    rs.setValue(u"matrixtype", type == 2 ? QStringLiteral("m") : QStringLiteral("nm"));
    for (const Field& f : m_fields) {
        const QString column = QString::fromLatin1(f.column);
        switch (f.kind) {
            case Kind::Text:
                rs.setValue(column, column == u"UpcNo" ? f.edit->text().trimmed() : f.edit->text());
                break;
            case Kind::Amount:
            case Kind::UnitCost:
            case Kind::Number:
                rs.setValue(column, Module1::controlValue(f.edit));
                break;
            case Kind::YesNo:
                rs.setValue(column,
                            isYes(f.edit->text()) ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            // Average cost and stock are not written from the screen, where they may be out of
            // date since the record was loaded.
            case Kind::Shown:
                break;
        }
    }
    if (fillMode == Add && desk::gTradeShowMode)
        rs.setValue(u"addedinshow", true);
    // Taken once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = Clock::now();
    if (fillMode == Add || fillMode == 3) {
        rs.setValue(u"inputdate", now.date());
        rs.setValue(u"inputtime", now.time());
        rs.setValue(u"inputby", desk::gUserId);
    }
    if (fillMode == Edit || fillMode == 3) {
        rs.setValue(u"modifieddate", now.date());
        rs.setValue(u"modifiedtime", now.time());
        rs.setValue(u"modifiedby", desk::gUserId);
    }
}

void inv_frmitem::writeFields(Recordset& rs) {
    fillRecord(rs, mode());
}

// Posts the record in one of three ways: new cells through postNewCells, an edited matrix item
// through Update_MatrixInfo, and the rest through Update_Item. The result is the text of a
// refusal; an empty one means the record was accepted.
QString inv_frmitem::postRecord(QString& key, int saveMode, const Recordset& rs) {
    if (m_savingCells) {
        m_savingCells = false;
        return postNewCells(rs);
    }
    const QString row = box("txtitemrow")->text();
    const QString col = box("txtItemCol")->text();
    if (saveMode == Edit && itemType() == 2)
        return desk::gServer->Update_MatrixInfo(key, row, col, 2, rs, itemType());
    return desk::gServer->Update_Item(key, row, col, saveMode, rs, itemType());
}

// Turns the one record filled from the screen into a record for each chosen cell and posts them in
// a single call. What the cells have in common is copied from the screen record; number, sequence,
// group, row and column come from items::newCells.
QString inv_frmitem::postNewCells(const Recordset& single) {
    QStringList entries;
    for (int i = 0; i < lstGrptoAdd->count(); ++i)
        entries << lstGrptoAdd->item(i)->text();
    const int type = itemType();
    const bool separate = type == 1 && m_separateGroupNumbers;
    const QList<items::CellKeys> cells = items::newCells(txtUid->text(), entries, type, separate);
    Recordset rs = Recordset::inMemory(items::itemRecordLayout());
    // A copy, because the record passed in is const and moving to its first row changes its
    // position.
    Recordset common = single;
    common.moveFirst();
    for (const items::CellKeys& c : cells) {
        rs.addNew();
        // Copied by position, which works only because both records are built from
        // items::itemRecordLayout. The copy has to come before the cell values below, or it would
        // overwrite them.
        for (int i = 0; i < common.fieldCount(); ++i)
            rs.setValue(i, common.value(i));
        rs.setValue(u"uid", c.uid);
        rs.setValue(u"uidcopy", c.uidcopy);
        rs.setValue(u"matrixseq", c.matrixseq);
        rs.setValue(u"colnum", c.colnum);
        rs.setValue(u"style", c.style);
        rs.setValue(u"itemrow", c.row);
        rs.setValue(u"itemcol", c.col);
        rs.update();
    }
    QString argument = separate ? kUniqueGroup : QString();
    const QString refused = desk::gServer->Update_Item(argument, QString(), QString(), 1, rs, type);
    // Set only when the server accepted the cells; recordSaved and callerAnswer go by it.
    if (refused.isEmpty())
        m_cellsSaved = true;
    return refused;
}

// After a save of cells the screen still holds the entry they were made from, not one of the saved
// records, so it is emptied. An ordinary save leaves its record on screen.
void inv_frmitem::recordSaved() {
    if (m_cellsSaved)
        clearscreen();
}

QString inv_frmitem::callerAnswer(const QString&) const {
    return m_cellsSaved ? QString() : txtUid->text();
}

// --- deleting -------------------------------------------------------------------------------

bool inv_frmitem::refuseDelete(const QString&) {
    // Only inventory items are deleted from here; for the others the user is sent to the row and
    // column dialog, and true ends the delete.
    if (itemType() != 1 && itemType() != 2)
        return false;
    Dialogs::message(QStringLiteral("Click Add/Edit Row/Column to delete the current item!"),
                     title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    return true;
}

// Names a cell for a message and starts with a space so that it can follow the item number
// directly. With the descriptions Color and Size, row RED and column L give " Color : RED Size :
// L".
QString inv_frmitem::cellText(const QString& row, const QString& col) const {
    return u' ' + desk::gRowDesc + QStringLiteral(" : ") + row + u' ' + desk::gColDesc +
           QStringLiteral(" : ") + col;
}

// Deletes the one cell on screen, or gives back the reason for refusing. The stock is read afresh
// for this, since the figure in the box dates from when the record was loaded.
QString inv_frmitem::deleteRecord(const QString& key) {
    const QString row = box("txtitemrow")->text();
    const QString col = box("txtItemCol")->text();
    const Recordset cell = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid, stock, itemrow, itemcol FROM item WHERE uid = ? AND itemrow = "
                       "? AND itemcol = ?"),
        {key, row, col});
    // A result without the column means that the query itself failed, which must not be taken for
    // the empty result handled next.
    if (!cell.hasField(u"uid"))
        throw std::runtime_error("The item could not be read.");
    if (cell.eof())
        return QStringLiteral("Item No : ") + key + cellText(row, col) +
               QStringLiteral(" not found!");
    // Negative stock blocks the delete just as positive stock does.
    if (cell.toDouble(u"stock") != 0.0)
        return QStringLiteral("Stock Quantity should be 0 (zero) to delete this item. Item No : ") +
               key + cellText(row, col);
    return desk::gServer->Delete_Item_Record(key, row, col, 0);
}

// --- lookups and popups ---------------------------------------------------------------------

void inv_frmitem::btnbrowseUid_Click(int index) {
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        // Button 1 stands by the description and searches by it; buttons 0 and 2, by the number
        // and the item type, both search by item number.
        if (index == 1)
            dlg.set_InitialArgumentImport(QStringLiteral("Item_lookupBydesc-001"), txtUid->text(),
                                          u' ' + txtUname->text(), QString());
        else
            dlg.set_InitialArgumentImport(QStringLiteral("Item_lookupByItemNo-001"), txtUid->text(),
                                          QString(), QString());
        dlg.setFormToAdd(QStringLiteral("Item"), txtUid->text());
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            const QString pick = dlg.dialogText();
            // "A100|5|RED|L" has four parts and shows row RED, column L, skipping the sequence in
            // parts[1]; "A100|RED|L" has three and shows the same cell; "A100" alone shows the
            // first cell of the item.
            const QStringList parts = pick.split(u'|');
            // "item|sequence|row|column" keys, and the lookups' "item|row|column".
            if (parts.size() >= 4)
                showItem(parts[0], parts[2], parts[3]);
            else if (parts.size() == 3)
                showItem(parts[0], parts[1], parts[2]);
            else
                showItem(parts[0], QString(), QString());
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached when nothing was picked or the lookup failed: the cursor goes back to the box that
    // was browsed from. After a pick the method has already returned.
    if (index == 1) {
        if (txtUname->isEnabled())
            txtUname->setFocus();
    } else if (txtUid->isEnabled()) {
        txtUid->setFocus();
    }
}

void inv_frmitem::popupButton_Click(int index) {
    if (txtUid->isEnabled())
        txtUid->setFocus();
    const QString number = txtUid->text();
    switch (index) {
        case 0:
            popups::openSalesByCustomer(this, number);
            break;
        case 1:
            popups::toggleStockPopup(popups::Kind::StockStatus, this, number);
            break;
        case 2:
            popups::togglePicture(this, kFormName, number);
            break;
        case 3:
            popups::togglePriceLookup(this, number, kAllCustomer);
            break;
        case 4:
            popups::toggleStockPopup(popups::Kind::MatrixStock, this, number);
            break;
        default:
            break;
    }
}

void inv_frmitem::mnuItemPicture_Click() {
    popups::openPicture(this, kFormName, txtUid->text());
}

void inv_frmitem::mnuStockStatus_Click() {
    popups::openStockPopup(popups::Kind::StockStatus, this, txtUid->text());
}

// --- row and column edit --------------------------------------------------------------------

void inv_frmitem::Command5_Click() {
    m_saved = 0;
    // Noted before the dialog runs, because at the end it decides whether there is an edit to
    // close.
    const int startMode = mode();
    try {
        inv_editrwcol dlg(this);
        dlg.setitemno(txtUid->text(), box("txtStyle")->text());
        dlg.setWindowTitle(QStringLiteral(" Row & Column Edit"));
        Dialogs::execDialog(dlg);
        if (m_saved != -1)
            return;
        Recordset rs;
        if (!mf_CreateNewField(rs))
            return;
        rs.addNew();
        try {
            fillRecord(rs, 3);
            rs.update();
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
            return;
        }
        QString group;
        // The lines are joined with nothing between them, unlike in postNewCells, which passes
        // them on as a list.
        for (int i = 0; i < lstGrptoAdd->count(); ++i)
            group += lstGrptoAdd->item(i)->text();
        BusyCursor busy;
        const int type = itemType();
        const QString refused = desk::gServer->Update_ItemRowCol(
            box("txtStyle")->text(), group, QStringLiteral("-"),
            type == 1 ? desk::gKeepGroupItemNo : false, rs, type == 1 ? 1 : type);
        if (!refused.isEmpty()) {
            Dialogs::message(refused, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            return;
        }
        Dialogs::beep();
        // Opened while editing: the edit ends with the cells posted, and its lock goes back.
        if (startMode == Edit) {
            // The three texts are the table, lockKeyCaption and lockFormCaption of makeDescriptor
            // and have to stay equal to them, so that the lock released is the one the edit took.
            desk::gServer->Sets_Lock(QStringLiteral("item"), QStringLiteral("Item No."),
                                     QStringLiteral("Item Maintenance"), txtUid->text(), 2,
                                     desk::gWorkstation, desk::gUserId);
            leaveEntry();
        }
        clearscreen();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// --- keys and focus -------------------------------------------------------------------------

void inv_frmitem::completeItem(QLineEdit* edit) {
    // The typed box decides both the search and which box is the partner. The partner is filled on
    // a match and emptied otherwise, so number and description on screen do not belong to
    // different items.
    const bool byNumber = edit == txtUid;
    const QString typed = edit->text();
    const Recordset rs = byNumber ? desk::gServer->Get_Any_First_Item(typed)
                                  : desk::gServer->Get_Any_First_ItemName(typed, QString());
    if (rs.eof() || !rs.hasField(u"uid")) {
        if (byNumber)
            txtUname->clear();
        else
            txtUid->clear();
        return;
    }
    const QString found = byNumber ? rs.text(u"uid") : rs.text(u"uname");
    // Only the text before the cursor counts as typed, and it is compared without regard to case.
    // The box then takes the stored spelling.
    const int n = edit->cursorPosition();
    if (!typed.isEmpty() && found.left(n).compare(typed.left(n), Qt::CaseInsensitive) == 0) {
        edit->setText(found);
        (byNumber ? txtUname : txtUid)->setText(byNumber ? rs.text(u"uname") : rs.text(u"uid"));
        // The added tail is selected backwards. With AB typed and AB100 found, the selection
        // starts at 5 with length 2 - 5 = -3, which marks 100 and leaves the cursor at 2. The next
        // key replaces the tail, and the cursor position again tells how much was typed.
        edit->setSelection(found.size(), n - int(found.size()));
    } else if (byNumber) {
        txtUname->clear();
    } else {
        txtUid->clear();
    }
}

void inv_frmitem::itemBoxKeyReleased(QLineEdit* edit, int key) {
    // Completion belongs to searching; while adding or editing, the text typed is the new value
    // and must stay as it is.
    if (mode() != View)
        return;
    // Keys such as these do not change the text. A completion after Left or Right would select the
    // tail again and undo the cursor movement.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab || key == Qt::Key_F2 || key == Qt::Key_Shift || key == 229)
        return;
    try {
        // No completion after erasing, as it would put the erased tail straight back. The partner
        // box is just emptied once the remaining text names no item.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (edit == txtUid && !desk::gServer->is_ItemNo_Exist(edit->text()))
                txtUname->clear();
            else if (edit == txtUname && !desk::gServer->is_ItemName_Exist(edit->text()))
                txtUid->clear();
            return;
        }
        if (desk::gAutoCustSearch)
            completeItem(edit);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The leave step of the description. In Add mode it offers the description as the long one, if
// that is still empty. In View mode it runs the leave step of the number box, because completion
// may have put a different number there.
void inv_frmitem::unameLeft() {
    if (desk::gSearchOpen)
        return;
    if (mode() == Add) {
        if (box("txtUnameLong")->text().isEmpty())
            box("txtUnameLong")->setText(txtUname->text());
        return;
    }
    if (mode() != View)
        return;
    const keyentry::Member* m = keyentry::member(kFormName);
    if (!m)
        return;
    if (recordShown()) {
        // The number still is that of the record on screen, so there is nothing to load unless it
        // has changed.
        if (txtUid->text() != shownKey())
            keyentry::keyLeft(*this, *m);
    } else {
        txtUname->clear();
        keyentry::keyLeft(*this, *m);
    }
}

// Handles the keys and focus of the watched boxes. Returning true uses up the event, as F2, a
// yes/no key and Enter in the long description do; everything else goes on to MasterForm.
bool inv_frmitem::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (edit == txtUid || edit == txtUname)) {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_F2 && mode() == View) {
                btnbrowseUid_Click(edit == txtUid ? 0 : 1);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            itemBoxKeyReleased(edit, static_cast<QKeyEvent*>(event)->key());
        } else if (edit == txtUname && event->type() == QEvent::MouseButtonPress) {
            txtUid_Click();
        } else if (edit == txtUname && event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a context menu is not leaving the box. The
            // step is put off until the focus change is complete, since it may ask a question or
            // move the focus itself.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &inv_frmitem::unameLeft);
        }
        return MasterForm::eventFilter(watched, event);
    }
    if (edit) {
        const QString name = edit->objectName();
        const bool yesNo = name == u"txtAlertMsg" || name == u"txtCommission" ||
                           name == u"txtTaxable" || name == u"txtDiscont";
        if (yesNo && event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
                k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && !k->text().isEmpty()) {
                // One key replaces the whole content: y gives Y and any other key with a text
                // gives N. Enter, Tab and keys without a text, such as the arrows, keep their
                // usual effect.
                edit->setText(isYes(k->text()) ? QStringLiteral("Y") : QStringLiteral("N"));
                return true;
            }
        }
        if (name == u"txtUnameLong") {
            // Put off because the box handles the focus event only after this filter and may then
            // select its text or place the cursor itself. With the box as context the call is
            // dropped if the box is gone by then.
            if (event->type() == QEvent::FocusIn)
                QTimer::singleShot(0, edit,
                                   [edit] { edit->setCursorPosition(int(edit->text().size())); });
            if (event->type() == QEvent::KeyPress) {
                const auto* k = static_cast<QKeyEvent*>(event);
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    if (edit->text() == txtUname->text())
                        btnSave->setFocus();
                    else
                        Module1::sendTabKey(edit);
                    return true;
                }
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // In a new item the standard cost also serves as the first last cost. It is copied
            // only while last cost is zero, as newRecord leaves it, so a figure entered there by
            // hand is kept.
            if (name == u"txtCost" && mode() == Add) {
                QLineEdit* last = box("txtLastCost");
                if (Module1::controlValue(last) == 0.0)
                    last->setText(edit->text());
            } else if (name == u"txtColnum" && !edit->text().isEmpty()) {
                edit->setText(plainNumber(Module1::controlValue(edit)));
            }
        }
    }
    return MasterForm::eventFilter(watched, event);
}
