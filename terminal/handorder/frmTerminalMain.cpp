#include "terminal/handorder/frmTerminalMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <optional>

#include "base/Clock.h"
#include "base/ConfigPaths.h"
#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "docprint/common/DocumentRun.h"
#include "server/clsServer.h"
#include "terminal/common/Conversions.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/CutShortFilings.h"
#include "terminal/handorder/HandorderStart.h"
#include "terminal/handorder/LeftInQueue.h"
#include "terminal/handorder/QueueClaim.h"
#include "terminal/handorder/SoRecordsets.h"
#include "terminal/handorder/mm_prtinv.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// Ticks each time the events run, which may change the queue's rows.
quint64 eventTurns = 0;

using handorder::QueueClaim;
using WindowPlacement::pixels;

const QString kTitle = QStringLiteral("Tovan");
const QString kStopCaption = QStringLiteral("Click Here to Stop Processing Order Queues");
const QString kStartCaption = QStringLiteral("Click Here to Start Processing Order Queues");
const QString kStopped = QStringLiteral("STOPPED");
const QString kSkipped = QStringLiteral("** SKIPPED ** ");
// The messages kept in the window's list; the oldest go first.
constexpr int kMaxMessages = 1000;

// The queue and done grids' columns.
enum QueueColumn { Terminal = 1, OrderFile, Customer, CustomerName, PrintQty, Status };

// Whether the queue row holds the order file name, without regard to case. Compared without
// upper-case copies, which a listing of many files would make for every row again.
bool namesFile(const SpreadGrid& grid, int row, const QString& name) {
    return grid.getText(OrderFile, row).compare(name, Qt::CaseInsensitive) == 0;
}

// The first queue row that holds the order file name, or 0.
int firstRowNaming(const SpreadGrid& grid, const QString& name) {
    for (int r = 1; r <= grid.maxRows(); ++r)
        if (namesFile(grid, r, name))
            return r;
    return 0;
}

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

SpreadGrid* listGrid(QWidget* parent, const QString& name, const QStringList& captions,
                     const QList<double>& widths) {
    auto* g = named(new SpreadGrid(parent), name);
    g->setMaxCols(int(captions.size()));
    g->setMaxRows(0);
    for (int c = 1; c <= captions.size(); ++c) {
        g->setText(c, 0, captions[c - 1]);
        g->setColWidthChars(c, widths[c - 1]);
    }
    g->setMode(SpreadGrid::Mode::ReadOnly);
    return g;
}

// The numbers of the stored orders alike the posting of a claim that the earlier version
// wrote, without a token: the same customer, user, input date and time, and total. nullopt
// when the look fails.
std::optional<QStringList> alikeOrders(clsServer& server, const QueueClaim::Posting& p) {
    QStringList numbers;
    try {
        server.prepare(clsServer::CursorGroup::Detached);
        Recordset rs = server.connection().query(
            QStringLiteral("SELECT invno, inputtime, total FROM so WHERE custno = ? AND userid = ? "
                           "AND inputdate = ? ORDER BY invno"),
            {p.customer, p.userId, p.inputDate});
        for (; !rs.eof(); rs.moveNext())
            if (rs.time(u"inputtime") == p.inputTime &&
                rs.money(u"total").toPlainString() == p.total)
                numbers << rs.text(u"invno");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return numbers;
}

// For the operator, when several stored orders are alike such a claim's posting: nothing here
// can tell which of them, if any, it posted, and each way out is theirs to take knowingly.
QString undecidedClaimMessage(const QString& programFolder, const QString& stem,
                              const QStringList& numbers) {
    const QString queueFolder = queue::folderIn(programFolder, QLatin1String(queue::kQueueFolder));
    const QString claim = QDir(queueFolder).filePath(QueueClaim::fileName(stem));
    return QStringLiteral(
               "The order %1 was being posted by a Sales Order Terminal of the earlier version "
               "that ended, and the orders %2 are alike it in customer, terminal, input time and "
               "total: which of them, if any, is this order cannot be told, so it stays claimed "
               "and is not posted. Compare them with the order file. If one of them is this "
               "order, move %1 and %3 from %4 to %5 as %7 and %8, then delete %6. If none is, "
               "delete %6 only: the order is posted once this program starts again. Deleting %6 "
               "while one of them is this order posts it a second time.")
        .arg(queue::queuedOrderName(stem), numbers.join(QStringLiteral(", ")),
             queue::queuedCustomerName(stem), queueFolder,
             queue::folderIn(programFolder, QLatin1String(queue::kSavedFolder)), claim,
             queue::savedOrderName(stem), queue::savedCustomerName(stem));
}

// A whole number above 0 of a print quantity text, else 0.
bool printsAny(const QString& text) {
    return terminal::toNumber(text) > 0;
}

}  // namespace

