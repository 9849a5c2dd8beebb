// The default bank account of each pay sub type, for money received (bankdepositdefault) and
// for vendor payments (apcheckdefault). The rows come with the company database; a save only
// changes them.
#include "server/BankFrame.h"
#include "server/PostingRights.h"

namespace {

// Both kinds of default run through here and differ only in the table their operation names. The
// frame takes a document number by reference; this save has no use for one, hence the unused text.
QString saveDefaults(clsServer& server, BankFrame::Op op, const Recordset& rstBlank) {
    // An empty set is no error: it returns an empty text before the frame starts.
    if (rstBlank.recordCount() == 0)
        return {};
    const QString table = BankFrame::operation(op).table;
    QString unused;
    return BankFrame::run(server, op, unused, 1, rstBlank, [&](Posting::Context& ctx) {
        // Walking moves the cursor, which a const set does not allow, so a copy is walked from its
        // first row.
        Recordset rows = rstBlank;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const QString subType = rows.text(u"paysubtype");
            // The sub type is both the key and a written value, so a save cannot rename a row.
            const int changed = ctx.db.execute(
                QStringLiteral("UPDATE ") + table +
                    QStringLiteral(" SET paysubtype = ?, uid = ?, uname = ?, sequenceno = ? "
                                   "WHERE paysubtype = ?"),
                {subType, rows.text(u"uid"), rows.text(u"uname"), rows.value(u"sequenceno"),
                 subType});
            if (changed == 0)
                throw Posting::Refusal(QStringLiteral("Error : Pay Sub Type : ") + subType +
                                       QStringLiteral(" not found ! Update canceled !"));
        }
    });
}

}  // namespace

QString clsServer::Update_BankDepositDefault(const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    return saveDefaults(*this, BankFrame::Op::DepositDefault, rstBlank);
}

QString clsServer::Update_apCheckDefault(const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    return saveDefaults(*this, BankFrame::Op::CheckDefault, rstBlank);
}
