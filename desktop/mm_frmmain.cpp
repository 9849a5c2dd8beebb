#include "desktop/mm_frmmain.h"
#include "desktop/Maintenance.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "base/ConfigPaths.h"
#include "base/DatabaseLockFile.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/ProcessLauncher.h"
#include "base/ThreadHeap.h"
#include "base/ThreadPlacement.h"
#include "base/Workstation.h"
#include "common/Module1.h"
#include "common/ReportServer.h"
#include "desktop/DesktopState.h"
#include "desktop/Launcher.h"
#include "desktop/LookupDispatch.h"
#include "desktop/MenuRows.h"
#include "desktop/Options.h"
#include "desktop/PanelSplitter.h"
#include "desktop/Rights.h"
#include "desktop/Screens.h"
#include "desktop/TodayPanel.h"
#include "desktop/mm_frmSelectDB.h"
#include "desktop/mm_frmSplash.h"
#include "desktop/password.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/MenuText.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSurface.h"

namespace {

const QString kTitle = QString::fromLatin1(Module1::kDesktopTitle);
const QString kAccess = QStringLiteral("Access");
const QString kMainWindow = QStringLiteral("Main Window");

constexpr int kDefaultWidth = 9600;
constexpr int kDefaultHeight = 7500;

void titled(const QString& text, MsgIcon icon = MsgIcon::Information) {
    Dialogs::message(text, kTitle, icon, MsgButtons::Ok, MsgAnswer::Ok);
}

struct Module {
    const char* key;
    const char* panel;
    const char* buttons;  // object name stem of the panel's buttons
    const char* label;
    const char* caption;  // toolbar
    const char* menu;
    const char* bitmap;
    const char* workMenu;   // the module menu's work entries
    const char* setupMenu;  // its "&Setup" submenu's entries
};

const Module kModules[] = {
    {"AR", "bkFrameAR", "btnAr", " A/R ", "Customer", "&A. Account Receivable", "ARMENU.BMP", "mar",
     "msar"},
    {"SO", "bkFrameSo", "btnSo", " S/O ", "Sales", "&B. Sales Orders", "SOMENU.BMP", "mso", "msso"},
    {"IN", "bkFrameIN", "btnIn", " INV ", "Inventory", "&C. Inventory", "INMENU.BMP", "min",
     "msin"},
    {"AP", "bkFrameAp", "btnAp", " A/P ", "Vendor", "&D. Account Payable", "APMENU.BMP", "map",
     "msap"},
    {"PO", "bkFramePo", "btnPo", " P/O ", "Purchase", "&E. Purchase Orders", "POMENU.BMP", "mpo",
     "mspo"},
    {"BA", "bkFrameBA", "btnBa", " BANK ", "Banking", "&F. Banking", "BAMENU.BMP", "mba", "msba"},
    {"SY", "bkFrameSY", "btnSy", " COMPANY ", "Company", "&G. Company", "SYMENU.BMP", "mco",
     "msco"},
};

const Module* moduleOf(const QString& key) {
    for (const Module& m : kModules) {
        if (key == QLatin1String(m.key))
            return &m;
    }
    return nullptr;
}

// A command button of a module panel: what it opens and the right it checks first (-1: none).
struct PanelCommand {
    const char* key;
    int index;
    const char* menu;  // the module menu's entry; nullptr: none
    const char* caption;
    const char* screen;
    int right;
    const char* action;
};

const PanelCommand kCommands[] = {
    {"AR", 0, "&1. Customer", "Customer", "ar_frmcust", 0, "VIEW"},
    {"AR", 1, "&2. Credit Card Information", "Credit Card Information", "ar_frmCreditCard", 1,
     "VIEW"},
    {"AR", 2, "&3. Customer Payment", "Customer Payment", "ar_frmqkPay", 2, "VIEW"},
    {"AR", 3, "&4. Bounce Check", "Bounce Check", "ar_frmBounce", 3, "VIEW"},
    {"AR", 4, "&5. Postdate Check", "Postdate Check", "ar_frmPdc", 4, "VIEW"},
    {"AR", 5, "&6. A/R Invoice", "AR Debit Invoice", "ar_frmArinv", 5, "VIEW"},
    {"AR", 6, "&7. A/R Credit Memo", "A/R Credit Memo", "ar_frmArcrd", 6, "VIEW"},
    {"AR", 7, "&8. Change Applied C/M", "Change Applied CM", "ar_frmCreditapply", 7, "VIEW"},
    {"AR", 8, "&9. Refund to Customer", "Refund  to Customer", "ar_frmRefund", 8, "VIEW"},
    {"AR", 11, "Customer Beginning Balance Setup", "Customer Beginning Balance Setup",
     "ar_frmBegBal", 9, "EDIT"},
    {"AR", 12, "Bank Setup", "Bank Setup", "gl_frmBank", -1, ""},
    {"AR", 13, "Term Code Setup", "Term Code Setup", "ar_frmTermCode", 10, "VIEW"},
    {"AR", 14, "Sales Price Structure Setup", "Sales Price Structure Setup", "inv_frmpcode", 11,
     "VIEW"},
    {"AR", 15, "Income Code Setup", "Income Code Setup", "gl_frmAcct", -1, ""},
    {"AR", 16, "Customer Memo", "Customer Memo", "ar_frmCustMemo", 12, "VIEW"},
    {"SO", 0, "&1. Sales Order", " Sales   Order", "so_frmso", 13, "VIEW"},
    {"SO", 1, "&2. Sales Invoice", "Sales Invoice", "so_frmsoinv", 14, "VIEW"},
    {"SO", 2, "&3. Sales Credit Memo", "Credit Memo", "so_frmsocrd", 15, "VIEW"},
    {"SO", 3, "&4. Deposit / Prepayment", "   Deposit     ( Prepay )", "ar_frmprePay", 16, "VIEW"},
    {"SO", 4, "&5. Apply Deposit / Prepayment", "Apply Deposit", "ar_frmprepayapply", 17, "VIEW"},
    {"SO", 5, "&6. Customer", "Customer", "ar_frmcust", -1, ""},
    {"SO", 6, "&7. Credit Card Information", "Credit Card Information", "ar_frmCreditCard", -1, ""},
    {"SO", 7, "&8. Customer Shipping Address", "Shipping Address", "so_frmShiptoAdd", 18, "VIEW"},
    {"SO", 8, "Salesperson Setup", "Salesperson Setup", "ar_frmSalesRep", 52, "VIEW"},
    {"SO", 11, "Shipping Code Setup", "Shipping Code Setup", "ar_frmShipCode", 19, "VIEW"},
    {"SO", 12, "Term Code Setup", "Term Code Setup", "ar_frmTermCode", -1, ""},
    {"SO", 13, "Remark Setup", "Remark Setup", "so_frmRemarkCode", 20, "VIEW"},
    {"SO", 14, "Sales Price Structure Setup", "Sales Price Structure Setup", "inv_frmpcode", -1,
     ""},
    {"SO", 15, "Program Options", "Program Options", "mm_SystemDefault", -1, ""},
    {"IN", 0, "&1. Inventory Item", "Inventory Item", "inv_frmitem", 21, "VIEW"},
    // The tracking inquiry checks right 22 (EDIT) itself: asking here too would ask twice.
    {"IN", 1, "&2. Track Inventory", "Track Inventory", "inv_frmStockTracking", -1, ""},
    {"IN", 2, "&3. Stock Quantity Adjustment", "Stock Qty. Adjust", "inv_invAdjust", 23, "VIEW"},
    {"IN", 3, "&4. Stock Cost Adjustment", "Item Cost Adjust", "inv_invCostAdjust", 24, "EDIT"},
    {"IN", 11, "Beginning Inventory Setup", "Beginning Inventory Setup", "inv_BegInventory", 25,
     "EDIT"},
    {"IN", 12, "Sales Price Structure Setup", "Sales Price Structure Setup", "inv_frmpcode", -1,
     ""},
    {"IN", 13, "Program Options", "Program Options", "mm_SystemDefault", -1, ""},
    {"AP", 0, "&1. Vendor", "Vendor", "ap_frmvend", 26, "VIEW"},
    {"AP", 1, "&2. Payable Invoice", "Payable Invoice", "ap_frmApinv", 27, "VIEW"},
    {"AP", 2, "&3. Write Checks && A/P Payments", "Write Checks", "ap_frmApPay", 28, "VIEW"},
    {"AP", 3, "&4. Payable Debit Memo", "Payable Debit Memo", "ap_frmApdeb", 29, "VIEW"},
    {"AP", 4, "&5. Change Applied D/M", "Change Applied DM", "ap_frmDebitapply", 30, "VIEW"},
    {"AP", 5, "&6. Refund from Vendor", "Refund from Vendor", "ap_frmrefund", 31, "VIEW"},
    {"AP", 11, "Vendor Beginning Balance Setup", "Vendor Beginning Balance Setup", "ap_frmBegBal",
     32, "EDIT"},
    {"AP", 12, "Term Code Setup", "Term Code Setup", "ar_frmTermCode", -1, ""},
    {"AP", 13, "Remark Setup", "Remark Setup", "so_frmRemarkCode", -1, ""},
    {"AP", 14, "Expense Code Setup", "Expense Code Setup", "gl_frmAcct", 33, "VIEW"},
    // The default bank setup checks right 34 (EDIT) itself, whoever opens it.
    {"AP", 15, "Default Bank Setup ( for Expenses )", "Default Bank Setup", "ap_frmDefaultDeposit",
     -1, ""},
    {"PO", 0, "&1. Purchase Order", "Purchase Order", "po_frmpo", 35, "VIEW"},
    {"PO", 1, "&2. Receive Items / Invoice", "Receive Items", "po_frmpoinv", 36, "VIEW"},
    {"PO", 2, "&3. Purchase Debit Memo", "Debit  Memo", "po_frmpocrd", 37, "VIEW"},
    {"PO", 3, "&4. Prepayment to Vendor", "Prepay to Vendor", "ap_frmprePay", 38, "VIEW"},
    {"PO", 4, "&5. Apply Prepayment", "Apply Prepayment", "ap_frmprepayapply", 39, "VIEW"},
    {"PO", 5, "&6. Vendor", "Vendor", "ap_frmvend", -1, ""},
    {"PO", 6, "&7. Refund from Vendor", "Refund from Vendor", "ap_frmrefund", -1, ""},
    {"PO", 11, "Shipping Code Setup", "Shipping Code Setup", "ar_frmShipCode", -1, ""},
    {"PO", 12, "Term Code Setup", "Term Code Setup", "ar_frmTermCode", -1, ""},
    {"PO", 13, "Remark Setup", "Remark Setup", "so_frmRemarkCode", -1, ""},
    {"PO", 14, "Program Options", "Program Options", "mm_SystemDefault", -1, ""},
    {"BA", 0, "&1. Deposit to Bank", "  Deposit    to Bank", "ba_frmDeposit", 40, "VIEW"},
    {"BA", 1, "&2. Transfer Fund", "Transfer Fund", "ba_frmFundTransfer", 41, "VIEW"},
    {"BA", 2, "&3. Bank Journal Detail", "Bank Journal", "gl_frmBankInquiry", 42, "VIEW"},
    {"BA", 3, "&4. Bank Setup", " Bank   Setup", "gl_frmBank", 43, "VIEW"},
    {"BA", 4, "&5. Bank Reconcile", "Bank Reconcile", "ba_frmBankRec", 44, "VIEW"},
    {"BA", 11, "Default Deposit Bank Setup", "Default Deposit Bank Setup", "ba_frmDefaultDeposit",
     45, "EDIT"},
    // The setup and options screens check their rights (46, 47, 48 and 49, 50, 54 with EDIT)
    // themselves, whoever opens them: asking here too would ask an AFP user twice.
    {"SY", 0, "&1. Security Setup", "Security Setup", "mm_frmUserRight", -1, ""},
    {"SY", 1, "&2. User Setup", " User   Setup", "mm_frmUserList", -1, ""},
    {"SY", 2, "&3. Close System", " Close   System", "mm_CloseSystem", -1, ""},
    {"SY", 3, "&4. Program Options", "Program Options", "mm_SystemDefault", -1, ""},
    {"SY", 4, "&5. Workstation Options", "Workstation Options", "mm_workstationSetup", -1, ""},
    {"SY", 5, "&6. Data Backup", "Data Backup", "backupData", 51, "EDIT"},
    {"SY", 6, "&7. Company Information", "Company Information", "mm_CompanyInfo", -1, ""},
    {"SY", 11, nullptr, "Calendar", "mm_frmcalendar", -1, ""},
    {"SY", 12, nullptr, "Calculator", "calculator", -1, ""},
};

const PanelCommand* commandOf(const QString& key, int index) {
    for (const PanelCommand& c : kCommands) {
        if (key == QLatin1String(c.key) && c.index == index)
            return &c;
    }
    return nullptr;
}

// The menu entry of a command: the button's index, except in the sales order setup menu,
// whose entries 11 to 16 are the buttons 11, 12, 8, 13, 14 and 15.
int menuIndexOf(const PanelCommand& c) {
    if (QLatin1String(c.key) != QLatin1String("SO"))
        return c.index;
    switch (c.index) {
        case 8:
            return 13;
        case 13:
        case 14:
        case 15:
            return c.index + 1;
        default:
            return c.index;
    }
}

// What a command hands to its screen first.
desk::ScreenArgument argumentOf(const PanelCommand& c) {
    const QLatin1String key(c.key);
    if (QLatin1String(c.screen) == QLatin1String("mm_SystemDefault")) {
        const int tab = key == QLatin1String("SO")   ? 1
                        : key == QLatin1String("PO") ? 2
                        : key == QLatin1String("IN") ? 3
                                                     : 4;
        return {"setStartTab", tab};
    }
    if (key == QLatin1String("AR") && c.index == 15)
        return {"setIncomeExpense", QStringLiteral("Income")};
    return {};
}

// The security and user setup keep the window state they were left in.
bool keepsState(const PanelCommand& c) {
    const QLatin1String screen(c.screen);
    return screen == QLatin1String("mm_frmUserRight") || screen == QLatin1String("mm_frmUserList");
}

// The purchase order panel's pointer feedback: the button under the pointer lights up until
// the pointer leaves it.
class HoverHighlight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* b = qobject_cast<QPushButton*>(watched)) {
            if (event->type() == QEvent::Enter)
                b->setStyleSheet(QStringLiteral("background-color: rgb(250, 216, 78);"));
            else if (event->type() == QEvent::Leave)
                b->setStyleSheet(QString());
        }
        return false;
    }
};

