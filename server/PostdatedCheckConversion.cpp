// The conversion of post-dated checks into customer payments: every listed check is renamed in
// place to a new payment number of type "PAY" with the conversion date, its lines renumbered
// from 00001, and each line's amount and discount leave the invoice's held amount and its
// balance together. All checks of a call convert in one transaction, or none.
#include "base/DbError.h"
#include "server/CashPosting.h"
#include "server/NumberSource.h"
#include "server/OpenItemBounds.h"
#include "server/PostdatedChecks.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

const QString kSource = QStringLiteral("no_payment");
const QString kHeld = QStringLiteral("PDC");
const QString kPaid = QStringLiteral("PAY");

const Posting::Setup& conversionSetup() {
    static const Posting::Setup setup = CashPosting::headerSetup(
        QStringLiteral("arpayheader"), kPaid, kSource, QStringLiteral("Pay. Register No."),
        QStringLiteral("arpay"), QStringLiteral("Postdate Check Register No."),
        QStringLiteral("Customer Postdate Check Entry"), true, false);
    return setup;
}

QString notFound(const QString& check) {
    return QStringLiteral("Error : Postdate check Register No : ") + check +
           QStringLiteral(" not found ! Update canceled !");
}

void convert(clsServer& server, Connection& db, const Posting::Setup& setup,
             const Recordset& record) {
    const QString check = record.text(u"transnum");
    const QDate date = record.date(u"Paymentdate");
    // Whether the check is stored is one value: no record set for it.
    static const QString kStored =
        QStringLiteral("SELECT transnum FROM arpayheader WHERE transnum = ? AND type = ?");
    const bool stored = db.queryValue(db.withLockingRead(kStored), {check, kHeld}).has_value();
    const std::optional<QString> number = NumberSource::draw(db, kSource);
    if (!number || number->isEmpty())
        throw Posting::Refusal(setup.unsetSourceText);
    if (!stored)
        throw Posting::Refusal(notFound(check));
    const QString closed = server.is_Closed(date, date, false, true, false);
    if (!closed.isEmpty())
        throw Posting::Refusal(closed);
    // The check is converted under the caller's own record lock or none; a lock that another
    // workstation holds on it means someone is editing it.
    const QString lock = server.Sets_LockWithoutOpenConn(setup.lockTable, setup.lockCaption,
                                                         setup.formCaption, check, 2, {}, {});
    if (!lock.isEmpty())
        throw Posting::Refusal(lock);

    if (db.execute(QStringLiteral("UPDATE arpayheader SET transnum = ?, paymentdate = ?, "
                                  "inputdate = ?, inputtime = ?, type = ?, userid = ? WHERE "
                                  "transnum = ? AND type = ?"),
                   {*number, date, record.value(u"inputdate"), record.value(u"inputtime"), kPaid,
                    record.value(u"userid"), check, kHeld}) != 1)
        throw Posting::Refusal(notFound(check));

    // Each check's invoices are within their bounds once it is converted.
    OpenItemBounds::Watch bounds(db, setup.lockCaption + u' ' + check, false);
    int position = 0;
    for (Recordset l = db.query(QStringLiteral("SELECT transnumseq, invno, amount, dc FROM arpay "
                                               "WHERE transnum = ? AND type = ? ORDER BY "
                                               "transnumseq"),
                                {check, kHeld});
         !l.eof(); l.moveNext()) {
        const Money applied = l.money(u"amount") + l.money(u"dc");
        PostdatedChecks::moveInvoice(db, l.text(u"invno"), -applied, -applied);
        const QString key = l.text(u"transnumseq");
        if (db.execute(QStringLiteral("UPDATE arpay SET transnum = ?, transnumseq = ?, paydate = "
                                      "?, payflag = 0, type = ? WHERE transnum = ? AND "
                                      "transnumseq = ? AND type = ?"),
                       {*number, CashPosting::lineKey(*number, ++position), date, kPaid, check, key,
                        kHeld}) != 1)
            throw DbError(
                DbError::Kind::Conflict, 3197,
                QStringLiteral("The line %1 was changed by another workstation.").arg(key));
    }
    bounds.check();
}

}  // namespace

QString clsServer::Update_PostdateCheckConvert(const Recordset& rsHeader) {
    const PostingRights::Operation operation(*this, __func__);
    const Posting::Setup& setup = conversionSetup();
    // No edit lock of its own (argdbFlag 1): each check's lock is handled as it converts.
    return Posting::runWithoutRow(*this, setup, QString(), 1, [&](Posting::Context& ctx) {
        Recordset records = rsHeader;
        if (records.recordCount() == 0)
            return;
        for (records.moveFirst(); !records.eof(); records.moveNext())
            convert(*this, ctx.db, setup, records);
    });
}
