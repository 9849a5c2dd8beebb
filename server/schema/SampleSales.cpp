// The sample's sales: orders open, partly shipped, completed, cancelled, staged and entered as
// back orders; pick tickets open and invoiced in a batch; invoices direct and from orders with
// their freight boxes; credit memos and their applications; one voided invoice.
#include <QTime>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "server/Posting.h"
#include "server/clsServer.h"
#include "server/forms/OpenItemForms.h"
#include "server/forms/SalesForms.h"
#include "server/forms/SalesOrderTotal.h"
#include "server/schema/SampleBuilder.h"

namespace sample {

namespace {

// Any terms other than NET15 and COD, unknown ones included, count as 30 days. The result sets the
// header's due date.
int termDays(const QString& terms) {
    if (terms == QLatin1String("NET15"))
        return 15;
    if (terms == QLatin1String("COD"))
        return 0;
    return 30;
}

// Wraps Money so that a header map can hold it; value<Money>() takes it out again, as newOrder
// does for dc.
QVariant m(Money v) {
    return QVariant::fromValue(v);
}

// The header values every sales form fills from the customer.
QVariantMap salesHeaderValues(const Customer& c, const QDate& d, const Totals& t,
                              const QString& user, int ordtype = 0) {
    // Returns a map and not a finished record, so that each caller can replace or add values, such
    // as sono, ordstatus or total, before formRecord builds the row. custpo is derived from the
    // date: February 18 is day 49 of the year, which gives PO-1343. Two documents of one day
    // therefore share it.
    return {{QStringLiteral("custno"), c.uid},
            {QStringLiteral("invdate"), d},
            {QStringLiteral("amount"), m(t.amount)},
            {QStringLiteral("tax"), m(t.tax)},
            {QStringLiteral("freight"), m(t.freight)},
            {QStringLiteral("total"), m(t.total)},
            {QStringLiteral("balance"), m(t.total)},
            {QStringLiteral("dc"), m(Money())},
            {QStringLiteral("payflag"), 0},
            {QStringLiteral("inputdate"), d},
            {QStringLiteral("inputtime"), QTime(9, 0)},
            {QStringLiteral("userid"), user},
            {QStringLiteral("sadressname"), QStringLiteral("MAIN")},
            {QStringLiteral("saddress1"), c.street},
            {QStringLiteral("scity"), c.city},
            {QStringLiteral("sstate"), c.state},
            {QStringLiteral("szip"), c.zip},
            {QStringLiteral("scountry"), QStringLiteral("USA")},
            {QStringLiteral("badressname"), c.name},
            {QStringLiteral("baddress1"), c.street},
            {QStringLiteral("bcity"), c.city},
            {QStringLiteral("bstate"), c.state},
            {QStringLiteral("bzip"), c.zip},
            {QStringLiteral("bcountry"), QStringLiteral("USA")},
            {QStringLiteral("terms"), c.terms},
            {QStringLiteral("salesman"), c.salesman},
            {QStringLiteral("shipvia"), c.shipvia},
            // Our own truck delivers to the door; everything else ships from our dock.
            {QStringLiteral("fob"), c.shipvia == QLatin1String("TRUCK") ? QStringLiteral("DEST")
                                                                        : QStringLiteral("ORIGIN")},
            {QStringLiteral("deptcode"), QStringLiteral("WHOLESALE")},
            {QStringLiteral("shipdate"), d.addDays(3)},
            {QStringLiteral("canceldate"), d.addDays(30)},
            {QStringLiteral("ordtype"), ordtype},
            {QStringLiteral("ordstatus"), 1},
            {QStringLiteral("custpo"), QStringLiteral("PO-%1").arg(d.dayOfYear() * 7 + 1000)},
            {QStringLiteral("taxrate"), c.taxrate},
            {QStringLiteral("commission"), 0.0},
            {QStringLiteral("remark"), QStringLiteral("Thank you for your order!")},
            {QStringLiteral("versionstamp"), 0},
            {QStringLiteral("commrate1"), 0.0},
            {QStringLiteral("nofbox"), 0},
            {QStringLiteral("weight"), 0.0},
            {QStringLiteral("addedinshow"), false},
            {QStringLiteral("tdcpercent"), 0.0},
            {QStringLiteral("dcamtentered"), QStringLiteral("N")},
            {QStringLiteral("duedate"), d.addDays(termDays(c.terms))},
            {QStringLiteral("dcdate"), d.addDays(10)},
            {QStringLiteral("invoiceformat"), 0}};
}

// Unlike the purchase rows, these always carry all three quantities; byShipped only decides which
// one the extended price is based on. It has to agree with the flag given to salesTotals for the
// same document. key fills invno and is used by the batch, where rows of several invoices share
// one recordset.
Recordset salesLines(const FieldList& fields, const QList<Line>& lines, const QDate& d,
                     bool byShipped, const QString& key = {}) {
    Recordset rs = Recordset::inMemory(fields);
    int n = 0;
    for (const Line& l : lines) {
        // Picks the quantity for the extended price only. An order line with 8 ordered and none
        // shipped still extends to 8 times the price.
        const double q = byShipped ? l.shipped : l.ordered;
        forms::addRow(rs, {{QStringLiteral("invno"), key},
                           {QStringLiteral("itemno"), l.cell->item},
                           {QStringLiteral("description"), l.cell->name},
                           {QStringLiteral("qord"), l.ordered},
                           {QStringLiteral("qshp"), l.shipped},
                           {QStringLiteral("qbord"), l.backOrder},
                           {QStringLiteral("um"), QStringLiteral("EA")},
                           {QStringLiteral("weight"), 1.0},
                           {QStringLiteral("unit"), l.cell->price},
                           {QStringLiteral("extended"), extendedOf(l.cell->price, q)},
                           {QStringLiteral("cost"), 0.0},
                           {QStringLiteral("applytax"),
                            l.cell->taxable ? QStringLiteral("1") : QStringLiteral("0")},
                           {QStringLiteral("commission"), QStringLiteral("1")},
                           {QStringLiteral("actualqty"), 1.0},
                           {QStringLiteral("itype"),
                            l.cell->row.isEmpty() ? QStringLiteral("nm") : QStringLiteral("m")},
                           {QStringLiteral("rowtext"), l.cell->row},
                           {QStringLiteral("coltext"), l.cell->col},
                           {QStringLiteral("invdate"), d},
                           {QStringLiteral("shpdate"), d.addDays(3)},
                           {QStringLiteral("canceldate"), d.addDays(30)},
                           {QStringLiteral("linenum"), ++n},
                           {QStringLiteral("colpos"), 0},
                           {QStringLiteral("commrate"), 0.0},
                           {QStringLiteral("dcamount"), 0.0},
                           {QStringLiteral("dcamtentered"), QStringLiteral("N")},
                           {QStringLiteral("dcpercent"), 0.0},
                           {QStringLiteral("scalefactor"), 1.0},
                           {QStringLiteral("autonum"), QString()},
                           {QStringLiteral("editflag"), QString()},
                           {QStringLiteral("soautonum"), l.orderLine}});
    }
    return rs;
}

// Boxes of about 20 lb each, charged by the hundredweight.
Recordset freightBoxes(int count, Money& freight, const QString& key = {}) {
    // Returns the box rows and hands their summed charge back through freight. Each charge is
    // rounded before it is added, so the freight equals the sum of the rows to the cent. Box 2
    // weighs 18 + 2.5 * 2 = 23 lb and costs 23 * 0.45 = 10.35.
    Recordset rs = Recordset::inMemory(forms::freightBoxFields());
    // Whatever the caller had in freight is dropped. With a count of zero the result is an empty
    // recordset and no freight.
    freight = Money();
    for (int b = 1; b <= count; ++b) {
        const double weight = 18.0 + 2.5 * b;
        const Money charge = Money::fromDouble(weight * 0.45).roundedToCents();
        freight += charge;
        forms::addRow(rs, {{QStringLiteral("invno"), key},
                           {QStringLiteral("boxno"), QString::number(b)},
                           {QStringLiteral("weight"), weight},
                           {QStringLiteral("shippingcharge"), charge.toDouble()},
                           {QStringLiteral("dvcharge"), 0.0},
                           {QStringLiteral("misccharge1amount"), 0.0},
                           {QStringLiteral("misccharge2amount"), 0.0},
                           {QStringLiteral("misccharge3amount"), 0.0},
                           {QStringLiteral("usehundredwt"), QStringLiteral("Y")},
                           {QStringLiteral("servicename"), QStringLiteral("Ground")}});
    }
    return rs;
}

}  // namespace

// Works in stages that build on each other: orders with their follow-ups, the batch of pick
// tickets, direct invoices, one void, then credit memos. The memos come last because they pick
// their invoices from what the earlier stages stored. Each posting is preceded by on() with its
// date, and the dates start over from stage to stage.
void Builder::sales() {
    signOn(QStringLiteral("MARY"));
    // The order line fields also serve the pick tickets, the batch and the credit memos;
    // invoiceLines is used only by the invoice lambda.
    const FieldList orderHeader = forms::salesHeaderFields();
    const FieldList invoiceHeader = forms::invoiceHeaderFields();
    const FieldList orderLines = forms::salesLineFields();
    const FieldList invoiceLines = forms::invoiceLineFields();

    // Posts an order and returns its number. It also changes the caller's lines: quantities are
    // reset for a new order and, unless the order is staged, each line receives its order line
    // key. The invoice or pick ticket that follows needs those keys.
    const auto newOrder = [&](const Customer& c, const QDate& d, QList<Line>& lines, int ordtype,
                              bool staged) {
        for (Line& l : lines) {
            // Nothing has shipped on a new order. With a nonzero ordtype the whole ordered
            // quantity starts as back order.
            l.shipped = 0;
            l.backOrder = ordtype == 0 ? 0 : l.ordered;
        }
        const Totals t = salesTotals(lines, false, c.taxrate, Money());
        QVariantMap v = salesHeaderValues(c, d, t, user(), ordtype);
        // As every writer of an order stores its total, which its balance starts from.
        const Money total =
            forms::salesOrderTotal(t.amount, t.tax, v.value(QStringLiteral("dc")).value<Money>());
        // Both values replace the t.total that salesHeaderValues put there, and they are set
        // together so that the balance starts out equal to the total.
        v[QStringLiteral("total")] = v[QStringLiteral("balance")] = m(total);
        // Goes in as kAutoNo; after the call it is used as the order's number, first in the key
        // query and then by the caller.
        QString number = Posting::kAutoNo;
        const Recordset h = formRecord(orderHeader, v);
        const Recordset ls = salesLines(orderLines, lines, d, false);
        ok(staged ? QStringLiteral("staged sales order") : QStringLiteral("sales order"),
           staged ? server().Update_SalesOrderServer(number, 1, h, ls, 0)
                  : server().Update_SalesOrder(number, 1, h, ls, 0));
        // Keys are read only for orders posted through Update_SalesOrder. A staged order has no
        // follow-up in the loop below, so its lines can do without them.
        if (!staged) {
            Recordset keys = query(
                QStringLiteral("SELECT autonum FROM sodetail WHERE invno = ? ORDER BY autonum"),
                {number});
            // Matched by position, so the list must still be in the order in which it was posted.
            for (Line& l : lines) {
                l.orderLine = keys.text(u"autonum");
                keys.moveNext();
            }
        }
        return number;
    };

    // An invoice of the lines' shipped quantities, from the order when one is named.
    const auto invoice = [&](const Customer& c, const QDate& d, const QList<Line>& lines,
                             const QString& order, int boxes) {
        // freightBoxes has to run before salesTotals, because it sets the freight that goes into
        // the invoice total.
        Money freight;
        const Recordset box = freightBoxes(boxes, freight);
        const Totals t = salesTotals(lines, true, c.taxrate, freight);
        QVariantMap v = salesHeaderValues(c, d, t, user());
        // An empty order number makes this a direct invoice. These three values override or extend
        // the common header, whose ordstatus would otherwise be 1.
        v[QStringLiteral("sono")] = order;
        v[QStringLiteral("nofbox")] = boxes;
        v[QStringLiteral("ordstatus")] = 3;
        QString number = Posting::kAutoNo;
        ok(order.isEmpty() ? QStringLiteral("direct invoice") : QStringLiteral("invoice of order"),
           server().Update_SalesInvoice(number, 1, formRecord(invoiceHeader, v),
                                        salesLines(invoiceLines, lines, d, true), box, 0));
        return number;
    };

    // Orders through the three months, each with its fate.
    enum Fate { Completed, Partly, Open, Cancelled, Picked, Staged, BackOrder };
    // The 18 fates repeat over the 45 orders, two full rounds and a half. Picked stands at indexes
    // 4, 9 and 16, so orders 4, 9, 16, 22, 27, 34 and 40 yield seven tickets. Changing this list
    // or orderCount changes the batch below.
    const Fate fates[] = {Completed, Partly,    Completed, Open,   Picked,    Completed,
                          Cancelled, Completed, Partly,    Picked, BackOrder, Completed,
                          Open,      Completed, Staged,    Partly, Picked,    Completed};
    // Keeps what the batch needs to invoice a ticket later. The lines are a copy with their order
    // line keys, while the customer is only pointed to and must stay in place. date is the day the
    // ticket was made.
    struct Ticketed {
        const Customer* customer;
        QString order, ticket;
        QList<Line> lines;
        QDate date;
    };
    QList<Ticketed> tickets;
    const int orderCount = 45;
    for (int k = 0; k < orderCount; ++k) {
        const Fate fate = fates[k % std::size(fates)];
        const Customer& c = customer(k * 7 + 3);
        // Integer arithmetic spreads the orders evenly: the first falls on day 2, the last on day
        // 2 + 44 * 84 / 45 = 84.
        const QDate d = firstDay().addDays(2 + (k * 84) / orderCount);
        on(d);
        QList<Line> lines = someLines(2, 5, 2, 12);
        // newOrder fills in the keys on lines, so the branches below must use this same list.
        const QString order = newOrder(c, d, lines, fate == BackOrder ? 1 : 0, fate == Staged);
        // Drawn for every order, even one that never ships. Moving it into the branches would
        // shift all later random numbers and so change the rest of the sample.
        const QDate shipDay = d.addDays(2 + rng().below(4));
        if (fate == Completed || fate == Partly) {
            // An order whose shipping day lies past the sample's end is left as entered, with
            // nothing shipped.
            if (shipDay > lastDay())
                continue;
            on(shipDay);
            // A part shipment is half, rounded down, but at least one: 7 ordered ships 3 and
            // leaves 4. A line with 1 ordered ships whole even on a partly shipped order.
            for (Line& l : lines) {
                l.shipped =
                    fate == Completed ? l.ordered : std::max(1.0, std::floor(l.ordered / 2));
                l.backOrder = l.ordered - l.shipped;
            }
            invoice(c, shipDay, lines, order, 1 + rng().below(3));
        } else if (fate == Cancelled) {
            on(shipDay);
            ok(QStringLiteral("sales order cancel"),
               server().Update_SalesOrderCancel(order, QStringLiteral("Customer changed plans"),
                                                user()));
        } else if (fate == Picked) {
            on(shipDay);
            // The ticket's totals use the ordered quantities, as its lines still have nothing
            // shipped, and no freight, which comes only when the ticket is weighed.
            Recordset h = formRecord(
                orderHeader,
                salesHeaderValues(c, shipDay, salesTotals(lines, false, c.taxrate, {}), user()));
            // The common header values do not include the source order, so it is set on the
            // finished record, and update() then stores the change in the row.
            h.setValue(u"srcsono", order);
            h.update();
            QString ticket = Posting::kAutoNo;
            ok(QStringLiteral("pick ticket"),
               server().Update_PickTicket(ticket, 1, h,
                                          salesLines(orderLines, lines, shipDay, false), 0));
            // Tickets are appended in order sequence, and the batch relies on this to leave the
            // last two open.
            tickets << Ticketed{&c, order, ticket, lines, shipDay};
        }
    }

    // The warehouse weighs and boxes every other ticket picked so far (the freight update), then
    // invoices them all in one batch; the last two stay open. The batch takes each ticket's
    // freight, boxes and weight as the ticket holds them, as the invoicing screen does: a ticket
    // never weighed has none.
    if (tickets.size() > 2) {
        // The third ticket from the end is the last one in the batch: with seven tickets, index 4.
        // The batch is dated the day after it. The size check above keeps this index from going
        // negative.
        const QDate d = tickets.at(tickets.size() - 3).date.addDays(1);
        on(d);
        // With seven tickets this weighs indexes 0, 2 and 4. The same bound in the invoicing loop
        // takes 0 to 4, so 1 and 3 are invoiced without having been weighed.
        for (int i = 0; i + 2 < tickets.size(); i += 2) {
            Money freight;
            const Recordset box = freightBoxes(1, freight);
            ok(QStringLiteral("pick ticket freight"),
               server().Update_PickTicketFreight(tickets.at(i).ticket, freight, box));
        }
        // The batch header needs one field more than a single invoice, the number of the pick
        // ticket it comes from.
        FieldList headerFields = invoiceHeader;
        headerFields << forms::text("srcpickno", 10);
        Recordset headers = Recordset::inMemory(headerFields);
        Recordset lines = Recordset::inMemory(orderLines);
        Recordset boxes = Recordset::inMemory(forms::freightBoxFields());
        for (int i = 0; i + 2 < tickets.size(); ++i) {
            const Ticketed& t = tickets.at(i);
            // Ties the rows together: the header, lines and boxes of one ticket all carry the same
            // invno, BATCH1 for the first. Without it the three shared recordsets could not be
            // split by invoice again.
            const QString key = QStringLiteral("BATCH%1").arg(i + 1);
            const Recordset stored =
                query(QStringLiteral("SELECT freight, nofbox, weight FROM sopick WHERE invno = ?"),
                      {t.ticket});
            const Money freight = stored.money(u"freight");
            // Copies only the number and weight of each stored box. The charge is not copied per
            // box; the ticket's freight enters through the invoice totals. A ticket without boxes
            // skips the loop and adds no rows.
            for (Recordset box = query(QStringLiteral("SELECT boxno, weight FROM sopickftdetail "
                                                      "WHERE invno = ? ORDER BY boxno"),
                                       {t.ticket});
                 !box.eof(); box.moveNext()) {
                boxes.addNew();
                boxes.setValue(u"invno", key);
                boxes.setValue(u"boxno", box.value(u"boxno"));
                boxes.setValue(u"weight", box.value(u"weight"));
                boxes.update();
            }
            // Works on a copy, as the stored ticket is const. A ticket is invoiced in full, so
            // shipped equals ordered and nothing stays on back order.
            QList<Line> shipped = t.lines;
            for (Line& l : shipped) {
                l.shipped = l.ordered;
                l.backOrder = 0;
            }
            Recordset ls = salesLines(orderLines, shipped, d, true, key);
            // Appends this ticket's rows to the shared recordset field by field. Both are built
            // from orderLines, so every name read here also exists in the target.
            for (ls.moveFirst(); !ls.eof(); ls.moveNext()) {
                lines.addNew();
                for (const FieldDef& f : ls.fields())
                    lines.setValue(f.name, ls.value(f.name));
                lines.update();
            }
            // The total includes the freight read from the ticket, so this has to come after the
            // query on sopick.
            QVariantMap v = salesHeaderValues(
                *t.customer, d, salesTotals(shipped, true, t.customer->taxrate, freight), user());
            v[QStringLiteral("invno")] = key;
            v[QStringLiteral("sono")] = t.order;
            v[QStringLiteral("srcpickno")] = t.ticket;
            v[QStringLiteral("nofbox")] = stored.value(u"nofbox");
            v[QStringLiteral("weight")] = stored.value(u"weight");
            // The order's current stamp plus one: a stored 0 is sent as 1. Each ticket in the
            // batch has its own order, so these reads do not depend on each other.
            v[QStringLiteral("versionstamp")] =
                scalar(QStringLiteral("SELECT versionstamp FROM so WHERE invno = ?"), {t.order})
                    .toInt() +
                1;
            forms::addRow(headers, formValues(headerFields, v));
        }
        // Back to the first header before the batch is handed over.
        headers.moveFirst();
        // The call takes a single number, but the batch has a key for each header, so this
        // variable only fills the place and is not read afterwards.
        QString none;
        ok(QStringLiteral("pick ticket invoices"),
           server().Update_PickTicketInvoice(none, 1, headers, lines, boxes, 0));
    }

    // Counter sales invoiced directly, a few large ones for customers near their limits.
    for (int k = 0; k < 60; ++k) {
        const Customer& c = customer(k * 11 + 1);
        // Runs from day 3 to day 3 + 59 * 86 / 60 = 87, overlapping the orders above.
        const QDate d = firstDay().addDays(3 + (k * 86) / 60);
        on(d);
        // A limit below 1,000.00 selects the customers who get the large sale; fromCents takes
        // cents.
        const bool large = c.creditLimit < Money::fromCents(100000);
        QList<Line> lines = someLines(1, 4, large ? 10 : 1, large ? 20 : 8);
        // The empty order number makes it a direct invoice. Every third sale, 20 of the 60, has
        // one box and so carries freight; the others have none.
        invoice(c, d, lines, {}, k % 3 == 0 ? 1 : 0);
    }

    // One invoice keyed for the wrong customer, voided the same day by the administrator: the
    // sales clerk's level voids nothing.
    on(QDate(2026, 2, 18));
    {
        QList<Line> lines = someLines(2, 2, 1, 3);
        const QString wrong = invoice(customer(5), day(), lines, {}, 0);
        // The sign-on comes before the call because user() is passed with the void and should name
        // the administrator.
        signOn(QStringLiteral("ADMIN"));
        ok(QStringLiteral("invoice void"),
           server().Update_SalesInvoiceVoid(wrong, QStringLiteral("Keyed for the wrong customer"),
                                            user()));
        // The credit memos below are again entered by the sales clerk.
        signOn(QStringLiteral("MARY"));
    }

    // Credit memos: returns to stock and a price allowance, each applied to an open invoice of
    // its customer.
    const Recordset candidates = query(QStringLiteral(
        "SELECT invno, custno, balance, invdate FROM soinv WHERE type = 'INV' AND balance > 40 "
        "AND invdate < '2026-03-01' ORDER BY invno"));
    // Counts posted memos, not candidates looked at. It ends the loop at five and also chooses the
    // kind of memo, so a skipped candidate must not raise it.
    int made = 0;
    for (Recordset r = candidates; !r.eof() && made < 5; r.moveNext()) {
        // Takes every sixth candidate, at positions 2, 8, 14 and so on, which spreads the memos
        // over the invoices. With few candidates fewer than five memos are made.
        if (r.absolutePosition() % 6 != 2)
            continue;
        const QString invno = r.text(u"invno");
        const Recordset line = query(QStringLiteral("SELECT itemno, rowtext, coltext, unit FROM "
                                                    "soinvdetail WHERE invno = ? ORDER BY autonum"),
                                     {invno});
        // The invoice line holds only texts, while Line needs the catalog cell, so the cell is
        // looked up by item, row and column together. Only the invoice's first line is used.
        const Cell* returned = nullptr;
        for (int i = 0; i < cellCount(); ++i)
            if (cell(i).item == line.text(u"itemno") && cell(i).row == line.text(u"rowtext") &&
                cell(i).col == line.text(u"coltext"))
                returned = &cell(i);
        const Customer* who = nullptr;
        for (int i = 0; i < customerCount(); ++i)
            if (customer(i).uid == r.text(u"custno"))
                who = &customer(i);
        // Without a matching cell or customer no memo can be built, and the candidate is passed
        // over without being counted.
        if (!returned || !who)
            continue;
        // The query admits invoices up to February 28, so the latest memo is dated March 9.
        const QDate d = r.date(u"invdate").addDays(9);
        on(d);
        // Over the five memos the type runs 0, 0, 2, 0, 0, so only the third is an allowance.
        const int type = made % 3 == 2 ? 2 : 0;  // 2: an allowance, no goods back
        // One unit with a negative quantity, which makes the amounts in t negative as well. The
        // price comes from the cell, and there is no order line key.
        Line back{returned, -1, -1, 0, {}};
        const Totals t = salesTotals({back}, true, who->taxrate, Money());
        QVariantMap v = salesHeaderValues(*who, d, t, user(), type);
        // On a memo sono holds the number of the invoice being credited, not that of an order.
        v[QStringLiteral("sono")] = invno;
        QString memo = Posting::kAutoNo;
        ok(QStringLiteral("credit memo"),
           server().Update_SalesCreditMemo(memo, 1, formRecord(forms::creditMemoHeaderFields(), v),
                                           salesLines(orderLines, {back}, d, true), 0));
        on(d);
        // The memo's total is negative and the applied amount positive, so it is negated: a total
        // of -21.50 is applied as 21.50. The whole memo goes to the one invoice it was made for.
        // The balance is the one the candidates query read before the first memo.
        ok(QStringLiteral("credit memo application"),
           server().Update_SalesCreditMemoApply(
               memo, 1,
               forms::record(forms::applicationLineFields(),
                             {{QStringLiteral("transnumseq"), QStringLiteral("1")},
                              {QStringLiteral("invno"), invno},
                              {QStringLiteral("custno"), who->uid},
                              {QStringLiteral("type"), QStringLiteral("C/A")},
                              {QStringLiteral("balance"), r.money(u"balance").toDouble()},
                              {QStringLiteral("amount"), -t.total.toDouble()},
                              {QStringLiteral("dc"), 0.0},
                              {QStringLiteral("dcpercent"), 0.0},
                              {QStringLiteral("orgamount"), 0.0},
                              {QStringLiteral("invdate"), r.date(u"invdate")},
                              {QStringLiteral("duedate"), r.date(u"invdate").addDays(30)},
                              {QStringLiteral("dcdate"), r.date(u"invdate").addDays(10)},
                              {QStringLiteral("paydate"), d}}),
               {}, 0));
        ++made;
    }
    // Leaves the administrator signed on for whatever runs next, as purchasing() does.
    signOn(QStringLiteral("ADMIN"));
}

}  // namespace sample
