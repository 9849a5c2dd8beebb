/*
 * Stores and voids payment documents, each a header row with its lines, and moves the balances of
 * the invoices those lines pay. run and runVoid wrap the caller's work in the Posting framework,
 * refuse documents already cleared through the bank, and put an OpenItemBounds watch around the
 * balance changes. A save goes through postPayment to postLines, which compares each line with
 * what was stored and hands the difference to an effect callback, for which payInvoice and
 * moveInvoice do the balance arithmetic. A void copies header and lines to archive tables, gives
 * each line back through a callback and then deletes the document. The invoice and check number
 * reads take row locks, so these functions belong inside the caller's transaction.
 */
#include "server/CashPosting.h"

#include <QHash>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldValue.h"
#include "base/SqlText.h"
#include "server/OpenItemBounds.h"

namespace CashPosting {

namespace {

// Compared exactly, case included: a PayType spelled otherwise leaves its card number unmasked.
const QString kCreditCard = QStringLiteral("CREDIT CARD");

// Null equals nothing here, not even another null, so methodChanged reports a change when a field
// is null on both sides.
bool sameText(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return false;
    return a.toString() == b.toString();
}

// The decimal text plus one ("0999" -> "1000", "999" -> "1000").
QString incremented(QString digits) {
    // Works from the right: each 9 turns to 0 and carries on, and the first other digit takes the
    // carry and ends the loop. Only when every digit was 9 is a leading 1 put in front. The text
    // must hold ASCII digits alone, because the step is made on the character code.
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

}  // namespace

// Besides the fields a form's line supplies, this list has the ones the posting fills in itself:
// the keys, paydate, payflag and Type.
const QStringList kLineColumns = {
    QStringLiteral("transnum"),   QStringLiteral("transnumseq"), QStringLiteral("PayType"),
    QStringLiteral("paysubtype"), QStringLiteral("cardno"),      QStringLiteral("invno"),
    QStringLiteral("balance"),    QStringLiteral("amount"),      QStringLiteral("custno"),
    QStringLiteral("dc"),         QStringLiteral("invdate"),     QStringLiteral("duedate"),
    QStringLiteral("dcdate"),     QStringLiteral("Terms"),       QStringLiteral("DcPercent"),
    QStringLiteral("paydate"),    QStringLiteral("payflag"),     QStringLiteral("Type")};

// What postPayment copies from the form's line to the stored row. Keys and type are left out
// because postLines sets them, and paydate and payflag because postPayment's fill does.
const QStringList kPaymentLineColumns = {
    QStringLiteral("PayType"),  QStringLiteral("paysubtype"), QStringLiteral("cardno"),
    QStringLiteral("invno"),    QStringLiteral("balance"),    QStringLiteral("amount"),
    QStringLiteral("custno"),   QStringLiteral("dc"),         QStringLiteral("invdate"),
    QStringLiteral("duedate"),  QStringLiteral("dcdate"),     QStringLiteral("Terms"),
    QStringLiteral("DcPercent")};

// The type is not listed, since run sets it on the row before the caller writes.
QStringList headerColumns(bool withBank) {
    QStringList c = {QStringLiteral("custno"), QStringLiteral("custname"),
                     QStringLiteral("PayType"), QStringLiteral("paysubtype")};
    if (withBank)
        c.append(QStringLiteral("bankid"));
    c += QStringList{
        QStringLiteral("cardno"),      QStringLiteral("cardholder"), QStringLiteral("expdate"),
        QStringLiteral("paymentdate"), QStringLiteral("amount"),     QStringLiteral("Memo"),
        QStringLiteral("inputdate"),   QStringLiteral("inputtime"),  QStringLiteral("userid")};
    return c;
}

// Memo, the input date and time and userid are missing on purpose: archiveHeader writes those from
// the void itself, not from the stored header.
QStringList archivedColumns(bool withBank) {
    QStringList c = {QStringLiteral("transnum"), QStringLiteral("custno"),
                     QStringLiteral("custname")};
    if (withBank)
        c.append(QStringLiteral("bankid"));
    c += QStringList{QStringLiteral("PayType"), QStringLiteral("paysubtype"),
                     QStringLiteral("cardno"),  QStringLiteral("cardholder"),
                     QStringLiteral("expdate"), QStringLiteral("paymentdate"),
                     QStringLiteral("amount")};
    return c;
}

// Builds an empty in-memory record set whose optional fields depend on the layout. bankid comes
// with Refund and VendorDeposit, the fee field with Bounce, and the orgsono and orgamount pair
// with the two deposit layouts. sono is added in two places, but no layout matches both
// conditions, so it appears at most once.
Recordset paymentHeaderRecord(HeaderLayout layout) {
    auto text = [](const char* name, int size) {
        return FieldDef{QString::fromLatin1(name), FieldType::Text, size};
    };
    FieldList f = {text("transnum", 10), text("custno", 10), text("custname", 35)};
    if (layout == HeaderLayout::Refund || layout == HeaderLayout::VendorDeposit)
        f.append(text("bankid", 10));
    f += FieldList{text("PayType", 12),
                   text("paysubtype", 10),
                   text("cardno", 30),
                   text("cardholder", 30),
                   text("expdate", 10),
                   {QStringLiteral("paymentdate"), FieldType::Date, 0},
                   {QStringLiteral("amount"), FieldType::Currency, 0}};
    if (layout == HeaderLayout::Bounce)
        f.append(FieldDef{QStringLiteral("unappliedamount"), FieldType::Currency, 0});
    f.append(text("Memo", 50));
    if (layout == HeaderLayout::Bounce)
        f += FieldList{text("sono", 10), text("glacct", 10)};
    f += FieldList{text("Type", 5),
                   {QStringLiteral("inputdate"), FieldType::Date, 0},
                   {QStringLiteral("inputtime"), FieldType::Time, 0},
                   text("userid", 10)};
    if (layout == HeaderLayout::Deposit || layout == HeaderLayout::VendorDeposit)
        f += FieldList{text("sono", 10),
                       text("orgsono", 10),
                       {QStringLiteral("orgamount"), FieldType::Currency, 0}};
    return Recordset::inMemory(f);
}

Recordset paymentLineRecord(LineLayout layout) {
    auto text = [](const char* name, int size) {
        return FieldDef{QString::fromLatin1(name), FieldType::Text, size};
    };
    auto money = [](const char* name) {
        return FieldDef{QString::fromLatin1(name), FieldType::Currency, 0};
    };
    auto date = [](const char* name) {
        return FieldDef{QString::fromLatin1(name), FieldType::Date, 0};
    };
    // The org fields carry what a line held when the form loaded it; postLines compares them with
    // the new amounts to find lines that need no work.
    FieldList f = {text("transnumseq", 15),
                   text("transnum", 10),
                   text("PayType", 12),
                   text("paysubtype", 10),
                   text("cardno", 30),
                   text("invno", 10),
                   money("balance"),
                   money("amount"),
                   money("dc"),
                   {QStringLiteral("DcPercent"), FieldType::Double, 0},
                   text("custno", 10),
                   date("invdate"),
                   date("duedate"),
                   date("dcdate"),
                   text("Terms", 10),
                   date("paydate"),
                   {QStringLiteral("payflag"), FieldType::Double, 0},
                   text("Type", 5),
                   money("orgamount")};
    // Only the Payment layout has orgDC. postLines looks that field up by index and takes zero
    // where it is absent, so both layouts can go through it.
    if (layout == LineLayout::Payment)
        f += FieldList{money("orgDC"), text("editflag", 1), text("orgtransnumseq", 15)};
    else
        f += FieldList{text("orgtransnum", 15), text("editflag", 1)};
    return Recordset::inMemory(f);
}

// The type value is the first kind parameter, where headerSetup puts it; a setup without
// parameters gives an empty text.
QString headerKind(const Kind& kind) {
    return kind.setup.kindParams.value(0).toString();
}

QString unsetSourceText(const QString& source) {
    return QStringLiteral("Error : Number source ") + source +
           QStringLiteral(" is not set up ! Update canceled !");
}

QString invoiceNotFound(const Kind& kind, const QString& invno) {
    return kind.invoiceLabel + invno + kind.invoiceTail;
}

// kindFilter and kindParams belong together: the single ? of the filter is bound to the kind, and
// headerKind later reads the same entry back for inserts and deletes. Adding a parameter in front
// of it would change the type written to headers.
Posting::Setup headerSetup(const QString& table, const QString& kind, const QString& numberSource,
                           const QString& keyCaption, const QString& lockTable,
                           const QString& lockCaption, const QString& formCaption, bool arRelated,
                           bool apRelated) {
    Posting::Setup s;
    s.table = table;
    s.keyColumn = QStringLiteral("transnum");
    s.kindFilter = QStringLiteral("type = ?");
    s.kindParams = {kind};
    s.numberSource = numberSource;
    s.keyCaption = keyCaption;
    s.lockTable = lockTable;
    s.lockCaption = lockCaption;
    s.formCaption = formCaption;
    s.dateColumn = QStringLiteral("paymentdate");
    s.arRelated = arRelated;
    s.apRelated = apRelated;
    // A document kind without a number source gets no such message.
    if (!numberSource.isEmpty())
        s.unsetSourceText = unsetSourceText(numberSource);
    return s;
}

QString documentName(const Kind& kind, const QString& number) {
    return kind.setup.keyCaption + u' ' + number;
}

// Saves a new or edited document. The caller's write has to store the header row itself, for
// instance through postPayment.
QString run(clsServer& server, const Kind& kind, QString& argUnique, int argdbFlag,
            const Recordset& header, const std::function<void(Posting::Context&)>& write) {
    return Posting::run(
        server, kind.setup, argUnique, argdbFlag, header, [&](Posting::Context& ctx) {
            // A new document has no stored row that could have been cleared. For an edit the test
            // must come before write, while ctx.row still holds the stored values.
            if (!ctx.adding)
                refuseCleared(ctx.db, kind.cleared, ctx.row, false);
            ctx.row.setValue(u"type", headerKind(kind));
            // The watch has to exist before write moves any balance and is checked after all of
            // them have moved. An exception from write skips the check and passes on to
            // Posting::run.
            OpenItemBounds::Watch bounds(ctx.db, documentName(kind, ctx.number), false);
            write(ctx);
            bounds.check();
        });
}

// The counterpart of run for voids: the cleared test comes first, so nothing is reversed for a
// document that is refused, and the bounds are checked once reverse has finished.
QString runVoid(clsServer& server, const Kind& kind, const QString& argUnique,
                const std::function<void(Posting::Context&)>& reverse) {
    return Posting::runVoid(
        server, kind.setup, argUnique, Posting::kNotFoundVoid, [&](Posting::Context& ctx) {
            refuseCleared(ctx.db, kind.cleared, ctx.row, true);
            OpenItemBounds::Watch bounds(ctx.db, documentName(kind, ctx.number), true);
            reverse(ctx);
            bounds.check();
        });
}

QString reconciledText(const QString& reconciliationNo, bool voiding) {
    return QStringLiteral("This transaction has been reconciled already! Bank Rec. REF # : ") +
           reconciliationNo +
           (voiding ? QStringLiteral(" , This transaction cannot be voided!")
                    : QStringLiteral(" , This transaction cannot be edited!"));
}

// Throws a Posting::Refusal when the document has been cleared in the way its kind can be; returns
// quietly otherwise. Pass the row as stored, since the bposted flag and the reference numbers are
// read from it.
void refuseCleared(Connection& db, Cleared cleared, const Recordset& stored, bool voiding) {
    const QString tail = voiding ? QStringLiteral(" , This transaction cannot be voided!")
                                 : QStringLiteral(" , This transaction cannot be edited!");
    switch (cleared) {
        case Cleared::None:
            return;
        case Cleared::BankDeposit: {
            const QString deposit = stored.text(u"deposittransnum");
            // The row's own flag decides first. If it is not set but the row names a deposit, the
            // deposit itself is looked up, because a posted deposit blocks the change even when
            // the flag on this row does not say so.
            bool reconciled = stored.toInt(u"bposted") == 1;
            if (!reconciled && !deposit.isEmpty())
                reconciled = !db.query(QStringLiteral("SELECT transnum FROM bankdeposit WHERE "
                                                      "transnum = ? AND bposted = 1") +
                                           sql::limit(1),
                                       {deposit})
                                  .eof();
            if (reconciled)
                throw Posting::Refusal(
                    QStringLiteral("This transaction has been deposited to a bank already! Bank "
                                   "Deposit. REF # : ") +
                    deposit + tail);
            return;
        }
        case Cleared::BankRec:
            if (stored.toInt(u"bposted") == 1)
                throw Posting::Refusal(reconciledText(stored.text(u"btransnum"), voiding));
            return;
    }
}

// Keeps the first and last four characters: "123456789" becomes "1234xxxx6789". Masking that
// result again gives the same text, so an already masked number can be sent back and saved
// unchanged. Numbers under nine characters pass as they are, as the two ends would cover them
// entirely.
QString maskedCard(const QString& payType, const QString& cardno) {
    if (payType != kCreditCard || cardno.size() < 9)
        return cardno;
    return cardno.left(4) + QStringLiteral("xxxx") + cardno.right(4);
}

namespace {

bool isCardColumn(const QString& column) {
    return column.compare(QLatin1String("cardno"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Copies field by field, looking each one up by name. A card number that is not null is masked by
// the source's PayType, so the source needs that field as well; a null one is copied as null.
void copyPayment(const Recordset& from, Recordset& to, const QStringList& columns) {
    for (const QString& c : columns) {
        if (isCardColumn(c) && !from.isNull(u"cardno"))
            to.setValue(c, maskedCard(from.text(u"PayType"), from.text(u"cardno")));
        else
            to.setValue(c, from.value(c));
    }
}

PaymentCopy::PaymentCopy(const QStringList& columns) : m_columns(columns) {}

// Finds the field positions once so that copy can work without names. The card column stays out of
// the plain map because its value must pass through maskedCard, which also needs the position of
// PayType.
PaymentCopy::Layout PaymentCopy::match(const Recordset& from, const Recordset& to) const {
    Layout layout;
    for (const QString& c : m_columns) {
        if (isCardColumn(c)) {
            layout.cardFrom = from.fieldIndex(c);
            layout.cardTo = to.fieldIndex(c);
            if (layout.cardFrom < 0)
                from.value(c);  // throws the missing-field error naming it
            if (layout.cardTo < 0)
                to.value(c);
            layout.payType = from.fieldIndex(u"PayType");
            if (layout.payType < 0)
                from.value(u"PayType");
        } else {
            layout.map.add(from, to, c, c);
        }
    }
    return layout;
}

// The remembered positions serve only rows being added; a row in another edit mode goes through
// copyPayment by name. Both paths must give the same values, so a change to the masking rule
// belongs in maskedCard.
void PaymentCopy::copy(const Recordset& from, Recordset& to) {
    if (to.editMode() != Recordset::EditMode::Adding) {
        copyPayment(from, to, m_columns);
        return;
    }
    const Layout& layout = m_forAdds.of(from, to, [&] { return match(from, to); });
    layout.map.copy(from, to);
    // Stays false when the column list holds no card column, in which case the map has copied
    // everything.
    if (layout.cardFrom >= 0) {
        const QVariant card = from.value(layout.cardFrom);
        to.setValue(layout.cardTo, FieldValue::isNull(card)
                                       ? card
                                       : QVariant(maskedCard(from.value(layout.payType).toString(),
                                                             card.toString())));
    }
}

// Positions matched for another column list are dropped before copying, since they would leave out
// or add fields. The list is kept for the next call.
void PaymentCopy::copy(const Recordset& from, Recordset& to, const QStringList& columns) {
    if (columns != m_columns) {
        m_columns = columns;
        m_forAdds = {};
    }
    copy(from, to);
}

// Compares the masked form of the new card number, as the stored one was masked when it was saved;
// comparing the raw number would report a change at every edit. Call it before the header is
// copied over the stored row.
bool methodChanged(const Recordset& stored, const Recordset& header) {
    const QVariant card =
        header.isNull(u"cardno")
            ? QVariant()
            : QVariant(maskedCard(header.text(u"PayType"), header.text(u"cardno")));
    return !sameText(stored.value(u"PayType"), header.value(u"PayType")) ||
           !sameText(stored.value(u"paysubtype"), header.value(u"paysubtype")) ||
           !sameText(stored.value(u"cardno"), card);
}

// lastCounter reads the counter back by cutting the document number off the front, so the number
// must stay the key's prefix.
QString lineKey(const QString& number, int counter) {
    return Posting::lineKey(number, counter, 5);
}

int lastCounter(Connection& db, const QString& lineTable, const QString& number, int last) {
    return lastCounter(db, lineTable, QStringLiteral("transnumseq"), QStringLiteral("transnum"),
                       number, last);
}

// Returns the highest counter in use, or `last` if that is higher. For number "1001" with keys
// "100100002" and "100100007" and a last of 3, the result is 7. Table and column names become part
// of the statement text, while the number is bound.
int lastCounter(Connection& db, const QString& table, const QString& keyColumn,
                const QString& ownerColumn, const QString& number, int last) {
    for (Recordset r =
             db.query(QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + table +
                          QStringLiteral(" WHERE ") + ownerColumn + QStringLiteral(" = ?"),
                      {number});
         !r.eof(); r.moveNext()) {
        const QString key = r.text(keyColumn);
        if (!key.startsWith(number))
            continue;
        bool ok = false;
        // An empty or non-numeric tail leaves ok false and the key is passed over. Leading zeros
        // do no harm: "00007" reads as 7.
        const int counter = key.mid(number.size()).toInt(&ok);
        if (ok && counter > last)
            last = counter;
    }
    return last;
}

namespace {

struct InvoiceTexts {
    QString read;      // the balance, read for update
    QString readOpen;  // the balance, what post-dated checks hold on it and the total, for update
    QString write;     // balance and payflag
};

// The statements of an invoice table, built once per table and engine (the locking read is the
// engine's) for the postings of this thread.
const InvoiceTexts& invoiceTexts(const Connection& db, const QString& table) {
    // Index 0 holds the SQLite texts and 1 those of any other engine. The returned reference
    // points into the hash, so use it before another table's texts are added, which may move the
    // entries.
    thread_local QHash<QString, InvoiceTexts> byEngine[2];
    QHash<QString, InvoiceTexts>& texts =
        byEngine[db.engine() == Connection::Engine::Sqlite ? 0 : 1];
    auto known = texts.constFind(table);
    if (known == texts.constEnd())
        known = texts.insert(
            table, {db.withLockingRead(QStringLiteral("SELECT balance FROM ") + table +
                                       QStringLiteral(" WHERE invno = ?")),
                    db.withLockingRead(QStringLiteral("SELECT balance, cm, total FROM ") + table +
                                       QStringLiteral(" WHERE invno = ?")),
                    QStringLiteral("UPDATE ") + table +
                        QStringLiteral(" SET balance = ?, payflag = ? WHERE invno = ?")});
    return *known;
}

// Stores the invoice's balance moved by `change` from the balance read for update.
Invoice storeInvoice(Connection& db, const Kind& kind, const InvoiceTexts& texts,
                     const QString& invno, Money balance, Money change, Rounding rounding) {
    // A positive change raises the open balance and a negative one pays it down.
    Invoice inv{balance, balance + change};
    // Remainders strictly between -100 and 100 raw units count as paid: 99 becomes zero, while 100
    // stays open. This has to precede the update below, where payflag is taken from the rounded
    // balance.
    if (rounding == Rounding::NearZero && inv.after > Money::fromRaw(-100) &&
        inv.after < Money::fromRaw(100))
        inv.after = Money();
    // The values bound as they stand, without a parameter list around them.
    static const std::vector<int> kWritten = {0, 1, 2};
    // Listed in the order of the statement's placeholders: balance, payflag, invno.
    const QVariant written[] = {QVariant::fromValue(inv.after), inv.after.isZero() ? 3 : 0, invno};
    // Anything other than exactly one updated row refuses the whole posting, so a payment cannot
    // be stored without its invoice having moved.
    if (db.executeRow(texts.write, written, kWritten) != 1)
        throw Posting::Refusal(invoiceNotFound(kind, invno));
    OpenItemBounds::label(db, kind.invoiceTable, invno, kind.invoiceLabel);
    return inv;
}

}  // namespace

// Moves a balance without looking at what is open or at the sign of a discount; payInvoice has
// those tests. The balance is read with a lock, so that no other posting changes it between this
// read and the write.
Invoice moveInvoice(Connection& db, const Kind& kind, const QString& invno, Money change,
                    Rounding rounding) {
    const InvoiceTexts& texts = invoiceTexts(db, kind.invoiceTable);
    const std::optional<QVariant> found = db.queryValue(texts.read, {invno});
    if (!found)
        throw Posting::Refusal(invoiceNotFound(kind, invno));
    return storeInvoice(db, kind, texts, invno, FieldValue::toMoney(*found), change, rounding);
}

QString overAppliedText(const Kind& kind, const QString& invno, Money open) {
    return kind.invoiceLabel + invno +
           QStringLiteral(
               " : the amount paid and the discount are more than its open balance of ") +
           open.format() + QStringLiteral("! Update canceled !");
}

QString discountSignText(const Kind& kind, const QString& invno, Money dc, Money total) {
    return kind.invoiceLabel + invno + QStringLiteral(" : a discount of ") + dc.format() +
           QStringLiteral(" is against its total of ") + total.format() +
           QStringLiteral("! Update canceled !");
}

// A discount must have the sign of the invoice total. On a negative total such as -50 a discount
// of -5 passes and 5 is refused; on a total of zero or more it is the reverse. A zero discount
// passes either way.
void refuseDiscountSign(const Kind& kind, const QString& invno, Money total, Money dc) {
    const bool against = total < Money() ? dc > Money() : dc < Money();
    if (against)
        throw Posting::Refusal(discountSignText(kind, invno, dc, total));
}

// Replaces what a line took from the invoice before with what it takes now. With a balance of 100,
// cm 20 and an old amount of 30, open is 110. A new amount of 90 with a discount of 5 takes 95, so
// the balance moves by 30 - 95 = -65 to 35. For a new line the org amounts must be zero.
Invoice payInvoice(Connection& db, const Kind& kind, const QString& invno, const LineChange& c) {
    const InvoiceTexts& texts = invoiceTexts(db, kind.invoiceTable);
    const Recordset found = db.query(texts.readOpen, {invno});
    if (found.eof())
        throw Posting::Refusal(invoiceNotFound(kind, invno));
    const Money balance = found.money(u"balance");
    // What is open to this line: the balance less what post-dated checks hold on the invoice,
    // with what the line took before given back.
    const Money open = balance - found.money(u"cm") + c.orgAmount + c.orgDc;
    const Money taken = c.amount + c.dc;
    refuseDiscountSign(kind, invno, found.money(u"total"), c.dc);
    // Tested only when the line takes more than before, so reducing a line works even on an
    // invoice that is already overdrawn. An excess under 100 raw units is let through; with
    // nothing held in cm, the NearZero rounding then brings the balance to zero.
    if (taken > c.orgAmount + c.orgDc && open - taken <= Money::fromRaw(-100))
        throw Posting::Refusal(overAppliedText(kind, invno, open));
    return storeInvoice(db, kind, texts, invno, balance, c.orgAmount + c.orgDc - taken,
                        Rounding::NearZero);
}

namespace {

// The walk's own columns of the line table, in the record set that adds its rows.
struct LineColumns {
    // Positions are tied to the record set they were found in. postLines therefore keeps one set
    // for the added rows and makes a fresh one for each stored row it opens.
    explicit LineColumns(const Recordset& row)
        : transnum(row, u"transnum"), transnumseq(row, u"transnumseq"), type(row, u"type") {}
    FieldAt transnum, transnumseq, type;
};

}  // namespace

// Brings the stored lines in step with the given ones: each line is added, rewritten, removed or
// skipped. Stored lines that are missing from `lines` are not touched; to remove one, send it with
// its stored key and a zero amount.
void postLines(Posting::Context& ctx, const LineWalk& walk, const Recordset& lines) {
    const Kind& kind = walk.kind;
    const LineRule& rule = walk.rule;
    // When false, which needs a new document, the line's own transnumseq supplies the counter for
    // its key. An edited document is always counted, so that new keys follow those already stored.
    const bool counted = !walk.newDocument || rule.numberAfterStored;
    // Starting from the stored keys as well as lastAutoNo keeps a new line from reusing a key,
    // even if lines were added after the form was loaded.
    int counter = counted ? lastCounter(ctx.db, kind.lineTable, ctx.number,
                                        walk.newDocument ? 0 : walk.lastAutoNo)
                          : 0;
    std::optional<Recordset> added;  // the rows of new lines, opened at the first of them
    std::optional<LineColumns> addedColumns;
    const QVariant number = ctx.number;
    const QVariant lineKind = kind.lineKind;
    Recordset l = lines;
    if (l.recordCount() > 0)
        l.moveFirst();
    // The caller's fields, found once for all its lines.
    FieldAt amount(u"amount"), storedKeyField(rule.storedKeyField), orgAmount(u"orgamount");
    // Looked up by index because a layout may lack these fields; a negative index means the amount
    // is taken as zero.
    const int dc = l.fieldIndex(u"dc");
    const int orgDc = l.fieldIndex(u"orgDC");
    for (; !l.eof(); l.moveNext()) {
        LineChange c;
        c.amount = amount.money(l);
        c.dc = dc >= 0 ? l.money(dc) : Money();
        // In a new document every line is added, whatever stored key it carries.
        const QString storedKey = walk.newDocument ? QString() : storedKeyField.text(l);
        std::optional<Recordset> stored;  // a new line opens none
        Recordset* row = nullptr;
        QString key;
        if (!storedKey.isEmpty()) {
            c.orgAmount = orgAmount.money(l);
            c.orgDc = orgDc >= 0 ? l.money(orgDc) : Money();
            // Compares with what the form loaded, before any row is opened. A line that passes is
            // skipped entirely: its row is not written and its effect is not called. With
            // unchangedNeedsMethod, a changed payment method forces a rewrite of every line, since
            // lines carry PayType and cardno too.
            const bool unchanged = c.amount == c.orgAmount &&
                                   (!rule.unchangedNeedsDc || c.dc == c.orgDc) &&
                                   (!rule.unchangedNeedsMethod || !walk.methodChanged);
            if (unchanged)
                continue;
            static const QString kStoredLine =
                QStringLiteral("transnum = ? AND transnumseq = ? AND type = ?");
            stored.emplace(ctx.db.openTable(kind.lineTable, ctx.db.withLockingRead(kStoredLine),
                                            {ctx.number, storedKey, kind.lineKind}));
            // Another user may have removed the line since the form loaded it. Going on would give
            // back an amount that the other change has already returned.
            if (stored->eof())
                throw DbError(DbError::Kind::Conflict, 3021,
                              QStringLiteral("The line %1 is no longer stored.").arg(storedKey));
            // What the line applied is what its stored row holds, whatever the form last saw.
            c.orgAmount = stored->money(u"amount");
            c.orgDc = stored->money(u"dc");
            row = &*stored;
            key = storedKey;
        } else {
            c.adding = true;
            if (!added) {
                added.emplace(ctx.db.openForAdd(kind.lineTable));
                addedColumns.emplace(*added);
            }
            added->addNew();
            row = &*added;
            // The counter moves even if the line is dropped below as empty, so keys can have gaps.
            key = lineKey(ctx.number, counted ? ++counter : l.toInt(u"transnumseq"));
        }
        const LineColumns columns = c.adding ? *addedColumns : LineColumns(*row);
        columns.transnum.set(*row, number);
        columns.transnumseq.set(*row, key);
        walk.fill(*row, l);
        // Set after fill, so the document's line kind stands whatever fill has copied into the
        // type.
        columns.type.set(*row, lineKind);
        // Must run before the zero test, because a removed line still has to give back its old
        // amount. An old 30 sent as 0 reaches payInvoice as a change of +30. The row is not yet
        // written, so a refusal here leaves it as it was.
        walk.effect(l, c);
        // With removalNeedsDc a line that has no amount but still a discount stays stored. An
        // empty new line is dropped only if the rule says so.
        const bool zero = c.amount.isZero() && (!rule.removalNeedsDc || c.dc.isZero());
        if (zero && (!c.adding || rule.dropEmptyNewLines)) {
            // A stored line sent with nothing on it leaves the document (its invoice got its
            // amount back above); an application line of nothing is not stored at all.
            row->cancelUpdate();
            if (!c.adding)
                row->deleteRecord();
            continue;
        }
        row->update();
    }
}

// Copies the header and saves it, then posts the lines; `effect` does whatever a line means for
// its invoice. It is meant to be called from the write step of run, which has prepared ctx.row.
void postPayment(
    Posting::Context& ctx, const Kind& kind, const LineRule& rule, const QStringList& headerColumns,
    const Recordset& header, const Recordset& lines, int lastAutoNo,
    const std::function<void(const Recordset& line, const LineChange& change)>& effect) {
    // Has to be worked out before the copy below overwrites the stored method in ctx.row.
    const bool changed = !ctx.adding && methodChanged(ctx.row, header);
    // Matched by name once per thread, as long as the columns and the record sets' fields stay.
    thread_local PaymentCopy headerCopy;
    headerCopy.copy(header, ctx.row, headerColumns);
    ctx.saveRow();
    LineWalk walk{kind, rule, ctx.adding, changed, lastAutoNo, {}, effect};
    thread_local PaymentCopy copy(kPaymentLineColumns);
    // The header's date, read at the first line; the added rows' columns found at the first of
    // them.
    std::optional<QVariant> paydate;
    std::optional<std::pair<FieldAt, FieldAt>> addedColumns;
    const QVariant unpaid = 0;
    // Called by postLines once for each line it writes, after the keys are set. It captures locals
    // of this function by reference, so the walk must not outlive the call.
    walk.fill = [&](Recordset& row, const Recordset& line) {
        copy.copy(line, row);
        if (!paydate)
            paydate = header.value(u"paymentdate");
        // The positions are reused for added rows, which share one record set. Each stored line
        // comes in a record set of its own, so its positions are looked up again.
        const bool adding = row.editMode() == Recordset::EditMode::Adding;
        if (adding && !addedColumns)
            addedColumns.emplace(FieldAt(row, u"paydate"), FieldAt(row, u"payflag"));
        const auto columns =
            adding ? *addedColumns : std::pair(FieldAt(row, u"paydate"), FieldAt(row, u"payflag"));
        // Lines repeat the header's payment date. A line skipped as unchanged does not reach this
        // point and keeps the date it has.
        columns.first.set(row, *paydate);
        columns.second.set(row, unpaid);
    };
    postLines(ctx, walk, lines);
}

// Everything is archived before the delete at the end, since the archive rows are copied from the
// live ones. giveBack sees each stored line once and has to undo its effect on the invoice; an
// exception from it stops the void before anything is deleted.
void voidDocument(Posting::Context& ctx, const Kind& kind, const QStringList& archivedHeader,
                  const QStringList& archivedLine, const QString& voidMemo, const QString& userId,
                  const std::function<void(const Recordset& line)>& giveBack) {
    archiveHeader(ctx.db, kind.headerArchive, ctx.row, archivedHeader, voidMemo, userId);
    Recordset archive = ctx.db.openForAdd(kind.lineArchive);
    for (Recordset l = storedLines(ctx.db, kind.lineTable, ctx.number, kind.lineKind); !l.eof();
         l.moveNext()) {
        giveBack(l);
        archiveLine(archive, l, archivedLine);
    }
    deleteDocument(ctx.db, kind, ctx.number);
}

// Both number and type are needed to pick the document, as postLines and deleteDocument also do.
// The order is that of the key text.
Recordset storedLines(Connection& db, const QString& lineTable, const QString& number,
                      const QString& lineKind) {
    return db.openTable(lineTable, QStringLiteral("transnum = ? AND type = ? ORDER BY transnumseq"),
                        {number, lineKind});
}

// The void's own memo, time and user are written after the copied columns, so they win if
// `columns` names them too.
void archiveHeader(Connection& db, const QString& archiveTable, const Recordset& stored,
                   const QStringList& columns, const QString& voidMemo, const QString& userId) {
    Recordset archive = db.openForAdd(archiveTable);
    archive.addNew();
    for (const QString& c : columns)
        archive.setValue(c, stored.value(c));
    // The clock is read once, so the input and void stamps of the row agree to the moment.
    const QDateTime now = Clock::now();
    archive.setValue(u"Memo", voidMemo);
    archive.setValue(u"inputdate", now.date());
    archive.setValue(u"inputtime", now.time());
    archive.setValue(u"userid", userId);
    // The archives of this database also carry the stamp in their void columns.
    if (archive.hasField(u"voiddate")) {
        archive.setValue(u"voiddate", now.date());
        archive.setValue(u"voidtime", now.time());
        archive.setValue(u"voiduser", userId);
    }
    archive.update();
}

// The archive must have been opened for adding; voidDocument reuses one record set for all lines.
void archiveLine(Recordset& archive, const Recordset& line, const QStringList& columns) {
    archive.addNew();
    for (const QString& c : columns)
        archive.setValue(c, line.value(c));
    archive.update();
}

// Deletes the lines and then the header. How many lines went is not checked, as a document may
// have none.
void deleteDocument(Connection& db, const Kind& kind, const QString& number) {
    db.execute(QStringLiteral("DELETE FROM ") + kind.lineTable +
                   QStringLiteral(" WHERE transnum = ? AND type = ?"),
               {number, kind.lineKind});
    // Exactly one header must go. Otherwise the refusal ends the void, which covers a document
    // someone else has removed in the meantime.
    if (db.execute(QStringLiteral("DELETE FROM ") + kind.setup.table +
                       QStringLiteral(" WHERE transnum = ? AND type = ?"),
                   {number, headerKind(kind)}) != 1)
        throw Posting::Refusal(Posting::kNotFoundVoid);
}

// Raises the leading digits by one and keeps the rest: "0099A" splits into "0099" and "A", 99
// becomes 100, one zero restores the width, and the result is "0100A". "999" grows to "1000".
// Working on text means that long numbers cannot overflow.
QString nextCheckNumber(const QString& nextno) {
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, which the
    // character arithmetic in incremented relies on.
    while (digits < nextno.size() && nextno[digits].isDigit() && nextno[digits].unicode() < 128)
        ++digits;
    // Without leading digits there is nothing to count, and the unchanged text tells
    // useCheckNumber to leave the bank alone.
    if (digits == 0)
        return nextno;
    const QString lead = nextno.left(digits);
    // Stops before the last digit so that one is left to raise: "000" gives "0", then "1", and
    // with its zeros "001".
    qsizetype zeros = 0;
    while (zeros < lead.size() - 1 && lead[zeros] == u'0')
        ++zeros;
    const QString n = incremented(lead.mid(zeros));
    // Keep the width with the leading zeros; a number that outgrows it is written in full.
    const QString head = n.size() < lead.size() ? lead.left(lead.size() - n.size()) : QString();
    return head + n + nextno.mid(digits);
}

// The lock makes two postings on the same bank account take their check numbers one after the
// other. An unknown bank gives an empty record set.
Recordset bankCheckNumber(Connection& db, const QString& bankId) {
    static const QString kRead = QStringLiteral("SELECT nextno FROM glacct WHERE uid = ?");
    return db.query(db.withLockingRead(kRead), {bankId});
}

void useCheckNumber(Connection& db, const QString& bankId, const QString& checkNo) {
    useCheckNumber(db, bankId, bankCheckNumber(db, bankId), checkNo);
}

// Moves the bank's next check number on, provided the check just used is that number. `bank` is
// the row read earlier by bankCheckNumber, which lets a caller that already holds it avoid a
// second read.
void useCheckNumber(Connection& db, const QString& bankId, const Recordset& bank,
                    const QString& checkNo) {
    if (bank.eof())
        return;
    const QString nextno = bank.text(u"nextno");
    // A number typed by hand that differs from the next one leaves the sequence alone. The
    // comparison is on text, so "100" does not match "0100".
    if (nextno.isEmpty() || nextno != checkNo)
        return;
    const QString moved = nextCheckNumber(nextno);
    if (moved == nextno)
        return;
    // The old number in the condition guards against a change made since `bank` was read: the
    // update then finds no row and is reported as a conflict, not written over the newer number.
    static const QString kMove =
        QStringLiteral("UPDATE glacct SET nextno = ? WHERE uid = ? AND nextno = ?");
    if (db.execute(kMove, {moved, bankId, nextno}) != 1)
        throw DbError(DbError::Kind::Conflict, 3197,
                      QStringLiteral("The next check number of bank %1 was changed by another "
                                     "workstation.")
                          .arg(bankId));
}

}  // namespace CashPosting
