#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/ColumnMap.h"
#include "base/DbError.h"
#include "base/Recordset.h"
#include "server/clsServer.h"

// The frame of every Update_ operation: one posting, one transaction. It opens the target row
// for adding or editing, draws the record's number inside the transaction when asked for
// "Auto No.", checks the closing rule for dated documents, lets the operation copy its fields
// and write its dependent rows, releases the edit lock in the same transaction, and commits;
// any failure rolls everything back (number, rows, effects) and becomes the message to show.
namespace Posting {

const QString kAutoNo = QStringLiteral("Auto No.");
const QString kNotFoundUpdate =
    QStringLiteral("Error : Selected record not found ! Update canceled !");
const QString kNotFoundVoid = QStringLiteral("Error : Selected record not found ! Void canceled !");
// What follows "Error :" and the number when a posting waited for a record another workstation
// is changing for longer than it may (5 seconds), and wrote nothing.
const QString kRecordInUse = QStringLiteral(
    "This record is being used by another workstation. Please try again after a few seconds.");
// What follows that text, after the transaction was rolled back: the record the statement
// waited for and, where the server can tell, the workstations whose saves hold it
// (" (item 'I2', in use by User 'BOB' on Machine : 'WS3')"; a statement that read several
// rows names each: "item 'I1' or 'I2'"); empty for any other failure, or when nothing can be
// named.
QString inUseNote(clsServer& server, const DbError& error);

// How a call that could not reach the database server answers, followed by the driver's words
// and a full stop. The forms say what that means for the document on the screen.
const QString kServerUnreachable = QLatin1String(DbError::kServerUnreachable);
// What follows it when the connection went while the posting's commit was under way and the
// server could not be asked afterwards: the document may be stored. The next save of the same
// document asks the server first (clsServer::takeUnsettledSave, Gets_SaveOutcome).
const QString kSaveOutcomeUnknown =
    QStringLiteral(" The answer to the save was lost with the connection: it may have been saved.");

// A posting that refuses with a complete message of its own (an item that does not exist, a
// document in the wrong state). The frame rolls back and returns the message as it stands.
class Refusal : public std::exception {
public:
    explicit Refusal(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return "posting refused"; }

private:
    QString m_message;
};

struct Setup {
    QString table;         // the target table ("customer", "so")
    QString keyColumn;     // its key column ("uid", "invno", "transnum")
    QString numberSource;  // the no_setup source drawn for "Auto No."
    QString keyCaption;    // the key as users know it ("Sales Order No."): messages, lock
    QString lockTable;     // the edit lock's table name; empty = table
    QString formCaption;   // the form that holds the edit lock ("Sales Order Entry")
    // Dated documents: the date column of the target row and of the caller's record set.
    // Empty for records without a date (no closing rule).
    QString dateColumn;
    bool stockRelated = false;
    bool arRelated = false;
    bool apRelated = false;
    // The key caption stored with the edit lock, where the lock names the key otherwise than
    // the messages do ("Ship To Code" beside "Ship To Address"); empty = keyCaption.
    QString lockCaption;
    // Documents found by number and kind: a condition on the stored row besides its key
    // ("arinvflag = 1 AND type = ?") with its values; a row of another kind reads as not found.
    QString kindFilter;
    QVariantList kindParams;
    // The refusal when the number source has no no_setup row; empty: the number routine's own
    // text.
    QString unsetSourceText;
    // An add with an empty argUnique is numbered by the operation itself (a batch that numbers
    // each of its documents, a number drawn later in the operation, numbers carried by the
    // record). Otherwise an empty typed number is refused, as a missing number source is.
    bool numbersItself = false;
};

// The refusal of an add whose typed number is empty (or blank).
QString emptyNumberText(const QString& keyCaption);

// What the operation's own code gets inside the transaction.
struct Context {
    clsServer& server;
    Connection& db;
    const Setup& setup;
    Recordset& row;  // the target row: a new row (add) or the stored row (edit)
    const QString& number;
    bool adding;

    // Sets the key column to the number and writes the row. The frame does it after the
    // operation's code when the operation has not.
    void saveRow();

