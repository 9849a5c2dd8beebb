// The sample's purchasing: orders, receipts on hand and in transit with their moving average
// cost, a cancelled order, a return on a debit memo and its application.
#include <cmath>

#include "server/Posting.h"
#include "server/clsServer.h"
#include "server/forms/OpenItemForms.h"
#include "server/forms/PurchaseForms.h"
#include "server/schema/SampleBuilder.h"

namespace sample {

namespace {

// Each line is rounded to cents before it is added, so the header total equals the sum of the
// rounded lines. Three lines of 1.004 come to 3.00, where rounding only the sum would give 3.01.
// The flag must match the one given to purchaseLines, or header and lines disagree.
Money purchaseTotal(const QList<Line>& lines, bool byShipped) {
    Money t;
    for (const Line& l : lines)
        t += Money::fromDouble(l.cell->cost)
                 .timesQuantity(byShipped ? l.shipped : l.ordered)
                 .roundedToCents();
    return t;
}

// reference: the vendor's own number of the document (its invoice or credit), empty on an order.
Recordset purchaseHeader(const Vendor& v, const QDate& date, const QString& order, int status,
                         Money total, const QString& user, const QString& reference = {}) {
    // One header serves orders, receipts and the debit memo. Freight, tax and dc are zero, so
    // amount, balance and total can all take the same value. An empty order number marks a
    // purchase order, which alone gets the delivery remark. The vendor's uid goes in custno.
    return formRecord(
        forms::purchaseHeaderFields(),
        {{QStringLiteral("custno"), v.uid},
         {QStringLiteral("badressname"), v.name},
         {QStringLiteral("baddress1"), v.street},
         {QStringLiteral("bcity"), v.city},
         {QStringLiteral("bstate"), v.state},
         {QStringLiteral("bzip"), v.zip},
         {QStringLiteral("bcountry"), QStringLiteral("USA")},
         {QStringLiteral("sadressname"), QStringLiteral("Harbor Supply")},
         {QStringLiteral("saddress1"), QStringLiteral("100 Harbor Way")},
         {QStringLiteral("scity"), QStringLiteral("Portland")},
         {QStringLiteral("sstate"), QStringLiteral("OR")},
         {QStringLiteral("szip"), QStringLiteral("97201")},
         {QStringLiteral("scountry"), QStringLiteral("USA")},
         {QStringLiteral("custpo"), reference},
         {QStringLiteral("fob"), QStringLiteral("ORIGIN")},
         {QStringLiteral("remark"),
          order.isEmpty() ? QStringLiteral("Deliver to the back dock, please.") : QString()},
         {QStringLiteral("dcamtentered"), QStringLiteral("N")},
         {QStringLiteral("userid"), user},
         {QStringLiteral("Memo"), QString()},
         {QStringLiteral("Terms"), v.terms},
         {QStringLiteral("shipvia"), QStringLiteral("TRUCK")},
         {QStringLiteral("sono"), order},
         {QStringLiteral("invdate"), date},
         {QStringLiteral("shipdate"), date.addDays(7)},
         {QStringLiteral("canceldate"), date.addDays(45)},
         {QStringLiteral("inputdate"), date},
         {QStringLiteral("duedate"), date.addDays(30)},
         {QStringLiteral("dcdate"), date.addDays(10)},
         {QStringLiteral("eta"), date.addDays(7)},
         {QStringLiteral("datereceived"), date},
         {QStringLiteral("freight"), QVariant::fromValue(Money())},
         {QStringLiteral("tax"), QVariant::fromValue(Money())},
         {QStringLiteral("amount"), QVariant::fromValue(total)},
         {QStringLiteral("dc"), QVariant::fromValue(Money())},
         {QStringLiteral("balance"), QVariant::fromValue(total)},
         {QStringLiteral("total"), QVariant::fromValue(total)},
         {QStringLiteral("payflag"), 0},
         {QStringLiteral("ordtype"), 0},
         {QStringLiteral("ordstatus"), status},
         {QStringLiteral("versionstamp"), 0},
         {QStringLiteral("tdcpercent"), 0.0},
         {QStringLiteral("inputtime"), QTime(10, 0)}});
}

// An order fills only qord; a receipt fills qshp and qbord and leaves qord at zero. The debit memo
// also passes receipt as true, so its negative quantity lands in qshp.
Recordset purchaseLines(const QList<Line>& lines, const QDate& date, bool receipt) {
    Recordset rs = Recordset::inMemory(forms::purchaseLineFields());
    int n = 0;
    for (const Line& l : lines) {
        // The extended price uses the same quantity that the row shows, ordered or shipped.
        const double q = receipt ? l.shipped : l.ordered;
        // soautonum ties a receipt line to its order line, so orderLine has to be filled before a
        // receipt is built. linenum counts from 1 in list order.
        forms::addRow(rs, {{QStringLiteral("itemno"), l.cell->item},
                           {QStringLiteral("rowtext"), l.cell->row},
                           {QStringLiteral("coltext"), l.cell->col},
                           {QStringLiteral("Description"), l.cell->name},
                           {QStringLiteral("um"), QStringLiteral("EA")},
                           {QStringLiteral("itype"),
                            l.cell->row.isEmpty() ? QStringLiteral("nm") : QStringLiteral("m")},
                           {QStringLiteral("autonum"), QString()},
                           {QStringLiteral("editflag"), QString()},
                           {QStringLiteral("soautonum"), l.orderLine},
                           {QStringLiteral("qord"), receipt ? 0.0 : l.ordered},
                           {QStringLiteral("qshp"), receipt ? l.shipped : 0.0},
                           {QStringLiteral("qbord"), receipt ? l.backOrder : 0.0},
                           {QStringLiteral("unit"), l.cell->cost},
                           {QStringLiteral("extended"), extendedOf(l.cell->cost, q)},
                           {QStringLiteral("actualqty"), 1.0},
                           {QStringLiteral("scalefactor"), 1.0},
                           {QStringLiteral("invdate"), date},
                           {QStringLiteral("shpdate"), date},
                           {QStringLiteral("linenum"), ++n}});
    }
    return rs;
}

}  // namespace

// Posts each plan's order and everything that follows from it before going on to the next plan,
// then one return against the first whole receipt. Every posting is preceded by on() with its own
// date, because the dates do not run in posting order.
void Builder::purchasing() {
    signOn(QStringLiteral("TOM"));
    // vendor is the index handed to vendor(), and dayOffset counts days from firstDay().
    struct Plan {
        int vendor;
        int dayOffset;
        int kind;  // 0 received whole, 1 received in two parts, 2 part in transit, 3 open,
                   // 4 cancelled, 5 received in part with the rest still on order
    };
    // Offsets rise from plan to plan, but follow-ups overlap the next order: the order of day 12
    // has its second receipt on day 26, and the next order is then entered on day 20.
    const QList<Plan> plans = {{0, 6, 0},  {1, 12, 1}, {2, 20, 0}, {3, 27, 2},
                               {4, 33, 0}, {5, 40, 5}, {6, 48, 3}, {7, 55, 4},
                               {8, 62, 0}, {9, 70, 2}, {0, 76, 3}, {2, 82, 5}};
    // These three describe the receipt that the return refers to. returned doubles as the flag
    // that one was found. The pointers are used after the loop, so the vendors and cells must stay
    // in place until then.
    QString returnVendorReceipt;
    const Vendor* returnVendor = nullptr;
    const Cell* returned = nullptr;
    for (const Plan& p : plans) {
        const Vendor& v = vendor(p.vendor);
        const QDate d = firstDay().addDays(p.dayOffset);
        on(d);
        QList<Line> lines = someLines(3, 6, 12, 48);
        // Goes in as kAutoNo and is used afterwards as the order's number, by the cancel, the key
        // query and the receipts.
        QString po = Posting::kAutoNo;
        const Money total = purchaseTotal(lines, false);
        ok(QStringLiteral("purchase order"),
           server().Update_PurchaseOrder(po, 1, purchaseHeader(v, d, {}, 0, total, user()),
                                         purchaseLines(lines, d, false), 0));
        // An open order ends here, with neither receipt nor cancel.
        if (p.kind == 3)
            continue;
        if (p.kind == 4) {
            on(d.addDays(5));
            ok(QStringLiteral("purchase order cancel"),
               server().Update_PurchaseOrderCancel(po, QStringLiteral("Vendor out of stock"),
                                                   user()));
            continue;
        }
        // The order's line keys, in the order the lines were entered.
        Recordset keys = query(
            QStringLiteral("SELECT autonum FROM podetail WHERE invno = ? ORDER BY autonum"), {po});
        // Keys are matched to lines by position, which needs both the ORDER BY and an unchanged
        // list. The copies made below for part receipts carry the keys along.
        for (Line& l : lines) {
            l.orderLine = keys.text(u"autonum");
            keys.moveNext();
        }
        // Posts one receipt against this plan's order and returns its number. The total and rows
        // come from the shipped quantities, so the caller sets those first. status becomes the
        // header's ordstatus.
        const auto receive = [&](const QDate& when, QList<Line> part, int status) {
            on(when);
            QString number = Posting::kAutoNo;
            const Money t = purchaseTotal(part, true);
            // The last two characters of the vendor's uid and the date: a uid ending in 07
            // received on March 9 gives 07-0309.
            const QString reference =
                QStringLiteral("%1-%2").arg(v.uid.right(2), when.toString(QStringLiteral("MMdd")));
            ok(QStringLiteral("receipt"),
               server().Update_PurchaseInvoice(
                   number, 1, purchaseHeader(v, when, po, status, t, user(), reference),
                   purchaseLines(part, when, true), 0));
            return number;
        };
        if (p.kind == 0) {
            // The lines go in as someLines made them, so what is received is the shipped quantity
            // they already hold.
            const QString r = receive(d.addDays(6), lines, 0);
            // Only the first whole receipt is remembered. That is the first plan's, posted on day
            // 12, well before the return on day 35.
            if (!returned) {
                returnVendorReceipt = r;
                returnVendor = &v;
                returned = lines.front().cell;
            }
            continue;
        }
        // A first part now, the rest later (or in transit).
        QList<Line> first = lines;
        // floor keeps the quantities whole: 25 ordered gives 12 now and 13 on back order.
        for (Line& l : first) {
            l.shipped = std::floor(l.ordered / 2);
            l.backOrder = l.ordered - l.shipped;
        }
        receive(d.addDays(5), first, 0);
        if (p.kind == 5)
            continue;
        QList<Line> rest = lines;
        // Both lists are copies of lines, so the same index is the same order line. The 13 left
        // over above become the shipped quantity here, and nothing stays on back order.
        for (int i = 0; i < rest.size(); ++i) {
            rest[i].shipped = first[i].backOrder;
            rest[i].backOrder = 0;
        }
        // Only kinds 1 and 2 get this far. A second part that would fall after lastDay() is not
        // posted, so the rest stays on order. Status 1 marks the part in transit, 0 goods on hand.
        if (d.addDays(14) <= lastDay())
            receive(d.addDays(14), rest, p.kind == 2 ? 1 : 0);
    }

    // A return of damaged goods on a debit memo, applied to the vendor's receipt.
    if (returned) {
        const QDate d = firstDay().addDays(35);
        on(d);
        // The quantity is negative, so the row's extended price is negative too. There is no order
        // line key, since the memo refers to a receipt.
        Line back{returned, 0, -3, 0, {}};
        // The minus applies after the whole chain of calls, so the positive amount is rounded and
        // then negated: a cost of 4.20 gives -12.60.
        const Money total = -Money::fromDouble(returned->cost).timesQuantity(3).roundedToCents();
        // The receipt's number takes the place of the order number, so it lands in sono.
        Recordset header = purchaseHeader(*returnVendor, d, returnVendorReceipt, 0, total, user(),
                                          QStringLiteral("RA-%1").arg(d.toString(u"MMdd")));
        QString memo = Posting::kAutoNo;
        ok(QStringLiteral("debit memo"),
           server().Update_PurchaseDebitMemo(memo, 1, header, purchaseLines({back}, d, true), 0));
        // The office applies it to the receipt: the warehouse clerk's level has no right for
        // the debit memo application.
        on(d.addDays(1));
        signOn(QStringLiteral("ADMIN"));
        // The application amount is positive, so the memo's total is negated again: -12.60 is
        // applied as 12.60.
        ok(QStringLiteral("debit memo application"),
           server().Update_PurchaseDebitMemoApply(
               memo, 1,
               forms::record(forms::applicationLineFields(),
                             {{QStringLiteral("transnumseq"), QStringLiteral("1")},
                              {QStringLiteral("invno"), returnVendorReceipt},
                              {QStringLiteral("custno"), returnVendor->uid},
                              {QStringLiteral("type"), QStringLiteral("D/A")},
                              {QStringLiteral("orgtransnum"), QString()},
                              {QStringLiteral("editflag"), QString()},
                              {QStringLiteral("balance"), 0.0},
                              {QStringLiteral("amount"), -total.toDouble()},
                              {QStringLiteral("dc"), 0.0},
                              {QStringLiteral("dcpercent"), 0.0},
                              {QStringLiteral("orgamount"), 0.0},
                              {QStringLiteral("invdate"), d},
                              {QStringLiteral("duedate"), d.addDays(30)},
                              {QStringLiteral("dcdate"), d.addDays(10)},
                              {QStringLiteral("paydate"), d.addDays(1)}}),
               {}, 0));
    }
    // Outside the if, so the method ends signed on as ADMIN whether or not a return was made.
    signOn(QStringLiteral("ADMIN"));
}

}  // namespace sample
