#pragma once

#include <QString>
#include <functional>

#include "server/Posting.h"

// The bank postings (deposits, reconciliations, fund transfers, accounts, default banks) run on
// the common posting frame of Posting.h. What tells them apart is one row of the table below:
// the target table, the number source, the captions, which lock the posting releases and
// whether the closing rule applies.
namespace BankFrame {

enum class Op {
    Deposit,
    Reconciliation,
    Transfer,
    TransferVoid,
    Account,
    DepositDefault,
    CheckDefault,
};

enum class LockRule {
    None,    // no lock to release
    OnEdit,  // a change (argdbFlag 2) releases the form's edit lock, keyed by the number
    Always,  // every save releases the lock with the fixed key
};

struct Operation {
    QString table;         // the target table
    QString keyColumn;     // its key column
    QString numberSource;  // drawn for "Auto No."; empty: the operation draws no number
    QString caption;       // key caption: failure texts and the lock's field caption
    QString formCaption;   // the form that holds the lock
    QString lockTable;
    QString lockKey;  // a fixed lock key; empty: the document number
    // The kind of the target row ("TRANSFER"): a row of another kind under the number reads as
    // not found. Empty: the key alone finds the row.
    QString kind;
    LockRule lock = LockRule::None;
    bool closingRule = false;  // dated by postingdate and tested against the closed period
    // The operation writes one row of the target table (the frame saves it); otherwise it
    // writes its rows itself and the frame only holds the transaction.
    bool oneRow = true;
};

const Operation& operation(Op op);

// Runs an add (argdbFlag 1) or change (2) of the operation. A new document with "Auto No."
// gets its number inside the transaction before body runs; on success argUnique holds the
// number, on failure it stays as the caller passed it. An operation with a document number
// refuses an empty one (the common frame's refusal); one without (the default banks) runs body in
// the transaction alone.
QString run(clsServer& server, Op op, QString& argUnique, int argdbFlag, const Recordset& header,
            const std::function<void(Posting::Context&)>& body);
// The void twin: the stored row by number, the closing rule on its stored date, the lock.
QString runVoid(clsServer& server, Op op, const QString& argUnique,
                const std::function<void(Posting::Context&)>& body);

// Draws the next number of the source inside the posting's transaction; a source without a
// no_setup row refuses the posting.
QString drawNumber(Connection& db, const QString& source);

// A transfer with a cleared line is not voided.
QString transferCleared(const QString& reconciliationNo);

}  // namespace BankFrame
