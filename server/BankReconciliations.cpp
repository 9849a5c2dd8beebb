// Bank reconciliations: the reconciliation row, the statement's charges and income as one
// journal entry, and the cleared marks of every transaction the reconciliation listed.
#include <array>
#include <vector>

#include "base/FieldAt.h"
#include "server/BankFrame.h"
#include "server/PostingRights.h"

namespace {

const QString kComment = QStringLiteral("Bank Reconcile Journal");
const QString kType = QStringLiteral("BANKREC");

// Where a listed transaction lives, by its list (money in "dr", money out) and its type. A row
// with no types takes every type that the rows before it of the same list did not name.
struct Route {
    bool moneyIn;
    std::array<const char*, 2> types;
    const char* table;
    const char* key;
};

constexpr std::array<Route, 6> kRoutes = {{
    {true, {"DEPOSIT", nullptr}, "bankdeposit", "transnumseq"},
    {true, {"BOUNCE", nullptr}, "arpayheader", "transnum"},
    {true, {nullptr, nullptr}, "gljournaldetail", "autonum"},
    {false, {"PAY", "PRE"}, "apcheck", "transnum"},
    {false, {"TRANSFER", "BANKBEGBAL"}, "gljournaldetail", "autonum"},
    {false, {nullptr, nullptr}, "apcheck", "transnum"},
}};

const Route& routeOf(const QString& drcr, const QString& type) {
    const bool moneyIn = drcr.compare(QLatin1String("dr"), Qt::CaseInsensitive) == 0;
    for (const Route& r : kRoutes) {
        if (r.moneyIn != moneyIn)
            continue;
        if (!r.types[0])
            return r;
        for (const char* t : r.types)
            if (t && type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                return r;
    }
    Q_UNREACHABLE();
}

// The mark statement of each route, built once: a reconciliation marks thousands of rows.
const QString& markText(const Route& route) {
    static const std::array<QString, kRoutes.size()> texts = [] {
        std::array<QString, kRoutes.size()> t;
        for (std::size_t i = 0; i < kRoutes.size(); ++i)
            t[i] = QStringLiteral("UPDATE ") + QLatin1String(kRoutes[i].table) +
                   QStringLiteral(" SET bposted = ?, btransnum = ? WHERE ") +
                   QLatin1String(kRoutes[i].key) + QStringLiteral(" = ?");
        return t;
    }();
    return texts[std::size_t(&route - kRoutes.data())];
}

// Charges and income are read as numbers; a value the form did not give fails the save.
Money amountOf(const Recordset& header, QStringView column) {
    if (header.isNull(column))
        throw DbError(DbError::Kind::Other, 94,
                      QStringLiteral("Invalid use of Null (") + column.toString() + u')');
    return header.money(column).roundedToCents();
}

struct JournalLine {
    QString account;
    QString description;
    Money debit;
    Money credit;
};

void writeJournal(Connection& db, const Recordset& header, const QString& number, Money sc,
                  Money oc, Money oi) {
    const QString account = header.text(u"accountno");
    const QVariant date = header.value(u"statementdate");
    Recordset entry = db.openForAdd(QStringLiteral("gljournal"));
    entry.addNew();
    const Money net = sc + oc - oi;
    entry.setValue(u"entryno", number);
    entry.setValue(u"postingdate", date);
    entry.setValue(u"postingamount", QVariant::fromValue(net < Money() ? -net : net));
    entry.setValue(u"postingcomment", kComment);
    entry.setValue(u"type", kType);
    entry.setValue(u"inputdate", header.value(u"inputdate"));
    entry.setValue(u"inputtime", header.value(u"inputtime"));
    entry.setValue(u"userid", header.value(u"userid"));
    entry.update();

    std::vector<JournalLine> lines;
    if (!sc.isZero() || !oc.isZero())
        lines.push_back({account, QStringLiteral("Bank (Service/Other) Charge"), {}, sc + oc});
    if (!sc.isZero())
        lines.push_back(
            {QStringLiteral("SERVICECHR"), QStringLiteral("Bank Service Charge"), sc, {}});
    if (!oc.isZero())
        lines.push_back({QStringLiteral("OTHERCHR"), QStringLiteral("Bank Other Charge"), oc, {}});
    if (!oi.isZero()) {
        lines.push_back({account, QStringLiteral("Bank Other Income"), oi, {}});
        lines.push_back({QStringLiteral("OTHERINC"), QStringLiteral("Bank Other Income"), {}, oi});
    }
    Recordset detail = db.openForAdd(QStringLiteral("gljournaldetail"));
    int counter = 1;
    for (const JournalLine& l : lines) {
        detail.addNew();
        detail.setValue(u"autonum", Posting::lineKey(number, counter++));
        detail.setValue(u"entryno", number);
        detail.setValue(u"glacct", l.account);
        detail.setValue(u"description", l.description);
        detail.setValue(u"debit", QVariant::fromValue(l.debit));
        detail.setValue(u"credit", QVariant::fromValue(l.credit));
        detail.setValue(u"postingcomment", kComment);
        detail.setValue(u"postingdate", date);
        detail.setValue(u"type", kType);
        // The reconciliation's own lines are cleared by the statement that brings them.
        detail.setValue(u"bposted", 1);
        detail.update();
    }
}

// The listed lines' fields, found once for the reconciliation.
struct ListedFields {
    explicit ListedFields(const Recordset& lines)
        : type(lines, u"Type"), transnum(lines, u"transnum"), drcr(lines, u"drcr") {}
    FieldAt type, transnum, drcr;
};

void markListed(Connection& db, const Recordset& line, const ListedFields& f,
                const QVariant& number) {
    const QString type = f.type.text(line);
    const QString source = f.transnum.text(line);
    const Route& r = routeOf(f.drcr.text(line), type);
    // The values bound as they stand, without a parameter list around them.
    static const std::vector<int> kMark = {0, 1, 2};
    const QVariant mark[] = {line.toInt(u"cleared") == 1 ? 1 : 0, number, source};
    const int changed = db.executeRow(markText(r), mark, kMark);
    if (changed == 0)
        throw Posting::Refusal(QStringLiteral("Source Transaction No : ") + source +
                               QStringLiteral(" Transaction Type : ") + type +
                               QStringLiteral(" not found! Check this transaction then try "
                                              "again!"));
}

}  // namespace

QString clsServer::Update_Bankrec(QString& argUnique, const Recordset& rsHeader,
                                  const Recordset& rsDetail) {
    const PostingRights::Operation operation(*this, __func__);
    // A reconciliation is always new.
    return BankFrame::run(
        *this, BankFrame::Op::Reconciliation, argUnique, 1, rsHeader, [&](Posting::Context& ctx) {
            Recordset header = rsHeader;
            header.moveFirst();
            ctx.copy(header, {QStringLiteral("accountno"), QStringLiteral("Description"),
                              QStringLiteral("endbal"), QStringLiteral("statementdate"),
                              QStringLiteral("reference"), QStringLiteral("inputdate"),
                              QStringLiteral("inputtime"), QStringLiteral("userid")});
            ctx.saveRow();
            const Money sc = amountOf(header, u"ServiceCharge");
            const Money oc = amountOf(header, u"OtherCharge");
            const Money oi = amountOf(header, u"OtherIncome");
            if (!sc.isZero() || !oc.isZero() || !oi.isZero())
                writeJournal(ctx.db, header, ctx.number, sc, oc, oi);

            Recordset lines = rsDetail;
            const ListedFields fields(lines);
            const QVariant number = ctx.number;
            lines.moveFirst();
            do {  // a reconciliation that lists nothing fails at its first line
                markListed(ctx.db, lines, fields, number);
                lines.moveNext();
            } while (!lines.eof());
        });
}
