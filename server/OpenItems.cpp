// The open-item document posting and its void, shared by the four receivables and payables
// documents with account lines; each document is a member record of this file.
#include "server/OpenItems.h"

#include <map>
#include <optional>
#include <utility>

#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/SalesDocuments.h"

namespace OpenItems {

const Ledger kReceivables{QStringLiteral("soinv"), QStringLiteral("arinvdetail"),
                          QStringLiteral("arinvflag"), QStringLiteral("arpay"), true};
const Ledger kPayables{QStringLiteral("poinv"), QStringLiteral("apinvdetail"),
                       QStringLiteral("apinvflag"), QStringLiteral("appay"), false};

const Member kArInvoice{kReceivables,
                        QStringLiteral("INV"),
                        QStringLiteral("no_arinvoice"),
                        QStringLiteral("A/R Debit Invoice No."),
                        QStringLiteral("A/R Debit Invoice Entry"),
                        QStringLiteral("A/R Debit Invoice No."),
                        QStringLiteral("A/R Debit Invoice"),
                        QString(),
                        QStringLiteral("A/R Debit Invoice No."),
                        QStringLiteral("A/R Debit Invoice No.")};
// The credit memo names its key in two letter cases: "memo" where the posting releases the lock
// and the void reports a failure, "Memo" in the other two places.
const Member kArCreditMemo{kReceivables,
                           QStringLiteral("C/M"),
                           QStringLiteral("no_salescm"),
                           QStringLiteral("Credit memo No."),
                           QStringLiteral("Credit Memo Entry"),
                           QStringLiteral("Credit Memo No."),
                           QStringLiteral("Credit Memo"),
                           QStringLiteral("C/A"),
                           QStringLiteral("Credit Memo No."),
                           QStringLiteral("Credit memo No.")};
const Member kApInvoice{kPayables,
                        QStringLiteral("INV"),
                        QStringLiteral("no_apinvoice"),
                        QStringLiteral("A/P Invoice No."),
                        QStringLiteral("A/P Invoice Entry"),
                        QStringLiteral("A/P Invoice No."),
                        QStringLiteral("A/P Invoice"),
                        QString(),
                        QStringLiteral("A/P Invoice No."),
                        QStringLiteral("A/P Invoice No.")};
const Member kApDebitMemo{kPayables,
                          QStringLiteral("D/M"),
                          QStringLiteral("no_purchasedm"),
                          QStringLiteral("A/P Debit Memo No."),
                          QStringLiteral("A/P Debit Memo Entry"),
                          QStringLiteral("A/P Debit Memo No."),
                          QStringLiteral("A/P Debit Memo"),
                          QStringLiteral("D/A"),
                          QStringLiteral("A/P Debit Memo No."),
                          QStringLiteral("A/P Debit Memo No."),
                          false};

namespace {

// The lines by which a refund pays out of a credit document name it in invno.
const QString kRefundType = QStringLiteral("RFN");

// Header fields both ledgers copy by name.
const QStringList kCommonHeader = {
    QStringLiteral("custno"),       QStringLiteral("badressname"), QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),    QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),         QStringLiteral("bcountry"),    QStringLiteral("sadressname"),
    QStringLiteral("saddress1"),    QStringLiteral("saddress2"),   QStringLiteral("scity"),
    QStringLiteral("sstate"),       QStringLiteral("szip"),        QStringLiteral("scountry"),
    QStringLiteral("sono"),         QStringLiteral("invdate"),     QStringLiteral("freight"),
    QStringLiteral("tax"),          QStringLiteral("amount"),      QStringLiteral("dc"),
    QStringLiteral("dcamtentered"), QStringLiteral("total"),       QStringLiteral("inputdate"),
    QStringLiteral("inputtime"),    QStringLiteral("userid"),      QStringLiteral("memo"),
    QStringLiteral("terms"),        QStringLiteral("salesman"),    QStringLiteral("shipvia"),
    QStringLiteral("ordtype"),      QStringLiteral("ordstatus"),   QStringLiteral("custpo"),
    QStringLiteral("taxrate"),      QStringLiteral("fob"),         QStringLiteral("remark"),
};
// Receivables documents carry the sales invoice's commission and reference fields as well;
// their due and discount dates are the document date.
const QStringList kReceivablesHeader = {
    QStringLiteral("tdcpercent"), QStringLiteral("housefactor"),  QStringLiteral("commission"),
    QStringLiteral("ordtyperef"), QStringLiteral("ordstatusref"), QStringLiteral("seasoncode"),
    QStringLiteral("deptcode"),   QStringLiteral("commrate1"),    QStringLiteral("commrate2"),
    QStringLiteral("commrate3"),  QStringLiteral("salesman2"),    QStringLiteral("salesman3"),
};
// Payables documents take their due and discount dates from the form.
const QStringList kPayablesHeader = {QStringLiteral("duedate"), QStringLiteral("dcdate")};

