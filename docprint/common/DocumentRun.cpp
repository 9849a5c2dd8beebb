/*
 * Sends finished documents to the printer, stamps their pages and keeps the printed mark in the
 * database in step with the result. Marks are written in batched transactions and their keys held
 * as pending until the print either confirms them or has them reset. Messages go to the innermost
 * receiver, or to a dialog when there is none, after open batches are committed. The receiver, the
 * list of marks and the batch size are file-level state shared by all runs.
 */
#include "docprint/common/DocumentRun.h"

#include <QThread>
#include <algorithm>
#include <vector>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/ValueFormats.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace docrun {

namespace {

// The innermost receiver; each one remembers the one outside it, so they must be destroyed in
// reverse order of creation.
MessageReceiver* gReceiver = nullptr;
// The marks of the runs that stand, and the size of their commits.
std::vector<PrintMarks*> gMarks;
MarkBatch gBatch;
int gLastAttempts = 0;

}  // namespace

MessageReceiver::MessageReceiver(std::function<void(const QString&)> receive)
    : m_outer(gReceiver), m_receive(std::move(receive)) {
    gReceiver = this;
}

MessageReceiver::~MessageReceiver() {
    gReceiver = m_outer;
}

// Commits first, since a dialog can stay open for long and an open transaction would hold the
// database meanwhile.
void tell(const QString& text, const QString& title, MsgIcon icon) {
    PrintMarks::commitAll();
    if (gReceiver)
        gReceiver->m_receive(text);
    else
        Dialogs::message(text, title, icon);
}

// From "100" to "105" reads "100 - 105"; an empty or equal end gives just "100". The kind "Credit
// memo" ends the message as "No credit memo selected."
QString notFound(const QString& kind, const QString& from, const QString& to) {
    const QString first = from.trimmed();
    const QString last = to.trimmed();
    const QString numbers =
        last.isEmpty() || last == first ? first : first + QStringLiteral(" - ") + last;
    // "Credit memo" heads the message as "Credit Memo", as the sales order's always did.
    QStringList words = kind.split(u' ');
    for (QString& w : words)
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    // One arg call with all three texts fills the places in a single pass, so a "%3" typed into a
    // number is not replaced.
    return QStringLiteral("%1 No : %2 not found! No %3 selected.")
        .arg(words.join(u' '), numbers, kind.toLower());
}

// A run over all new documents may be empty: it goes on without a message.
bool foundAny(const Recordset& documents, const PrintWindow& window, const QString& kind) {
    if (window.allNew || documents.recordCount() > 0)
        return true;
    tell(notFound(kind, window.from, window.to), Module1::messageTitle(), MsgIcon::Critical);
    return false;
}

void stampPage(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay, int n,
               int count, const QString& labelPrefix) {
    const QString cr = QStringLiteral("\r");
    // The label stands against the right margin; a preview's head has its own there.
    const QString label =
        labelPrefix + overlay.labelText + QStringLiteral("%1/%2").arg(n).arg(count);
    // Set before the label is measured, because the box below depends on this size.
    w.setFontSize(overlay.labelPoints);
    const QRect labelBox(w.pageWidth() - w.marginRight() - w.textWidth(label),
                         overlay.pageLabel.y(), w.textWidth(label), w.textHeight(label));
    if (overlay.numbered) {
        w.setTextAlign(8);
        w.setCurrentX(overlay.pageLabel.x());
        w.setCurrentY(overlay.pageLabel.y());
        w.paragraph(label);
    }
    if (!overlay.companyBlock)
        return;
    // The name stands one of its lines under the head's top, the address lines under it.
    w.setTextAlign(6);
    w.setFontSize(overlay.namePoints);
    w.setFontBold(true);
    // textHeight measures in the name's size and bold face set just above, so the block starts one
    // name line below headerTop.
    const int top = overlay.headerTop + w.textHeight(QString());
    const int left = w.marginLeft();
    int right = overlay.companyRight > 0 ? overlay.companyRight : w.pageWidth() - w.marginRight();
    const int bottom = overlay.companyBottom > 0 ? overlay.companyBottom : w.pageHeight();
    // Beside the label where the block reaches its line.
    if (labelBox.top() < bottom && labelBox.bottom() >= top)
        right = std::min(right, labelBox.left() - head::kBesideGap);
    headfit::block(w,
                   {{company.name, overlay.namePoints, true, 100},
                    {company.address1 + cr + company.address2 + cr + company.tel + cr + company.fax,
                     overlay.addressPoints, overlay.addressBold, 80}},
                   QRect(left, top, right - left, bottom - top));
    // Leaves the writer in a plain state, as the block works in bold and may change the line
    // spacing.
    w.setFontSize(overlay.addressPoints);
    w.setFontBold(false);
    w.setLineSpacing(100);
}

