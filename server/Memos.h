#pragma once

#include <QString>
#include <functional>

#include "base/Connection.h"
#include "base/Recordset.h"
#include "server/Posting.h"

// What the sales credit memo and purchase debit memo postings share: how a memo is found, the
// refusal to void one that has applications, and the walk over the form's lines.
namespace Memos {

// A memo is a document row of its own type in its ledger's table (arinvflag or apinvflag 0).
struct Kind {
    QString table;         // soinv, poinv
    QString type;          // "C/M", "D/M"
    QString flagColumn;    // arinvflag, apinvflag
    QString lineTable;     // soinvdetail, poinvdetail
    QString applications;  // arpay, appay
    QString application;   // the application line type: "C/A", "D/A"
    QString name;          // "Credit Memo", "Debit Memo": the void's refusal
};
extern const Kind kCreditMemo;
extern const Kind kDebitMemo;

// The stored memo as it stands inside the transaction; a row of another kind under the number
// is not found.
Recordset lockedMemo(Connection& db, const Kind& kind, const QString& number);

// Refuses to void a memo while one of its applications or a refund paid out of it is live.
void refuseWhileApplied(Connection& db, const Kind& kind, const QString& number);

// One line of the form that changes something: what to do with it, and for a stored line its
// row (open for update; empty for a new line).
struct Line {
    Posting::LineAction action;
    const Recordset& given;  // the form's line, at the current row
    Recordset& stored;
    bool sameCell() const;  // the stored line names the item cell the form's line names
};

// Walks the form's lines: a returned quantity (qshp) of 0 leaves a new line out and removes a
// stored one; an edit leaves unflagged lines as stored and numbers new ones after lastAutoNo.
void eachLine(Posting::Context& ctx, const Kind& kind, const Recordset& lines, int lastAutoNo,
              const std::function<void(Line&)>& handle);

}  // namespace Memos