// Runs a step once a window has painted itself for the first time: what the user does not
// wait for is done after the window is up, not before.
class FirstPaintStep : public QObject {
public:
    FirstPaintStep(QWidget& window, std::function<void()> step)
        : QObject(&window), m_step(std::move(step)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint, not within it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_step();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

void afterFirstPaint(QWidget& window, std::function<void()> step) {
    new FirstPaintStep(window, std::move(step));
}

QString buttonName(const Module& m, int index) {
    return QLatin1String(m.buttons) + u'_' + QString::number(index);
}

}  // namespace

mm_frmmain::mm_frmmain(QWidget* parent, Contents contents) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mm_frmmain"));
    setWindowTitle(QString::fromLatin1(desk::kCaption));
    // The login writes the database in use into the status bar: it is there before the login,
    // however late the rest of the window is built.
    buildStatusBar();
    // The module letters and panel digits, whichever of the window's controls has the focus.
    qApp->installEventFilter(this);
    if (contents == Contents::Built)
        buildWindow();
}

mm_frmmain::~mm_frmmain() {
    closeSplash();
    exitProgram();
}

void mm_frmmain::buildWindow() {
    if (m_built)
        return;
    m_built = true;
    buildModuleMenus();

    tlbar = addToolBar(QStringLiteral("tlbar"));
    tlbar->setObjectName(QStringLiteral("tlbar"));
    tlbar->setMovable(false);
    int position = 1;
    for (const Module& m : kModules) {
        if (position == 3 || position == 5 || position == 8 || position == 10) {
            tlbar->addSeparator();
            ++position;
        }
        QAction* a = tlbar->addAction(QString::fromLatin1(m.caption));
        a->setObjectName(QStringLiteral("tlbar_") + QLatin1String(m.key));
        a->setData(QString::fromLatin1(m.key));
        a->setCheckable(true);
        const QString key = QString::fromLatin1(m.key);
        connect(a, &QAction::triggered, this, [this, key] { showModule(key); });
        m_moduleButtons.insert(key, a);
        ++position;
    }

    sTab = new QTabWidget(this);
    sTab->setObjectName(QStringLiteral("sTab"));
    auto* page = new QWidget(sTab);
    page->setObjectName(QStringLiteral("sTab_0"));
    sTab->addTab(page, QStringLiteral("Menu"));
    for (const char* name : {"History", "Contact", "Notes"}) {
        auto* hidden = new QWidget(sTab);
        sTab->addTab(hidden, QString::fromLatin1(name));
    }
    auto* grid = new QGridLayout(page);
    picTitle = new QLabel(page);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    grid->addWidget(picTitle, 0, 0);
    buildPanels();
    auto* panels = new PanelStack(page);
    auto* panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    for (QFrame* f : std::as_const(m_panels))
        panelLayout->addWidget(f);
    vp = new QTableWidget(0, 4, page);
    vp->setObjectName(QStringLiteral("vp"));
    vp->setFont(QFont(QStringLiteral("Tahoma")));
    vp->horizontalHeader()->hide();
    vp->verticalHeader()->hide();
    vp->setColumnHidden(0, true);
    vp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vp->setShowGrid(false);
    vp->horizontalHeader()->setStretchLastSection(true);
    // Column 1 stays empty and column 2 holds the headings: two narrow indents before the
    // titles, which take the rest.
    vp->horizontalHeader()->setMinimumSectionSize(1);
    vp->setColumnWidth(1, 4);
    vp->setColumnWidth(2, 16);
    vp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A title longer than its column keeps its start and its end, where titles of one kind
    // differ ("Sales Report By Customer", "... By Item"); the pointer over it shows it whole.
    // One line a row: a wrapped title would show its first line alone.
    vp->setWordWrap(false);
    vp->setTextElideMode(Qt::ElideMiddle);
    vp->setMouseTracking(true);
    connect(vp, &QTableWidget::cellClicked, this,
            [this](int row, int) { launchListedReport(row); });
    connect(vp, &QTableWidget::cellEntered, this, &mm_frmmain::highlightListCell);
    m_splitter = new PanelSplitter(panels, vp, page);
    grid->addWidget(m_splitter, 1, 0);
    grid->setRowStretch(1, 1);
    tree = new QTreeWidget(page);
    tree->setObjectName(QStringLiteral("tree"));
    tree->hide();
    // On a screen lower than the module's panel the page scrolls: the window keeps to the
    // screen with its menus and status line.
    WindowSurface::install(page);
    setCentralWidget(sTab);
}

