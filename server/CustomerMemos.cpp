// Dated memos and tasks of customers. A task's done stamp records when and by whom it was
// first marked done; it stays while the task stays done and goes when the task is reopened.
#include "base/Clock.h"
#include "server/Posting.h"
#include "server/PostingRights.h"

namespace {

// Saves customer memos from the full form and, through a shorter path, changes only the popup mark
// and the done mark of a stored memo. Both paths run through Posting::run with this setup and
// compare the stored taskdone with the new one to decide whether the done stamp is set, kept or
// cleared. That comparison needs the old value, so taskdone is written after it. The full form
// supplies its own date and user for the stamps, while the short path uses the server's date.
Posting::Setup memoSetup() {
    Posting::Setup setup;
    setup.table = QStringLiteral("m_popup");
    setup.keyColumn = QStringLiteral("transnum");
    setup.numberSource = QStringLiteral("no_custmemo");
    setup.keyCaption = QStringLiteral("Customer Memo Register No.");
    setup.lockCaption = QStringLiteral("Memo Register No.");
    setup.formCaption = QStringLiteral("Customer Memo Maintenance");
    return setup;
}

// Exact and case-sensitive: "y" or an empty mark does not count as yes.
bool isYes(const QString& mark) {
    return mark == QLatin1String("Y");
}

// The date becomes null, but the name becomes an empty string.
void clearDone(Recordset& row) {
    row.setValue(u"donedate", QVariant());
    row.setValue(u"doneby", QString());
}

}  // namespace

QString clsServer::Update_CustMemo(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Posting::run(
        *this, memoSetup(), argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
            Recordset& row = ctx.row;
            ctx.copy(rstBlank, {QStringLiteral("custno"), QStringLiteral("custname"),
                                QStringLiteral("Memo"), QStringLiteral("popupall")});
            const QString taskDone = rstBlank.text(u"taskdone");
            const QVariant when = rstBlank.value(u"lastmodified");
            const QVariant who = rstBlank.value(u"userid");
            // A new memo gets its created stamp from the form's lastmodified and userid. It may be
            // entered as already done, and then carries the same pair as its done stamp.
            if (ctx.adding) {
                row.setValue(u"createddate", when);
                row.setValue(u"createdby", who);
                if (isYes(taskDone)) {
                    row.setValue(u"donedate", when);
                    row.setValue(u"doneby", who);
                }
            } else {
                const QString stored = row.text(u"taskdone");
                // N to Y sets the stamp. Y to Y falls through both branches and keeps it, so a
                // task that one user finished and another saves again still names the first.
                if (stored == QLatin1String("N") && isYes(taskDone)) {
                    row.setValue(u"donedate", when);
                    row.setValue(u"doneby", who);
                } else if (!(isYes(stored) && isYes(taskDone))) {
                    clearDone(row);
                }
                // Only an edit writes these two; the created stamp is left alone here.
                row.setValue(u"lastmodified", when);
                row.setValue(u"userid", who);
            }
            row.setValue(u"taskdone", taskDone);
        });
}

QString clsServer::Update_CustMemoquick(const QString& argUnique, const QString& argTaskDone,
                                        const QString& argPopupall, const QString& argUserId,
                                        const QDate& argDate) {
    const PostingRights::Operation operation(*this, __func__);
    Q_UNUSED(argDate);  // the stamps take the server's date, whatever the workstation says
    // An edit of the stored memo: the caller took its edit lock just before, and the posting
    // releases it.
    QString key = argUnique;
    // The posting takes the number by non-const reference, hence the local copy. The record set is
    // empty because the new values come from the arguments.
    return Posting::run(*this, memoSetup(), key, 2, Recordset(), [&](Posting::Context& ctx) {
        Recordset& row = ctx.row;
        // Read once, so the done stamp and lastmodified cannot fall on different days around
        // midnight.
        const QDate today = Clock::today();
        row.setValue(u"popupall", argPopupall);
        const QString stored = row.text(u"taskdone");
        if (stored == QLatin1String("N") && isYes(argTaskDone)) {
            row.setValue(u"donedate", today);
            row.setValue(u"doneby", argUserId);
        } else if (isYes(stored) && argTaskDone == QLatin1String("N")) {
            clearDone(row);
        }
        row.setValue(u"taskdone", argTaskDone);
        row.setValue(u"lastmodified", today);
        row.setValue(u"userid", argUserId);
    });
}
