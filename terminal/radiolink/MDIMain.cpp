/*
 * Puts up the host's main window and starts the radio host behind it. The constructor only builds
 * widgets and menus; Form_Load must follow, and it reads the configuration, checks the database
 * and then creates the host, so m_host is null before that and again once the window is closed.
 * The link and the dialogue share Label1 as status line, and m_linkStatus remembers the link's
 * last words, so that a dialogue report can cover them and give way to them later. The menu and
 * the closing of the window both end in the signal programEnds, which the owner has to act on.
 */
#include "terminal/radiolink/MDIMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include "base/serial/PortSerialLink.h"
#include "server/clsServer.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/radiolink/RadioHost.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {
const QString kTitle = QStringLiteral("radiolink");
// The labels are as wide as the window less 30 twips.
constexpr int kLabelMargin = WindowPlacement::pixels(30);

QFont sansSerif(double points) {
    QFont f(QStringLiteral("MS Sans Serif"));
    // The hint lets Qt pick another sans serif font where the named one is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}
}  // namespace

MDIMain::MDIMain(const QString& programFolder,
                 std::function<std::unique_ptr<SerialLink>()> makeLine, QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_makeLine(std::move(makeLine)) {
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(QStringLiteral("RF Terminal Host"));
    // Calling an empty std::function would throw, so the real port becomes the default here. The
    // line itself is made in Form_Load, after configuration and database have proved usable.
    if (!m_makeLine)
        m_makeLine = [] { return std::make_unique<PortSerialLink>(); };

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Picture2 = new QWidget(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label2 = new QLabel(QStringLiteral("Show RF-Terminal Host"), Picture2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(sansSerif(13.5));
    // The labels are not in a layout; resizeEvent places them 2 pixels from the top and 4 pixels
    // lower in height than this strip, which leaves them 4 pixels more than the font needs.
    Picture2->setFixedHeight(QFontMetrics(Label2->font()).height() + 8);

    m_area = new QMdiArea(central);
    m_area->setBackground(palette().brush(QPalette::Dark));

    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Label1 = new QLabel(QStringLiteral("  RF Terminal Ready .."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(sansSerif(8.25));
    Picture1->setFixedHeight(QFontMetrics(Label1->font()).height() + 8);
    for (QLabel* l : {Label1, Label2})
        l->setMinimumHeight(0);

    column->addWidget(Picture2);
    // Only the workspace stretches; the two strips keep their fixed heights.
    column->addWidget(m_area, 1);
    column->addWidget(Picture1);
    setCentralWidget(central);

    muFile = menuBar()->addMenu(QStringLiteral("File"));
    muFile->setObjectName(QStringLiteral("muFile"));
    QAction* exit = muFile->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("subFile"));
    connect(exit, &QAction::triggered, this, [this] { subFile_Click(0); });
    muMain = menuBar()->addMenu(QStringLiteral("Main"));
    muMain->setObjectName(QStringLiteral("muMain"));
    QAction* orders = muMain->addAction(QStringLiteral("Sales Order Terminal"));
    orders->setObjectName(QStringLiteral("subMain"));
    connect(orders, &QAction::triggered, this, [this] { subMain_Click(0); });
    muwindowlist = menuBar()->addMenu(QStringLiteral("Window"));
    muwindowlist->setObjectName(QStringLiteral("muwindowlist"));
    // The window list of the workspace, which has no windows of its own.
    connect(muwindowlist, &QMenu::aboutToShow, this, [this] {
        // The list is built anew at each opening. Without clearing, the entries would double, and
        // those of closed windows would keep pointers to them.
        muwindowlist->clear();
        for (QMdiSubWindow* w : m_area->subWindowList())
            muwindowlist->addAction(w->windowTitle(), m_area,
                                    [this, w] { m_area->setActiveSubWindow(w); });
    });
    resize(640, 400);
}

// Defined here because destroying m_host needs the full RadioHost type, which the header only
// declares.
MDIMain::~MDIMain() = default;

// A false return comes after a message box has told the reason. A serial port that cannot be
// opened is no such reason: it is shown on the status line and the start counts as done.
bool MDIMain::Form_Load() {
    const auto path = TerminalConfig::configPathFor(m_programFolder);
    if (!path) {
        Dialogs::message(TerminalConfig::missingConfigMessage(m_programFolder), kTitle,
                         MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    m_config = TerminalConfig::read(*path);
    // The mode is read once and decides both the title and the database that is opened, so the two
    // agree.
    m_tradeShow = m_config.tradeShow();
    Label2->setText(m_tradeShow ? QStringLiteral("Show RF-Terminal Host")
                                : QStringLiteral("In House RF-Terminal Host"));
    clsServer& server = terminaldb::create(m_config, m_tradeShow);
    const QString status = server.Get_ConnStatus(false);
    // An empty status means connected; any other text is the reason why not, and the host is not
    // created then.
    if (!status.isEmpty()) {
        // A database file not named yet: which file and key were read, and what to set.
        const QString advice =
            m_config.serverDatabase() || !m_config.databasePath(m_tradeShow).isEmpty()
                ? QString()
                : QStringLiteral(
                      " (%1 of section Access in %2 is empty: set it to the company "
                      "database file.)")
                      .arg(m_tradeShow ? QStringLiteral("DBNameShow") : QStringLiteral("DBName"),
                           QDir::toNativeSeparators(m_config.path));
        Dialogs::message(status + advice, kTitle, MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    m_host = std::make_unique<RadioHost>(m_programFolder, server, m_makeLine());
    // The line tells the latest of the link's state and the terminals' failures; a failure that
    // is over gives the line back to the link's state.
    m_linkStatus = Label1->text();
    // News from the link replaces a terminal's report on the line, and the tip is cleared with it,
    // as it would still hold that report.
    const auto linkSays = [this](const QString& text) {
        m_linkStatus = text;
        Label1->setText(text);
        Label1->setToolTip(QString());
    };
    connect(&m_host->link(), &Protocol::statusText, Label1, linkSays);
    // The whole of a long report stays readable in the label's tip.
    connect(m_host.get(), &RadioHost::dialogueStatus, Label1, [this](const QString& text) {
        Label1->setText(text.isEmpty() ? m_linkStatus : text);
        Label1->setToolTip(text);
    });
    // The tail is added to the link's own last text and not to the label, which may be showing a
    // terminal's report at that moment.
    connect(&m_host->link(), &Protocol::statusAppended, Label1,
            [linkSays, this](const QString& tail) { linkSays(m_linkStatus + tail); });
    // Called after the connections are made, so that status texts given out during the opening
    // reach the label.
    const QString error = m_host->link().Initialize(8, 2);
    // The host runs on: frames then fail on the closed line and say so on the status line.
    if (!error.isEmpty())
        linkSays(m_linkStatus + QStringLiteral(" (") + error + u')');
    return true;
}

void MDIMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window narrower than the margin gives width 0 and not a negative one.
    const int w = qMax(0, width() - kLabelMargin);
    Label2->setGeometry(0, 2, w, Picture2->height() - 4);
    Label1->setGeometry(0, 2, w, Picture1->height() - 4);
}

// The host is gone before programEnds is emitted, so whoever handles the signal gets null from
// host().
void MDIMain::closeEvent(QCloseEvent* event) {
    // The link closes the port; the closing is never refused.
    m_host.reset();
    event->accept();
    emit programEnds();
}

// Neither closes the window nor ends the host; it only passes the wish on, and the host keeps
// running until its owner acts.
void MDIMain::subFile_Click(int index) {
    if (index == 0)
        emit programEnds();
}

void MDIMain::subMain_Click(int) {
    // The host has no order window: the entry opens nothing.
}