void mm_frmmain::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("tPanel"));
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = i == 1 ? new TodayPanel(this) : new QLabel(this);
        m_statusPanels[i]->setObjectName(QStringLiteral("tPanel_%1").arg(i + 1));
        statusBar()->addWidget(m_statusPanels[i], i == 0 ? 1 : 0);
    }
}

void mm_frmmain::buildPanels() {
    auto* hover = new HoverHighlight(this);
    for (const Module& m : kModules) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QString::fromLatin1(m.panel));
        auto* layout = new QGridLayout(frame);
        auto* inner = new QFrame(frame);
        inner->setObjectName(QString::fromLatin1(m.panel) + QStringLiteral("_setup"));
        inner->setFrameShape(QFrame::StyledPanel);
        auto* innerLayout = new QVBoxLayout(inner);
        int row = 0;
        const QString key = QString::fromLatin1(m.key);
        for (const PanelCommand& c : kCommands) {
            if (key != QLatin1String(c.key))
                continue;
            auto* b = new QPushButton(QString::fromLatin1(c.caption), frame);
            b->setObjectName(buttonName(m, c.index));
            if (key == u"PO")
                b->installEventFilter(hover);
            const int index = c.index;
            connect(b, &QPushButton::clicked, this,
                    [this, key, index] { runPanelCommand(key, index); });
            // Setup screens (and the salesperson setup) sit on the inner panel.
            if (c.index >= 11 || (key == u"SO" && c.index == 8))
                innerLayout->addWidget(b);
            else
                layout->addWidget(b, row / 3, row % 3), ++row;
        }
        layout->addWidget(inner, (row + 2) / 3, 0, 1, 3);
        frame->hide();
        m_panels.insert(key, frame);
    }
}

