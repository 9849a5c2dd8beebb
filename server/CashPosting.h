#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/ColumnMap.h"
#include "base/FieldAt.h"
#include "base/Money.h"
#include "base/Recordset.h"
#include "server/Posting.h"

// The frame of the cash postings (payments, refunds, deposits and their applications, checks):
// each operation is a table of values (a Kind) plus its own steps. The frame runs over the
// common posting pattern of Posting.h (one transaction, number drawn at save, closing rule,
// lock release in the transaction, the two error exits) and adds what all cash documents share:
// the header found by number and kind, line keys of five digits, the invoice balance with and
// without the near-zero rule, the void archives with their stamp, the masked card number, the
// guard against editing what a bank deposit or reconciliation cleared, and the bank's next
// check number.
namespace CashPosting {

// The record sets that the cash forms build and hand in, empty, with their fields in the
// forms' order. PaymentHeaderRecord: the payment fields; a refund adds bankid after custname, a
// deposit sono, orgsono and orgamount, a vendor deposit both. PaymentLineRecord: the
// payment-like lines (stored line named by orgtransnumseq, with orgamount and orgDC) or the
// application lines (orgtransnum, orgamount).
// A bounce puts the fee (unappliedamount) after amount and the bounced register (sono) and the
// bank (glacct) after Memo.
enum class HeaderLayout { Payment, Refund, Deposit, VendorDeposit, Bounce };
Recordset paymentHeaderRecord(HeaderLayout layout);
enum class LineLayout { Payment, Application };
Recordset paymentLineRecord(LineLayout layout);

// Which bank mark stops an edit or void of a stored document.
enum class Cleared {
    None,
    BankDeposit,  // arpayheader: its bank deposit (deposittransnum) was reconciled
    BankRec,      // apcheck: the check itself was reconciled
};

struct Kind {
    // Header table ("arpayheader", "apcheck"), key "transnum", kind column "type" and kind,
    // number source, error caption, lock table and captions, date column and ledger flags.
    Posting::Setup setup;
    QString lineTable;                                       // "arpay", "appay"
    QString lineKind;                                        // "PAY", "P/A", "RFN"
    QString invoiceTable;                                    // "soinv", "poinv"
    QString invoiceLabel = QStringLiteral("Invoice No : ");  // "P/O Invoice Register No : "
    QString headerArchive;                                   // "arpayheadervoid", "apcheckvoid"
    QString lineArchive;                                     // "arpayvoid", "appayvoid"
    Cleared cleared = Cleared::None;
    // The rest of the missing-invoice text after the invoice number.
    QString invoiceTail = QStringLiteral(" not found! Check this invoice then try again!");
};

// A Kind's Setup with what every cash header shares filled in: key "transnum", found with its
// kind ("type = ?"), date "paymentdate", and the refusal for a number source that is not set up.
Posting::Setup headerSetup(const QString& table, const QString& kind, const QString& numberSource,
                           const QString& keyCaption, const QString& lockTable,
                           const QString& lockCaption, const QString& formCaption, bool arRelated,
                           bool apRelated);

// The header kind of a Kind ("PAY", "PRE", "RFN").
QString headerKind(const Kind& kind);

QString unsetSourceText(const QString& source);
QString invoiceNotFound(const Kind& kind, const QString& invno);

// How refusals name a document of the kind: its key caption and number.
QString documentName(const Kind& kind, const QString& number);

// Posting with a header (argdbFlag 1 new, 2 edit): Posting::run on the kind's header, whose
// row keeps its kind whatever the caller's record says. An edit of a document that a bank
// deposit or reconciliation cleared is refused. Both run and runVoid watch the open items the
// posting moves and refuse it when one ends outside its bounds (OpenItemBounds).
QString run(clsServer& server, const Kind& kind, QString& argUnique, int argdbFlag,
            const Recordset& header, const std::function<void(Posting::Context&)>& write);
// Void: Posting::runVoid on the kind's header, with the same guard.
QString runVoid(clsServer& server, const Kind& kind, const QString& argUnique,
                const std::function<void(Posting::Context&)>& reverse);

// The refusal for a document that a saved reconciliation cleared.
QString reconciledText(const QString& reconciliationNo, bool voiding);
// The refusal for a stored header that the bank has cleared; nothing when it is not.
void refuseCleared(Connection& db, Cleared cleared, const Recordset& stored, bool voiding);

// A card number of nine characters or more under pay type "CREDIT CARD" is kept as its first
// four characters, "xxxx" and its last four; anything else as it is.
QString maskedCard(const QString& payType, const QString& cardno);
// Copies the named columns of the caller's record into the row; "cardno" is masked by the
// record's pay type.
void copyPayment(const Recordset& from, Recordset& to, const QStringList& columns);
// copyPayment for row after row: the rows being added are copied through columns matched once
// and kept for the next rows and the next documents, as long as the columns and both record sets'
// field names stay; stored rows as copyPayment.
class PaymentCopy {
public:
    PaymentCopy() = default;
    explicit PaymentCopy(const QStringList& columns);
    void copy(const Recordset& from, Recordset& to);
    // The same with these columns, matched again when they are not the last ones.
    void copy(const Recordset& from, Recordset& to, const QStringList& columns);

private:
    struct Layout {
        ColumnMap map;
        int cardFrom = -1;
        int cardTo = -1;
        int payType = -1;
    };
    Layout match(const Recordset& from, const Recordset& to) const;

