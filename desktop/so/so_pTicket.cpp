/*
 * Lets the user choose customers, orders and a shipping date, builds a worksheet of items to pick,
 * and turns both into pick tickets sent to the server in one call. The worksheet wb is the state
 * the commands share: it is filled from sodetail, from a single item number or from a saved file,
 * corrected by hand, and finally read row by row into a PickAllocation. GeneratePickTickets drives
 * the run: it checks the criteria, takes a snapshot of them with criteria(), has pickrun::build
 * make a batch, and posts that batch after the user confirms. buildForm must run before loadForm,
 * which sets the defaults on the controls it made.
 */
#include "desktop/so/so_pTicket.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/preview/fVantorPrint.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/FormControls.h"
#include "desktop/LookupPick.h"
#include "desktop/Rights.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/WorkbookGrid.h"
#include "ui/page/PrinterBox.h"
#include "ui/page/PrinterCatalog.h"

namespace {

using WindowPlacement::pixels;
using WindowPlacement::twips;

// The number of the right that GeneratePickTickets checks for ADD before it starts a run.
constexpr int kPickTicketRight = 13;
// The worksheet's columns are counted from 1: mark, item, color, size, quantity. As the quantity
// is the last one, kCols also serves as its column number in the edit handlers and in
// malformedList.
constexpr int kCols = 5;
// The section of the settings file that holds the "Cancel Date" and "Shipping Date" switches.
// loadForm reads both; closeEvent writes back the shipping one.
const QString kSection = QStringLiteral("Select Items to Pick");
const QString kFilter = QStringLiteral("Pick Lists (*.pkl)|*.pkl|All Files (*.*)|*.*");
// What the messages of a save call the run, and the command that starts the next one.
const QString kRunNoun = QStringLiteral("pick ticket run");
const QString kRunCommand = QStringLiteral("run");

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent, const QString& caption = title()) {
    Dialogs::message(text, caption, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

bool isNumber(const QString& text, double* value = nullptr) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}

QPushButton* smallButton(QWidget* parent, const QString& name, int left, int top) {
    auto* b = new QPushButton(QStringLiteral(".."), parent);
    b->setObjectName(name);
    b->setGeometry(twips(left, top, 330, 315));
    // Without focus a click leaves the cursor in the box the user was in, and Tab passes from box
    // to box without stopping at the button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height = 375) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twips(left, top, width, height));
    b->setAutoDefault(false);
    return b;
}

// Filling an empty combo box makes its first entry current, so a list that must open without a
// choice has to be reset afterwards, as loadForm does with Combo1[1].
QComboBox* list(QWidget* parent, const QString& name, int left, int top, int width,
                const QStringList& entries) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(twips(left, top, width, 315));
    c->addItems(entries);
    return c;
}

DateMaskEdit* dateBox(QWidget* parent, const QString& name, int left, int top) {
    auto* d = new DateMaskEdit(parent);
    d->setObjectName(name);
    d->setGeometry(twips(left, top, 1300, 315));
    return d;
}

// The customer lookup reads 15 rows in uid order. The operator >= with the start text makes the
// list begin at what the user typed, even when no customer has exactly that number. Titles, widths
// and alignments run in step with the seven selected fields, so a field added or moved must be
// changed in each of those lists.
lookup::LookupDefinition customerList(const QString& start) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Customer");
    d.argStartID = start;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("customer");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = QStringLiteral("Customer No|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    return d;
}

// Unlike the two other lookups this one has no start text and no row limit, and btnbrowseSo_Click
// opens it unpaged. It takes orders with payflag below 3. The ten fields, titles, widths,
// alignments and data types run in parallel and must be changed together.
lookup::LookupDefinition orderList() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Open Sales Order List");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("so");
    d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    // The headings below differ from the field names: invdate appears as Order Date, orddate as
    // Ship Date and amount as Unship $. Match them by position, not by name.
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname,custpo");
    d.argSearchableCol = QStringLiteral("|1|7|8|9|");
    d.argFieldTitle = QStringLiteral(
        "S/O No.|Status|Order Date|Ship Date|Cancel Date|Ord Total|Unship $|Cust. No.|Name|Cust. "
        "P.O  ");
    // Wide enough for each heading with its search number.
    d.argFieldWidth = QStringLiteral("9,5,9,9,10,7,10,10,10,8");
    d.argFieldAlign = QStringLiteral("0,2,2,2,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argFieldToConvert = QStringLiteral("|ordtype|");
    // Pairs of stored value and shown text for the field named above: an ordtype of 0 reads New
    // and 1 reads B/O.
    d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    d.argColDataType = QStringLiteral(",,d,d,d,c,c,,,");
    return d;
}

// The item lookup works like customerList: 15 rows in uid order, beginning at the number typed in
// the item box.
lookup::LookupDefinition itemList(const QString& start) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Item");
    d.argStartID = start;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("Item");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,stock");
    d.argSearchableCol = QStringLiteral("|1|2|3|");
    d.argFieldTitle = QStringLiteral("Item No|Description|Stock");
    d.argFieldWidth = QStringLiteral("15,35,10");
    d.argFieldAlign = QStringLiteral("0,0,1");
    d.argFieldColor = QStringLiteral("2,1,3,");
    return d;
}

}  // namespace

// Shared by the shipping date check in checkPickCriteria and the cancel date check in
// checkRunCriteria.
const QString so_pTicket::kDateMessage = QStringLiteral(
    "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY format! ex) "
    "03/15/97  or  03/15/1997");

so_pTicket::so_pTicket(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("so_pTicket"));
    buildForm();
    loadForm();
    WindowPlacement::centreWhenShown(this);
}