void mm_frmmain::buildModuleMenus() {
    // The menus wrap onto further rows on a narrow window, so that every one stays in sight.
    auto* menus = new MenuRows(this);
    setMenuWidget(menus);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* select = file->addAction(QStringLiteral("&Select Company Data .."));
    select->setObjectName(QStringLiteral("mnuSelectData"));
    connect(select, &QAction::triggered, this, [this] {
        desk::gDialogOK = false;
        mm_frmSelectDB chooser(this);
        Dialogs::execDialog(chooser);
        if (desk::gDialogOK) {
            titled(QStringLiteral("Program will be closed. Please restart the program .."));
            close();
        }
    });
    QMenu* options = file->addMenu(QStringLiteral("Options .."));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // The options screens check their own rights when they open.
    addCommand(options, QStringLiteral("mnuOptions_1"), QStringLiteral("Program Options"), [this] {
        desk::showScreen(QStringLiteral("mm_SystemDefault"), this, {"setStartTab", 4}, true);
    });
    addCommand(options, QStringLiteral("mnuOptions_2"), QStringLiteral("Workstation Options"),
               [this] { desk::showScreen(QStringLiteral("mm_workstationSetup"), this, {}, true); });
    QMenu* database = file->addMenu(QStringLiteral("DataBase Utilities"));
    database->setObjectName(QStringLiteral("mnuDbUtilities"));
    addCommand(database, QStringLiteral("mnuDbUtilities_1"),
               QStringLiteral("Refresh Database Connection"), [this] { refreshConnection(); });
    QMenu* refresh = database->addMenu(QStringLiteral("Refresh Data"));
    refresh->setObjectName(QStringLiteral("mnuRefreshData"));
    addCommand(refresh, QStringLiteral("mnuRefreshData_1"),
               QStringLiteral("Refresh Quantity On Sales Order"),
               [this] { refreshOrderQuantity(true); });
    addCommand(refresh, QStringLiteral("mnuRefreshData_2"),
               QStringLiteral("Refresh Quantity On Purchase Order"),
               [this] { refreshOrderQuantity(false); });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    for (const Module& m : kModules) {
        const QString key = QString::fromLatin1(m.key);
        QMenu* menu = menus->addMenu(QString::fromLatin1(m.menu));
        menu->setObjectName(QStringLiteral("mnu") + key);
        connect(menu, &QMenu::aboutToShow, this, [this, key] { showModule(key); });
        QMenu* setup = nullptr;
        QList<std::pair<int, const PanelCommand*>> setupEntries;
        for (const PanelCommand& c : kCommands) {
            if (key != QLatin1String(c.key) || !c.menu)
                continue;
            const int entry = menuIndexOf(c);
            if (entry < 11) {
                addCommand(menu, QLatin1String(m.workMenu) + u'_' + QString::number(entry),
                           QString::fromLatin1(c.menu),
                           [this, key, index = c.index] { runPanelCommand(key, index); });
            } else {
                setupEntries.append({entry, &c});
            }
        }
        std::sort(setupEntries.begin(), setupEntries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [entry, c] : std::as_const(setupEntries)) {
            if (!setup) {
                setup = menu->addMenu(QStringLiteral("&Setup"));
                setup->setObjectName(QLatin1String(m.setupMenu));
            }
            addCommand(setup, QLatin1String(m.setupMenu) + u'_' + QString::number(entry),
                       QString::fromLatin1(c->menu),
                       [this, key, index = c->index] { runPanelCommand(key, index); });
        }
        QMenu* reports = menu->addMenu(QStringLiteral("&Reports"));
        reports->setObjectName(QStringLiteral("mr") + key.toLower());
        for (int n = 1; n <= 20; ++n) {
            QAction* a = reports->addAction(QString());
            a->setObjectName(QStringLiteral("mr%1_%2").arg(key.toLower()).arg(n));
            a->setVisible(false);
            connect(a, &QAction::triggered, this, [this, key, n] { launchModuleReport(key, n); });
        }
        m_reportMenus.insert(key, reports);
    }
    // Ten add-on groups, shown at start for the admodule subfolders that hold programs.
    // Its access key is O: A is the receivables menu's.
    m_moduleMenu = menus->addMenu(QStringLiteral("Add-&ons"));
    m_moduleMenu->setObjectName(QStringLiteral("mnuAddOns"));
    m_moduleMenu->menuAction()->setVisible(false);
    const char letters[] = "JKLMNOPQRS";
    for (int g = 0; g < 10; ++g) {
        QMenu* group = m_moduleMenu->addMenu(QStringLiteral("&%1. ").arg(QChar(letters[g])));
        group->setObjectName(QStringLiteral("modad%1s").arg(g + 1));
        group->menuAction()->setVisible(false);
        for (int e = 1; e <= 4; ++e) {
            QAction* a = group->addAction(QString());
            a->setObjectName(QStringLiteral("modad%1s_%2").arg(g + 1).arg(e));
            a->setVisible(false);
            connect(a, &QAction::triggered, this, [this, a] { runAddOn(a->text().mid(5)); });
        }
        // The entries' captions ("1.   " and the title) carry no access key: the digit typed
        // picks its entry here.
        group->installEventFilter(this);
        m_addOnMenus.append(group);
    }
    QMenu* pick = menus->addMenu(QStringLiteral("&H. Pickticket Generation"));
    pick->setObjectName(QStringLiteral("mnuPick"));
    const char* const pickEntries[][2] = {
        {"&1. Select Items to Pick from Sales Orders", "so_pTicket"},
        {"&2. View/Modify Generated Picktickets", "so_frmPickticket"},
        {"&3. Freight Update to the Picktickets", "so_frmFCharge"},
        {"&4. Pickticket Invoicing", "so_pTicketInv"}};
    int n = 0;
    for (const auto& e : pickEntries) {
        const QString screen = QString::fromLatin1(e[1]);
        addCommand(pick, QStringLiteral("mnuPick_%1").arg(++n), QString::fromLatin1(e[0]),
                   [this, screen] { desk::showScreen(screen, this, {}, true); });
    }
    QMenu* show = menus->addMenu(QStringLiteral("&I. Trade Show Orders"));
    show->setObjectName(QStringLiteral("modsh"));
    n = 0;
    for (const char* caption : {"&1. Show Data Preparation", "&2. Enter the Trade Show Name",
                                "&3. Update Show Data to the Main Server"}) {
        const int index = ++n;
        addCommand(show, QStringLiteral("msh_%1").arg(index), QString::fromLatin1(caption),
                   [this, index] { tradeShowCommand(index); });
    }

    QMenu* utilities = menus->addMenu(QStringLiteral("&Utilities"));
    utilities->setObjectName(QStringLiteral("mnuUtilities"));
    addCommand(utilities, QStringLiteral("mnuUtilities_1"), QStringLiteral("Calendar"),
               [this] { desk::showScreen(QStringLiteral("mm_frmcalendar"), this, {}, true); });
    addCommand(utilities, QStringLiteral("mnuUtilities_2"), QStringLiteral("Calculator"),
               [this] { startCalculator(); });
}

void mm_frmmain::addCommand(QMenu* menu, const QString& name, const QString& caption,
                            std::function<void()> run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(run));
}

void mm_frmmain::progress() {
    if (m_splash)
        m_splash->progress();
}

void mm_frmmain::closeSplash() {
    if (m_splash)
        m_splash->close();
}

void mm_frmmain::notBuilt(const QString& screen) {
    desk::showScreen(screen, this);
}

// --- start-up ---

