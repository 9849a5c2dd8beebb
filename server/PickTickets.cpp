// Pick tickets: adding one ticket or a batch of the generator's tickets, editing and voiding.
// socut of every item cell follows the ordered quantities of the lines of the open tickets
// (OrderQuantities) inside each posting's one transaction.
#include <QHash>
#include <optional>

#include "base/DbError.h"
#include "server/NumberSource.h"
#include "server/OrderQuantities.h"
#include "server/PickTicketStatus.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SalesDocuments.h"
#include "server/clsServer.h"

namespace {

using OrderQuantities::Counter;

Posting::Setup pickSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("sopick");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_pickticket");
    s.keyCaption = QStringLiteral("Pickticket No.");
    s.formCaption = QStringLiteral("Pickticket Maintenance");
    s.numbersItself = true;  // a batch draws a number for each of its tickets
    return s;
}

const Posting::Setup kPick = pickSetup();

// The stored payflag, read so that another workstation's posting on the ticket waits for this
// one: it decides whether the ticket's lines still count.
int lockedPayflag(Connection& db, const QString& number) {
    const Recordset r = db.query(
        QStringLiteral("SELECT payflag FROM sopick WHERE invno = ?") + db.lockingRead(), {number});
    if (r.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r.toInt(u"payflag");
}

class PickPosting {
public:
    PickPosting(Posting::Context& ctx, const Recordset& headers, const Recordset& lines,
                int lastAutoNo)
        : m_ctx(ctx),
          m_headers(headers),
          m_lines(lines),
          m_batch(ctx.number.isEmpty()),
          m_counter(ctx.adding ? 0 : lastAutoNo) {}

    void run() {
        if (!m_ctx.adding) {
            PickTicketStatus::refuseClosed(lockedPayflag(m_ctx.db, m_ctx.number));
        }
        writeHeaders();
        Posting::lockItemCells(m_ctx, m_lines, QStringLiteral("sopickdetail"));
        writeLines();
    }

private:
    void writeHeaders() {
        Recordset headers = m_headers;
        headers.moveFirst();
        if (m_batch && headers.eof()) {
            m_ctx.row.cancelUpdate();  // a batch without tickets stores nothing
            return;
        }
        ColumnMap map = SalesDocuments::headerMap(headers, m_ctx.row);
        map.add(headers, m_ctx.row, QStringLiteral("srcsono"), QStringLiteral("srcsono"));
        for (bool first = true; !headers.eof(); headers.moveNext(), first = false) {
            if (!first)
                m_ctx.row.addNew();
            map.copy(headers, m_ctx.row);
            // Editing a back-order ticket keeps what is still to be invoiced in qbord.
            m_backOrder = !m_ctx.adding && OrderQuantities::isBackOrder(headers.toInt(u"ordtype"));
            const QString number = m_batch ? drawNumber(headers.text(u"invno")) : m_ctx.number;
            m_ctx.row.setValue(u"invno", number);
            m_ctx.row.update();
            if (!m_batch)
                break;
        }
    }

    // The generator's numbers only tie the lines to their ticket: each ticket takes the next
    // number of the series here, inside the transaction, so that two workstations generating at
    // once never store the same number and a failed batch gives its numbers back.
    QString drawNumber(const QString& provisional) {
        const QString key = provisional.toLower();
        if (m_numbers.contains(key))
            throw Posting::Refusal(QStringLiteral("Pickticket No. : %1 names two tickets of the "
                                                  "batch. Update canceled !")
                                       .arg(provisional));
        const QString drawn = m_ctx.server.Gets_NextNoWhenSaved(kPick.numberSource);
        if (NumberSource::isFailure(drawn))
            throw Posting::Refusal(drawn);
        m_numbers.insert(key, drawn);
        return drawn;
    }

    // The stored number of a line's ticket; a line belongs to a ticket of this posting, never
    // to another stored ticket.
    QString ticketOf(const Recordset& line) const {
        if (!m_batch)
            return m_ctx.number;
        const QString provisional = line.text(u"invno");
        const auto it = m_numbers.constFind(provisional.toLower());
        if (it == m_numbers.cend())
            throw Posting::Refusal(
                QStringLiteral("Pickticket No. : %1 of a line is not among the tickets "
                               "posted. Update canceled !")
                    .arg(provisional));
        return *it;
    }

    void writeLines() {
        Recordset lines = m_lines;
        if (lines.recordCount() == 0)
            return;
        Recordset added = m_ctx.db.openForAdd(QStringLiteral("sopickdetail"));
        std::optional<ColumnMap> map;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const QString number = ticketOf(lines);
            const bool allZero = SalesDocuments::allQuantitiesZero(lines);
            if (!m_ctx.adding && !lines.textView(u"editflag").isEmpty() &&
                lines.textView(u"autonum").isEmpty() && allZero) {
                // A new line left empty is not stored and takes no line number.
                OrderQuantities::add(m_ctx.db, Counter::Picked, 0, SalesDocuments::cellOf(lines));
                continue;
            }
            const auto action = Posting::classifyLine(m_ctx.adding, lines, number, m_counter);
            if (action.kind == Posting::LineAction::Skip)
                continue;
            const double qord = lines.toDouble(u"qord");
            const double qremain = m_backOrder ? lines.toDouble(u"qbord") : qord;
            if (action.kind == Posting::LineAction::Add) {
                OrderQuantities::add(m_ctx.db, Counter::Picked, qord,
                                     SalesDocuments::cellOf(lines));
                if (!map)
                    map.emplace(lines, added, SalesDocuments::kLineColumns);
                added.addNew();
                fill(added, *map, lines, number, qremain);
                added.setValue(u"autonum", action.autonum);
                added.update();
                continue;
            }
            Recordset stored = m_ctx.db.openTable(
                QStringLiteral("sopickdetail"),
                QStringLiteral("autonum = ? AND invno = ?") + m_ctx.db.lockingRead(),
                {action.autonum, number});
            if (stored.eof())
                throw DbError(DbError::Kind::Conflict, 3197,
                              QStringLiteral("The line '%1' of this document was changed or "
                                             "deleted by another user after it was read.")
                                  .arg(action.autonum));
            const double oldQord = stored.toDouble(u"qord");
            if (action.kind == Posting::LineAction::Remove) {
                OrderQuantities::add(m_ctx.db, Counter::Picked, -oldQord,
                                     SalesDocuments::cellOf(stored));
                stored.deleteRecord();
                continue;
            }
            OrderQuantities::move(m_ctx.db, Counter::Picked, SalesDocuments::cellOf(stored),
                                  oldQord, SalesDocuments::cellOf(lines), qord);
            fill(stored, ColumnMap(lines, stored, SalesDocuments::kLineColumns), lines, number,
                 qremain);
            stored.update();
        }
    }

    static void fill(Recordset& target, const ColumnMap& map, const Recordset& line,
                     const QString& number, double qremain) {
        map.copy(line, target);
        target.setValue(u"invno", number);
        target.setValue(u"qremain", qremain);
    }

    Posting::Context& m_ctx;
    const Recordset& m_headers;
    const Recordset& m_lines;
    const bool m_batch;
    int m_counter;
    bool m_backOrder = false;
    QHash<QString, QString> m_numbers;  // a batch's drawn numbers by provisional one, lower case
};

}  // namespace

