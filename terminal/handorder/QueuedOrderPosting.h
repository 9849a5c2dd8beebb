#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "base/Money.h"
#include "base/Recordset.h"
#include "terminal/handorder/TerminalTab.h"

class clsServer;

// One queued order posted as a sales order: the customer read, every line read from the order
// file, priced for the customer and shown on the terminal's tab, the header and line record
// sets filled and posted under an automatic number, by Update_SalesOrderQueued under the
// order's token (by Update_SalesOrder when there is none).
struct QueuedOrder {
    int terminal = 0;   // 1 to 6
    QString customer;   // Number of the customer file
    QString orderPath;  // the order file in the queue folder
    // The order file's bytes when they are read already: the posting then reads no file.
    std::optional<QByteArray> orderFile = {};
    QString claimToken = {};  // the order's token (QueueClaim::tokenOf); empty: none
    // Tokens of orders filed for good, whose rows the posting removes in its transaction.
    QStringList filedTokens = {};
};

struct PostingOutcome {
    bool posted = false;
    QString number;    // the new order number
    QString billName;  // the header's badressname
    Money total;
    // The text this attempt leaves in the queue row's Status (empty when none).
    QString status;
};

class QueuedOrderPosting {
public:
    // letEventsRun runs waiting window events between lines.
    QueuedOrderPosting(clsServer& server, bool tradeShow, std::function<void()> letEventsRun);

    // Runs on the filled header just before the posting; a text it returns refuses the
    // posting with that text as the Status.
    using BeforePost = std::function<QString(const Recordset& header)>;

    // postQueuedOrder: header and lines are the empty record sets of SoRecordsets, the tab the
    // order's terminal tab. Lookups that fail (as opposed to finding nothing) fail the attempt
    // with their error text.
    PostingOutcome postQueuedOrder(Recordset& header, Recordset& lines, TerminalTab& tab,
                                   const QueuedOrder& order, const BeforePost& beforePost = {});

private:
    clsServer& m_server;
    bool m_tradeShow;
    std::function<void()> m_letEventsRun;
};