// What opening the company database came to: its lock file held (a file database), the
// posting object on it and the connection's status (empty when open, else
// "<number>|<description>"); lockRefused while a maintenance program holds the file.
struct CompanyOpening {
    QString path;
    QString type;
    bool lockRefused = false;
    std::unique_ptr<DatabaseLockFile> lock;
    std::unique_ptr<clsServer> server;
    QString status;
};

namespace {

// The company database the configuration names: the trade show's file when one is named and
// there, else the company's.
struct CompanyName {
    QString path;
    QString type;
    bool tradeShow = false;
};

CompanyName companyNamedIn(const QString& config) {
    CompanyName named;
    const IniFile ini = IniFile::atOneMoment(config);
    const QString show = ini.value(kAccess, QStringLiteral("DBNameShow"));
    named.tradeShow = !show.isEmpty() && QFileInfo(show).isFile();
    named.path = named.tradeShow ? show : ini.value(kAccess, QStringLiteral("DBName"));
    if (!named.path.isEmpty())
        named.type = ini.value(kAccess, QStringLiteral("DBType"));
    return named;
}

// Runs on any thread: nothing of it is shown.
CompanyOpening openCompany(const CompanyName& named) {
    CompanyOpening opening;
    opening.path = named.path;
    opening.type = named.type;
    const bool server = Connection::isServerDatabaseType(named.type);
    // The server database with the installation's login, as the report programs.
    const QString source = server ? report::clsServer::dataSourceFor(
                                        named.type, named.path, desk::programFolder().chopped(1))
                                  : Connection::installationDataSource(named.type, named.path);
    // Other workstations cannot be seen on the server database: every lock and session is
    // cleared only when no other program has the company file open.
    const bool clearLocks = !server && !DatabaseLockFile::othersHaveOpen(named.path);
    // The shared lock comes first: while a maintenance program holds the file exclusively,
    // nothing of it is opened.
    if (!server && QFileInfo(named.path).isFile()) {
        opening.lock = std::make_unique<DatabaseLockFile>(named.path);
        if (!opening.lock->acquire()) {
            // A lock that cannot be taken for another reason (a folder without write access)
            // leaves the program unseen, and the opening names what keeps it from the file.
            opening.lockRefused = opening.lock->refusedByExclusiveHolder();
            opening.lock.reset();
            if (opening.lockRefused)
                return opening;
        }
    }
    opening.server = std::make_unique<clsServer>();
    try {
        opening.server->setDataSource(source);
        opening.status = opening.server->Get_ConnStatus(clearLocks);
        // Other programs are at work: only what programs that have gone left behind is removed.
        if (opening.status.isEmpty() && !clearLocks)
            opening.server->clearEndedSessions();
    } catch (const DbError& e) {
        opening.status = QString::number(e.number()) + u'|' + e.shownText();
    }
    // The column widths of the table the login form reads next.
    schema::findTable(u"userinfo");
    return opening;
}

// The company file the configuration names, which is opened early; none when the start-up is
// to ask for the company first or opens the server database.
std::optional<CompanyName> companyToOpenEarly() {
    if (!QFileInfo::exists(desk::configPath()))
        return std::nullopt;
    const CompanyName named = companyNamedIn(desk::configPath());
    if (named.path.isEmpty() || Connection::isServerDatabaseType(named.type))
        return std::nullopt;
    return named;
}

}  // namespace

