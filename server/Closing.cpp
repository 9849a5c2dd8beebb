// The closing rule and the posted-document check.
#include "base/Clock.h"
#include "base/Dates.h"
#include "base/Notifier.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

// An empty result means that both dates are open; any text is a refusal. Both the stored date and
// the new one are tested, so a document can neither be moved out of a closed period nor into one.
// The three flags are unnamed because nothing here depends on them.
QString clsServer::is_Closed(const QDate& argOrgDate, const QDate& argNewDate, bool, bool, bool) {
    // The rule is the same for stock, receivables and payables transactions.
    try {
        prepare(CursorGroup::Server);
        const Recordset info = m_conn->query(
            QStringLiteral("SELECT closeddate, daystoclose, stockupdated FROM glinfo LIMIT 1"));
        // Without a settings row there is neither a closing date nor a day limit, so every date is
        // open.
        if (info.eof())
            return {};
        const QDate closed = info.date(u"closeddate");
        // The closing date itself is closed: with 31 March stored, 31 March is refused and 1 April
        // goes on to the next test. An invalid QDate sorts before any valid one, so it is refused
        // here too.
        if (closed.isValid() && !(closed < argOrgDate && closed < argNewDate))
            return QStringLiteral(
                "The transaction date entered falls into the period which has been closed. Once "
                "the period is closed, any transaction can't be saved into the closed period !");
        const int days = info.isNull(u"daystoclose") ? 0 : info.toInt(u"daystoclose");
        // Zero, null or a negative number turns the rolling limit off. With 30 days on 10 June the
        // cutoff is 11 May: a document of 11 May is refused, one of 12 May passes.
        if (days > 0) {
            const QDate cutoff = Clock::today().addDays(-days);
            if (argOrgDate > cutoff && argNewDate > cutoff)
                return {};
            return QStringLiteral("The transaction date closed as of ") +
                   Dates::formatMdy(cutoff, true) +
                   QStringLiteral(
                       "   If you want to add/modify transactions before the date, "
                       "please change '# of days to close' setting in the 'Close "
                       "System' Menu");
        }
        return {};
    } catch (const DbError& e) {
        // A failed read also comes back as text, so a caller testing for an empty result does not
        // take it for an open period.
        return Gets_ErrorText({}, e);
    }
}

QString clsServer::Update_DaysToClose(const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    const QString caption = QStringLiteral("Transaction Date Closing");
    try {
        prepare(CursorGroup::Server);
        Recordset row = m_conn->openTable(QStringLiteral("glinfo"));
        Transaction t(*m_conn);
        try {
            if (const QString refused = PostingRights::refusal(*this, *m_conn); !refused.isEmpty())
                return refused;
            // The settings live in one row, which is_Closed reads with LIMIT 1, so a row is added
            // only when the table is empty.
            if (row.eof())
                row.addNew();
            else
                row.moveFirst();
            // The caller's record is const, so a local copy is the one moved to its first row.
            Recordset from = rstBlank;
            from.moveFirst();
            row.setValue(u"daystoclose", from.value(u"daystoclose"));
            row.setValue(u"userid", from.value(u"userid"));
            row.setValue(u"lastupdated", Clock::now());
            row.update();
            t.commit();
        } catch (const DbError& e) {
            return Gets_ErrorText(caption, e);
        }
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText(caption, e);
    }
}

QString clsServer::ckPosted(const QString& argTableName, const QString& argFieldName,
                            const QString& argTransnum, bool argDeleteSource) {
    // Callers that do not ask for the posting to be removed get an empty result without any
    // lookup.
    if (!argDeleteSource)
        return {};
    try {
        // The names are spliced into the statements, so they must be the schema's.
        if (!schema::isColumnOf(argTableName, argFieldName) ||
            !schema::isColumnOf(argTableName, u"posted") ||
            !schema::isColumnOf(argTableName, u"postno"))
            throw DbError(DbError::Kind::Other, 3061,
                          QStringLiteral("'%1' of '%2' cannot hold posted documents.")
                              .arg(argFieldName, argTableName));
        // The read and the update share this condition, so the document asked about is the one
        // unposted. Only the number can be bound as a parameter; table and column names cannot.
        const QString where = QStringLiteral(" WHERE ") + argFieldName + QStringLiteral(" = ?");
        const Recordset doc = m_conn->query(
            QStringLiteral("SELECT posted, postno FROM ") + argTableName + where, {argTransnum});
        if (doc.eof() || doc.toInt(u"posted") != 1)
            return {};
        const QString text = QStringLiteral(
            "This transaction has been posted!\r"
            "If you modify posted transactions, system will remove posted G/L "
            "records associated with this transaction. \r"
            "Then you will have to post this transaction again later.\r"
            "Do you want to edit this record anyway?");
        // The question comes before the transaction begins, so none is held open while the user
        // decides. NOEDIT is a code for the caller, not a message to show.
        if (Notifier::current().message(text, QStringLiteral("Quillory"), MsgIcon::Question,
                                        MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
            return QStringLiteral("NOEDIT");
        // Both statements stand or fall together; otherwise a document could be marked unposted
        // while its ledger entries remain, and a later posting would enter it twice.
        Transaction t(*m_conn);
        m_conn->execute(
            QStringLiteral("UPDATE ") + argTableName + QStringLiteral(" SET posted = 0") + where,
            {argTransnum});
        m_conn->execute(QStringLiteral("DELETE FROM glentry WHERE postno = ?"),
                        {doc.value(u"postno")});
        t.commit();
        return {};
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
}
