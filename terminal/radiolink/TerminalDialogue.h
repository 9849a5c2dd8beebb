#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "terminal/radio/TerminalScreens.h"

class clsServer;
namespace pricing {
class PriceSource;
}

// The order dialogue of the hand-held terminals 0 to 6, driven by the radio link's events: the
// start menu, the customer, the items, the save question and the notices, beside the price
// check and the stock display. Each terminal's state is its slot; what a terminal answered is
// routed by the prompt identifier its slot holds. Its outputs are screens (handed to send) and
// the terminal's work files in the program folder.
class TerminalDialogue {
public:
    static constexpr int kTerminals = 7;
    static constexpr int kStoreLineCount = 4;

    struct Slot {
        QString promptId;  // one character naming the step of the next answer; empty before log-in
        QString seq;       // "0" or "1"; empty before log-in
        bool resume = false;
        QString item;             // current item number (the pending line's item)
        QString quantity;         // the pending line's quantity
        QString defaultQuantity;  // the quantity of the line written last
        QString restoredItem;     // the line read back at resume, while it is current
        QString itemName;
        QList<screens::StoreLine> stores = QList<screens::StoreLine>(10);
        QString customer;
        QString priceLevel;
    };

    // send(terminal, command, prompt identifier, screen text).
    using Send = std::function<void(int, const QString&, const QString&, const QString&)>;

    // A work file move of an earlier run that its end cut short is completed or undone first.
    TerminalDialogue(const QString& programFolder, clsServer& server, Send send);
    ~TerminalDialogue();

    // Where the host's status line is told what the terminal was told of a file that could not
    // be written or moved (the order not saved, with the cause), and told again when that is
    // over: the step that failed has since worked, or the order has left (saved, voided). It is
    // then given the failure of another terminal that is not over yet, the latest, or empty text
    // when there is none (the line shows the host's own state again).
    using Report = std::function<void(const QString&)>;
    void setReport(Report report) { m_report = std::move(report); }

    void Login(int terminal);
    void LogOut(int terminal);
    void IncomingData(int terminal, const QString& data, const QString& kind,
                      const QString& promptId);

    // The steps the dispatcher calls; public for tests that start a terminal at one of them.
    void startItemEntry(int t);
    void showItemScan(int t);
    void takeItemAnswer(int t, const QString& answer);
    void showSaveQuestion(int t);
    void lookupCustomer(int t, const QString& answer);
    void showOrderCustomer(int t);
    void showStoreQuantities(int t, int page);
    void showPriceCheck(int t);
    void priceCheckItem(int t, const QString& answer);
    void clearTerminalSlot(int t);

    const Slot& slot(int t) const { return m_slots[size_t(t)]; }
    Slot& slot(int t) { return m_slots[size_t(t)]; }
    static int code(const Slot& s) { return s.promptId.isEmpty() ? -1 : s.promptId[0].unicode(); }
    void setCode(int t, int c) { slot(t).promptId = QString(QChar(c)); }

    QString orderFile(int t) const;
    QString customerFile(int t) const;

private:
    void dispatch(int t, const QString& data);
    void sendScreen(int t, const char* command, const QString& text);
    void paddedCustomerPrompt(int t);
    void saveOrder(int t);
    void voidOrder(int t);
    void storeAnswer(int t, const QString& data);
    // The steps whose failure the status line tells, each over when it works again.
    enum class Trouble { None, Line, Customer, Save, Void };
    void report(int t, Trouble step, const QString& what, const QString& why, int cause = 0);
    // The step of terminal t has worked (None: its order has left, whatever failed before).
    void worked(int t, Trouble step);

    QString m_folder;
    clsServer& m_server;
    std::unique_ptr<pricing::PriceSource> m_prices;
    Send m_send;
    Report m_report;
    std::array<Slot, kTerminals> m_slots;
    // Each terminal's failure that is not over, and the terminals that have one, the latest last.
    struct Failure {
        Trouble step = Trouble::None;
        QString text;
    };
    std::array<Failure, kTerminals> m_failures;
    QList<int> m_failing;
};