bool mm_frmmain::openCompanyDatabase() {
    for (;;) {
        // First start: the template becomes this workstation's file and the user names the
        // company database.
        if (!QFileInfo::exists(desk::configPath())) {
            closeSplash();
            const QString templ = resolveCaseInsensitive(desk::programFolder().chopped(1),
                                                         QString::fromLatin1(desk::kTemplateName));
            if (QString error; !FileMoves::copyNew(templ, desk::configPath(), error)) {
                titled(QStringLiteral("The configuration template ") + templ +
                           QStringLiteral(" could not be copied: ") + error,
                       MsgIcon::Warning);
            }
            desk::gDialogOK = true;
            mm_frmSelectDB chooser(this);
            Dialogs::execDialog(chooser);
            if (!desk::gDialogOK) {
                QFile::remove(desk::configPath());
                desk::gDialogOK = true;
                return false;
            }
            desk::gDialogOK = false;
            if (!QFileInfo::exists(desk::configPath()))
                return false;  // the chooser could write nothing; told already
            continue;
        }
        const QString config = desk::configPath();
        const CompanyName named = companyNamedIn(config);
        m_dbPath = named.path;
        desk::gTradeShowMode = named.tradeShow;
        if (!m_dbPath.isEmpty()) {
            const bool server = Connection::isServerDatabaseType(named.type);
            CompanyOpening opening;
            if (m_earlyOpening)
                opening = m_earlyOpening->get();
            m_earlyOpening.reset();
            if (opening.path != named.path || opening.type != named.type) {
                opening = {};
                opening = openCompany(named);
            }
            if (opening.lockRefused) {
                closeSplash();
                Dialogs::message(QStringLiteral("The company database ") + m_dbPath +
                                     QStringLiteral(" is being maintained. Start again "
                                                    "when the maintenance has ended."),
                                 kTitle, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok);
                m_exited = true;
                return false;
            }
            m_lock = std::move(opening.lock);
            desk::gServer = std::move(opening.server);
            const QString status = opening.status;
            if (status.isEmpty())
                return true;
            closeSplash();
            m_lock.reset();
            const QString description = status.contains(u'|') ? status.section(u'|', 1) : status;
            if (desk::repairCanMend(status, !server)) {
                desk::offerRepair();  // the program ends either way
                desk::gServer.reset();
                m_exited = true;  // ends at once: nothing is written
                return false;
            }
            // A login the server refused may come from a password left unused.
            const QString note =
                server ? report::clsServer::passwordNotUsedNote(desk::programFolder().chopped(1))
                       : QString();
            Dialogs::message(note.isEmpty() ? description : description + u'\n' + note,
                             Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
            desk::gServer.reset();
        }
        const QString picked =
            Dialogs::openFile(QStringLiteral("Select Your Company's Database"),
                              QStringLiteral("Tovan Data Files (*.tdb)|*.tdb"),
                              desk::programFolder(), QStringLiteral("*.tdb"), this);
        // A file picked is the company from now on, also on a workstation of the server
        // database; cancelling leaves the configuration as it was.
        if (!picked.isEmpty() && picked != u"*.tdb") {
            mm_frmSelectDB::useCompanyFile(config, QFileInfo(picked).absoluteFilePath());
            continue;
        }
        if (Dialogs::message(
                QStringLiteral("A Company has not been selected. Do you want to quit?"), kTitle,
                MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes) {
            desk::gDialogOK = true;
            return false;
        }
    }
}

// The report programs of a folder and the messages their version records gave.
struct ReportListing {
    QString folder;
    QList<desk::ReportRow> rows;
    QStringList messages;
};

namespace {

QString reportsFolder() {
    return resolveCaseInsensitive(desk::programFolder().chopped(1), QStringLiteral("Reports"));
}

ReportListing listReports(const QString& folder) {
    ReportListing listing;
    listing.folder = folder;
    listing.rows = desk::listReportPrograms(folder, &listing.messages);
    return listing;
}

// What a function gives, or the exception it threw, into promise.
template <typename T, typename F>
void fulfil(std::promise<T>& promise, F&& make) {
    try {
        promise.set_value(make());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

}  // namespace

void mm_frmmain::startEarlyWork() {
    // One thread for both, the opening first: the start-up needs it first, and the listing
    // mostly takes the time the splash window's first drawing leaves over.
    const std::optional<CompanyName> named = companyToOpenEarly();
    std::shared_ptr<std::promise<CompanyOpening>> opening;
    if (named) {
        opening = std::make_shared<std::promise<CompanyOpening>>();
        m_earlyOpening = std::make_unique<std::future<CompanyOpening>>(opening->get_future());
    }
    auto listing = std::make_shared<std::promise<ReportListing>>();
    m_reportListing = std::make_unique<std::future<ReportListing>>(listing->get_future());
    // Off the processor that is about to draw the splash window, so that neither waits for
    // the other.
    m_earlyWork =
        std::make_unique<BesideThread>([named, opening, listing, folder = reportsFolder()] {
            // The opening builds the file's schema in memory (the same for every company file)
            // and the listing the report table: some 750 KiB of small objects in all.
            prepareThreadHeap(768 * 1024);
            if (opening)
                fulfil(*opening, [&] { return openCompany(*named); });
            fulfil(*listing, [&] { return listReports(folder); });
        });
}

void mm_frmmain::listPrograms() {
    const QString folder = reportsFolder();
    desk::gReportsDir = folder + u'/';
    ReportListing listing;
    if (m_reportListing)
        listing = m_reportListing->get();
    m_reportListing.reset();
    if (listing.folder != folder)
        listing = listReports(folder);
    QStringList messages = listing.messages;
    m_reports = listing.rows;
    m_addOns = desk::listAddOnPrograms(
        resolveCaseInsensitive(desk::programFolder().chopped(1), QStringLiteral("admodule")),
        &messages);
    for (const QString& m : std::as_const(messages))
        Dialogs::message(m, Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
    desk::sortReportTable(m_reports);
    // Two synced file writes under the file's lock, which nothing needs before the login has
    // been passed: done once the login window is up (startHandOffReset).
    m_handOffFolder = desk::gReportsDir.chopped(1);
}

void mm_frmmain::startHandOffReset() {
    if (m_handOffFolder.isEmpty())
        return;
    // The program files the start-up listed, in the listing's order (by name).
    QStringList programs;
    for (const desk::ReportRow& row : std::as_const(m_reports))
        programs.append(row.fileName);
    std::sort(programs.begin(), programs.end());
    m_handOffReset =
        std::async(std::launch::async,
                   [folder = std::exchange(m_handOffFolder, QString()),
                    programs = std::move(programs), pid = QCoreApplication::applicationPid()] {
                       desk::resetReportHandOff(folder, pid, programs);
                   });
}

void mm_frmmain::placeWindow() {
    const IniFile config = IniFile::atOneMoment(desk::configPath());
    auto number = [&](const char* key, bool* ok) {
        return config.value(kMainWindow, QString::fromLatin1(key)).trimmed().toInt(ok);
    };
    bool okL = false, okT = false, okW = false, okH = false;
    const int l = number("L", &okL), t = number("T", &okT), w = number("W", &okW),
              h = number("H", &okH);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    auto centred = [&] {
        resize(WindowPlacement::pixels(kDefaultWidth, kDefaultHeight));
        WindowPlacement::centreAtNextShow(this);
    };
    auto maximized = [&] {
        // The restored place: centred now, since a maximized window is not moved at its show.
        resize(WindowPlacement::pixels(kDefaultWidth, kDefaultHeight));
        WindowPlacement::centre(this);
        setWindowState(Qt::WindowMaximized);
    };
    if (!(okL && okT && okW && okH)) {
        // Nothing saved yet (the first start): the default size is too narrow for the menus,
        // so the window opens maximized, as a window saved at full size comes back.
        maximized();
        return;
    }
    const int screenW = WindowPlacement::twips(avail.width()),
              screenH = WindowPlacement::twips(avail.height());
    if (w > screenW - 10 || h > screenH - 10) {
        maximized();
    } else if (l < -60 || t < -60 || w < 5190 || h < 1020) {
        centred();
    } else {
        setGeometry(WindowPlacement::pixels(l), WindowPlacement::pixels(t),
                    WindowPlacement::pixels(w), WindowPlacement::pixels(h));
    }
}

bool mm_frmmain::startUp() {
    Module1::setMessageTitle(kTitle);
    Module1::setProgramTitle(kTitle);
    m_splash = new mm_frmSplash;
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    startEarlyWork();
    m_splash->show();
    QCoreApplication::processEvents();
    if (!openCompanyDatabase()) {
        closeSplash();
        if (!m_exited)
            exitProgram();
        return false;
    }
    progress();
    desk::readProgramDefaults();
    desk::installLookupSettings();
    progress();
    listPrograms();
    desk::gNameCaseMode = 1;
    desk::gMatrixItemSeparator = QStringLiteral("-");
    const QString config = desk::configPath();
    desk::readStartOptions(config);
    placeWindow();
    desk::readMoneyFormats();
    // The start-up's own reads, on the posting object's connection: nothing before the login
    // opens a second one.
    const Recordset posted =
        desk::ownRead(QStringLiteral("SELECT postno FROM glentry ORDER BY postno ASC LIMIT 1"));
    desk::gCheckPosted = posted.hasField(u"postno") && !posted.eof() && !posted.isNull(u"postno") &&
                         posted.toInt(u"postno") > 0;
    desk::gWorkstation = Workstation::name();
    progress();
    if (desk::gServer)
        desk::gServer->setIdentity(desk::gWorkstation, QString());

    // Login.
    password login(this);
    login.setDataLocation(QStringLiteral("Data : ") + m_dbPath);
    const Recordset users = desk::ownRead(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"));
    if (users.hasField(u"uid") && users.eof()) {
        desk::gUserId = desk::bootstrapUserId();
        login.prefillUserId(desk::gUserId);
    } else {
        const QString last = IniFile::read(config, kMainWindow, QStringLiteral("Last User"));
        if (!last.isEmpty())
            login.prefillUserId(last);
    }
    closeSplash();
    afterFirstPaint(login, [this] { startHandOffReset(); });
    while (!login.loginDone() && !desk::gDialogOK)
        Dialogs::execDialog(login);
    m_sessionOpen = login.loginDone();
    awaitHandOffReset();
    if (m_sessionOpen)
        desk::noteHandOffUser(desk::gReportsDir.chopped(1), QCoreApplication::applicationPid(),
                              desk::gUserId);

    desk::gIniPath = config;
    buildWindow();
    loadOptionsAndMenus();
    if (desk::gDialogOK) {
        exitProgram();
        return false;
    }
    showModule(QStringLiteral("AR"));
    m_statusPanels[2]->setText(desk::gUserId + QStringLiteral(" ( ") + desk::gWorkstation +
                               QStringLiteral(" )"));
    for (int i = 1; i < sTab->count(); ++i)
        sTab->setTabVisible(i, false);
    show();
    startupNotices();
    return true;
}

void mm_frmmain::loadOptionsAndMenus() {
    desk::readSessionOptions(desk::gIniPath);
    m_statusPanels[0]->setMinimumWidth(qMax(0, width() - WindowPlacement::pixels(2880)));
    QHash<QString, int> counters;
    for (const desk::ReportRow& row : std::as_const(m_reports)) {
        const QString key = row.module.trimmed();
        if (!m_reportMenus.contains(key))
            continue;
        const int n = ++counters[key];
        if (n > 20)
            continue;
        QAction* a = m_reportMenus.value(key)->actions().at(n - 1);
        a->setText(QStringLiteral("%1.   ").arg(n, 2, 10, QChar(u'0')) +
                   literalMenuText(row.title));
        a->setVisible(true);
    }
    // Add-on groups: one per subfolder, four entries each.
    int group = -1;
    int entry = 0;
    QString folder;
    for (const desk::AddOnRow& row : std::as_const(m_addOns)) {
        if (group < 0 || row.folder != folder) {
            ++group;
            folder = row.folder;
            entry = 0;
            if (group < m_addOnMenus.size()) {
                QMenu* g = m_addOnMenus.at(group);
                g->setTitle(g->title() + literalMenuText(folder));
                g->menuAction()->setVisible(true);
                m_moduleMenu->menuAction()->setVisible(true);
            }
        }
        ++entry;
        if (group >= m_addOnMenus.size() || entry > 4)
            continue;
        QAction* a = m_addOnMenus.at(group)->actions().at(entry - 1);
        a->setText(QString::number(entry) + QStringLiteral(".   ") +
                   literalMenuText(row.description));
        a->setVisible(true);
    }
}

void mm_frmmain::startupNotices() {
    if (desk::gTradeShowMode) {
        titled(QStringLiteral("Programs is running in Trade Show Mode .."));
    } else if (IniFile::read(desk::gIniPath, QStringLiteral("PDC ALERT"),
                             QStringLiteral("Alert")) == u"Y") {
        const Recordset due = desk::gServer->Get_sqlResult(
            QStringLiteral(
                "SELECT transnum FROM arpayheader WHERE type = 'PDC' AND paymentdate <= ? "
                "ORDER BY transnum"),
            {QDate::currentDate()});
        if (due.hasField(u"transnum") && !due.eof() && Module1::checkCachedRight(6, 2)) {
            Dialogs::beep();
            if (Dialogs::message(
                    QStringLiteral("Postdated Check(s) scheduled today or before today "
                                   "found ! Do you want to convert them to customer "
                                   "payments now ?"),
                    kTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes)
                desk::showScreen(QStringLiteral("ar_frmPdcDeposit"), this);
        }
    }
    desk::gSuppressEvents = false;
    if (windowTitle().contains(QStringLiteral("add users"))) {
        titled(QStringLiteral("Please add users in User Setup Menu in Company Module."));
        showModule(QStringLiteral("SY"));
        runPanelCommand(QStringLiteral("SY"), 0);
    }
    const QString show = IniFile::read(desk::gIniPath, kAccess, QStringLiteral("DBNameShow"));
    if (!show.isEmpty() && QFileInfo(show).isFile()) {
        const QString name =
            IniFile::read(desk::gIniPath, QStringLiteral("TradeShow"), QStringLiteral("Name"))
                .trimmed();
        if (!name.isEmpty())
            desk::gShowName = name.left(desk::kShowNameLength);
        else
            tradeShowCommand(2);
        setWindowTitle(windowTitle() + QStringLiteral("  *** ") + QStringLiteral("Trade Show : ") +
                       desk::gShowName + QStringLiteral(" ***"));
    }
}

// --- exit ---

void mm_frmmain::closeEvent(QCloseEvent* event) {
    exitProgram();
    event->accept();
}

void mm_frmmain::awaitHandOffReset() {
    startHandOffReset();  // the login window may have shown nothing
    if (m_handOffReset.valid())
        m_handOffReset.get();
}

void mm_frmmain::exitProgram() {
    awaitHandOffReset();
    if (m_exited)
        return;
    m_exited = true;
    const qint64 self = QCoreApplication::applicationPid();
    // Another desktop of this program folder still running keeps the hand-off file and the
    // workstation's session, which its report programs check; the session goes back to its
    // user.
    QString remainingUser;
    qint64 remainingPid = 0;
    if (!desk::gReportsDir.isEmpty()) {
        for (const auto& other : desk::otherDesktops(desk::gReportsDir.chopped(1), self)) {
            if (!other.second.isEmpty()) {
                remainingPid = other.first;
                remainingUser = other.second;
            }
        }
    }
    if (m_sessionOpen && desk::gServer) {
        // The session row names the program that holds it: handed on, it names the desktop
        // that stays, so that it does not read as gone once this one has ended.
        const QString result =
            remainingUser.isEmpty()
                ? desk::gServer->Sets_User(2, desk::gWorkstation, desk::gUserId)
                : desk::gServer->handSessionTo(desk::gWorkstation, remainingUser, remainingPid);
        if (!result.isEmpty())
            Dialogs::message(QStringLiteral("Error occured while logging out.. ") + result,
                             Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
        m_sessionOpen = false;
    }
    {
        BusyCursor busy;
        if (!desk::gIniPath.isEmpty()) {
            const QRect g = geometry();
            const int l = WindowPlacement::twips(g.x()), t = WindowPlacement::twips(g.y()),
                      w = WindowPlacement::twips(g.width()), h = WindowPlacement::twips(g.height());
            if (!isMinimized() && l >= -60 && t >= -60 && w >= 5190 && h >= 1020) {
                IniFile::write(desk::gIniPath, kMainWindow, QStringLiteral("L"),
                               QString::number(l));
                IniFile::write(desk::gIniPath, kMainWindow, QStringLiteral("T"),
                               QString::number(t));
                IniFile::write(desk::gIniPath, kMainWindow, QStringLiteral("W"),
                               QString::number(w));
                IniFile::write(desk::gIniPath, kMainWindow, QStringLiteral("H"),
                               QString::number(h));
            }
            IniFile::write(desk::gIniPath, kMainWindow, QStringLiteral("Last User"), desk::gUserId);
        }
        if (!desk::gReportsDir.isEmpty())
            desk::releaseReportHandOff(desk::gReportsDir.chopped(1), self, desk::startedReports());
    }
    desk::gServer.reset();
    m_lock.reset();
}

// --- module view ---

void mm_frmmain::showModule(const QString& key) {
    vp->clearSpans();
    vp->setRowCount(0);
    m_highlightedRow = -1;
    const Module* m = moduleOf(key);
    QString label;
    if (m) {
        label = QString::fromLatin1(m->label);
        const QPixmap title(desk::programFolder() + QString::fromLatin1(m->bitmap));
        picTitle->setPixmap(title);
        if (title.isNull())
            picTitle->setText(QString::fromLatin1(m->menu).remove(u'&'));
        for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it)
            it.value()->setVisible(it.key() == key);
        for (auto it = m_moduleButtons.cbegin(); it != m_moduleButtons.cend(); ++it)
            it.value()->setChecked(it.key() == key);
        m_shownModule = key;
        layoutAreas();
    }
    auto addRow = [this](int heightPt) {
        const int r = vp->rowCount();
        vp->insertRow(r);
        vp->setRowHeight(r, heightPt * 4 / 3);
        return r;
    };
    auto put = [this](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        vp->setItem(r, c, item);
        return item;
    };
    const int spacer = addRow(2);
    for (int c = 0; c < 4; ++c)
        put(spacer, c, QString())->setBackground(Qt::white);
    // A heading reaches over the title column too, so it is never cut off at the narrow
    // heading column that indents the titles below it.
    auto headingRow = [this, &addRow] {
        const int r = addRow(14);
        vp->setSpan(r, 2, 1, 2);
        return r;
    };
    const int heading = headingRow();
    QTableWidgetItem* h = put(heading, 2, label + QStringLiteral("Report (General)"));
    h->setBackground(Qt::white);
    QFont bold = vp->font();
    bold.setBold(true);
    h->setFont(bold);
    if (m) {
        bool customHeading = false;
        for (const desk::ReportRow& row : desk::reportsOfModule(m_reports, key)) {
            if (!row.general() && !customHeading) {
                customHeading = true;
                put(headingRow(), 2, label + QStringLiteral("Report(Custom)"))->setFont(bold);
            }
            const int r = addRow(14);
            put(r, 0, row.fileName);
            put(r, 3, row.title)->setToolTip(row.title);
        }
    }
    vp->scrollToTop();
}

void mm_frmmain::layoutAreas() {
    // Qt's layouts place the areas; the panels take the height the tab area leaves. The bar
    // between panel and list keeps to its floor.
    if (m_splitter)
        m_splitter->keepFloor();
}

void mm_frmmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutAreas();
}

// --- launcher ---

void mm_frmmain::launchListedReport(int row) {
    const QTableWidgetItem* cell = row >= 0 && row < vp->rowCount() ? vp->item(row, 0) : nullptr;
    const QString name = cell ? cell->text() : QString();
    if (name.isEmpty())
        return;
    const desk::LaunchOutcome o = desk::launchReport(desk::gReportsDir.chopped(1), name);
    if (o.kind == desk::LaunchOutcome::Kind::Failed)
        Dialogs::message(o.message, kTitle, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok);
}

void mm_frmmain::highlightListCell(int row, int column) {
    // The title under the pointer looks like a link; headings and the spacer row do not.
    auto paint = [this](int r, bool on) {
        QTableWidgetItem* item = vp->item(r, 3);
        if (!item)
            return;
        QFont f = item->font();
        f.setUnderline(on);
        item->setFont(f);
        item->setForeground(on ? QColor(255, 0, 0) : QColor(Qt::black));
    };
    if (m_highlightedRow >= 0 && m_highlightedRow != row) {
        paint(m_highlightedRow, false);
        m_highlightedRow = -1;
    }
    if (column != 3 || row <= 0 || row == m_highlightedRow || !vp->item(row, 0) ||
        vp->item(row, 0)->text().isEmpty())
        return;
    paint(row, true);
    m_highlightedRow = row;
}

void mm_frmmain::launchModuleReport(const QString& key, int n) {
    showModule(key);
    int seen = 0;
    for (int r = 0; r < vp->rowCount(); ++r) {
        const QTableWidgetItem* cell = vp->item(r, 0);
        if (cell && !cell->text().isEmpty() && ++seen == n) {
            launchListedReport(r);
            return;
        }
    }
}

void mm_frmmain::runAddOn(const QString& description) {
    for (const desk::AddOnRow& row : std::as_const(m_addOns)) {
        if (row.description == description) {
            const desk::LaunchOutcome o = desk::startProgram(row.path);
            if (o.kind == desk::LaunchOutcome::Kind::Failed)
                Dialogs::message(o.message, kTitle, MsgIcon::Critical, MsgButtons::Ok,
                                 MsgAnswer::Ok);
            return;
        }
    }
    titled(QStringLiteral("Program File : ") + description + QStringLiteral(" not found!"));
}

// --- panels and keys ---

void mm_frmmain::runPanelCommand(const QString& key, int index) {
    const PanelCommand* c = commandOf(key, index);
    if (!c)
        return;
    BusyCursor busy(this);
    try {
        if (c->right >= 0 && !Module1::checkUserRight(c->right, QString::fromLatin1(c->action)))
            return;
        const QString screen = QString::fromLatin1(c->screen);
        if (screen == u"backupData")
            backupData();
        else if (screen == u"calculator")
            startCalculator();
        else
            desk::showScreen(screen, this, argumentOf(*c), keepsState(*c));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
}

void mm_frmmain::runPanelCommandByNumber(const QString& digit) {
    bool ok = false;
    const int n = digit.toInt(&ok);
    if (!ok || n <= 0 || m_shownModule.isEmpty())
        return;
    runPanelCommand(m_shownModule, n - 1);
}

bool mm_frmmain::moduleKey(const QKeyEvent* event) {
    const QString text = event->text().toUpper();
    if (text.size() != 1)
        return false;
    const QChar ch = text.at(0);
    if (ch >= u'A' && ch <= u'G') {
        showModule(QString::fromLatin1(kModules[ch.unicode() - u'A'].key));
        return true;
    }
    if (ch >= u'1' && ch <= u'9') {
        runPanelCommandByNumber(text);
        return true;
    }
    return false;
}

void mm_frmmain::keyPressEvent(QKeyEvent* event) {
    // A key an open menu did not take comes here through the menu bar; it is the menu's, not a
    // module letter or a panel digit.
    if (QApplication::activePopupWidget()) {
        event->ignore();
        return;
    }
    if (moduleKey(event))
        return;
    QMainWindow::keyPressEvent(event);
}

namespace {

// Where a typed character is the user's text, or picks in a menu bar: never a module letter or
// a panel digit.
bool takesCharacters(const QObject* control) {
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QMenuBar*>(control);
}

}  // namespace

bool mm_frmmain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* group = qobject_cast<QMenu*>(watched);
    if (group && m_addOnMenus.contains(group) && addOnKey(group, key))
        return true;
    // A key for one of the window's controls (the report list, a panel button, the toolbar)
    // before the control takes it: the report list would search its rows by it. The window's
    // own keys reach keyPressEvent.
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && control != this && control->window() == this && !takesCharacters(control) &&
        !QApplication::activePopupWidget() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        moduleKey(key))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool mm_frmmain::addOnKey(QMenu* group, const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->text().size() != 1 || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier))
        return false;
    const QChar typed = key->text().at(0).toUpper();
    if (!typed.isPrint() || typed.isSpace())
        return false;
    QList<QAction*> matches;
    for (QAction* a : group->actions()) {
        if (a->isVisible() && a->isEnabled() && a->text().startsWith(typed, Qt::CaseInsensitive))
            matches.append(a);
    }
    if (matches.isEmpty())
        return false;
    // One entry of that character runs; several take turns being selected.
    const qsizetype current = matches.indexOf(group->activeAction());
    group->setActiveAction(matches.at((current + 1) % matches.size()));
    if (matches.size() == 1) {
        QKeyEvent run(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(group, &run);
    }
    return true;
}
