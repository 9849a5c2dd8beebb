#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>

#include "base/ThreadPlacement.h"
#include "desktop/ProgramTables.h"

class DatabaseLockFile;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class PanelSplitter;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class mm_frmSplash;

// The desktop's main window and its start-up: configuration file, company database, program
// lists, login, options and menus; its exit ends the session and writes the window back.
// What opening the company database came to, and the report programs found (mm_frmmain.cpp).
struct CompanyOpening;
struct ReportListing;

class mm_frmmain : public QMainWindow {
    Q_OBJECT

public:
    // When the menus, panels and lists are built: at once, or once the login has been
    // passed (the desktop program: its login window then comes up sooner).
    enum class Contents { Built, AfterLogin };

    explicit mm_frmmain(QWidget* parent = nullptr, Contents contents = Contents::Built);
    ~mm_frmmain() override;

    // The whole start-up. False when the program is to end without showing the window (the user
    // quit in the chooser, the open dialog or the login); then exitProgram() has run when there
    // was anything to end.
    bool startUp();
    // The exit steps: the session ended, the window's place and the last user written, the
    // report hand-off file deleted. Runs once.
    void exitProgram();

    // The module view: panel, title, toolbar button and report list of one module.
    void showModule(const QString& key);
    QString shownModule() const { return m_shownModule; }

    // A click on a row of the report list (0-based row of vp).
    void launchListedReport(int row);
    // The n-th report (1-based) of a module, as its Reports menu entry names it.
    void launchModuleReport(const QString& key, int n);
    void runAddOn(const QString& description);
    // The pointer over a cell of the report list (0-based row and column).
    void highlightListCell(int row, int column);
    // A panel button of a module.
    void runPanelCommand(const QString& key, int index);
    void runPanelCommandByNumber(const QString& digit);

    // Database maintenance: a new posting object on the database in use; the on-order
    // quantities recomputed (refused in trade-show mode); the backup copy of the company
    // database.
    void refreshConnection();
    void refreshOrderQuantity(bool salesOrders);
    void backupData();
    void startCalculator();
    // The trade-show menu's entries 1 to 3; entry 1 runs prepareShowData after the question.
    void tradeShowCommand(int index);
    void prepareShowData();

    const QList<desk::ReportRow>& reportTable() const { return m_reports; }
    const QList<desk::AddOnRow>& addOnTable() const { return m_addOns; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildStatusBar();
    void buildModuleMenus();
    void buildPanels();
    void loadOptionsAndMenus();
    bool openCompanyDatabase();
    // While the splash window is drawn, a company file the configuration names is opened and
    // then the report programs' records are read, on a thread of their own;
    // openCompanyDatabase and listPrograms take what came of them.
    void startEarlyWork();
    void placeWindow();
    void listPrograms();
    void startupNotices();
    void layoutAreas();
    void notBuilt(const QString& screen);
    void addCommand(QMenu* menu, const QString& name, const QString& caption,
                    std::function<void()> run);
    // A module letter or a panel digit: the module shown or the panel command run. False for
    // any other key.
    bool moduleKey(const QKeyEvent* event);
    // A character typed in an add-on group: the entry whose caption begins with it.
    bool addOnKey(QMenu* group, const QKeyEvent* key);
    void enterShowName();
    void mergeShowData();
    void progress();
    void closeSplash();
    // The start-up's rewrite of the report hand-off file runs beside the login, from the time
    // its window is up; whatever reads or writes the file next waits for it first.
    void startHandOffReset();
    void awaitHandOffReset();

    QPointer<mm_frmSplash> m_splash;
    bool m_built = false;
    bool m_exited = false;
    bool m_sessionOpen = false;
    QString m_dbPath;
    std::unique_ptr<DatabaseLockFile> m_lock;
    QString m_handOffFolder;  // the Reports folder while its rewrite has not been started
    std::future<void> m_handOffReset;
    std::unique_ptr<std::future<CompanyOpening>> m_earlyOpening;
    std::unique_ptr<std::future<ReportListing>> m_reportListing;
    // The thread of both, waited for when the window goes.
    std::unique_ptr<BesideThread> m_earlyWork;
    QString m_shownModule;
    int m_highlightedRow = -1;
    QList<desk::ReportRow> m_reports;
    QList<desk::AddOnRow> m_addOns;

    QToolBar* tlbar;
    QHash<QString, QAction*> m_moduleButtons;
    QTabWidget* sTab;
    QLabel* picTitle;
    QHash<QString, QFrame*> m_panels;
    QTableWidget* vp;
    QTreeWidget* tree;
    PanelSplitter* m_splitter = nullptr;  // its bar is picSplitter
    QLabel* m_statusPanels[3];            // panel 2 a TodayPanel
    QHash<QString, QMenu*> m_reportMenus;
    QList<QMenu*> m_addOnMenus;
    QMenu* m_moduleMenu = nullptr;
};
