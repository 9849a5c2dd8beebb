#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>
#include <optional>

#include "base/Notifier.h"

class DbError;
class DirectTable;
class Recordset;
struct CompanyHeader;
struct PrintWindow;

namespace page {
class PageWriter;
}

// What every document run shares: the overlay pass over an ended document, the copies,
// the printed marks, and the messages of its error paths.
namespace docrun {

// What the overlay pass writes on each page: labelText + "n/N" right-aligned at the label
// position in labelPoints (when numbered), then the company block from the head's top: the
// name in namePoints bold, the address lines at 80 % line spacing in addressPoints.
struct Overlay {
    QPoint pageLabel;
    int headerTop = 720;
    bool numbered = true;
    double addressPoints = 12;
    double namePoints = 14;
    bool addressBold = false;  // the address lines bold like the name
    double labelPoints = 10;
    QString labelText = QStringLiteral("Page: ");
    // The company block under the number; off: the page number alone.
    bool companyBlock = true;
    // The room the company block keeps to (headfit): its right edge, beside the date box, and
    // its bottom, above the addresses, twips; 0: the right margin, no bottom.
    int companyRight = 0;
    int companyBottom = 0;
};
// The overlay of page n of count, on a page opened for the overlay.
void stampPage(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay, int n,
               int count, const QString& labelPrefix = {});
// Every page of the ended document. labelPrefix stands before the label text (the print date
// and time of the order layouts).
void finishPages(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay,
                 const QString& labelPrefix = {});

// Prints the ended document as many times as the copies text asks, one sink call a copy, and
// gives how many were printed: once one print fails (printer not reached, cancelled) the rest
// are not tried.
int printCopies(page::PageWriter& w, const QString& copiesText);

// How a printed mark that fails is tried again.
struct MarkRetry {
    int attempts = 1;  // in all, the first included
    int waitMs = 0;    // between two attempts
    // Every failure but a key that names no row is tried again, not a busy database alone.
    bool anyFailure = false;
    // Before each attempt, with its count from 1 (where tests step in). What is written is
    // committed before it, so that it finds the database as another program would.
    std::function<void(int attempt)> beforeAttempt;
};

// The printed marks of a run. A mark stands only for a document that reached the printer: a
// document that did not gets its marks taken back. The marks are written as the run goes, in
// the order the run asks for them, but committed together: one commit holds up to
// MarkBatch::marks marks and is made at the latest once its first mark is MarkBatch::ms old,
// so that another program waits at most that long for the database. What is written is
// committed before a run's message is shown (tell and the report functions below), by
// takeBack(), by commit() and when the marks go out of scope, so that nothing stays
// uncommitted while the program waits for the user, ends, or fails midway.
class PrintMarks {
public:
    // Without retry a failing mark is tried again as the table's retry policy says, busy
    // failures alone.
    PrintMarks(DirectTable& db, QString table, std::optional<MarkRetry> retry = std::nullopt);
    ~PrintMarks();
    PrintMarks(const PrintMarks&) = delete;
    PrintMarks& operator=(const PrintMarks&) = delete;

    // ordstatus := 1 on the row of the table whose key equals key. The first mark of a commit
    // takes the write lock, tried again as the run's retry says; throws DbError (Busy once the
    // attempts are spent, Conflict for a key that names no row), after committing the marks
    // written before it.
    void mark(const QVariant& key);
    // The document reached the printer: its marks stand.
    void printed();
    // The document did not: its marks go back to 0, and every mark of the run is committed.
    // Never throws (the run is already ending through a failure); false when the marks could
    // not be taken back.
    bool takeBack() noexcept;
    bool pending() const { return !m_pending.isEmpty(); }
    // Commits what is written; false when the commit failed, which leaves the marks it held
    // unwritten, as a failed mark does. Never throws.
    bool commit() noexcept;

    // The marks of every run that stands, committed: before the program waits for the user.
    static void commitAll() noexcept;
    // The attempts the last mark that took the write lock made.
    static int lastAttempts();

private:
    // The statements over the table, checked against the schema at the first mark.
    void prepare();
    void beginBatch();

    DirectTable& m_db;
    QString m_table;
    std::optional<MarkRetry> m_retry;
    QString m_markStatement;
    QString m_resetStatement;
    QVariantList m_pending;  // the marks of the document being built
    bool m_open = false;     // a transaction of written marks is open
    int m_written = 0;       // marks in it
    QElapsedTimer m_age;     // since its first mark
};

// How many marks one commit of a run holds at most, and how many milliseconds its first mark
// waits for it at most.
struct MarkBatch {
    int marks = 50;
    int ms = 250;
};

// While one stands, the runs commit their marks in batches of its size (one mark a commit:
// another program may take the database between any two documents).
class MarkBatchSize {
public:
    explicit MarkBatchSize(MarkBatch batch);
    ~MarkBatchSize();
    MarkBatchSize(const MarkBatchSize&) = delete;
    MarkBatchSize& operator=(const MarkBatchSize&) = delete;

private:
    MarkBatch m_outer;
};

// The printed mark is tried once while this stands: another workstation that holds the row
// ends the job instead of making it wait.
class OneAttempt {
public:
    explicit OneAttempt(DirectTable& db);
    ~OneAttempt();
    OneAttempt(const OneAttempt&) = delete;
    OneAttempt& operator=(const OneAttempt&) = delete;

private:
    DirectTable& m_db;
    int m_attempts;
    int m_waitMs;
};

// Prints an ended (and stamped) document with its copies: false when the run ends here. A
// document that no printer took gets its marks taken back and is discarded, with its message;
// one printed fewer times than asked keeps its marks and ends the run with the code 3 message.
bool printEnded(page::PageWriter& w, const QString& copiesText, PrintMarks& marks,
                const QString& document);

// The run's error path message: showErrorMessage code 3 with the failure's description.
void reportFailure(const std::exception& e);
// The marking path: the description + " Couldn't complete print job ! ..." under "Tovan".
void reportMarkFailure(const DbError& e);
// A document the printer did not take (or whose printing was cancelled), and whether its
// marks were taken back.
// reason: the print system's, when it gave one (page::PageWriter::printError).
void reportNotPrinted(const QString& document, bool marksTakenBack = true,
                      const QString& reason = {});

// While one stands, the messages of the runs (the three above and a layout's own, through
// tell) go to it instead of a box: a caller that prints unattended lists them and goes on. The
// failure path gives the failure's description alone. The one made last receives; on the
// window thread only.
class MessageReceiver {
public:
    explicit MessageReceiver(std::function<void(const QString&)> receive);
    ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

private:
    MessageReceiver* m_outer;
    std::function<void(const QString&)> m_receive;
    friend void tell(const QString&, const QString&, MsgIcon);
    friend void reportFailure(const std::exception&);
};
// A run's message: to the receiver that stands, else a box.
void tell(const QString& text, const QString& title, MsgIcon icon);

// Whether the documents a run selected by the typed numbers of window hold one. When they hold
// none the user is told which numbers found nothing (notFound, critical icon), and the run
// ends before it starts a document: an empty preview page or a print that sends nothing would
// pass for a run that did its work. A run of the new documents ("All New") that finds none
// goes on as before. kind names the documents: "Sales Order", "Credit Memo".
bool foundAny(const Recordset& documents, const PrintWindow& window, const QString& kind);
// "<Kind> No : <numbers> not found! No <kind> selected." (the kind's words capitalised, then
// in lower case), the numbers the From text, or From " - " To for a range of two numbers,
// trimmed.
QString notFound(const QString& kind, const QString& from, const QString& to = {});

}  // namespace docrun