void finishPages(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay,
                 const QString& labelPrefix) {
    const int count = w.pageCount();
    for (int n = 1; n <= count; ++n) {
        w.startOverlay(n);
        stampPage(w, company, overlay, n, count, labelPrefix);
        w.endOverlay();
    }
}

// Returns the copies sent, not a success flag: if the second of three is refused the result is 1.
int printCopies(page::PageWriter& w, const QString& copiesText) {
    const int n = docfmt::copies(copiesText);
    for (int i = 0; i < n; ++i) {
        if (!pagecontrol::sendToPrinter(w))
            return i;
    }
    return n;
}

PrintMarks::PrintMarks(DirectTable& db, QString table, std::optional<MarkRetry> retry)
    : m_db(db), m_table(std::move(table)), m_retry(std::move(retry)) {
    gMarks.push_back(this);
}

// Commits rather than rolls back, so marks written for printed documents stand. Leaving the list
// afterwards keeps commitAll from reaching a destroyed object.
PrintMarks::~PrintMarks() {
    commit();
    gMarks.erase(std::find(gMarks.begin(), gMarks.end(), this));
}

// Runs at the first mark, not in the constructor, so a run that marks nothing may carry an empty
// table name. The names put into the SQL come from the schema entry, and the key is bound as a
// parameter. The single placeholder is why the table must have a one-column key.
void PrintMarks::prepare() {
    const schema::Table* t = schema::findTable(m_table);
    if (!t)
        throw DbError(DbError::Kind::MissingField, 3078,
                      QStringLiteral("The table '%1' does not exist.").arg(m_table));
    if (!t->hasColumn(u"ordstatus") || t->key.size() != 1)
        throw DbError(DbError::Kind::MissingField, 3265,
                      QStringLiteral("Table '%1' has no printed mark.").arg(m_table));
    m_table = t->name;
    const QString statement = QStringLiteral("UPDATE %1 SET ordstatus = %2 WHERE %3 = ?");
    m_markStatement = statement.arg(t->name, QStringLiteral("1"), t->key.front());
    m_resetStatement = statement.arg(t->name, QStringLiteral("0"), t->key.front());
}

void PrintMarks::beginBatch() {
    // m_open is set only after begin() succeeds, so a failed begin leaves nothing to commit.
    m_db.connection().begin();
    m_open = true;
    m_written = 0;
    m_age.start();
}

// Writes one mark, opening a batch when none is open. The object's own retry rule goes before the
// table's policy. With 3 attempts and a wait of 200 ms, a busy database is tried three times with
// two waits, and then the error is thrown on. The key becomes pending only after the update
// succeeded.
void PrintMarks::mark(const QVariant& key) {
    if (m_markStatement.isEmpty())
        prepare();
    Connection& c = m_db.connection();
    // The table's policy read at each mark: a run may try its marks once for a while.
    const DirectTable::RetryPolicy policy = m_db.retryPolicy();
    const MarkRetry retry =
        m_retry ? *m_retry : MarkRetry{policy.attempts, policy.waitMs, false, {}};
    const int attempts = qMax(1, retry.attempts);
    for (gLastAttempts = 1;; ++gLastAttempts) {
        if (retry.beforeAttempt) {
            // The callback may take its time, so the batch is closed before it runs.
            commit();
            retry.beforeAttempt(gLastAttempts);
        }
        try {
            if (!m_open)
                beginBatch();
            // A failing mark undoes itself only: the marks before it stay in the batch.
            Savepoint one(c);
            if (c.execute(m_markStatement, {key}) == 0)
                throw DbError(DbError::Kind::Conflict, 3021,
                              QStringLiteral("Selected record not found: %1 %2")
                                  .arg(m_table, key.toString()));
            one.release();
            break;
        } catch (const DbError& e) {
            // The run ends here or waits for the next attempt: what was written before stands,
            // and another program gets the database meanwhile.
            commit();
            // A missing record is a Conflict and is never tried again, even with anyFailure:
            // waiting would not bring the record back.
            const bool again = e.kind() == DbError::Kind::Busy ||
                               (retry.anyFailure && e.kind() != DbError::Kind::Conflict);
            if (!again || gLastAttempts >= attempts)
                throw;
        }
        if (retry.waitMs > 0)
            QThread::msleep(ulong(retry.waitMs));
    }
    m_pending << key;
    // Whichever comes first, the number of marks or the age, closes the batch. The age is looked
    // at only here and in printed(); no timer runs. The keys stay pending after the commit.
    if (++m_written >= gBatch.marks || m_age.elapsed() >= gBatch.ms)
        commit();
}

