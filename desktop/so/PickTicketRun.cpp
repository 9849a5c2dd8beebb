/*
 * Turns picking criteria into SQL conditions and builds a batch of tickets from the orders that
 * match. The build reads the orders, their lines and the open tickets in three queries up front,
 * then walks the orders and asks the allocation for a quantity line by line. Picked lines and
 * their header go into in-memory record sets joined by a provisional ticket number. The allocation
 * carries state from one order to the next, so the sort choice also decides the sequence in which
 * orders reach it. The build itself writes nothing to the database.
 */
#include "desktop/so/PickTicketRun.h"

#include <QHash>

#include "base/Clock.h"
#include "base/Money.h"
#include "base/SqlText.h"
#include "desktop/ServerRead.h"
#include "desktop/so/OrderDiscounts.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"

namespace pickrun {

namespace {

// The customer columns of the filter fields, by their positions in the form's list.
constexpr const char* kFilterColumns[] = {
    "customer.uid",         "customer.uname", "customer.tel",        "customer.city",
    "customer.st",          "customer.zip",   "customer.country",    "customer.contact",
    "customer.salesperson", "customer.terms", "customer.pricelevel", "customer.custom1",
    "customer.custom2"};

// The keys of the sort choices, by position; the order number last in each.
constexpr const char* kSortKeys[] = {"so.invno",
                                     "customer.city, so.invno",
                                     "customer.st, so.invno",
                                     "customer.country, so.invno",
                                     "so.salesman, so.invno",
                                     "customer.pricelevel, so.invno",
                                     "customer.custom1, so.invno",
                                     "customer.custom2, so.invno",
                                     "so.invdate, so.invno",
                                     "so.orddate, so.invno"};

// The conditions built below name columns of both so and customer, so a statement that takes them
// has to join both tables under these names.
constexpr const char* kJoin = " FROM so INNER JOIN customer ON so.custno = customer.uid";

// Text and values are appended together because the placeholders are matched by position.
// Appending one without the other would shift the values that follow.
void add(Condition& to, const Condition& more) {
    to.text += more.text;
    to.params += more.params;
}

QVariant money(Money m) {
    return QVariant::fromValue(m);
}

}  // namespace

// Gives one condition with its values trimmed. For example connector "and", field 3, operator 0
// and the value " New " give " and customer.city LIKE ?" plus the escape clause, with a prefix
// pattern made from "New".
Condition buildCustomerFilter(const QString& connector, int field, int op, const QString& value1,
                              const QString& value2) {
    // Keeps the index into kFilterColumns in bounds and also drops a filter whose field or
    // operator is still at its unset value of -1.
    if (field < 0 || field >= int(std::size(kFilterColumns)) || op < 0 || op > 2)
        return {};
    Condition c;
    // Anything other than exactly "where" is taken as "and". The column name comes from the fixed
    // table, while the typed values travel as parameters.
    c.text = (connector == u"where" ? QStringLiteral(" where ") : QStringLiteral(" and ")) +
             QString::fromLatin1(kFilterColumns[field]);
    switch (op) {
        case 0:
            c.text += QStringLiteral(" LIKE ?") + sql::likeEscape();
            c.params << sql::likePrefix(value1.trimmed());
            break;
        case 1:
            c.text += QStringLiteral(" = ?");
            c.params << value1.trimmed();
            break;
        // The check at the top leaves operator 2 as the sole value that can arrive here.
        default:
            c.text += QStringLiteral(" BETWEEN ? AND ?");
            c.params << value1.trimmed() << value2.trimmed();
            break;
    }
    return c;
}

Condition orderSelection(const Criteria& criteria) {
    // This condition is present for every choice of criteria, so whatever follows can start with
    // AND. A customer range with a ship limit, for instance, gives three placeholders and three
    // values in that order: from, to, limit.
    Condition c{QStringLiteral(" WHERE so.payflag < 3"), {}};
    switch (criteria.customers) {
        case Criteria::Customers::All:
            break;
        case Criteria::Customers::Range:
            add(c, {QStringLiteral(" AND customer.uid BETWEEN ? AND ?"),
                    {criteria.customerFrom, criteria.customerTo}});
            break;
        case Criteria::Customers::Filter:
            // Incomplete filters are passed over, so a half-filled row does not narrow the choice.
            // Two complete ones must both hold.
            for (const Criteria::Filter& f : criteria.filter)
                if (f.complete())
                    add(c, buildCustomerFilter(QStringLiteral("and"), f.field, f.op, f.value1,
                                               f.value2));
            break;
    }
    if (criteria.orderRange)
        add(c, {QStringLiteral(" AND so.invno BETWEEN ? AND ?"),
                {criteria.orderFrom, criteria.orderTo}});
    if (criteria.shipLimit)
        add(c, {QStringLiteral(" AND so.orddate <= ?"), {*criteria.shipLimit}});
    return c;
}

// Orders are visited in the chosen sort, and an order becomes a ticket when at least one of its
// lines gets a quantity. With no orders, or none that yields a line, the batch comes back with
// empty record sets and a count of 0.
Batch build(clsServer& server, const Criteria& criteria, PickAllocation& allocation,
            const QString& userId, const Hooks& hooks) {
    Batch batch{Recordset::inMemory(forms::salesHeaderFields()),
                Recordset::inMemory(forms::salesLineFields()), 0};
    // With nothing to allocate no ticket could arise, so the database is not read at all.
    if (allocation.isEmpty())
        return batch;
    const Condition where = orderSelection(criteria);
    // A sort position outside the table falls back to the first key, the order number.
    const QString sort = QString::fromLatin1(
        kSortKeys[criteria.sort >= 0 && criteria.sort < int(std::size(kSortKeys)) ? criteria.sort
                                                                                  : 0]);
    Recordset orders = desk::readOrFail(server,
                                        QStringLiteral("SELECT so.*") + QLatin1String(kJoin) +
                                            where.text + QStringLiteral(" ORDER BY ") + sort,
                                        where.params);
    if (orders.eof())
        return batch;
    // Every line of the chosen orders at once, each order's lines together in line order.
    Recordset lines =
        desk::readOrFail(server,
                         QStringLiteral("SELECT sodetail.* FROM sodetail INNER JOIN so ON "
                                        "sodetail.invno = so.invno INNER JOIN customer ON "
                                        "so.custno = customer.uid") +
                             where.text +
                             QStringLiteral(" ORDER BY sodetail.invno, sodetail.linenum, "
                                            "sodetail.colpos"),
                         where.params);
    // Maps the lower-cased order number to the position of its first line, so the walk below can
    // jump straight to an order's lines even though the orders may be sorted by city or date and
    // the lines are sorted by number.
    QHash<QString, int> firstLine;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const QString key = lines.text(u"invno").toLower();
        // Later lines of the same order must not overwrite the entry, or the walk would start in
        // the middle of the order.
        if (!firstLine.contains(key))
            firstLine.insert(key, lines.absolutePosition());
    }
    // The first open ticket with lines of each order.
    QHash<QString, std::pair<QString, QDate>> openTickets;
    for (Recordset t = desk::readOrFail(
             server, QStringLiteral("SELECT invno, orddate, srcsono FROM sopick WHERE payflag "
                                    "< 2 AND EXISTS (SELECT 1 FROM sopickdetail WHERE "
                                    "sopickdetail.invno = sopick.invno) ORDER BY invno"));
         !t.eof(); t.moveNext()) {
        // The query is sorted by ticket number, so keeping the first entry gives the lowest open
        // ticket of the order. Tickets without a source order are left out.
        const QString key = t.text(u"srcsono").toLower();
        if (!key.isEmpty() && !openTickets.contains(key))
            openTickets.insert(key, {t.text(u"invno"), t.date(u"orddate")});
    }