    QStringList m_columns;
    KeptLayout<Layout> m_forAdds;
};
// Whether the header record's payment method (PayType, paysubtype, cardno as it is stored)
// differs from the stored row's; a null on either side counts as a difference.
bool methodChanged(const Recordset& stored, const Recordset& header);

// Line key: the register number followed by a counter of at least five digits.
QString lineKey(const QString& number, int counter);
// The highest counter stored under the number in the line table (lines of any kind), or
// `last` when that is higher.
int lastCounter(Connection& db, const QString& lineTable, const QString& number, int last);
// The same over the keys in keyColumn of any table's rows whose ownerColumn is the number.
int lastCounter(Connection& db, const QString& table, const QString& keyColumn,
                const QString& ownerColumn, const QString& number, int last);

// How an invoice balance is stored: payments and applications store a balance strictly between
// -0.01 and 0.01 as 0; voids, bounces and conversions store it as computed.
enum class Rounding { NearZero, AsComputed };
struct Invoice {
    Money before;
    Money after;
};
// Moves the invoice's balance by `change` and sets payflag (3 when the stored balance is 0,
// else 0). Refuses with the invoice text when there is no such invoice. The posting's bounds
// refusal names the invoice with the kind's label (OpenItemBounds::label), as payInvoice's.
Invoice moveInvoice(Connection& db, const Kind& kind, const QString& invno, Money change,
                    Rounding rounding);

// Applied lines of a posting, walked in the caller's order.
struct LineRule {
    QString storedKeyField = QStringLiteral("orgtransnumseq");  // or "orgtransnum"
    bool unchangedNeedsDc = true;      // a stored line is left alone only when dc = orgDC too
    bool unchangedNeedsMethod = true;  // ... and the payment method is unchanged
    bool removalNeedsDc = true;        // a stored line leaves with amount 0 (and dc 0)
    // New lines take counters after the highest one stored, also in new mode (the line's
    // own transnumseq is not used).
    bool numberAfterStored = false;
    // A new line with nothing on it is not stored (applications); else it is stored as 0.
    bool dropEmptyNewLines = false;
};
struct LineChange {
    bool adding = false;     // a row not stored before
    Money amount, dc;        // what the line applies now
    Money orgAmount, orgDc;  // what the stored row applied (0 for a new one)
};
// What a payment line does to its invoice: the balance moves by what the line takes more or
// less than its stored row took (amount and discount together), with the near-zero rule. A line
// that takes more must leave the invoice, less what post-dated checks hold on it (cm), at or
// above 0; otherwise the posting is refused with overAppliedText, naming what was open to it.
// A discount against the invoice's sign is refused (refuseDiscountSign).
Invoice payInvoice(Connection& db, const Kind& kind, const QString& invno, const LineChange& c);
QString overAppliedText(const Kind& kind, const QString& invno, Money open);
// A discount has its item's sign (at or above 0 on invoices and debits, at or below 0 on
// credits): one of the other sign would have the line pay more than it takes off the item.
QString discountSignText(const Kind& kind, const QString& invno, Money dc, Money total);
void refuseDiscountSign(const Kind& kind, const QString& invno, Money total, Money dc);

struct LineWalk {
    const Kind& kind;
    const LineRule& rule;
    bool newDocument = false;
    bool methodChanged = false;
    int lastAutoNo = 0;
    // Sets the row's own columns (transnum and transnumseq are set by the walk).
    std::function<void(Recordset& row, const Recordset& line)> fill;
    // What the line does to its invoice (or other document); runs before the row is saved.
    std::function<void(const Recordset& line, const LineChange& change)> effect;
};
// Adds, rewrites, or deletes one stored row per caller line; a stored line named by the caller
// that is no longer there fails the posting.
void postLines(Posting::Context& ctx, const LineWalk& walk, const Recordset& lines);

// The stored lines of a document of one kind, in key order, for update.
Recordset storedLines(Connection& db, const QString& lineTable, const QString& number,
                      const QString& lineKind);
// Void archive: a header archive row of the listed columns as stored, with the void stamp
// (Memo, inputdate, inputtime, userid) in place of the header's own.
void archiveHeader(Connection& db, const QString& archiveTable, const Recordset& stored,
                   const QStringList& columns, const QString& voidMemo, const QString& userId);
// A line archive row: the listed columns copied as stored, no stamp.
void archiveLine(Recordset& archive, const Recordset& line, const QStringList& columns);
// Deletes the document's lines of the kind and then its header; the header must be there.
void deleteDocument(Connection& db, const Kind& kind, const QString& number);

// The eighteen columns of an applied line as the archives copy them.
extern const QStringList kLineColumns;

// The header columns a payment-like document copies from the caller's record, in the forms'
// order; a check written out on a bank (withBank) carries bankid after paysubtype.
QStringList headerColumns(bool withBank);
// The header archive's columns from transnum to amount, bankid after custname when withBank;
// each document adds its own after them.
QStringList archivedColumns(bool withBank);
// The columns a payment-like line copies from the caller's line (and a bounce from the line it
// mirrors).
extern const QStringList kPaymentLineColumns;

// The save of a payment-like document (payments, refunds, post-dated checks), inside run():
// the header's columns copied from the caller's record and saved, then one stored row per
// caller line (LineRule as given), each copied with the header's payment date and payflag 0;
// `effect` moves what the line applies on its invoice. Operation steps of its own go before
// or after.
void postPayment(
    Posting::Context& ctx, const Kind& kind, const LineRule& rule, const QStringList& headerColumns,
    const Recordset& header, const Recordset& lines, int lastAutoNo,
    const std::function<void(const Recordset& line, const LineChange& change)>& effect);

// The void of a document, inside runVoid(): the header archived with the void stamp, each
// stored line of the kind given back by `giveBack` and archived, then lines and header deleted.
void voidDocument(Posting::Context& ctx, const Kind& kind, const QStringList& archivedHeader,
                  const QStringList& archivedLine, const QString& voidMemo, const QString& userId,
                  const std::function<void(const Recordset& line)>& giveBack);

// The bank's next check number after `nextno` was used: the leading number plus one, keeping
// the text's width with its leading characters ("000123" -> "000124"); a number that outgrows
// the width is written in full ("999" -> "1000"); a text that does not begin with a digit is
// kept as it is.
QString nextCheckNumber(const QString& nextno);
// The bank account's row (nextno) read for a check about to be written on it; no row when there
// is no such account.
Recordset bankCheckNumber(Connection& db, const QString& bankId);
// Moves the bank account's next check number on when the check was written on it.
void useCheckNumber(Connection& db, const QString& bankId, const QString& checkNo);
// The same with the bank's row as bankCheckNumber read it in this transaction.
void useCheckNumber(Connection& db, const QString& bankId, const Recordset& bank,
                    const QString& checkNo);

}  // namespace CashPosting