void PrintMarks::printed() {
    // Forgets the keys, so a later takeBack cannot reset the marks of a document that did print.
    m_pending.clear();
    if (m_open && m_age.elapsed() >= gBatch.ms)
        commit();
}

// Resets with updates instead of a rollback, because the marks may already be committed and the
// open batch may hold those of documents printed earlier. Returns true when nothing was pending
// and the commit went well.
bool PrintMarks::takeBack() noexcept {
    bool takenBack = true;
    if (!m_pending.isEmpty()) {
        try {
            if (!m_open)
                beginBatch();
            Connection& c = m_db.connection();
            // One savepoint around all keys, so that the resets count together or not at all.
            Savepoint all(c);
            for (const QVariant& key : std::as_const(m_pending))
                c.execute(m_resetStatement, {key});
            all.release();
        } catch (...) {
            takenBack = false;
        }
    }
    if (!commit())
        takenBack = false;
    // After a failure the keys are kept, so another call can try them again.
    if (takenBack)
        m_pending.clear();
    return takenBack;
}

bool PrintMarks::commit() noexcept {
    if (!m_open)
        return true;
    // Cleared before the attempt: whether the commit succeeds or is rolled back, the next mark has
    // to begin a new batch.
    m_open = false;
    Connection& c = m_db.connection();
    try {
        c.commit();
        return true;
    } catch (...) {
        try {
            c.rollback();
        } catch (...) {
            // The engine has dropped the transaction already.
        }
        return false;
    }
}

void PrintMarks::commitAll() noexcept {
    for (PrintMarks* marks : gMarks)
        marks->commit();
}

int PrintMarks::lastAttempts() {
    return gLastAttempts;
}

// Sets the batch size for its own lifetime and then restores the outer one, so scopes can nest.
MarkBatchSize::MarkBatchSize(MarkBatch batch) : m_outer(gBatch) {
    gBatch = batch;
}

MarkBatchSize::~MarkBatchSize() {
    gBatch = m_outer;
}

// Works through the table's policy, which mark() reads each time; marks with a retry rule of their
// own are not affected.
OneAttempt::OneAttempt(DirectTable& db)
    : m_db(db), m_attempts(db.retryPolicy().attempts), m_waitMs(db.retryPolicy().waitMs) {
    m_db.setRetryPolicy({1, 0});
}

OneAttempt::~OneAttempt() {
    m_db.setRetryPolicy({m_attempts, m_waitMs});
}

// Settles the marks by what the printer took. No copy: they are taken back and the document is
// discarded. Some copies, say 2 of 3: they stand, but the shortfall is reported and false ends the
// run. All copies: they stand and the run goes on.
bool printEnded(page::PageWriter& w, const QString& copiesText, PrintMarks& marks,
                const QString& document) {
    const int wanted = docfmt::copies(copiesText);
    w.setJobTitle(document);
    const int printed = printCopies(w, copiesText);
    if (printed == 0) {
        // Done before the message, whose text depends on whether the marks could be taken back.
        const bool takenBack = marks.takeBack();
        w.killDoc();
        reportNotPrinted(document, takenBack, w.printError());
        return false;
    }
    // Printed at least once: the document reached the printer and its marks stand.
    marks.printed();
    if (printed < wanted) {
        const QString why = w.printError();
        reportFailure(LayoutError(
            QStringLiteral("%1 printed %2 of %3 copies").arg(document).arg(printed).arg(wanted) +
            (why.isEmpty() ? QString() : QStringLiteral(": ") + why)));
        return false;
    }
    pagecontrol::refresh(w);
    return true;
}

void reportFailure(const std::exception& e) {
    // Closes the batches before the message, as tell() does; this path does not go through tell().
    PrintMarks::commitAll();
    if (gReceiver)
        gReceiver->m_receive(failureText(e));
    else
        Module1::showErrorMessage(3, failureText(e));
}

void reportMarkFailure(const DbError& e) {
    tell(DbError::withClosing(
             e.shownText(),
             QStringLiteral(
                 " Couldn't complete print job ! Please try again after few seconds ...")),
         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Information);
}

void reportNotPrinted(const QString& document, bool marksTakenBack, const QString& reason) {
    tell(document +
             (marksTakenBack ? QStringLiteral(": the document did not print and was not marked "
                                              "as printed.")
                             : QStringLiteral(": the document did not print, but its printed "
                                              "mark could "
                                              "not be taken back.")) +
             (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason),
         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
}

}  // namespace docrun