QString clsServer::Update_PickTicket(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Posting::run(*this, kPick, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
        PickPosting(ctx, rsHeader, rsDetail, argLastAutoNo).run();
    });
}

QString clsServer::Update_PickTicketVoid(const QString& argUnique, const QString& argVoidMemo,
                                         const QString& /*argUserId*/) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, kPick, argUnique, Posting::kNotFoundVoid, [&](Posting::Context& ctx) {
            // The invoice took the ticket's lines off socut already; a voided ticket keeps
            // its first void's memo.
            PickTicketStatus::refuseClosed(lockedPayflag(ctx.db, argUnique));
            Recordset lines = ctx.db.query(
                QStringLiteral(
                    "SELECT itemno, rowtext, coltext, qord FROM sopickdetail WHERE invno = ?"),
                {argUnique});
            for (; !lines.eof(); lines.moveNext())
                OrderQuantities::add(ctx.db, Counter::Picked, -lines.toDouble(u"qord"),
                                     SalesDocuments::cellOf(lines));
            ctx.db.execute(QStringLiteral("DELETE FROM sopickdetail WHERE invno = ?"), {argUnique});
            ctx.db.execute(QStringLiteral("DELETE FROM sopickftdetail WHERE invno = ?"),
                           {argUnique});
            ctx.row.setValue(u"payflag", 4);
            ctx.row.setValue(u"remark", argVoidMemo);
            ctx.row.update();
        });
}