frmTerminalMain::frmTerminalMain(QString programFolder, QWidget* parent)
    : QWidget(parent), m_programFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmTerminalMain"));
    setWindowTitle(QStringLiteral("Sales Order Terminal"));
    resize(pixels(11400, 7200));
    setMinimumSize(pixels(9600, 6000));

    auto* top = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    top->addWidget(SSTab1);

    // Tab 1: the queue.
    auto* queueTab = new QWidget;
    auto* q = new QVBoxLayout(queueTab);
    statusMsgPanel =
        named(new QLabel(QStringLiteral("Running .."), queueTab), QStringLiteral("statusMsgPanel"));
    statusMsgPanel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    statusMsgPanel->setFrameShape(QFrame::Panel);
    statusMsgPanel->setFrameShadow(QFrame::Sunken);
    statusMsgPanel->setMinimumHeight(pixels(400));
    q->addWidget(statusMsgPanel);
    auto* heading =
        named(new QLabel(QStringLiteral("Sales Order Queues"), queueTab), QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    q->addWidget(heading);
    fQue = listGrid(queueTab, QStringLiteral("fQue"),
                    {QStringLiteral("Terminal"), QStringLiteral("Order To Process"),
                     QStringLiteral("Customer #"), QStringLiteral("Customer Name"),
                     QStringLiteral("Print?"), QStringLiteral("Status")},
                    {8, 22, 11, 24, 7, 40});
    q->addWidget(fQue, 1);
    auto* buttons = new QHBoxLayout;
    btnRun = named(new QPushButton(kStopCaption, queueTab), QStringLiteral("btnRun"));
    btnRun->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #FFC080; font-weight: bold; "
                       "padding: 4px 10px; }"));
    auto* cmdDelete =
        named(new QPushButton(QStringLiteral("Delete Selected Order Queue"), queueTab),
              QStringLiteral("cmdDelete"));
    auto* btnPrint =
        named(new QPushButton(QStringLiteral("&Print"), queueTab), QStringLiteral("btnPrint"));
    auto* qtyLabel =
        named(new QLabel(QStringLiteral("Print Qty. :"), queueTab), QStringLiteral("Label2"));
    txtDefQty = named(new QLineEdit(QStringLiteral("2"), queueTab), QStringLiteral("txtDefQty"));
    txtDefQty->setMaxLength(5);
    txtDefQty->setFixedWidth(pixels(600));
    auto* btnExit =
        named(new QPushButton(QStringLiteral("E&xit"), queueTab), QStringLiteral("btnExit"));
    // The long run button and the delete button on a row of their own.
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(btnRun);
    runRow->addWidget(cmdDelete);
    runRow->addStretch(1);
    q->addLayout(runRow);
    buttons->addStretch(1);
    buttons->addWidget(btnPrint);
    buttons->addWidget(qtyLabel);
    buttons->addWidget(txtDefQty);
    buttons->addWidget(btnExit);
    q->addLayout(buttons);
    q->addWidget(
        named(new QLabel(QStringLiteral("Messages :"), queueTab), QStringLiteral("Label3")));
    lstMessages = named(new QListWidget(queueTab), QStringLiteral("lstMessages"));
    // Below the queue, which keeps the room: a few lines, long ones wrapped.
    lstMessages->setFixedHeight(pixels(1100));
    lstMessages->setSelectionMode(QAbstractItemView::NoSelection);
    lstMessages->setWordWrap(true);
    lstMessages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    q->addWidget(lstMessages);
    SSTab1->addTab(queueTab, QStringLiteral("Order Que"));

    // Tab 2: the posted orders.
    auto* doneTab = new QWidget;
    auto* d = new QVBoxLayout(doneTab);
    fDone = listGrid(
        doneTab, QStringLiteral("fDone"),
        {QStringLiteral("Terminal"), QStringLiteral("Saved Order"), QStringLiteral("Customer #"),
         QStringLiteral("Customer Name"), QStringLiteral("Print?"), QStringLiteral("Print Status")},
        {8, 32, 11, 24, 7, 14});
    d->addWidget(fDone);
    SSTab1->addTab(doneTab, QStringLiteral("Done Order"));

    // Tabs 3 to 8: one per terminal.
    for (int k = 0; k < kTerminalTabs; ++k) {
        auto* tab = new QWidget;
        auto* g = new QGridLayout(tab);
        TerminalTab& t = m_tabs[k];
        const QString index = QString::number(k);
        g->addWidget(new QLabel(QStringLiteral("Last Processed Sales Order No :"), tab), 0, 0);
        t.lblInvNo = named(new QLabel(tab), QStringLiteral("lblInvNo_") + index);
        t.lblCustName = named(new QLabel(tab), QStringLiteral("lblCustName_") + index);
        for (QLabel* l : {t.lblInvNo, t.lblCustName}) {
            l->setFont(bold);
            l->setMinimumWidth(pixels(2400));
        }
        g->addWidget(t.lblInvNo, 0, 1);
        g->addWidget(t.lblCustName, 0, 2, 1, 2);
        t.fGrid = named(new SpreadGrid(tab), QStringLiteral("fGrid_") + index);
        linegrid::setUp(t.fGrid);
        t.fGrid->setMode(SpreadGrid::Mode::ReadOnly);
        g->addWidget(t.fGrid, 1, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Order Total :"), tab), 2, 2, Qt::AlignRight);
        t.lblOrderTotal = named(new QLabel(tab), QStringLiteral("lblOrderTotal_") + index);
        t.lblOrderTotal->setFont(bold);
        t.lblOrderTotal->setMinimumWidth(pixels(1500));
        t.lblOrderTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(t.lblOrderTotal, 2, 3);
        g->setColumnStretch(2, 1);
        SSTab1->addTab(tab, QStringLiteral("Terminal %1").arg(k + 1));
    }

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer1.setInterval(kListingInterval);
    Timer2.setInterval(kPassInterval);
    connect(&Timer1, &QTimer::timeout, this, &frmTerminalMain::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &frmTerminalMain::Timer2_Timer);
    connect(btnRun, &QPushButton::clicked, this, &frmTerminalMain::btnRun_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmTerminalMain::btnPrint_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

frmTerminalMain::~frmTerminalMain() {
    forgetFiledOrders();
    delete m_printForm.data();
    QueueClaim::releaseSpare();
}

void frmTerminalMain::letEventsRun() {
    // Called between every file, line and order: the events run every kEventTurnMs at most,
    // often enough for clicks, timers and the grids' progress, without repainting the window
    // for every line of an order.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventTurnMs)
        return;
    drawShown();
    QCoreApplication::processEvents();
    ++eventTurns;
    m_sinceEvents.start();
}

void frmTerminalMain::drawShown() {
    for (TerminalTab& tab : m_tabs)
        tab.draw();
    if (m_doneRows.empty())
        return;
    // Their texts drawn once, not cell by cell.
    fDone->sheet().setRedraw(false);
    int d = fDone->maxRows();
    fDone->setMaxRows(d + int(m_doneRows.size()));
    for (const DoneRow& done : m_doneRows) {
        ++d;
        fDone->setText(Terminal, d, done.terminal);
        fDone->setText(OrderFile, d, done.orderFile);
        fDone->setText(Customer, d, done.customer);
        fDone->setText(CustomerName, d, done.customerName);
        fDone->setText(PrintQty, d, done.printQty);
        fDone->setText(Status, d, done.status);
    }
    m_doneRows.clear();
    fDone->sheet().redrawTexts();
}

void frmTerminalMain::setLatestDoneStatus(const QString& status) {
    if (!m_doneRows.empty())
        m_doneRows.back().status = status;
    else if (fDone->maxRows() > 0)
        fDone->setText(Status, fDone->maxRows(), status);
}

QString frmTerminalMain::queueFolder() const {
    // Named as the terminal host and the filing name it, so that it is found at the first look.
    return queue::folderIn(m_programFolder, QLatin1String(queue::kQueueFolder));
}

void frmTerminalMain::setTimers(bool on) {
    if (on) {
        Timer1.start();
        Timer2.start();
    } else {
        Timer1.stop();
        Timer2.stop();
    }
}

bool frmTerminalMain::Form_Load() {
    setTimers(false);
    m_stop = false;
    fQue->setMaxRows(0);
    const auto path = TerminalConfig::configPathFor(m_programFolder);
    if (!path) {
        Dialogs::message(TerminalConfig::missingConfigMessage(m_programFolder), kTitle,
                         MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    m_config = TerminalConfig::read(*path);
    m_tradeShow = m_config.tradeShow();
    setWindowTitle(windowTitle() + (m_tradeShow ? QStringLiteral("   *** Trade Show Mode ***")
                                                : QStringLiteral("   *** In House Mode ***")));
    clsServer& server = terminaldb::create(m_config, m_tradeShow);
    const QString status = server.Get_ConnStatus(false);
    if (!status.isEmpty()) {
        Dialogs::message(status + handorder::unnamedDatabaseAdvice(m_config, m_tradeShow), kTitle,
                         MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    // The orders are posted as the user signed in to the desktop on this computer, found as the
    // start found the user whose right to run this program it checked: each posting needs that
    // user's right to add sales orders, and with nobody signed in none is posted.
    try {
        report::clsServer sessions(*path);
        const QString computer = report::getWorkstationName();
        const std::optional<QString> user = sessions.signedInUser(computer);
        if (!user)
            throw *sessions.lastError();
        server.setIdentity(computer, *user);
    } catch (const DbError& e) {
        Dialogs::message(e.shownText(), kTitle, MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    m_server = &server;
    // Before anything is listed: every order's pair whole in one place.
    handorder::settleCutShortFilings(queueFolder(), passFolders().saved);
    m_posting =
        std::make_unique<QueuedOrderPosting>(server, m_tradeShow, [this] { letEventsRun(); });
    if (handorder::mm_prtinv* form = printForm())
        form->show();
    setTimers(true);
    return true;
}

handorder::mm_prtinv* frmTerminalMain::printForm() {
    if (m_printForm)
        return m_printForm;
    auto* form = new handorder::mm_prtinv(m_config.path, this);
    m_printForm = form;
    try {
        form->Form_Load(std::make_unique<DirectTable>(
            Connection::forDataSource(terminaldb::dataSourceFor(m_config, m_tradeShow))));
    } catch (const std::exception& e) {
        // Listed when an automatic print loads the form.
        docrun::tell(QString::fromUtf8(e.what()), kTitle, MsgIcon::Critical);
    }
    if (m_printFormHook)
        m_printFormHook(*form);
    return form;
}

void frmTerminalMain::btnPrint_Click() {
    // Not while a posted order prints: the form is in use (its events run between copies).
    if (m_printing)
        return;
    // Closed and shown again, so that its settings are read afresh.
    if (m_printForm)
        m_printForm->close();
    delete m_printForm.data();
    if (handorder::mm_prtinv* form = printForm())
        form->show();
}

void frmTerminalMain::listQueuedOrders(const QString& folder, const QString& pattern) {
    Q_UNUSED(pattern);  // the queue's own: every "*.ord" of the folder
    // One reading of the folder serves the claims, the order files and their customer files;
    // read again only when taking over claims changed what it holds.
    queue::FolderListing listing = queue::FolderListing::read(folder);
    if (recoverClaims(folder, listing))
        listing = queue::FolderListing::read(folder);
    // The rows' names, found once for the listing rather than by a scan of the rows for every
    // file; found again when the events that ran between files may have changed the rows.
    QueueRowNames rows;
    quint64 rowsAsOf = eventTurns - 1;
    for (const QString& name : listing.orderFiles()) {
        const QString stem = queue::stemOf(name);
        if (rowsAsOf != eventTurns) {
            rows.gather(*fQue);
            rowsAsOf = eventTurns;
        }
        // A claimed order is another program's (or a posted one not filed yet).
        // QString's case folding folds each letter as its case-insensitive compare does: two
        // names that compare equal have the same folded name.
        const QString key = name.toCaseFolded();
        if (rows.rowOf(*fQue, key, name) > 0 || m_blocked.contains(stem.toUpper()) ||
            listing.contains(QueueClaim::fileName(stem)))
            continue;
        // Gone, or no longer a file, since the folder was read.
        const std::optional<queue::FileStamp> stamp =
            queue::regularFileStamp(QDir(folder).filePath(name));
        if (!stamp)
            continue;
        m_seen[name.toUpper()] = *stamp;
        const int r = fQue->maxRows() + 1;
        fQue->setMaxRows(r);
        fQue->setText(Terminal, r, queue::terminalOf(name));
        fQue->setText(OrderFile, r, name);
        rows.add(key, r);
        const QString customerName = listing.entryLike(queue::queuedCustomerName(stem));
        const auto customer = customerName.isEmpty()
                                  ? std::nullopt
                                  : queue::readCustomer(QDir(folder).filePath(customerName));
        if (customer) {
            m_customerFiles[name.toUpper()] = customerName;
            fQue->setText(Customer, r, customer->number);
            fQue->setText(CustomerName, r, customer->name);
            const QString qty = txtDefQty->text();
            fQue->setText(PrintQty, r, printsAny(qty) ? qty : QString());
        }
        // Left in the queue by every pass: named once here, and in its row until it goes.
        const QString left = handorder::leftInQueue(name, stamp->size);
        if (!left.isEmpty()) {
            fQue->setText(Status, r, left);
            logMessage(left);
        }
        letEventsRun();
    }
    // A name no path can open: named once here and in its row, never posted.
    for (const QString& name : listing.unreadableOrderFiles()) {
        if (rowsAsOf != eventTurns) {
            rows.gather(*fQue);
            rowsAsOf = eventTurns;
        }
        const QString key = name.toCaseFolded();
        if (rows.rowOf(*fQue, key, name) > 0)
            continue;
        const int r = fQue->maxRows() + 1;
        fQue->setMaxRows(r);
        fQue->setText(Terminal, r, queue::terminalOf(name));
        fQue->setText(OrderFile, r, name);
        rows.add(key, r);
        m_unreadable.insert(name.toUpper());
        const QString left = handorder::leftForItsName(name);
        fQue->setText(Status, r, left);
        logMessage(left);
    }
}

void frmTerminalMain::QueueRowNames::gather(const SpreadGrid& grid) {
    m_rows.clear();
    m_rows.reserve(grid.maxRows());
    for (int r = 1; r <= grid.maxRows(); ++r)
        add(grid.getText(OrderFile, r).toCaseFolded(), r);
}

void frmTerminalMain::QueueRowNames::add(const QString& key, int row) {
    // The first row of a name is the one a scan finds.
    int& first = m_rows[key];
    if (first == 0)
        first = row;
}

int frmTerminalMain::QueueRowNames::rowOf(const SpreadGrid& grid, const QString& key,
                                          const QString& name) const {
    const auto it = m_rows.constFind(key);
    if (it == m_rows.cend())
        return 0;
    const int r = it.value();
    if (r <= grid.maxRows() && namesFile(grid, r, name))
        return r;
    // Not as gathered: the rows tell.
    return firstRowNaming(grid, name);
}

int frmTerminalMain::queueRowOf(const QString& name) const {
    return firstRowNaming(*fQue, name);
}

bool frmTerminalMain::processQueuedOrder(int row) {
    try {
        // Not drawn again when it has nothing to clear.
        if (!fQue->getText(Status, row).isEmpty())
            fQue->setText(Status, row, QString());
        const int terminal = int(terminal::toNumber(fQue->getText(Terminal, row)));
        const QString customer = fQue->getText(Customer, row);
        const QString name = fQue->getText(OrderFile, row);
        const PassFolders folders = passFolders();
        const QString path = QDir(folders.queue).filePath(name);
        if (m_unreadable.contains(name.toUpper())) {
            fQue->setText(Status, row, handorder::leftForItsName(name));
            return false;
        }
        // Before anything else: whatever else it lacks, such a file is never posted. Told by
        // the size it had at the last look, and by the file itself when that says so.
        if (!handorder::leftInQueue(name, m_seen.value(name.toUpper()).size).isEmpty()) {
            if (const queue::FileStamp now = queue::stampOf(path); now.size >= 0) {
                const QString left = handorder::leftInQueue(name, now.size);
                if (!left.isEmpty()) {
                    fQue->setText(Status, row, left);
                    return false;
                }
            }
        }
        if (customer.isEmpty()) {
            fQue->setText(Status, row, QStringLiteral("Error:Customer # Required"));
            return false;
        }
        Recordset header, lines;
        if (!mf_CreateNewFieldSoHeader(header)) {
            fQue->setText(Status, row, QStringLiteral("CREATE HEADER ERROR"));
            return false;
        }
        if (!mf_CreateNewFieldSoDetail(lines)) {
            fQue->setText(Status, row, QStringLiteral("CREATE DETAIL ERROR"));
            return false;
        }
        // Claimed first: of the programs that share the queue, one posts the order.
        const QString stem = queue::stemOf(name);
        QString claimError;
        std::unique_ptr<QueueClaim> claim = QueueClaim::make(folders.queue, stem, &claimError);
        if (!claim && claimError.isEmpty()) {
            // Claimed already. Held, it is another program's at work; else its program ended,
            // or it is this window's own, left while whether its posting was saved could not
            // be asked: settled here as a listing settles it, and the order is free again once
            // the claim tells it was not posted.
            if (std::unique_ptr<QueueClaim> left = QueueClaim::takeOver(folders.queue, stem)) {
                QString why;
                switch (settleLeftClaim(folders.queue, *left, &why)) {
                    case LeftClaim::Open:
                        fQue->setText(Status, row,
                                      why.isEmpty() ? QStringLiteral("Whether this order was "
                                                                     "posted cannot be told "
                                                                     "yet: it waits for the "
                                                                     "next pass.")
                                                    : why);
                        return false;
                    case LeftClaim::Kept:
                        removeQueueRow(row);
                        return false;
                    case LeftClaim::Requeued:
                    case LeftClaim::Filed:
                        left.reset();
                        // Filed: the order file is gone, which the claim made now finds.
                        claim = QueueClaim::make(folders.queue, stem, &claimError);
                        break;
                }
            }
        }
        if (!claim) {
            fQue->setText(
                Status, row,
                claimError.isEmpty()
                    ? QStringLiteral("Another Sales Order Terminal is posting this order.")
                    : claimError);
            return false;
        }
        // A claim this attempt leaves behind it (its outcome not known, or a failure on the way)
        // is this window's own, never another program's.
        const auto leftHere = qScopeGuard([this, &claim, stem] {
            if (claim->held())
                m_ownLeftClaims.insert(stem.toUpper());
        });
        // The order file opened and read once: its stamp, its lines and its token all come
        // from this one reading.
        const queue::OrderFileRead file = queue::readOrderFile(path, queue::kMaxOrderFileSize);
        if (!file.stamp && (file.error == ENOENT || file.error == ENOTDIR)) {
            // Posted and filed by another program since it was listed.
            claim->finish();
            removeQueueRow(row);
            return false;
        }
        // A file that did not open is looked at by its name.
        const queue::FileStamp stamp = file.stamp ? *file.stamp : queue::stampOf(path);
        if (const QString left = handorder::leftInQueue(name, stamp.size); !left.isEmpty()) {
            claim->finish();
            fQue->setText(Status, row, left);
            return false;
        }
        const QString busy =
            QStringLiteral("The order file is still being written: it waits for the next pass.");
        if (!settled(name, stamp)) {
            claim->finish();
            fQue->setText(Status, row, busy);
            return false;
        }
        static TerminalTab noTab;
        TerminalTab& tab =
            terminal >= 1 && terminal <= kTerminalTabs ? m_tabs[terminal - 1] : noTab;
        // The posting stores the order's number under the order's token in the same
        // transaction, and its commit is all that must reach the disk: whoever finds the order
        // queued again (its filing lost with the machine, its program killed) makes the same
        // token from the order file and finds the row.
        if (!file.bytes) {
            claim->finish();
            fQue->setText(Status, row, QStringLiteral("The order file cannot be read."));
            return false;
        }
        const std::optional<QString> token = QueueClaim::tokenOf(stem, *file.bytes);
        const auto beforePost = [&](const Recordset& h) {
            // Read whole: the file has not changed since before its lines were read.
            if (!settled(name, queue::stampOf(path)))
                return busy;
            const QueueClaim::Posting posting{h.text(u"CustNo"),
                                              h.text(u"userid"),
                                              h.date(u"inputdate"),
                                              h.time(u"inputtime"),
                                              h.money(u"total").toPlainString(),
                                              *token};
            if (!claim->recordPosting(posting))
                return QStringLiteral("The claim of the order cannot be written: %1.")
                    .arg(FileMoves::causeText(errno, folders.queue));
            reached(PostingStep::Recorded);
            return QString();
        };
        PostingOutcome out = m_posting->postQueuedOrder(
            header, lines, tab, {terminal, customer, path, file.bytes, *token, m_forgettableTokens},
            beforePost);
        // Their rows went with this commit.
        if (out.posted)
            m_forgettableTokens.clear();
        if (!out.posted && claim->posting() && m_server) {
            // The posting ran and answered a failure, which on a server database can be a
            // commit whose answer was lost with the connection, and is a refusal when the
            // order was stored before (its filing lost): the row under the token tells.
            QString number;
            if (!m_server->Gets_SalesOrderQueued(*token, number).isEmpty()) {
                // Not known now: the claim is left for the next listing to ask again.
                fQue->setText(Status, row, out.status);
                return false;
            }
            if (!number.isEmpty()) {
                logMessage(QStringLiteral("The order %1 was saved as %2 although its posting "
                                          "answered: %3")
                               .arg(name, number, out.status));
                out.posted = true;
                out.number = number;
                out.total = header.money(u"total");
            }
        }
        if (!out.posted) {
            // Nothing stored: the order is free for the next pass.
            claim->finish();
            fQue->setText(Status, row, out.status);
            return false;
        }
        reached(PostingStep::Posted);
        claim->recordPosted(out.number);
        reached(PostingStep::NumberRecorded);
        showPosted(row, out, *claim);
        return true;
    } catch (const std::exception& e) {
        fQue->setText(Status, row, QString::fromUtf8(e.what()));
        return false;
    }
}

void frmTerminalMain::showPosted(int row, const PostingOutcome& out, handorder::QueueClaim& claim) {
    const QString name = fQue->getText(OrderFile, row);
    const QString stem = queue::stemOf(name);
    // A posted order never stays listable: filed, or renamed inside the queue, or kept under
    // its claim with the order number (taken over and filed at a later start), never listed
    // again in this run, with processing stopped for the operator to look.
    const PassFolders folders = passFolders();
    const QString customerFile = m_customerFiles.value(name.toUpper());
    QString why;
    const queue::Filing filing = queue::filePostedPair(
        folders.queue, folders.saved, name,
        customerFile.isEmpty() ? queue::queuedCustomerName(stem) : customerFile, &why);
    if (filing == queue::Filing::Failed) {
        m_blocked.insert(stem.toUpper());
        logMessage(
            QStringLiteral("The posted order %1 (%2) could not be moved out of the queue: %3")
                .arg(stem, out.number, why));
        stopProcessing(kStopped + QStringLiteral(": the posted order ") + stem +
                       QStringLiteral(" (") + out.number +
                       QStringLiteral(") could not be moved out of the queue"));
    } else {
        // Kept in the queue under its backup names: why the saved folder did not take it.
        if (filing == queue::Filing::Backup && !why.isEmpty())
            logMessage(QStringLiteral("The posted order %1 (%2) is kept in the queue as %3: %4")
                           .arg(stem, out.number, queue::backupOrderName(stem), why));
        reached(PostingStep::Filed);
        const QString token = claim.posting() ? claim.posting()->token : QString();
        // Its file serves the next order's claim under that order's name.
        claim.retire();
        reached(PostingStep::Finished);
        filed(token);
    }
    const QString qty = fQue->getText(PrintQty, row);
    m_doneRows.push_back({fQue->getText(Terminal, row),
                          name + QStringLiteral(" ( ") + out.number + QStringLiteral(" )"),
                          fQue->getText(Customer, row), fQue->getText(CustomerName, row), qty,
                          QString()});
    removeQueueRow(row);
    if (printsAny(qty)) {
        const QString ini = resolveCaseInsensitive(m_programFolder, QStringLiteral("veskprt.ini"));
        const QString list =
            IniFile::read(ini, QStringLiteral("AutoSoPrint"), QStringLiteral("List"));
        IniFile::write(ini, QStringLiteral("AutoSoPrint"), QStringLiteral("List"),
                       list + out.number + u'|' + qty + u'|');
        letEventsRun();
        setLatestDoneStatus(QStringLiteral("Processed"));
    }
    printPosted(out.number);
}

void frmTerminalMain::printPosted(const QString& number) {
    const double copies = Rounding::wholeHalfEven(terminal::toNumber(txtDefQty->text()));
    if (copies <= 0)
        return;
    m_printing = true;
    // The print's progress lets the window's events run: they find the order posted.
    drawShown();
    // Nothing waits on a box: what the print reports is listed, and the pass goes on.
    bool failed = false;
    const docrun::MessageReceiver receiver([this, &number, &failed](const QString& text) {
        failed = true;
        logMessage(text.contains(number) ? text
                                         : QStringLiteral("Sales Order %1: %2").arg(number, text));
    });
    for (int i = 0; i < int(copies) && !failed; ++i) {
        letEventsRun();
        // The form may have been closed with its Exit button meanwhile: loaded again.
        handorder::mm_prtinv* form = printForm();
        form->setRange(number);
        QString from = number;
        QString to = number;
        form->Print_So(false, from, to);
    }
    m_printing = false;
}

void frmTerminalMain::removeQueueRow(int row) {
    const QString name = fQue->getText(OrderFile, row).toUpper();
    m_seen.remove(name);
    m_customerFiles.remove(name);
    m_unreadable.remove(name);
    fQue->sheet().deleteRowsAt(row);
}

bool frmTerminalMain::settled(const QString& name, const queue::FileStamp& now) {
    queue::FileStamp& seen = m_seen[name.toUpper()];
    if (seen == now)
        return true;
    seen = now;
    return false;
}

frmTerminalMain::PassFolders frmTerminalMain::passFolders() const {
    if (m_passFolders)
        return *m_passFolders;
    return {queueFolder(), queue::folderIn(m_programFolder, QLatin1String(queue::kSavedFolder))};
}

bool frmTerminalMain::recoverClaims(const QString& folder, const queue::FolderListing& listing) {
    QueueClaim::removeUnfinished(folder, listing.names());
    const QStringList stems = QueueClaim::stemsAmong(listing.names());
    // Whatever this look files is synced before the rows of its orders may go.
    const auto synced = qScopeGuard([this] { syncFiled(); });
    bool changed = false;
    for (const QString& stem : stems) {
        if (m_blocked.contains(stem.toUpper()))
            continue;
        // Held: its program runs and finishes it itself.
        const std::unique_ptr<QueueClaim> claim = QueueClaim::takeOver(folder, stem);
        if (!claim)
            continue;
        const LeftClaim left = settleLeftClaim(folder, *claim, nullptr);
        changed = changed || left == LeftClaim::Requeued || left == LeftClaim::Filed;
    }
    return changed;
}

frmTerminalMain::LeftClaim frmTerminalMain::settleLeftClaim(const QString& folder,
                                                            QueueClaim& claim, QString* why) {
    const QString stem = claim.stem();
    // Left by this window while it could not ask whether its posting was saved: the row's
    // Status has told why, and nobody else had it.
    const bool own = m_ownLeftClaims.remove(stem.toUpper());
    const auto open = [&] {
        if (own)
            m_ownLeftClaims.insert(stem.toUpper());
        return LeftClaim::Open;
    };
    // A filing that its program's end cut short is completed or undone first: the order is then
    // either queued or filed, whole. Only a claim past its posting record was ever filed.
    if (claim.posting() || !claim.number().isEmpty() || claim.filed())
        queue::settlePostedPair(folder, passFolders().saved, stem);
    if (claim.filed()) {
        // Its order filed, its program ended before the file served another claim.
        claim.finish();
        return LeftClaim::Filed;
    }
    const QString order = queue::queuedOrderName(stem);
    const QString orderPath = resolveCaseInsensitive(folder, order);
    const bool queued = QFileInfo::exists(orderPath);
    // The token made from the order file, and the one the claim recorded when it differs (a
    // claim of the version before, with a random token).
    QStringList tokens;
    if (queued) {
        const std::optional<QString> token = QueueClaim::tokenOfFile(stem, orderPath);
        if (!token) {
            if (why)
                *why = QStringLiteral("The order file cannot be read.");
            return open();  // the next look tries again
        }
        tokens << *token;
    }
    if (claim.posting() && !claim.posting()->token.isEmpty() &&
        !tokens.contains(claim.posting()->token))
        tokens << claim.posting()->token;
    if (claim.number().isEmpty() && claim.posting() && claim.posting()->token.isEmpty()) {
        // A claim of the earliest version, left while the posting ran: it has only the stored
        // orders alike its posting to go by.
        if (!m_server)
            return open();
        const std::optional<QStringList> numbers = alikeOrders(*m_server, *claim.posting());
        if (!numbers)
            return open();
        if (numbers->size() > 1) {
            m_blocked.insert(stem.toUpper());
            logMessage(undecidedClaimMessage(m_programFolder, stem, *numbers));
            return LeftClaim::Kept;
        }
        if (numbers->size() == 1)
            claim.recordPosted(numbers->first());
    } else if (claim.number().isEmpty() && queued) {
        // Left before its number was recorded: the rows under the tokens tell whether the
        // posting went through.
        if (!m_server)
            return open();
        QString number;
        QString failure;
        for (const QString& token : tokens) {
            if (const QString answer = m_server->Gets_SalesOrderQueued(token, number);
                !answer.isEmpty())
                failure = answer;
            else if (!number.isEmpty())
                break;
        }
        if (number.isEmpty() && !failure.isEmpty()) {
            // Asked again by the next look; until then the question's failure is the order's.
            if (why)
                *why = failure;
            return open();
        }
        if (!number.isEmpty())
            claim.recordPosted(number);
    }
    if (claim.number().isEmpty()) {
        claim.finish();
        if (queued && !own)
            logMessage(QStringLiteral("The order %1 was left unposted by a Sales Order Terminal "
                                      "that ended: queued again.")
                           .arg(order));
        return LeftClaim::Requeued;
    }
    const QString number = claim.number();
    QString failed;
    if (queued && queue::filePostedOrder(m_programFolder, stem, &failed) == queue::Filing::Failed) {
        m_blocked.insert(stem.toUpper());
        logMessage(QStringLiteral("The posted order %1 (%2) could not be moved out of the "
                                  "queue: %3")
                       .arg(stem, number, failed));
        return LeftClaim::Kept;
    }
    claim.finish();
    for (const QString& token : tokens)
        filed(token);
    logMessage(own ? QStringLiteral("The order %1 was saved as %2 although its posting answered a "
                                    "failure: filed now, not posted again.")
                         .arg(order, number)
                   : QStringLiteral("The order %1 was posted as %2 by a Sales Order Terminal "
                                    "that ended before filing it: filed now, not posted again.")
                         .arg(order, number));
    return LeftClaim::Filed;
}

void frmTerminalMain::reached(PostingStep step) {
    if (m_postingStepHook)
        m_postingStepHook(step);
}

void frmTerminalMain::filed(const QString& token) {
    if (!token.isEmpty())
        m_filedTokens << token;
}

void frmTerminalMain::syncFiled() {
    if (m_filedTokens.isEmpty())
        return;
    // The renames out of the queue and into the saved folder, on the disk for good: only then
    // may the rows that tell these orders posted go. Should a sync fail, they stay, and the
    // next look syncs again. A saved folder that is not there has nothing to sync.
    const PassFolders folders = passFolders();
    if (!FileMoves::syncFolder(folders.queue))
        return;
    if (!FileMoves::syncFolder(folders.saved) && errno != ENOENT && errno != ENOTDIR)
        return;
    m_forgettableTokens << m_filedTokens;
    m_filedTokens.clear();
}

void frmTerminalMain::forgetFiledOrders() {
    syncFiled();
    if (m_forgettableTokens.isEmpty() || !m_server || !terminaldb::exists() ||
        &terminaldb::server() != m_server)
        return;
    if (m_server->Delete_SalesOrderQueued(m_forgettableTokens).isEmpty())
        m_forgettableTokens.clear();
}

void frmTerminalMain::logMessage(const QString& text) {
    lstMessages->addItem(Clock::now().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss  ")) + text);
    while (lstMessages->count() > kMaxMessages)
        delete lstMessages->takeItem(0);
    lstMessages->scrollToBottom();
}

QStringList frmTerminalMain::messages() const {
    QStringList texts;
    for (int i = 0; i < lstMessages->count(); ++i)
        texts << lstMessages->item(i)->text();
    return texts;
}

void frmTerminalMain::stopProcessing(const QString& panel) {
    btnRun->setText(kStartCaption);
    statusMsgPanel->setText(panel);
    m_stop = true;
    setTimers(false);
}

void frmTerminalMain::btnRun_Click() {
    if (btnRun->text() == kStopCaption) {
        stopProcessing(kStopped);
        return;
    }
    btnRun->setText(kStopCaption);
    statusMsgPanel->setText(QStringLiteral("RUNNING .."));
    m_stop = false;
    setTimers(true);
}

void frmTerminalMain::Timer1_Timer() {
    if (m_listing)
        return;
    if (m_stop) {
        if (!statusMsgPanel->text().startsWith(kStopped))
            statusMsgPanel->setText(kStopped);
        setTimers(false);
        return;
    }
    Timer1.stop();
    m_listing = true;
    listQueuedOrders(queueFolder(), QStringLiteral("*.ord"));
    m_listing = false;
    Timer1.start();
}

void frmTerminalMain::Timer2_Timer() {
    if (m_listing)
        return;
    // The file kept for the next claim lasts as long as the pass; what the pass filed is
    // synced once at its end.
    // The folders are found once for the pass.
    m_passFolders.reset();
    m_passFolders = passFolders();
    const auto passEnds = qScopeGuard([this] {
        drawShown();
        QueueClaim::releaseSpare();
        syncFiled();
        m_passFolders.reset();
    });
    try {
        if (fQue->maxRows() > 0) {
            setTimers(false);
            QStringList names;
            for (int r = 1; r <= fQue->maxRows(); ++r)
                names << fQue->getText(OrderFile, r);
            for (const QString& name : names) {
                letEventsRun();
                const int row = queueRowOf(name);
                if (row == 0)
                    continue;
                if (!processQueuedOrder(row)) {
                    const int r = queueRowOf(name);
                    if (r > 0)
                        fQue->setText(Status, r, kSkipped + fQue->getText(Status, r));
                }
                if (m_stop) {
                    if (!statusMsgPanel->text().startsWith(kStopped))
                        statusMsgPanel->setText(kStopped);
                    setTimers(false);
                    return;
                }
                letEventsRun();
            }
        }
        setTimers(!m_stop);
    } catch (const std::exception&) {
        setTimers(true);
    }
}

void frmTerminalMain::closeEvent(QCloseEvent* event) {
    if (fQue->maxRows() > 0 && !statusMsgPanel->text().toUpper().startsWith(kStopped)) {
        Dialogs::message(QStringLiteral("Stop the Order Queue Processings first .."), kTitle,
                         MsgIcon::Information, MsgButtons::Ok);
        event->ignore();
        return;
    }
    event->accept();
    setTimers(false);
    emit programEnds();
}