const QStringList kLineColumns = {QStringLiteral("acctno"), QStringLiteral("acctname"),
                                  QStringLiteral("amount"), QStringLiteral("invdate"),
                                  QStringLiteral("linenum")};

const QStringList kOrderColumns = {QStringLiteral("sono"), QStringLiteral("ordtype"),
                                   QStringLiteral("ordstatus")};

QStringList headerColumns(const Ledger& ledger) {
    return kCommonHeader + (ledger.receivables ? kReceivablesHeader : kPayablesHeader);
}

// The columns the void archive copies from the stored row: what the posting writes, without
// the memo (the archive holds the void memo), the kind flag and the payment flag.
QStringList archiveColumns(const Member& m) {
    QStringList columns = headerColumns(m.ledger);
    columns.removeAll(QStringLiteral("memo"));
    columns += {QStringLiteral("invno"), QStringLiteral("orddate"), QStringLiteral("balance"),
                QStringLiteral("type")};
    if (m.ledger.receivables)
        columns += {QStringLiteral("duedate"), QStringLiteral("dcdate")};
    else
        columns += {QStringLiteral("tdcpercent"), QStringLiteral("commission")};
    if (!m.archiveKeepsOrder) {
        for (const QString& c : kOrderColumns)
            columns.removeAll(c);
    }
    return columns;
}

QString kindFilter(const Member& m) {
    return m.ledger.flagColumn + QStringLiteral(" = 1 AND type = ?");
}

Posting::Setup setupOf(const Member& m, bool voiding) {
    Posting::Setup s;
    s.table = m.ledger.headerTable;
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = m.numberSource;
    s.keyCaption = voiding ? m.voidFailureCaption : m.failureCaption;
    s.lockCaption = voiding ? m.voidLockCaption : m.lockCaption;
    s.formCaption = m.formCaption;
    s.dateColumn = QStringLiteral("invdate");
    s.arRelated = m.ledger.receivables;
    s.apRelated = !m.ledger.receivables;
    s.kindFilter = kindFilter(m);
    s.kindParams = {m.type};
    return s;
}

// The stored document as it stands inside the transaction, read for update.
Recordset lockedDocument(Connection& db, const Member& m, const QString& columns,
                         const QString& number) {
    Recordset r = db.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                               m.ledger.headerTable + QStringLiteral(" WHERE invno = ? AND ") +
                               kindFilter(m) + db.lockingRead(),
                           {number, m.type});
    if (r.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

// The header's columns matched between the caller's header and the target row, kept for the
// next document over the same two field lists: a form posts document after document with one
// header layout, and matching its columns by name twice a document was a good part of the
// posting's own work. The kept lists hold on to their memory, so that another list is never
// taken for them at the same address.
const ColumnMap& headerMap(const Recordset& header, const Recordset& row, const Ledger& ledger) {
    struct Kept {
        FieldList from, to;
        const Ledger* ledger = nullptr;
        ColumnMap map;
    };
    thread_local Kept kept;
    const auto same = [](const FieldList& a, const FieldList& b) {
        return a.constData() == b.constData() && a.size() == b.size();
    };
    if (kept.ledger != &ledger || !same(kept.from, header.fields()) ||
        !same(kept.to, row.fields())) {
        ColumnMap map(header, row, headerColumns(ledger));
        kept = {header.fields(), row.fields(), &ledger, std::move(map)};
    }
    return kept.map;
}

void writeHeader(Posting::Context& ctx, const Member& m, const Recordset& header) {
    Recordset& row = ctx.row;
    Money balance;
    if (ctx.adding) {
        balance = header.money(u"balance");
    } else {
        // An edit keeps what payments have taken off: the balance moves by the change of the
        // total, from the values stored now.
        const Recordset stored =
            lockedDocument(ctx.db, m, QStringLiteral("balance, total"), ctx.number);
        balance = stored.money(u"balance") + header.money(u"total") - stored.money(u"total");
    }
    balance = balance.openBalance();

    headerMap(header, row, m.ledger).copy(header, row);
    const QVariant date = header.value(u"invdate");
    row.setValue(u"orddate", date);
    if (m.ledger.receivables) {
        row.setValue(u"duedate", date);
        row.setValue(u"dcdate", date);
    }
    row.setValue(u"balance", QVariant::fromValue(balance));
    row.setValue(u"payflag", balance.isZero() ? 3 : 0);
    row.setValue(u"type", m.type);
    row.setValue(m.ledger.flagColumn, 1);
    ctx.saveRow();
}

void writeLines(Posting::Context& ctx, const Member& m, const Recordset& callerLines,
                int lastAutoNo) {
    Recordset lines = callerLines;
    if (lines.recordCount() == 0)
        return;
    static const QStringList kAmount{QStringLiteral("amount")};
    int counter = ctx.adding ? 0 : lastAutoNo;
    // A new document keeps one set open for all its lines.
    std::optional<Recordset> added;
    std::optional<ColumnMap> map;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const auto action =
            Posting::classifyLine(ctx.adding, lines, ctx.number, counter, kAmount, false);
        if (action.kind == Posting::LineAction::Skip)
            continue;
        Recordset* target = nullptr;
        Recordset stored;
        if (action.kind == Posting::LineAction::Add) {
            if (!added) {
                added.emplace(ctx.db.openForAdd(m.ledger.lineTable));
                map.emplace(lines, *added, kLineColumns);
            }
            added->addNew();
            map->copy(lines, *added);
            target = &*added;
        } else {
            // Only a line of this document is changed by its key.
            stored =
                ctx.db.openTable(m.ledger.lineTable,
                                 QStringLiteral("autonum = ? AND invno = ?") + ctx.db.lockingRead(),
                                 {action.autonum, ctx.number});
            if (stored.eof())
                throw Posting::Refusal(Posting::kNotFoundUpdate);
            if (action.kind == Posting::LineAction::Remove) {
                stored.deleteRecord();
                continue;
            }
            ColumnMap(lines, stored, kLineColumns).copy(lines, stored);
            target = &stored;
        }
        target->setValue(u"autonum", action.autonum);
        target->setValue(u"invno", ctx.number);
        target->update();
    }
}

