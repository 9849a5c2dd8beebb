/*
 * Finds a memo with a locking read, refuses to void one that is still applied, and hands the
 * changing lines of its form to the caller's handler. Kind supplies the table, column and type
 * names, so one path serves both ledgers. A failed lookup throws Posting::Refusal, never returning
 * an empty row.
 */
#include "server/Memos.h"

#include "server/OpenItems.h"

namespace Memos {

const Kind kCreditMemo{QStringLiteral("soinv"),      QStringLiteral("C/M"),
                       QStringLiteral("arinvflag"),  QStringLiteral("soinvdetail"),
                       QStringLiteral("arpay"),      QStringLiteral("C/A"),
                       QStringLiteral("Credit Memo")};
const Kind kDebitMemo{QStringLiteral("poinv"),     QStringLiteral("D/M"),
                      QStringLiteral("apinvflag"), QStringLiteral("poinvdetail"),
                      QStringLiteral("appay"),     QStringLiteral("D/A"),
                      QStringLiteral("Debit Memo")};

Recordset lockedMemo(Connection& db, const Kind& kind, const QString& number) {
    Recordset r = db.query(QStringLiteral("SELECT * FROM ") + kind.table +
                               QStringLiteral(" WHERE invno = ?") + db.lockingRead(),
                           {number});
    // eof() comes first because type and flag need a row to be read from. An invoice under this
    // number has another type and gets the same refusal as a missing number.
    if (r.eof() || r.textView(u"type").compare(kind.type, Qt::CaseInsensitive) != 0 ||
        r.toInt(kind.flagColumn) != 0)
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

void refuseWhileApplied(Connection& db, const Kind& kind, const QString& number) {
    OpenItems::refuseWhileMemoSettled(db, kind.applications, kind.application, kind.name, number);
}

bool Line::sameCell() const {
    auto same = [&](QStringView a, QStringView b) {
        return given.text(a).compare(stored.text(b), Qt::CaseInsensitive) == 0;
    };
    return same(u"itemno", u"itemno") && same(u"rowtext", u"rowtext") &&
           same(u"coltext", u"coltext");
}

void eachLine(Posting::Context& ctx, const Kind& kind, const Recordset& linesIn, int lastAutoNo,
              const std::function<void(Line&)>& handle) {
    Recordset lines = linesIn;
    if (lines.recordCount() == 0)
        return;
    // Kept outside the loop so numbering carries on from line to line; an edit starts at
    // lastAutoNo, so new keys do not collide with stored ones.
    int counter = ctx.adding ? 0 : lastAutoNo;
    static const QStringList returned = {QStringLiteral("qshp")};
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const Posting::LineAction action =
            Posting::classifyLine(ctx.adding, lines, ctx.number, counter, returned);
        if (action.kind == Posting::LineAction::Skip)
            continue;
        Recordset stored;
        if (action.kind != Posting::LineAction::Add) {
            // Asking for both autonum and invno means that a line key belonging to another memo
            // finds no row and is refused.
            stored = ctx.db.openTable(
                kind.lineTable, QStringLiteral("autonum = ? AND invno = ?") + ctx.db.lockingRead(),
                {action.autonum, ctx.number});
            if (stored.eof())
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        }
        // Line refers to lines and stored, so the handler must not keep it after returning.
        Line line{action, lines, stored};
        handle(line);
    }
}

}  // namespace Memos