    // The clock is read once, so the headers of one batch share the same input date and time, with
    // the milliseconds dropped.
    const QDateTime now = Clock::now();
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    for (; !orders.eof(); orders.moveNext()) {
        const QString order = orders.text(u"invno");
        const QString key = order.toLower();
        if (const auto open = openTickets.constFind(key); open != openTickets.cend()) {
            // Without a hook, an order that has an open ticket is skipped. The skip comes before
            // visiting and startOrder, so such an order neither reports progress nor touches the
            // allocation.
            if (!hooks.anotherTicket || !hooks.anotherTicket(order, open->first, open->second))
                continue;
        }
        if (hooks.visiting)
            hooks.visiting(order);
        // Has to precede the first pick of the order. It also runs for an order that turns out to
        // have no lines.
        allocation.startOrder();
        const auto first = firstLine.constFind(key);
        if (first == firstLine.cend())
            continue;
        // The count rises only after a header is stored, so an order that yields nothing leaves no
        // gap: if the second order picks nothing, the third still becomes "#2".
        const QString ticket = QStringLiteral("#%1").arg(batch.tickets + 1);
        const bool backOrder = orders.toInt(u"ordtype") != 0;
        Money amount, subjectToTax;
        int count = 0;
        // Reads on until the order number changes, which relies on the query keeping an order's
        // lines together. The comparison ignores case to agree with the lower-cased keys.
        for (lines.setAbsolutePosition(*first);
             !lines.eof() && lines.textView(u"invno").compare(order, Qt::CaseInsensitive) == 0;
             lines.moveNext()) {
            PickAllocation::Line l;
            l.linenum = lines.value(u"linenum").toLongLong();
            l.itemno = lines.text(u"itemno");
            l.rowtext = lines.text(u"rowtext");
            l.coltext = lines.text(u"coltext");
            l.qord = lines.toDouble(u"qord");
            l.qbord = lines.toDouble(u"qbord");
            l.qremain = lines.toDouble(u"qremain");
            l.scalefactor = lines.toDouble(u"scalefactor");
            // No value means the line gets no place on the ticket. The lines are offered in line
            // order.
            const std::optional<double> picked = allocation.pick(l, backOrder);
            if (!picked)
                continue;
            const double unit = lines.toDouble(u"unit");
            Recordset& d = batch.lines;
            d.addNew();
            for (const char* c :
                 {"itemno", "description", "um", "unit", "applytax", "dcpercent", "dcamount",
                  "dcamtentered", "commission", "commrate", "itype", "actualqty", "scalefactor",
                  "invdate", "shpdate", "rowtext", "coltext", "linenum"})
                d.setValue(QString::fromLatin1(c), lines.value(QString::fromLatin1(c)));
            d.setValue(u"invno", ticket);
            // The ticket is written for what was picked, not for what was ordered. If 6 of 10 are
            // picked, qord and qshp are both 6, and at a unit price of 12.50 the extended amount
            // is 75.00.
            d.setValue(u"qord", *picked);
            d.setValue(u"qshp", *picked);
            // A back-order ticket carries what it picks in its back-order quantity too, as the
            // ticket form keeps it, so that its figures and picking sheet count the lines.
            d.setValue(u"qbord", backOrder ? *picked : 0.0);
            d.setValue(u"extended", *picked * unit);
            d.setValue(u"canceldate", criteria.cancelDate ? QVariant(*criteria.cancelDate)
                                                          : lines.value(u"canceldate"));
            d.setValue(u"autonum", QString());
            d.setValue(u"editflag", QString());
            d.update();
            const Money extended = Money::fromDouble(*picked * unit);
            amount += extended;
            // The line's amount as the ticket form shows it, to cents.
            if (sodiscount::counts(lines.text(u"itype")) &&
                lines.text(u"applytax").trimmed() == u"1")
                subjectToTax += extended.roundedToCents();
            ++count;
        }
        // No header is added when no line was picked; since lines are added only on a pick, no
        // line is left without its header either.
        if (count == 0)
            continue;
        Recordset& h = batch.headers;
        h.addNew();
        for (const char* c :
             {"custno",       "badressname", "baddress1",   "baddress2",   "bcity",
              "bstate",       "bzip",        "bcountry",    "sadressname", "saddress1",
              "saddress2",    "scity",       "sstate",      "szip",        "scountry",
              "invdate",      "memo",        "terms",       "salesman",    "shipvia",
              "ordtype",      "ordstatus",   "orderholdby", "housefactor", "custpo",
              "taxrate",      "commission",  "fob",         "remark",      "ordtyperef",
              "ordstatusref", "seasoncode",  "deptcode",    "salesman2",   "salesman3",
              "commrate2",    "commrate3"})
            h.setValue(QString::fromLatin1(c), orders.value(QString::fromLatin1(c)));
        // The same provisional number stands on the lines added above and is what ties them to
        // this header.
        h.setValue(u"invno", ticket);
        h.setValue(u"srcsono", order);
        h.setValue(u"shipdate",
                   criteria.orderShipDate ? orders.value(u"orddate") : QVariant(now.date()));
        h.setValue(u"canceldate", criteria.cancelDate ? QVariant(*criteria.cancelDate)
                                                      : orders.value(u"canceldate"));
        h.setValue(u"commrate1", orders.toDouble(u"commrate1"));
        for (const char* c : {"freight", "dc"})
            h.setValue(QString::fromLatin1(c), money(Money()));
        // Taxed at the order's rate as the ticket form taxes it, so that its invoice owes it.
        const Money tax = sodiscount::salesTax(subjectToTax, orders.toDouble(u"taxrate"));
        h.setValue(u"tax", money(tax));
        h.setValue(u"tdcpercent", 0.0);
        h.setValue(u"payflag", 0);
        h.setValue(u"dcamtentered", QStringLiteral("N"));
        h.setValue(u"amount", money(amount));
        // Freight and discount were set to zero above, so the total is the amount plus tax: 75.00
        // with 6.00 tax gives 81.00, and the balance starts at the same figure.
        for (const char* c : {"total", "balance"})
            h.setValue(QString::fromLatin1(c), money(amount + tax));
        h.setValue(u"inputdate", now.date());
        h.setValue(u"inputtime", time);
        h.setValue(u"userid", userId);
        h.update();
        ++batch.tickets;
        if (hooks.ticketBuilt)
            hooks.ticketBuilt(batch.tickets);
    }
    // Adding rows leaves the record sets at their last row; they are rewound so that the caller
    // can read from the first.
    batch.headers.moveFirst();
    batch.lines.moveFirst();
    return batch;
}

}  // namespace pickrun