// The first of the lines the condition selects, in register order.
void refuseWhileLine(Connection& db, const QString& lineTable, const QString& condition,
                     const QVariantList& params, const QString& documentName) {
    const Recordset line = db.query(
        QStringLiteral("SELECT transnum, type FROM ") + lineTable + QStringLiteral(" WHERE ") +
            condition + QStringLiteral(" ORDER BY transnum, transnumseq") + sql::limit(1),
        params);
    if (line.eof())
        return;
    throw Posting::Refusal(QStringLiteral("There's a transaction associated with this ") +
                           documentName + QStringLiteral(". Transaction # : ") +
                           line.text(u"transnum") + QStringLiteral(" , Transaction Type : ") +
                           line.text(u"type") + QStringLiteral(". This ") + documentName +
                           QStringLiteral(" cannot be voided!"));
}

}  // namespace

void refuseWhileNamed(Connection& db, const QString& lineTable, const QString& documentName,
                      const QString& number) {
    refuseWhileLine(db, lineTable, QStringLiteral("invno = ?"), {number}, documentName);
}

void refuseWhileMemoSettled(Connection& db, const QString& lineTable,
                            const QString& applicationType, const QString& documentName,
                            const QString& number) {
    // A payment or deposit that happens to carry the memo's number is no line of the memo.
    refuseWhileLine(db, lineTable,
                    QStringLiteral("(transnum = ? AND type = ?) OR (invno = ? AND type = ?)"),
                    {number, applicationType, number, kRefundType}, documentName);
}

QString post(clsServer& server, const Member& member, QString& argUnique, int argdbFlag,
             const Recordset& header, const Recordset& lines, int argLastAutoNo) {
    return Posting::run(server, setupOf(member, false), argUnique, argdbFlag, header,
                        [&](Posting::Context& ctx) {
                            writeHeader(ctx, member, header);
                            writeLines(ctx, member, lines, argLastAutoNo);
                        });
}

QString voidDocument(clsServer& server, const Member& member, const QString& argUnique,
                     const QString& argVoidMemo, const QString& argUserId) {
    const Ledger& ledger = member.ledger;
    return Posting::runVoid(
        server, setupOf(member, true), argUnique, Posting::kNotFoundUpdate,
        [&](Posting::Context& ctx) {
            const Recordset stored =
                lockedDocument(ctx.db, member, QStringLiteral("*"), ctx.number);
            // Payments, applications and refunds are voided before the document they settle.
            if (member.applicationType.isEmpty())
                refuseWhileNamed(ctx.db, ledger.paymentTable, member.documentName, ctx.number);
            else
                refuseWhileMemoSettled(ctx.db, ledger.paymentTable, member.applicationType,
                                       member.documentName, ctx.number);

            Recordset archive = ctx.db.openForAdd(ledger.headerTable + QStringLiteral("void"));
            archive.addNew();
            // Matched by name once per kind of document, as long as the tables' columns stay.
            thread_local std::map<const Member*, KeptLayout<ColumnMap>> kept;
            kept[&member]
                .of(stored, archive,
                    [&] { return ColumnMap(stored, archive, archiveColumns(member)); })
                .copy(stored, archive);
            if (!member.archiveKeepsOrder)
                archive.setValue(u"sono", QString());
            archive.setValue(ledger.flagColumn, 1);
            Posting::stampVoid(archive, argVoidMemo, argUserId);
            archive.update();

            if (ctx.db.execute(QStringLiteral("DELETE FROM ") + ledger.headerTable +
                                   QStringLiteral(" WHERE invno = ? AND ") + kindFilter(member),
                               {ctx.number, member.type}) != 1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
            ctx.db.execute(QStringLiteral("DELETE FROM ") + ledger.lineTable +
                               QStringLiteral(" WHERE invno = ?"),
                           {ctx.number});
        });
}

}  // namespace OpenItems
