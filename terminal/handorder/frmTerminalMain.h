#pragma once

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "terminal/common/TerminalConfig.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/TerminalTab.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace handorder {
class mm_prtinv;
}

// The remote order program's main window: Timer1 lists the queue folder into the queue grid,
// Timer2 runs processing passes that post every listed order in turn; each outcome shows in
// the queue grid, the grid of posted orders and the order's terminal tab.
class frmTerminalMain : public QWidget {
    Q_OBJECT

public:
    static constexpr int kListingInterval = 3125;
    static constexpr int kPassInterval = 5000;
    // The least time between two turns of waiting window events during a listing or a pass.
    static constexpr int kEventTurnMs = 50;

    explicit frmTerminalMain(QString programFolder, QWidget* parent = nullptr);
    ~frmTerminalMain() override;

    // The start-up: configuration, trade-show mode and caption, the database connection, the
    // print form, the timers. False: the program ends (its message shown).
    bool Form_Load();

    // Adds the queued order files of folder not yet listed to the queue grid; pattern is the
    // name pattern of the queue ("*.ord"), which the listing checks more strictly.
    void listQueuedOrders(const QString& folder, const QString& pattern);
    // Attempts the order of queue row row (1-based); true when it was posted.
    bool processQueuedOrder(int row);

    // The print form, loaded when it is not.
    handorder::mm_prtinv* printForm();
    // Runs on every print form this window loads (tests: a recording print sink).
    void setPrintFormHook(std::function<void(handorder::mm_prtinv&)> hook) {
        m_printFormHook = std::move(hook);
    }

    // The one place where waiting window events run during a listing or a pass.
    static void letEventsRun();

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
    void showPosted(int row, const PostingOutcome& out);
    void printPosted(const QString& number);

    QString m_programFolder;
    TerminalConfig m_config;
    bool m_tradeShow = false;
    bool m_stop = false;
    bool m_listing = false;
    bool m_printing = false;
    // Stems of posted orders whose files could not leave the queue: never listed again.
    QSet<QString> m_blocked;
    std::unique_ptr<QueuedOrderPosting> m_posting;
    QPointer<handorder::mm_prtinv> m_printForm;
    std::function<void(handorder::mm_prtinv&)> m_printFormHook;

    QTimer Timer1;
    QTimer Timer2;
    QTabWidget* SSTab1;
    QLabel* statusMsgPanel;
    SpreadGrid* fQue;
    SpreadGrid* fDone;
    QPushButton* btnRun;
    QLineEdit* txtDefQty;
    TerminalTab m_tabs[6];
};