// Makes the controls at fixed positions given in twips, then connects them. Several lists are read
// later by index and not by text, so the order of their entries is part of the meaning of the
// criteria. The connections come last because they need the controls to exist.
void so_pTicket::buildForm() {
    setWindowTitle(
        QStringLiteral(" Select Items to Pick from Sales Orders, then Generate Picktickets"));
    using desk::form::box;
    using desk::form::label;

    // 1. Customers.
    auto* frame1 = new QGroupBox(QStringLiteral("1. Select Customers to Include "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twips(120, 120, 5760, 2460));
    auto* group1 = new QButtonGroup(this);
    const char* customers[] = {"All Customers", "Selected Customer No", "Filter By"};
    const int customerX[] = {120, 1890, 4460};
    const int customerW[] = {1750, 2550, 1250};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(customers[i]), frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(twips(customerX[i], 300, customerW[i], 315));
        // The id given here is the index Option1_Click receives: 0 for all customers, 1 for a
        // number range, 2 for the filter.
        group1->addButton(Option1[i], i);
    }
    Label1[0] = label(frame1, QStringLiteral("From:"), 180, 720, 540, QStringLiteral("Label1(0)"));
    txtfrom[0] = box(frame1, QStringLiteral("txtfrom(0)"), 720, 720, 1500, 20);
    btnbrowse[0] = smallButton(frame1, QStringLiteral("btnbrowse(0)"), 2250, 720);
    Label1[1] = label(frame1, QStringLiteral("To :"), 2760, 720, 480, QStringLiteral("Label1(1)"));
    txtfrom[1] = box(frame1, QStringLiteral("txtfrom(1)"), 3240, 720, 1500, 20);
    btnbrowse[1] = smallButton(frame1, QStringLiteral("btnbrowse(1)"), 4770, 720);

    // The filter panel covers the same area as the From and To boxes above. Option1_Click shows at
    // most one of the two sets at a time.
    frame3 = new QGroupBox(frame1);
    frame3->setObjectName(QStringLiteral("frame3"));
    frame3->setGeometry(twips(120, 660, 5520, 1680));
    // criteria() hands over the chosen entry's index, not its text, so inserting or reordering
    // entries changes which field a filter means to the run.
    const QStringList fields{"Customer No",  "Customer Name", "Telephone No",  "City",
                             "State",        "Zip",           "Country",       "Contact",
                             "Salesperson",  "Terms",         "Customer Type", "Custom Field1",
                             "Custom Field2"};
    // Combo2_Click relies on Between being index 2 to show the second value box.
    const QStringList operators{"Begin With", "Equals", "Between"};
    for (int i = 0; i < 2; ++i) {
        const int top = 120 + i * 780;
        label(frame3, QStringLiteral("%1.").arg(i + 1), 60, top, 300,
              QStringLiteral("Label3(%1)").arg(i));
        Combo1[i] = list(frame3, QStringLiteral("Combo1(%1)").arg(i), 360, top, 2400, fields);
        Combo2[i] = list(frame3, QStringLiteral("Combo2(%1)").arg(i), 2820, top, 1700, operators);
        // Each condition owns two neighbouring boxes, i * 2 and i * 2 + 1: the first condition
        // uses Text1[0] and Text1[1], the second Text1[2] and Text1[3]. criteria() and
        // Combo2_Click use the same arithmetic.
        Text1[i * 2] =
            box(frame3, QStringLiteral("Text1(%1)").arg(i * 2), 360, top + 360, 2000, 50);
        Label2[i] = label(frame3, QStringLiteral("AND"), 2430, top + 360, 450,
                          QStringLiteral("Label2(%1)").arg(i));
        Text1[i * 2 + 1] =
            box(frame3, QStringLiteral("Text1(%1)").arg(i * 2 + 1), 2880, top + 360, 2000, 50);
    }
    // A list of the form's design that nothing fills or reads: kept out of sight.
    List1 = new QListWidget(frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120, 1140, 5520, 1200));
    List1->hide();

    // 2. Orders.
    auto* frame5 = new QGroupBox(QStringLiteral("2. Select Orders to Include "), this);
    frame5->setObjectName(QStringLiteral("Frame5"));
    frame5->setGeometry(twips(120, 2700, 5760, 1140));
    auto* group2 = new QButtonGroup(this);
    const char* orders[] = {"All  Orders", "Selected Order No :"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(orders[i]), frame5);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Option2[i]->setGeometry(twips(180 + i * 1700, 300, i == 0 ? 1500 : 2400, 315));
        group2->addButton(Option2[i], i);
    }
    Label1[7] = label(frame5, QStringLiteral("From:"), 180, 720, 540, QStringLiteral("Label1(7)"));
    txtfrom[2] = box(frame5, QStringLiteral("txtfrom(2)"), 720, 720, 1500, 10);
    btnbrowseSo[2] = smallButton(frame5, QStringLiteral("btnbrowseSo(2)"), 2250, 720);
    Label1[5] = label(frame5, QStringLiteral("To :"), 2760, 720, 480, QStringLiteral("Label1(5)"));
    txtfrom[3] = box(frame5, QStringLiteral("txtfrom(3)"), 3240, 720, 1500, 10);
    btnbrowseSo[3] = smallButton(frame5, QStringLiteral("btnbrowseSo(3)"), 4770, 720);
    // The order buttons share their index with the txtfrom box they fill, which is 2 or 3. The
    // first two slots have no button and stay null, so loops over this array must start at 2.
    btnbrowseSo[0] = btnbrowseSo[1] = nullptr;

    // 3. Shipping date.
    auto* frame4 = new QGroupBox(QStringLiteral("3. Select Shipping Date "), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    frame4->setGeometry(twips(120, 3960, 5760, 780));
    // Index 1, "<=", is what checkPickCriteria, criteria() and itemQuery test to decide whether
    // the shipping date counts.
    Combo3 = list(frame4, QStringLiteral("Combo3"), 180, 330, 900, {"None", "<="});
    Label1[3] = label(frame4, QStringLiteral("Shipping Date :"), 1260, 330, 1440,
                      QStringLiteral("Label1(3)"));
    meperiod[0] = dateBox(frame4, QStringLiteral("meperiod(0)"), 2700, 330);
    btncal[0] = smallButton(frame4, QStringLiteral("btncal(0)"), 4030, 330);

    // 4. Sort.
    auto* frame2 = new QGroupBox(QStringLiteral("4. Sort Option"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twips(120, 4860, 5760, 780));
    Label1[4] =
        label(frame2, QStringLiteral("Sort By:"), 180, 330, 900, QStringLiteral("Label1(4)"));
    // The index of the entry becomes the sort value of the criteria, with NONE as 0, so the order
    // here must stay in step with what the run expects.
    Combo1[2] = list(frame2, QStringLiteral("Combo1(2)"), 1080, 330, 2600,
                     {"NONE", "City", "State", "Country", "Salesperson", "Customer Type",
                      "Custom Field1", "Custom Field2", "Order Date", "Shipping Date"});

    // 6. Cancel date, where the workstation enables it.
    Frame6 = new QGroupBox(QStringLiteral("6. Enter Cancel Date"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(twips(120, 5760, 5760, 780));
    Label2[2] =
        label(Frame6, QStringLiteral("Cancel Date :"), 180, 330, 1300, QStringLiteral("Label2(2)"));
    meperiod[1] = dateBox(Frame6, QStringLiteral("meperiod(1)"), 1500, 330);
    btncal[1] = smallButton(Frame6, QStringLiteral("btncal(1)"), 2830, 330);

    Check1 = new QCheckBox(
        QStringLiteral("Use Sales Order Shipping Date for Pickticket Shipping Date"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips(120, 6660, 5850, 315));

    // 5. The picking list.
    auto* frame = new QGroupBox(QStringLiteral("5. Select Items to Pick"), this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setGeometry(twips(6000, 120, 6240, 6860));
    Command2 = button(frame, QStringLiteral("Command2"),
                      QStringLiteral("Add &All Items in Selected Orders to the Picking List --->"),
                      180, 300, 5880);
    Command3 =
        button(frame, QStringLiteral("Command3"),
               QStringLiteral("Add All Items in Selected Orders  Based on Stock &Quantity --->"),
               180, 720, 5880);
    Label1[2] =
        label(frame, QStringLiteral("Item No :"), 180, 1170, 900, QStringLiteral("Label1(2)"));
    tboxItemNo = box(frame, QStringLiteral("tboxItemNo"), 1080, 1170, 2200, 30);
    btnbrowseItem = smallButton(frame, QStringLiteral("btnbrowseItem"), 3310, 1170);
    Command4 = button(frame, QStringLiteral("Command4"),
                      QStringLiteral("Pick &Item No in Selected Orders --->"), 180, 1560, 5880);
    wb = new grid::WorkbookGrid(frame);
    wb->setObjectName(QStringLiteral("wb"));
    wb->setGeometry(twips(180, 2010, 5880, 3840));
    wb->setMaxCols(kCols);
    // An empty list still has one blank row. clearWorksheet returns to this state and
    // Command4_Click fills that row before it adds new ones.
    wb->setMaxRows(1);
    const double widths[] = {5, 16, 10, 8, 10};
    for (int c = 1; c <= kCols; ++c)
        wb->setColWidthChars(c, widths[c - 1]);
    // Typing, the edit key and a double click can all open an editor in any column; the startEdit
    // handler below then turns down the ones outside the quantity column.
    wb->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    setHeadings();
    // The next pick number and the pick number header have no role: they show nothing and take
    // no entry, so that nothing typed there is taken for a setting of the run.
    Label5 =
        label(frame, QStringLiteral("Next Pick # :"), 180, 5940, 1380, QStringLiteral("Label5"));
    Text2 = box(frame, QStringLiteral("Text2"), 1560, 5940, 1150);
    Label4 =
        label(frame, QStringLiteral("Pick # Header :"), 2880, 5940, 1560, QStringLiteral("Label4"));
    tboxPickNoHeader = box(frame, QStringLiteral("tboxPickNoHeader"), 4440, 5940, 1000);
    // The loop takes both boxes out of the tab order and makes them read-only.
    for (QLineEdit* b : {Text2, tboxPickNoHeader}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // A second sheet of the form's design that nothing fills or reads: kept out of sight.
    F1Book1 = new grid::WorkbookGrid(frame);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->setGeometry(twips(180, 2010, 5880, 3840));
    F1Book1->hide();
    Command6 = button(frame, QStringLiteral("Command6"),
                      QStringLiteral("Load Saved Picking List .."), 180, 6360, 2700);

    // Commands.
    btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("Save Picking List As .."),
                     6000, 7140, 2400);
    Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("Clear Picking List"), 8520,
                      7140, 2000);
    Command1 = button(this, QStringLiteral("Command1"),
                      QStringLiteral("&Print Pick Available Report"), 120, 7140, 2900);
    Label1[6] =
        label(this, QStringLiteral("Printer :"), 3120, 7170, 750, QStringLiteral("Label1(6)"));
    cmb_printers = list(this, QStringLiteral("cmb_printers"), 3870, 7140, 2010, {});
    btnprint = button(this, QStringLiteral("btnprint"),
                      QStringLiteral("&Start Picking && Generating Picktickes"), 6000, 7620, 4520);
    btnpreview =
        button(this, QStringLiteral("btnpreview"), QStringLiteral("E&xit"), 10880, 7620, 1360);
    panelStatus = new QLabel(this);
    panelStatus->setObjectName(QStringLiteral("panelStatus"));
    panelStatus->setFrameShape(QFrame::Panel);
    panelStatus->setFrameShadow(QFrame::Sunken);
    panelStatus->setGeometry(twips(120, 7620, 4200, 375));
    panelNo = new QLabel(this);
    panelNo->setObjectName(QStringLiteral("panelNo"));
    panelNo->setFrameShape(QFrame::Panel);
    panelNo->setFrameShadow(QFrame::Sunken);
    panelNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panelNo->setGeometry(twips(4380, 7620, 1140, 375));
    setFixedSize(pixels(12360, 8160));

    // idClicked and, further down, activated report user actions only. Setting a button or an
    // index from code does not raise them, which is why loadForm calls the handlers itself.
    connect(group1, &QButtonGroup::idClicked, this, &so_pTicket::Option1_Click);
    connect(group2, &QButtonGroup::idClicked, this, &so_pTicket::Option2_Click);
    // Only the second condition's field needs a handler: choosing it is what brings that
    // condition's other controls into view.
    connect(Combo1[1], &QComboBox::activated, this, [this] { Combo1_Click(1); });
    for (int i = 0; i < 2; ++i) {
        connect(Combo2[i], &QComboBox::activated, this, [this, i] { Combo2_Click(i); });
        connect(btnbrowse[i], &QPushButton::clicked, this, [this, i] { btnbrowse_Click(i); });
        connect(btncal[i], &QPushButton::clicked, this, [this, i] { btncal_Click(i); });
        connect(btnbrowseSo[i + 2], &QPushButton::clicked, this,
                [this, i] { btnbrowseSo_Click(i + 2); });
    }
    for (QLineEdit* b : txtfrom)
        Module1::keepTextCase(b, 1);
    // Leaving the From order, or pressing Enter in it, copies it to To, so a single order needs
    // one entry. For a range, To has to be entered after From, because finishing From again
    // overwrites it.
    connect(txtfrom[2], &QLineEdit::editingFinished, this,
            [this] { txtfrom[3]->setText(txtfrom[2]->text()); });
    connect(Command2, &QPushButton::clicked, this, &so_pTicket::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &so_pTicket::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &so_pTicket::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &so_pTicket::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &so_pTicket::Command6_Click);
    connect(btnSave, &QPushButton::clicked, this, &so_pTicket::btnSave_Click);
    connect(btnbrowseItem, &QPushButton::clicked, this, &so_pTicket::btnbrowseItem_Click);
    connect(btnprint, &QPushButton::clicked, this, &so_pTicket::btnprint_Click);
    // Despite its name, btnpreview is the Exit button. Closing goes through closeEvent, which
    // stores the shipping date choice.
    connect(btnpreview, &QPushButton::clicked, this, &QWidget::close);
    // The pick available report has no action.
    connect(wb, &grid::SpreadGrid::cellClicked, this, [this](int col, int row) {
        if (col == 1 && row >= 1)
            toggleMark(row);
    });
    // Only the quantity may be edited; an edit in another column is cancelled. In the mark column
    // an edit that starts with empty text flips the mark instead, so the keyboard can do what a
    // click does.
    connect(wb, &grid::WorkbookGrid::startEdit, this,
            [this](int row, int col, const QString& text, bool* cancel) {
                if (col == kCols)
                    return;
                *cancel = true;
                if (col == 1 && text.isEmpty())
                    toggleMark(row);
            });
    // A quantity must be a number or exactly PickAllocation::kAll, letter case included. Anything
    // else beeps and the end of the edit is cancelled.
    connect(wb, &grid::WorkbookGrid::endEditing, this,
            [](int, int col, const QString& text, bool* cancel) {
                if (col == kCols && text != PickAllocation::kAll && !isNumber(text)) {
                    Dialogs::beep();
                    *cancel = true;
                }
            });
    // While a cell is being edited, Delete belongs to the editor and is passed on. Otherwise it
    // asks to remove a row.
    connect(wb, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        if (*key != Qt::Key_Delete || wb->isEditing())
            return;
        *key = 0;
        const int row = wb->activeRow();
        if (Dialogs::message(QStringLiteral("Delete Current Row : %1 ?").arg(row),
                             QStringLiteral("Confirm Delete Row"), MsgIcon::Question,
                             MsgButtons::YesNo, MsgAnswer::Yes, this) != MsgAnswer::Yes)
            return;
        // The last remaining row is blanked and not removed, which keeps the rule that the sheet
        // has at least one row.
        if (wb->maxRows() < 2) {
            for (int c = 1; c <= kCols; ++c)
                wb->setTextRC(qMax(1, row), c, {});
        } else {
            wb->deleteSelectedRows();
        }
    });
    // Brings the item box's key presses to eventFilter, where F2 opens the item lookup.
    tboxItemNo->installEventFilter(this);
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
}

// The settings path set for the program wins; when it is empty, the default configuration path is
// used. Reading and writing both go through here, so they meet in the same file.
QString so_pTicket::iniPath() const {
    return desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
}

// The printers of the page preview, its current printer chosen (the system's default when it
// has none, the first when that is not listed). Nothing here prints, so the choice is not used.
void so_pTicket::fillPrinters() {
    const QStringList printers = page::PrinterBox::addPrinters(cmb_printers);
    QString current = fVantorPrint::instance().vsPrinter().device();
    if (current.isEmpty())
        current = page::PrinterCatalog::defaultName();
    const int index = int(printers.indexOf(current));
    cmb_printers->setCurrentIndex(index >= 0 ? index : (printers.isEmpty() ? -1 : 0));
}

// Sets the opening state: all customers, all orders, and items shipping up to today. m_loading is
// held on meanwhile so that the handlers called here set visibility but do not move the focus or
// reset the filter.
void so_pTicket::loadForm() {
    m_loading = true;
    fillPrinters();
    Combo1[0]->setCurrentIndex(0);
    Combo2[0]->setCurrentIndex(0);
    Combo2[1]->setCurrentIndex(0);
    Combo1[2]->setCurrentIndex(0);
    // The second filter condition starts with no field. Its index stays -1 in the criteria until
    // the user picks one.
    Combo1[1]->setCurrentIndex(-1);
    Combo3->setCurrentIndex(1);
    meperiod[0]->setDate(Clock::today());
    Option1[0]->setChecked(true);
    Option2[0]->setChecked(true);
    // Checking a button from code does not raise idClicked, so the handlers are called by hand to
    // bring the visible boxes in line with the choices just set.
    Option1_Click(0);
    Option2_Click(0);
    Combo2_Click(0);
    try {
        const QString cancel = IniFile::read(iniPath(), kSection, QStringLiteral("Cancel Date"));
        // Only a value starting with Y or y shows the cancel date frame. Its hidden state then
        // acts as the switch: checkRunCriteria and criteria() ask the frame and do not read the
        // setting again.
        Frame6->setVisible(cancel.startsWith(u'Y', Qt::CaseInsensitive));
        const QString ship = IniFile::read(iniPath(), kSection, QStringLiteral("Shipping Date"));
        Check1->setChecked(ship.startsWith(u'Y', Qt::CaseInsensitive));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    m_loading = false;
}

// Stores the check box so the next opening starts with the same choice. The "Cancel Date" switch
// is read by this form but not written.
void so_pTicket::closeEvent(QCloseEvent* event) {
    IniFile::write(iniPath(), kSection, QStringLiteral("Shipping Date"),
                   Check1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    QWidget::closeEvent(event);
}

// F2 in the item box works like its browse button. Returning true ends the key's handling there,
// so the box does not see it.
bool so_pTicket::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tboxItemNo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        btnbrowseItem_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- criteria -----------------------------------------------------------------------------------

void so_pTicket::Option1_Click(int index) {
    const bool range = index == 1;
    for (int i = 0; i < 2; ++i) {
        txtfrom[i]->setVisible(range);
        Label1[i]->setVisible(range);
        btnbrowse[i]->setVisible(range);
        if (range)
            txtfrom[i]->clear();
    }
    frame3->setVisible(index == 2);
    // While the form loads only the visibility is wanted; setting the focus or resetting the
    // filter waits for a real click.
    if (m_loading)
        return;
    if (range) {
        txtfrom[0]->setFocus();
    } else if (index == 2) {
        for (QLineEdit* t : Text1)
            t->clear();
        // The second condition is optional. It goes back to no field, shown grey, with its
        // operator and values hidden until Combo1_Click sees a field chosen.
        Combo1[1]->setCurrentIndex(-1);
        QPalette p = Combo1[1]->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 192));
        p.setColor(QPalette::Button, QColor(192, 192, 192));
        Combo1[1]->setPalette(p);
        for (QWidget* w : std::initializer_list<QWidget*>{Combo2[1], Text1[2], Label2[1], Text1[3]})
            w->hide();
        // The first condition keeps its operator, so its second value box has to be shown or
        // hidden again to match it.
        Combo2_Click(0);
        Combo1[0]->setFocus();
    }
}

void so_pTicket::Combo1_Click(int index) {
    if (m_loading || index != 1)
        return;
    // An empty palette drops the grey and lets the box inherit its normal colors again. Then the
    // operator and first value appear, and Combo2_Click decides about the second value; it must
    // come after show(), since it looks at whether Combo2[1] is hidden.
    Combo1[1]->setPalette(QPalette());
    Combo2[1]->show();
    Text1[2]->show();
    Combo2_Click(1);
}

// Shows the AND label and the second value box for Between. The first condition is always in use,
// while the second counts only once its operator has been shown. isHidden asks about the widget's
// own flag, so the answer holds even when the surrounding frame is not on screen.
void so_pTicket::Combo2_Click(int index) {
    const bool between = Combo2[index]->currentIndex() == 2;
    const bool shown = index == 0 || !Combo2[1]->isHidden();
    Text1[index * 2 + 1]->setVisible(between && shown);
    Label2[index]->setVisible(between && shown);
}

// Shows the order range for option 1 and hides it for all orders. Other methods use the hidden
// state of txtfrom[2] to tell whether the range is in use. The texts are kept when the range is
// hidden.
void so_pTicket::Option2_Click(int index) {
    for (int i : {2, 3}) {
        txtfrom[i]->setVisible(index == 1);
        btnbrowseSo[i]->setVisible(index == 1);
    }
    Label1[7]->setVisible(index == 1);
    Label1[5]->setVisible(index == 1);
    if (index == 1 && !m_loading)
        txtfrom[2]->setFocus();
}

// The checks needed both for filling the worksheet and for the run. On the first failure it shows
// a message, puts the focus in the box concerned and returns false, so callers just return. With
// the shipping list on None the date may stay empty.
bool so_pTicket::checkPickCriteria() {
    if (Combo3->currentIndex() == 1 && !meperiod[0]->hasDate()) {
        Dialogs::message(kDateMessage, title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
        meperiod[0]->setFocus();
        return false;
    }
    // Tests the given boxes in order and stops at the first blank one; spaces alone count as
    // blank.
    const auto required = [this](std::initializer_list<int> boxes) {
        for (int i : boxes) {
            if (txtfrom[i]->text().trimmed().isEmpty()) {
                information(QStringLiteral("Input required here!"), this,
                            QStringLiteral("INPUT REQUIRED"));
                txtfrom[i]->setFocus();
                return false;
            }
        }
        return true;
    };
    if (Option1[1]->isChecked() && !required({0, 1}))
        return false;
    if (Option2[1]->isChecked() && !required({2, 3}))
        return false;
    return true;
}

// Adds the cancel date to the common checks when its frame is in use. It is kept apart from
// checkPickCriteria so that filling the worksheet does not ask for a date that only the run needs.
bool so_pTicket::checkRunCriteria() {
    if (!Frame6->isHidden() && !meperiod[1]->hasDate()) {
        Dialogs::message(kDateMessage, title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
        meperiod[1]->setFocus();
        return false;
    }
    return checkPickCriteria();
}

// Copies the controls into a plain structure, so the run works on values that no longer depend on
// the form. Range ends are trimmed, filter values are passed as typed. shipLimit and cancelDate
// keep their defaults when the date is not in use. Call it after the checks, since it tests
// nothing itself.
pickrun::Criteria so_pTicket::criteria() const {
    pickrun::Criteria k;
    k.customers = Option1[1]->isChecked()   ? pickrun::Criteria::Customers::Range
                  : Option1[2]->isChecked() ? pickrun::Criteria::Customers::Filter
                                            : pickrun::Criteria::Customers::All;
    k.customerFrom = txtfrom[0]->text().trimmed();
    k.customerTo = txtfrom[1]->text().trimmed();
    for (int i = 0; i < 2; ++i)
        k.filter[i] = {Combo1[i]->currentIndex(), Combo2[i]->currentIndex(), Text1[i * 2]->text(),
                       Text1[i * 2 + 1]->text()};
    k.orderRange = Option2[1]->isChecked();
    k.orderFrom = txtfrom[2]->text().trimmed();
    k.orderTo = txtfrom[3]->text().trimmed();
    if (Combo3->currentIndex() == 1)
        k.shipLimit = meperiod[0]->date();
    k.sort = Combo1[2]->currentIndex();
    k.orderShipDate = Check1->isChecked();
    if (!Frame6->isHidden())
        k.cancelDate = meperiod[1]->date();
    return k;
}

// --- the worksheet ------------------------------------------------------------------------------

void so_pTicket::setHeadings() {
    const char* headings[] = {"Pick?", "Item No", "Color", "Size", "Qty to Pick"};
    for (int c = 1; c <= kCols; ++c)
        wb->setColHeading(c, QString::fromLatin1(headings[c - 1]));
    // The mark is an "X".
    desk::fields::fitColumns(*wb, {1}, desk::fields::widestCode(1));
    desk::fields::fitColumns(*wb, {2, 3, 4}, desk::fields::widestCode());
    desk::fields::fitColumns(*wb, {5}, desk::fields::widestQuantity());
}

// Flips between X and empty. A row without an item number cannot be marked, so the blank row of an
// empty list stays unmarked, and a row number outside the sheet is ignored.
void so_pTicket::toggleMark(int row) {
    if (row < 1 || row > wb->maxRows() || wb->textRC(row, 2).isEmpty())
        return;
    wb->setTextRC(row, 1, wb->textRC(row, 1) == u"X" ? QString() : QStringLiteral("X"));
}

// Shrinks to one row first and then blanks it, because lowering the row count leaves the first
// row's text in place.
void so_pTicket::clearWorksheet() {
    wb->setMaxRows(1);
    for (int c = 1; c <= kCols; ++c)
        wb->setTextRC(1, c, {});
}

// Reads the distinct item, color and size combinations of the order lines; an item on ten orders
// in one color and size gives one row. An empty item means no item condition. The order range and
// shipping date narrow the lines, while the customer choice reaches the run through criteria() and
// plays no part here.
Recordset so_pTicket::itemQuery(const QString& item) {
    QString sql = QStringLiteral("SELECT DISTINCT itemno, rowtext, coltext FROM sodetail");
    // Each condition and its values are appended together, which keeps the question marks and the
    // parameters in the same order. With an item, an order range and a shipping limit there are
    // three conditions and four parameters: item, from, to, date.
    QStringList where;
    QVariantList params;
    if (!item.isEmpty()) {
        where << QStringLiteral("itemno = ?");
        params << item;
    }
    if (Option2[1]->isChecked()) {
        where << QStringLiteral("invno BETWEEN ? AND ?");
        params << txtfrom[2]->text() << txtfrom[3]->text();
    }
    if (Combo3->currentIndex() == 1) {
        where << QStringLiteral("shpdate <= ?");
        params << meperiod[0]->date();
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return desk::gServer->Get_sqlResult(sql + QStringLiteral(" ORDER BY itemno, rowtext, coltext"),
                                        params);
}

// Replaces the worksheet with the items of the selected orders, each marked. With stockLimit the
// quantity is the item's stock, otherwise kAll. Failed checks return before the query.
void so_pTicket::fillWorksheet(bool stockLimit) {
    if (!checkPickCriteria())
        return;
    try {
        BusyCursor busy(this);
        Recordset rows = itemQuery({});
        // When nothing matches, the method leaves before touching the sheet, so the list already
        // there remains.
        if (!rows.hasField(u"itemno") || rows.eof())
            return;
        // The row count is set to the result's size before the loop, which also drops surplus rows
        // of a longer earlier list.
        wb->setMaxRows(rows.recordCount());
        int r = 0;
        for (; !rows.eof(); rows.moveNext()) {
            ++r;
            const QString item = rows.text(u"itemno");
            const QString row = rows.text(u"rowtext");
            const QString col = rows.text(u"coltext");
            QString quantity = PickAllocation::kAll;
            if (stockLimit) {
                // One query per row, matching rowtext and coltext of the order line to itemrow and
                // itemcol of the item. A stock of 12 puts "12" in the quantity column; a
                // combination with no item record keeps kAll.
                const Recordset stock = desk::gServer->Get_sqlResult(
                    QStringLiteral("SELECT stock FROM item WHERE uid = ? AND itemrow = ? AND "
                                   "itemcol = ?"),
                    {item, row, col});
                if (stock.hasField(u"stock") && !stock.eof())
                    quantity = QString::number(stock.toDouble(u"stock"));
            }
            const QString cells[] = {QStringLiteral("X"), item, row, col, quantity};
            for (int c = 1; c <= kCols; ++c)
                wb->setTextRC(r, c, cells[c - 1]);
        }
        wb->setActiveCell(1, 1);
        wb->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void so_pTicket::Command2_Click() {
    fillWorksheet(false);
}

void so_pTicket::Command3_Click() {
    fillWorksheet(true);
}

// Adds the color and size combinations of one item to the end of the list, leaving the rows
// already there. The box is emptied afterwards, also when nothing was found, so the next number
// can be typed at once.
void so_pTicket::Command4_Click() {
    if (tboxItemNo->text().isEmpty()) {
        information(QStringLiteral("Type Item No to select first!"), this);
        tboxItemNo->setFocus();
        return;
    }
    // The number is put in upper case before it is compared and queried, and the box shows the
    // form that is used.
    const QString item = tboxItemNo->text().toUpper();
    tboxItemNo->setText(item);
    for (int r = 1; r <= wb->maxRows(); ++r) {
        // One row with the item is enough to refuse it, whatever its color and size, because an
        // add brings in all combinations that match the criteria. This runs before the query, so a
        // repeated item costs no server call.
        if (wb->textRC(r, 2) == item) {
            Dialogs::beep();
            information(QStringLiteral("This item was added already!"), this);
            tboxItemNo->clear();
            tboxItemNo->setFocus();
            return;
        }
    }
    if (!checkPickCriteria())
        return;
    try {
        BusyCursor busy(this);
        Recordset rows = itemQuery(item);
        for (; rows.hasField(u"itemno") && !rows.eof(); rows.moveNext()) {
            // Uses the last row if it has no item, otherwise adds one. On a cleared sheet the
            // first combination goes into row 1; for the second, row 1 is taken, so the sheet
            // grows to 2 rows.
            int r = wb->maxRows();
            if (r < 1 || !wb->textRC(r, 2).isEmpty())
                wb->setMaxRows(++r);
            const QString cells[] = {QStringLiteral("X"), rows.text(u"itemno"),
                                     rows.text(u"rowtext"), rows.text(u"coltext"),
                                     PickAllocation::kAll};
            for (int c = 1; c <= kCols; ++c)
                wb->setTextRC(r, c, cells[c - 1]);
        }
        wb->setActiveCell(1, 1);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
    tboxItemNo->clear();
    tboxItemNo->setFocus();
}

void so_pTicket::Command5_Click() {
    if (Dialogs::message(QStringLiteral("Do you want to clear all the contents of Pick Table?"),
                         QStringLiteral("Confirm Clear"), MsgIcon::Question, MsgButtons::YesNo,
                         MsgAnswer::Yes, this) == MsgAnswer::Yes)
        clearWorksheet();
}

// Writes the worksheet to a file that Command6_Click can load again. An empty name means the
// dialog was left without a choice.
void so_pTicket::btnSave_Click() {
    const QString file =
        Dialogs::saveFile(QStringLiteral("Save Pick Style As .."), kFilter, {}, {}, this);
    if (file.isEmpty())
        return;
    // Replacing an existing file needs an explicit Yes, and No is the default answer.
    if (QFileInfo::exists(file) &&
        Dialogs::message(QStringLiteral("File: ") + file +
                             QStringLiteral(" already exist! Do you want to replace the file?"),
                         QStringLiteral("Confirm Replace"), MsgIcon::Question, MsgButtons::YesNo,
                         MsgAnswer::No, this) != MsgAnswer::Yes) {
        information(QStringLiteral("Pick Style save Canceled!"), this,
                    QStringLiteral("Save Canceled"));
        return;
    }
    // Closes a cell edit still open before the sheet is written.
    wb->endEdit();
    // save returns the error text; empty text means the file was written.
    const QString failed = wb->save(file);
    if (!failed.isEmpty())
        Dialogs::message(QStringLiteral("Error Occured :") + failed, QStringLiteral("Error"),
                         MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok, this);
}

// Checks a loaded sheet before it reaches the worksheet and returns a message for the first bad
// row, or empty text when the sheet is acceptable. It must have exactly five columns, a mark that
// is empty or X, and a quantity that is empty, kAll or a number not below 0. Thus "7" passes,
// while "-2" or a mark of "Y" is refused.
QString so_pTicket::malformedList(const grid::WorkbookGrid& sheet) {
    if (sheet.maxCols() != kCols)
        return QStringLiteral("The file does not hold the five columns of a picking list.");
    // The longest text allowed in the mark, item, color and size columns. The 30 for the item
    // matches the length given to tboxItemNo.
    const int widths[] = {1, 30, 20, 20};
    for (int r = 1; r <= sheet.maxRows(); ++r) {
        const QString mark = sheet.textRC(r, 1);
        const QString quantity = sheet.textRC(r, kCols);
        double n = 0;
        bool ok = (mark.isEmpty() || mark == u"X") &&
                  (quantity.isEmpty() || quantity == PickAllocation::kAll ||
                   (isNumber(quantity, &n) && n >= 0));
        for (int c = 1; c <= 4; ++c)
            ok = ok && sheet.textRC(r, c).size() <= widths[c - 1];
        if (!ok)
            return QStringLiteral("Row %1 of the file is not a row of a picking list.").arg(r);
    }
    return {};
}

void so_pTicket::Command6_Click() {
    const QString file =
        Dialogs::openFile(QStringLiteral("Open Saved Pick Style"), kFilter, {}, {}, this);
    if (file.isEmpty())
        return;
    // The file is read into a sheet of its own. If loading or the check fails, the list on the
    // form has not been touched.
    grid::WorkbookGrid loaded;
    QString failed = loaded.load(file);
    if (failed.isEmpty())
        failed = malformedList(loaded);
    if (!failed.isEmpty()) {
        Dialogs::message(QStringLiteral("Error Occured :") + failed, QStringLiteral("Error"),
                         MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    // Counts up to the last row that holds data, so trailing blank rows are dropped; a file with
    // no data still gives one blank row.
    const int rows = qMax(1, loaded.sheet().lastDataRow());
    wb->setMaxRows(rows);
    // Copies the five columns cell by cell. The row test covers a loaded sheet with fewer rows
    // than the minimum of one, for which blank text is written.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kCols; ++c)
            wb->setTextRC(r, c, r <= loaded.maxRows() ? loaded.textRC(r, c) : QString());
    setHeadings();
}

// --- lookups ------------------------------------------------------------------------------------

void so_pTicket::btnbrowse_Click(int index) {
    try {
        const std::optional<QString> pick =
            desk::pickFromLookup(this, customerList(txtfrom[index]->text()));
        if (!pick) {
            txtfrom[index]->setFocus();
            return;
        }
        txtfrom[index]->setText(*pick);
        if (index == 0) {
            txtfrom[1]->setText(*pick);
            txtfrom[1]->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// index is the txtfrom position, 2 for From and 3 for To.
void so_pTicket::btnbrowseSo_Click(int index) {
    try {
        const std::optional<QString> pick =
            desk::pickFromLookup(this, orderList(), {.unpaged = true});
        if (!pick)
            return;
        txtfrom[index]->setText(*pick);
        // setText does not raise editingFinished, so the copy from From to To made on typing is
        // repeated here by hand.
        if (index == 2)
            txtfrom[3]->setText(*pick);
        txtfrom[index]->setFocus();
        Module1::sendTabKey(txtfrom[index]);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void so_pTicket::btnbrowseItem_Click() {
    try {
        const std::optional<QString> pick =
            desk::pickFromLookup(this, itemList(tboxItemNo->text()));
        // Leaving the lookup without a choice keeps what was typed and selects it, ready to be
        // typed over.
        if (pick)
            tboxItemNo->setText(*pick);
        else
            tboxItemNo->selectAll();
        tboxItemNo->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// Opens the calendar for the shipping date (0) or the cancel date (1). The calendar is given the
// date box before it is shown, and the focus returns to that box afterwards.
void so_pTicket::btncal_Click(int index) {
    mm_frmcal calendar(this);
    calendar.getCntr(meperiod[index], 0, 0);
    Dialogs::execDialog(calendar);
    meperiod[index]->setFocus();
}

// --- the run ------------------------------------------------------------------------------------

void so_pTicket::btnprint_Click() {
    GeneratePickTickets();
}

// Runs in fixed steps: settle the earlier save, check criteria and rights, build the batch, ask,
// post it. A refusal in the first steps returns with the form unchanged.
void so_pTicket::GeneratePickTickets() {
    // What an earlier run stored changes what this one finds: asked first.
    if (!m_lastSave.proceed(
            kRunNoun, [this] { runSaved(); }, desk::messageBoxOver(this, title()), kRunCommand))
        return;
    if (!checkRunCriteria())
        return;
    // The filter needs at least its first condition filled in. The second is optional and is not
    // tested here.
    if (Option1[2]->isChecked() && !criteria().filter[0].complete()) {
        Dialogs::message(QStringLiteral("Blank not allowded here"), title(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        Text1[0]->setFocus();
        return;
    }
    if (!Module1::checkUserRight(kPickTicketRight, QStringLiteral("ADD")))
        return;
    // Ends an open quantity edit before the worksheet rows are read for the run.
    wb->endEdit();
    const pickrun::Criteria k = criteria();
    pickrun::Hooks hooks;
    // Asked when an order already has an open pick ticket. No is the default, so pressing Enter
    // skips the order and does not create a second ticket.
    hooks.anotherTicket = [this](const QString& order, const QString& ticket, const QDate& ship) {
        return Dialogs::message(
                   QStringLiteral("Open Pick ticket # : ") + ticket +
                       QStringLiteral(" Expected Shipping Date:") +
                       ship.toString(QStringLiteral("MM/dd/yy")) +
                       QStringLiteral(" found for Order # : ") + order +
                       QStringLiteral(". Press Yes to generate another pick ticket for this "
                                      "order Otherwise press No to skip generating pickticket "
                                      "for this order!"),
                   QStringLiteral("Generate another PickTicket ?"), MsgIcon::Question,
                   MsgButtons::YesNo, MsgAnswer::No, this) == MsgAnswer::Yes;
    };
    hooks.visiting = [this](const QString& order) {
        panelStatus->setText(QStringLiteral("Processing.. ") + order);
    };
    hooks.ticketBuilt = [this](int tickets) {
        panelNo->setText(QString::number(tickets));
        Dialogs::beep();
    };
    // Locks the controls so that the criteria and worksheet cannot change, nor a second run start,
    // while the hooks show messages. No return stands between here and setEnabled(true) below; one
    // added in between would leave the form locked.
    setEnabled(false);
    std::optional<pickrun::Batch> batch;
    {
        BusyCursor busy(this);
        // Repeats until a batch is built or the user answers No to a retry, in which case batch
        // stays empty.
        while (!batch) {
            // Made anew on each pass, so nothing a failed attempt did to the allocation carries
            // over into the retry. All rows are handed over with their mark, unmarked ones too.
            PickAllocation allocation;
            for (int r = 1; r <= wb->maxRows(); ++r)
                allocation.addRow(wb->textRC(r, 1), wb->textRC(r, 2), wb->textRC(r, 3),
                                  wb->textRC(r, 4), wb->textRC(r, 5));
            // A retry builds the batch again from the first order.
            panelNo->clear();
            try {
                batch = pickrun::build(*desk::gServer, k, allocation, desk::gUserId, hooks);
            } catch (const std::exception& e) {
                if (Dialogs::message(
                        QStringLiteral("Error Occured during Pick Generation.. Err Desc: ") +
                            QString::fromStdString(e.what()) +
                            QStringLiteral(" Press Yes to retry or No to terminate!"),
                        QStringLiteral("Error"), MsgIcon::Question, MsgButtons::YesNo,
                        MsgAnswer::Yes, this) != MsgAnswer::Yes)
                    break;
            }
        }
    }
    // Empty when the user gave up after an error; then nothing is asked or posted and the
    // worksheet stays as it was.
    if (batch) {
        panelNo->setText(QString::number(batch->tickets));
        if (Dialogs::message(QStringLiteral("Save all transactions ?"),
                             QStringLiteral("Confirm Save"), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::Yes, this) == MsgAnswer::Yes) {
            QString answer;
            // A batch without tickets is not sent. The answer stays empty, so the code below
            // treats it like a stored run and clears the worksheet.
            if (batch->tickets > 0) {
                BusyCursor busy(this);
                QString none;
                answer = desk::gServer->Update_PickTicket(none, 1, batch->headers, batch->lines, 0);
            }
            // An empty answer means the run was stored. Otherwise m_lastSave turns the answer into
            // the message and is asked first at the next run; the worksheet is kept.
            if (answer.isEmpty())
                runSaved();
            else
                Dialogs::message(m_lastSave.answered(answer, kRunNoun, kRunCommand), title(),
                                 MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
        }
    }
    // This text leads the eye to panelNo, just right of it, where the ticket count stands.
    panelStatus->setText(QStringLiteral("Total # of Pick Tickets ---->"));
    setEnabled(true);
    if (!txtfrom[2]->isHidden())
        txtfrom[2]->setFocus();
}

// Empties what the finished run used up, the worksheet and an order range in use, and leaves the
// other criteria for the next run. It is called after a stored run and is also handed to
// m_lastSave.proceed, so both ways end in the same state.
void so_pTicket::runSaved() {
    clearWorksheet();
    if (!txtfrom[2]->isHidden()) {
        txtfrom[2]->clear();
        txtfrom[3]->clear();
    }
}