    // Copies the named fields of the caller's record set into the row; a field the caller did
    // not hand in is an error, as any other failure.
    void copy(const Recordset& from, const QStringList& columns);
    // The same for a constant list of columns, matched by name once and kept in kept (the
    // caller's, one per list and thread) for the next document of the same layouts.
    void copy(const Recordset& from, const QStringList& columns, KeptLayout<ColumnMap>& kept);
    // Copies every column of the row that the caller's record set has a field for, except the
    // key and the listed ones.
    void copyMatching(const Recordset& from, const QStringList& except = {});
};

// Add (argdbFlag 1) or edit (anything else; only 2 releases the edit lock). On success
// argUnique holds the number written and the result is empty; on failure argUnique is as
// the caller passed it and the result is the message.
QString run(clsServer& server, const Setup& setup, QString& argUnique, int argdbFlag,
            const Recordset& header, const std::function<void(Context&)>& write);

// The void twin: opens the document by key, checks the closing rule on its stored date,
// lets the operation archive it and reverse its effects, releases the lock, commits.
// notFound is kNotFoundUpdate or kNotFoundVoid as the operation answers.
QString runVoid(clsServer& server, const Setup& setup, const QString& argUnique,
                const QString& notFound, const std::function<void(Context&)>& reverse);

// The open balance a document stores: a new one takes the caller's balance; an edit keeps
// what was applied to it by moving the stored balance by the change of the total. Either way
// the open-balance rule follows.
Money shiftedBalance(bool adding, const Recordset& header, const Recordset& stored);
// Sets a document row's balance and its payflag: 3 (settled) at 0, else 0 (open).
void setBalance(Recordset& row, Money balance);

// One posting, one transaction, for the postings without a target row: begins, runs body,
// commits; a Refusal rolls back and is the answer as it stands, any other failure rolls back
// and becomes the error text for caption.
QString transact(clsServer& server, const QString& caption,
                 const std::function<void(Connection&)>& body);

// The frame for postings without a target row of their own (applications that find their
// rows themselves): one transaction around body, the edit lock released when argdbFlag is 2,
// the same error exits. The context's row is empty; adding is argdbFlag 1.
QString runWithoutRow(clsServer& server, const Setup& setup, const QString& argUnique,
                      int argdbFlag, const std::function<void(Context&)>& body);

// The void stamp of a document archive row: date and time of the void, the voiding user, the
// void memo, and payflag 5 (voided).
void stampVoid(Recordset& archive, const QString& voidMemo, const QString& userId);

// Detail lines: the key of a line is the document number and a counter of at least `digits`
// digits (four for stock documents, five for cash documents).
QString lineKey(const QString& documentNumber, int counter, int digits = 4);

// What to do with one caller line of a document posting.
struct LineAction {
    enum Kind { Skip, Add, Rewrite, Remove } kind = Skip;
    QString autonum;  // the line's key (new for Add)
};
// Adding: a line whose quantities are all zero is skipped; the others are numbered from 0.
// Editing: a line without editflag is left as stored (unless readsEditFlag is false, for forms
// that send only the lines to write); one without autonum is new and takes the next counter
// after lastAutoNo, unless its quantities are all zero (passed over); a stored line whose
// quantities are all zero is removed, any other is rewritten. counter carries the numbering
// from line to line.
LineAction classifyLine(bool adding, const Recordset& line, const QString& documentNumber,
                        int& counter,
                        const QStringList& quantities = {QStringLiteral("qord"),
                                                         QStringLiteral("qshp"),
                                                         QStringLiteral("qbord")},
                        bool readsEditFlag = true);
// The same for a caller that has read the line's quantities already: allZero tells whether
// they are all zero.
LineAction classifyLine(bool adding, const Recordset& line, const QString& documentNumber,
                        int& counter, bool allZero, bool readsEditFlag = true);

// Before a posting changes item cells: locks every cell that the rows of lines name
// (itemno, rowtext, coltext) and, on an edit (ctx.adding false) with a storedLines table, every
// cell that the stored lines of document ctx.number name there, all in one order, by key. Two
// postings on the same items then wait for each other instead of locking the cells in the
// order of their lines and deadlocking. Nothing to do on an engine whose transaction holds the
// whole database (SQLite). Cells that do not exist are passed over.
void lockItemCells(const Context& ctx, const Recordset& lines, const QString& storedLines = {});

// The item row of a line (plain items have empty row and column texts); refuses with the
// item message when there is none.
Recordset requireItem(Connection& db, const QString& itemNo, const QString& rowText,
                      const QString& colText);

}  // namespace Posting
