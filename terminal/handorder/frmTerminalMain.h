#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "terminal/common/QueueFiles.h"
#include "terminal/common/TerminalConfig.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/TerminalTab.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace handorder {
class mm_prtinv;
class QueueClaim;
}  // namespace handorder

// The remote order program's main window: Timer1 lists the queue folder into the queue grid,
// Timer2 runs processing passes that post every listed order in turn; each outcome shows in
// the queue grid, the grid of posted orders and the order's terminal tab. An order is claimed
// before it is posted (QueueClaim), so that programs sharing the queue post it once, and what
// goes wrong unattended (a print that fails, a claim left by a program that ended) is listed in
// the window's messages, never in a box.
class frmTerminalMain : public QWidget {
    Q_OBJECT

public:
    static constexpr int kListingInterval = 3125;
    static constexpr int kPassInterval = 5000;
    // The least time between two turns of waiting window events during a listing or a pass:
    // a few repaints a second show the progress without drawing the grids for every line.
    static constexpr int kEventTurnMs = 250;

    explicit frmTerminalMain(QString programFolder, QWidget* parent = nullptr);
    ~frmTerminalMain() override;

    // The start-up: configuration, trade-show mode and caption, the database connection, the
    // print form, the timers. False: the program ends (its message shown).
    bool Form_Load();

    // Takes over the claims of folder left by programs that ended, then adds the queued order
    // files of folder not yet listed and not claimed to the queue grid, whatever their stems
    // (pattern is the queue's, "*.ord"); one that cannot be posted says so in its Status and in
    // the window's messages.
    void listQueuedOrders(const QString& folder, const QString& pattern);
    // Attempts the order of queue row row (1-based); true when it was posted.
    bool processQueuedOrder(int row);

    // The print form, loaded when it is not.
    handorder::mm_prtinv* printForm();
    // Runs on every print form this window loads (tests: a recording print sink).
    void setPrintFormHook(std::function<void(handorder::mm_prtinv&)> hook) {
        m_printFormHook = std::move(hook);
    }

    // The steps of an order's posting after its claim is made, in order: a test ends the
    // program at one of them to see that the next start neither loses the order nor posts it
    // twice.
    enum class PostingStep { Recorded, Posted, NumberRecorded, Filed, Finished };
    void setPostingStepHook(std::function<void(PostingStep)> hook) {
        m_postingStepHook = std::move(hook);
    }

    // The one place where waiting window events run during a listing or a pass: what the pass
    // has shown since the last turn is drawn first (drawShown).
    void letEventsRun();

    // The window's messages, oldest first.
    QStringList messages() const;

    bool tradeShow() const { return m_tradeShow; }
    bool stopped() const { return m_stop; }
    QTimer& timer1() { return Timer1; }
    QTimer& timer2() { return Timer2; }
    QString queueFolder() const;

signals:
    // The window closed: the program ends, with every window it shows.
    void programEnds();

public slots:
    void Timer1_Timer();
    void Timer2_Timer();
    void btnRun_Click();
    void btnPrint_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setTimers(bool on);
    void stopProcessing(const QString& panel);
    int queueRowOf(const QString& name) const;
    // The first row of each order file name, for a listing that looks up every file of the
    // folder: names compared without regard to case, as queueRowOf compares them.
    class QueueRowNames {
    public:
        void gather(const SpreadGrid& grid);
        // key: the name case-folded (QString::toCaseFolded), as the compare folds it.
        void add(const QString& key, int row);
        int rowOf(const SpreadGrid& grid, const QString& key, const QString& name) const;

    private:
        QHash<QString, int> m_rows;
    };
    void showPosted(int row, const PostingOutcome& out, handorder::QueueClaim& claim);
    // The terminal tabs and the posted orders' rows as the pass left them, written to the
    // widgets: before the window's events run, which draw them, and as the pass ends.
    void drawShown();
    // Status of the latest posted order's row.
    void setLatestDoneStatus(const QString& status);
    void printPosted(const QString& number);
    // Takes over the claims among the listing's entries; true when it finished or filed any,
    // which changes what the folder holds.
    bool recoverClaims(const QString& folder, const queue::FolderListing& listing);
    // What became of a claim taken over (its program ended, or this window left it): Open, it
    // cannot be told yet (*why, when given and known, says why) and stays; Requeued, the order
    // was not posted and is free again; Filed, it was, and is filed (or gone); Kept, it is left
    // to the operator (listed in the messages), never listed again in this run.
    enum class LeftClaim { Open, Requeued, Filed, Kept };
    LeftClaim settleLeftClaim(const QString& folder, handorder::QueueClaim& claim, QString* why);
    void reached(PostingStep step);
    // The rows of queueclaim of the orders filed here go once the filing is on the disk for
    // good: filed notes the token of a filed order, syncFiled syncs the queue and saved
    // folders (once per pass or listing), and the rows of the orders synced go with the next
    // posting's commit, or with forgetFiledOrders as the window ends. A row left behind by a
    // program that ended does no harm.
    void filed(const QString& token);
    void syncFiled();
    void forgetFiledOrders();
    // Whether the order file name, now as now says, is as it was at the last look (size and
    // time of change); when it is not, now is kept for the next look.
    bool settled(const QString& name, const queue::FileStamp& now);
    void removeQueueRow(int row);
    void logMessage(const QString& text);

    // The queue and saved folders as found by name: once for a whole pass, else at each use.
    struct PassFolders {
        QString queue;
        QString saved;
    };
    PassFolders passFolders() const;

    QString m_programFolder;
    TerminalConfig m_config;
    bool m_tradeShow = false;
    bool m_stop = false;
    bool m_listing = false;
    bool m_printing = false;
    // Stems of orders left to the operator, never listed or taken over again in this run:
    // posted ones whose files could not leave the queue, and claims that cannot tell which of
    // several orders they posted.
    QSet<QString> m_blocked;
    // Stems (upper case) of the claims this window left behind, unfinished: its own, whatever
    // the claim files say of their maker.
    QSet<QString> m_ownLeftClaims;
    // The rows of order files whose names are not UTF-8 text (upper case): left and named.
    QSet<QString> m_unreadable;
    // The listed order files as last seen, and the names of their customer files as the
    // listing found them, by the order files' names in upper case.
    QHash<QString, queue::FileStamp> m_seen;
    QHash<QString, QString> m_customerFiles;
    std::optional<PassFolders> m_passFolders;
    // Tokens of the orders filed since the last folder sync, and of those synced since.
    QStringList m_filedTokens;
    QStringList m_forgettableTokens;
    clsServer* m_server = nullptr;
    std::unique_ptr<QueuedOrderPosting> m_posting;
    QPointer<handorder::mm_prtinv> m_printForm;
    std::function<void(handorder::mm_prtinv&)> m_printFormHook;
    std::function<void(PostingStep)> m_postingStepHook;

    QTimer Timer1;
    QTimer Timer2;
    QTabWidget* SSTab1;
    QLabel* statusMsgPanel;
    SpreadGrid* fQue;
    SpreadGrid* fDone;
    QPushButton* btnRun;
    QLineEdit* txtDefQty;
    QListWidget* lstMessages;
    TerminalTab m_tabs[kTerminalTabs];
    // The rows of the orders posted since the grid of posted orders was drawn.
    struct DoneRow {
        QString terminal, orderFile, customer, customerName, printQty, status;
    };
    std::vector<DoneRow> m_doneRows;
    QElapsedTimer m_sinceEvents;
};
