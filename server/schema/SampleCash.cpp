// The sample's receivables and payables documents with their account lines and opening
// balances, the money that came in and went out (payments, deposits and their application, a
// refund, post-dated checks, a bounced check with its fee, vendor checks and a vendor
// deposit) and the bank: deposits, a transfer and a reconciliation.
#include <QTime>
#include <algorithm>
#include <functional>
#include <tuple>

#include "server/Bounces.h"
#include "server/CashPosting.h"
#include "server/PostdatedChecks.h"
#include "server/Posting.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "server/forms/OpenItemForms.h"
#include "server/schema/SampleBuilder.h"

namespace sample {

namespace {

using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

// Keeps an amount as a Money inside the variant, so it reaches the record without passing through
// a double. The opening balances and the bank forms further down take plain doubles and don't use
// this.
QVariant m(Money v) {
    return QVariant::fromValue(v);
}

// One open document a cash posting pays, with what it pays of it.
struct Pay {
    QString invno;
    // Positive in the refund too: the caller there negates the credit's balance before it builds
    // the Pay.
    Money amount;
    QDate invdate;
};

// Builds a record with a single row. The layout decides the fields, so it has to match both the
// server call that gets the header and the extra keys the caller has put into values.
Recordset cashHeader(HeaderLayout layout, const QVariantMap& values) {
    Recordset r = CashPosting::paymentHeaderRecord(layout);
    forms::addRow(r, values);
    return r;
}

// The values the payment, deposit, refund and vendor check headers have in common. A vendor's
// number also goes in as custno. Callers add what their layout needs on top: sono, orgsono and
// orgamount for a deposit, bankid for money leaving the bank, and both sets for a vendor deposit.
// The one date d serves as payment date and input date.
QVariantMap paymentValues(const QString& party, const QString& name, const QDate& d, Money amount,
                          const QString& type, const QString& check, const QString& user) {
    return {{QStringLiteral("custno"), party},
            {QStringLiteral("custname"), name},
            {QStringLiteral("PayType"), QStringLiteral("CHECK")},
            {QStringLiteral("paysubtype"), QStringLiteral("CHECK")},
            {QStringLiteral("cardno"), check},
            {QStringLiteral("cardholder"), QString()},
            {QStringLiteral("expdate"), QString()},
            {QStringLiteral("paymentdate"), d},
            {QStringLiteral("amount"), m(amount)},
            {QStringLiteral("Memo"), QString()},
            {QStringLiteral("Type"), type},
            {QStringLiteral("inputdate"), d},
            {QStringLiteral("inputtime"), QTime(11, 0)},
            {QStringLiteral("userid"), user}};
}

// Makes one line per document paid, with the due and discount dates counted from the document's
// own date: an invoice of January 5 gets February 4 and January 15. The type argument counts only
// in the Payment layout; any other layout writes P/A whatever is passed. An empty list gives a
// record without rows, which is what a check written straight to an expense account needs.
Recordset cashLines(LineLayout layout, const QList<Pay>& pays, const QString& party, const QDate& d,
                    const QString& type, const QString& check) {
    Recordset r = CashPosting::paymentLineRecord(layout);
    // Incremented before use, so the first line is number 1.
    int seq = 0;
    for (const Pay& p : pays)
        forms::addRow(r, {{QStringLiteral("transnumseq"), QString::number(++seq)},
                          {QStringLiteral("PayType"), QStringLiteral("CHECK")},
                          {QStringLiteral("paysubtype"), QStringLiteral("CHECK")},
                          {QStringLiteral("cardno"), check},
                          {QStringLiteral("invno"), p.invno},
                          {QStringLiteral("balance"), m(Money())},
                          {QStringLiteral("amount"), m(p.amount)},
                          {QStringLiteral("dc"), m(Money())},
                          {QStringLiteral("DcPercent"), 0.0},
                          {QStringLiteral("custno"), party},
                          {QStringLiteral("invdate"), p.invdate},
                          {QStringLiteral("duedate"), p.invdate.addDays(30)},
                          {QStringLiteral("dcdate"), p.invdate.addDays(10)},
                          {QStringLiteral("Terms"), QStringLiteral("NET30")},
                          {QStringLiteral("paydate"), d},
                          {QStringLiteral("payflag"), 0.0},
                          {QStringLiteral("orgamount"), m(Money())},
                          {QStringLiteral("Type"),
                           layout == LineLayout::Payment ? type : QStringLiteral("P/A")},
                          {QStringLiteral("orgDC"), m(Money())},
                          {QStringLiteral("orgtransnumseq"), QString()},
                          {QStringLiteral("orgtransnum"), QString()}});
    return r;
}

// The currency flag switches three things that belong together: the field list, whether the amount
// is stored as Money or as a double, and whether invno is empty or the automatic number. Checks
// pass true, open item documents false. Changing one of the three alone would put values into a
// record whose fields were made for the other case.
Recordset accountLines(const QList<std::pair<QString, Money>>& lines, const QDate& d, bool currency,
                       const std::function<QString(const QString&)>& nameOf) {
    FieldList f = forms::accountLineFields();
    if (currency)
        f = forms::checkAccountLineFields();
    Recordset r = Recordset::inMemory(f);
    // Lines are numbered from 1 in the order of the list.
    int n = 0;
    for (const auto& [account, amount] : lines)
        forms::addRow(
            r, {{QStringLiteral("invno"), currency ? QString() : Posting::kAutoNo},
                {QStringLiteral("acctno"), account},
                {QStringLiteral("acctname"), nameOf(account)},
                {QStringLiteral("amount"), currency ? m(amount) : QVariant(amount.toDouble())},
                {QStringLiteral("invdate"), d},
                {QStringLiteral("linenum"), ++n},
                {QStringLiteral("autonum"), QString()},
                {QStringLiteral("editflag"), QString()}});
    return r;
}

}  // namespace

// Posts the opening balances first, all on the first day, and then the documents of the table
// below. The table is grouped by kind and not by date, so the working day jumps back and forth
// between postings; that is why the day is set again for each document.
void Builder::openItems() {
    const auto accountNameOf = [this](const QString& uid) { return accountName(uid); };
    signOn(QStringLiteral("ADMIN"));
    // Has to come before the opening rows are built, since they take their input date from day().
    on(firstDay());
    // Opening balances of the accounts brought over from the old books.
    const auto openings = [&](bool customers) {
        // All parties of one side go into one record and are posted in one call.
        Recordset rows = Recordset::inMemory(forms::openingBalanceFields());
        // Eight customers or four vendors. The steps spread them over the lists: customers 2, 7,
        // 12 and so on up to 37, vendors 1, 4, 7 and 10.
        for (int k = 0; k < (customers ? 8 : 4); ++k) {
            // The index formulas here and in the next line must stay the same, or a row would pair
            // one party's number with another's name.
            const QString party = customers ? customer(k * 5 + 2).uid : vendor(k * 3 + 1).uid;
            const QString name = customers ? customer(k * 5 + 2).name : vendor(k * 3 + 1).name;
            // Three days apart from December 1, so the last customer balance is dated December 22
            // and the last vendor balance December 10. The form takes these dates as text, unlike
            // the input date.
            const QDate d = QDate(2025, 12, 1).addDays(k * 3);
            // Different for each party so that the balances can be told apart: 180.00, 275.50,
            // 371.00 and so on, up to 848.50 for the eighth customer. It is used as total and as
            // balance, which leaves the whole amount open.
            const double total = 180.0 + 95.5 * k;
            forms::addRow(
                rows,
                {{QStringLiteral("custno"), party},
                 {QStringLiteral("badressname"), name},
                 {QStringLiteral("invno"), Posting::kAutoNo},
                 {QStringLiteral("invdate"), d.toString(QStringLiteral("MM/dd/yyyy"))},
                 {QStringLiteral("duedate"), d.addDays(30).toString(QStringLiteral("MM/dd/yyyy"))},
                 {QStringLiteral("terms"), QStringLiteral("NET30")},
                 {QStringLiteral("balance"), total},
                 {QStringLiteral("total"), total},
                 {QStringLiteral("versionstamp"), QString()},
                 {QStringLiteral("editflag"), QString()},
                 {QStringLiteral("inputdate"), day()},
                 {QStringLiteral("inputtime"), QTime(8, 15)},
                 {QStringLiteral("userid"), user()}});
        }
        // Starts empty and not as the automatic number, because here each row asks for its own
        // number in invno.
        QString number;
        // The same flag picks the label and the posting, and only the chosen server call is made.
        ok(customers ? QStringLiteral("customer opening balances")
                     : QStringLiteral("vendor opening balances"),
           customers ? server().Update_CustomerBegBal(number, 1, rows, 0)
                     : server().Update_VendorBegBal(number, 1, rows, 0));
    };
    openings(true);
    openings(false);

    // Documents with account lines: service charges billed, a credit on account, the rent and
    // utility bills and a vendor's credit.
    enum Kind { ArInvoice, ArCredit, ApInvoice, ApDebit };
    // One document to post. The kind decides whether party is looked up as a customer or as a
    // vendor and which server call gets the document. The day offset counts from firstDay(), so 0
    // would be the first day itself.
    struct Doc {
        Kind kind;
        int party;
        int dayOffset;
        const char* memo;
        // Account number and amount. Credits and debit memos carry negative amounts, and the
        // header total takes its sign from them.
        QList<std::pair<QString, Money>> lines;
    };
    // Amounts are in cents. The special handling invoice, for example, has lines of 42.50 and
    // 15.00 and so a total of 57.50; the billing correction totals -60.00. To add a document, add
    // a row: date, total and header are derived from it.
    const QList<Doc> docs = {
        {ArInvoice, 6, 12, "Delivery service", {{"4100", Money::fromCents(8500)}}},
        {ArInvoice,
         17,
         41,
         "Special handling",
         {{"4100", Money::fromCents(4250)}, {"4000", Money::fromCents(1500)}}},
        {ArInvoice, 28, 66, "Delivery service", {{"4100", Money::fromCents(12000)}}},
        {ArCredit, 9, 30, "Billing correction", {{"4000", Money::fromCents(-6000)}}},
        {ArCredit, 21, 58, "Overpayment credit", {{"4000", Money::fromCents(-4500)}}},
        {ApInvoice, 3, 1, "January rent", {{"6100", Money::fromCents(350000)}}},
        {ApInvoice, 3, 31, "February rent", {{"6100", Money::fromCents(350000)}}},
        {ApInvoice, 3, 59, "March rent", {{"6100", Money::fromCents(350000)}}},
        {ApInvoice,
         8,
         20,
         "Power and water",
         {{"6200", Money::fromCents(41275)}, {"6300", Money::fromCents(6390)}}},
        {ApInvoice, 8, 50, "Power and water", {{"6200", Money::fromCents(39810)}}},
        {ApDebit, 8, 55, "Billing credit", {{"6200", Money::fromCents(-2500)}}},
    };
    for (const Doc& d : docs) {
        const QDate date = firstDay().addDays(d.dayOffset);
        on(date);
        const bool receivables = d.kind == ArInvoice || d.kind == ArCredit;
        // Summed from the lines and not stored in the table, so header and lines can't disagree.
        Money total;
        for (const auto& l : d.lines)
            total += l.second;
        // Both lookups are made for every document, whichever side it is on, so a party number has
        // to be acceptable to customer() and vendor() alike. The receivables flag then decides
        // which of the two is read.
        const Customer& c = customer(d.party);
        const Vendor& vn = vendor(d.party);
        // One set of values serves both sides, with receivables choosing wherever they differ.
        // Amount, total and balance are all the line total, as nothing has been paid yet and
        // freight, tax and discount are zero. The bill number joins the last two characters of the
        // vendor's number with the date: a vendor ending in 04 billing on February 3, 2026 gives
        // 04-260203, so two bills of one vendor differ as long as their dates do.
        QVariantMap v = {
            {QStringLiteral("custno"), receivables ? c.uid : vn.uid},
            {QStringLiteral("baddress1"), receivables ? c.street : vn.street},
            {QStringLiteral("bcity"), receivables ? c.city : vn.city},
            {QStringLiteral("bstate"), receivables ? c.state : vn.state},
            {QStringLiteral("bzip"), receivables ? c.zip : vn.zip},
            {QStringLiteral("bcountry"), QStringLiteral("USA")},
            // Nothing is shipped on these documents.
            {QStringLiteral("sadressname"), QStringLiteral(" None")},
            {QStringLiteral("salesman"), receivables ? c.salesman : QString()},
            // A bill's own number, as the vendor wrote it on the bill.
            {QStringLiteral("custpo"),
             receivables ? QString()
                         : QStringLiteral("%1-%2").arg(vn.uid.right(2),
                                                       date.toString(QStringLiteral("yyMMdd")))},
            {QStringLiteral("invdate"), date},
            {QStringLiteral("shipdate"), date},
            {QStringLiteral("duedate"), date.addDays(30)},
            {QStringLiteral("dcdate"), date.addDays(10)},
            {QStringLiteral("amount"), m(total)},
            {QStringLiteral("total"), m(total)},
            {QStringLiteral("balance"), m(total)},
            {QStringLiteral("freight"), m(Money())},
            {QStringLiteral("tax"), m(Money())},
            {QStringLiteral("dc"), m(Money())},
            {QStringLiteral("memo"), QString::fromLatin1(d.memo)},
            {QStringLiteral("payflag"), 0},
            {QStringLiteral("inputdate"), date},
            {QStringLiteral("inputtime"), QTime(14, 0)},
            {QStringLiteral("userid"), user()},
            {QStringLiteral("badressname"),
             receivables ? customer(d.party).name : vendor(d.party).name},
            {QStringLiteral("terms"), QStringLiteral("NET30")},
            {QStringLiteral("ordtype"), -1},
            {QStringLiteral("ordstatus"), receivables ? 3 : 0},
            {QStringLiteral("taxrate"), 0.0},
            {QStringLiteral("tdcpercent"), 0.0},
            {QStringLiteral("dcamtentered"), QStringLiteral("N")},
            {QStringLiteral("versionstamp"), 0},
            {QStringLiteral("commission"), 0.0},
            {QStringLiteral("addedinshow"), false}};
        // The field list depends on the side as well, so it takes the same flag as the values.
        const Recordset header = formRecord(forms::openItemHeaderFields(receivables), v);
        const Recordset lines = accountLines(d.lines, date, false, accountNameOf);
        // Set afresh inside the loop, so no document is posted under the number of the one before.
        QString number = Posting::kAutoNo;
        // There is no default case: a new Kind needs its own case here, or its header and lines
        // would be built and then not posted. It also needs a place in the receivables test above.
        switch (d.kind) {
            case ArInvoice:
                ok(QStringLiteral("receivables invoice"),
                   server().Update_ArInvoice(number, 1, header, lines, 0));
                break;
            case ArCredit:
                ok(QStringLiteral("receivables credit memo"),
                   server().Update_ArCreditMemo(number, 1, header, lines, 0));
                break;
            case ApInvoice:
                ok(QStringLiteral("payables invoice"),
                   server().Update_ApInvoice(number, 1, header, lines, 0));
                break;
            case ApDebit:
                ok(QStringLiteral("payables debit memo"),
                   server().Update_ApDebitMemo(number, 1, header, lines, 0));
                break;
        }
    }
}

// The order of the sections matters, because they find their documents by querying balances and
// flags as the earlier postings left them. Orders, invoices, credits, bills and purchase orders
// must already be in the database. Customer money is posted under one sign-on, the vendor side
// under another.
void Builder::cash() {
    const auto accountNameOf = [this](const QString& uid) { return accountName(uid); };
    signOn(QStringLiteral("MARY"));
    // Shared by the customer payments and deposits and incremented before use, so the first
    // customer check is 4101. Checks drawn on the company's own account take their number from the
    // bank account's record instead.
    int check = 4100;
    const auto nameOf = [&](const QString& uid) {
        return scalar(QStringLiteral("SELECT uname FROM customer WHERE uid = ?"), {uid});
    };
    // Posts one customer check that pays the given documents and returns the transaction number.
    // The type PDC sends it to the post-dated check posting, anything else to the ordinary
    // payment. The header amount is the sum of the pays, so a caller can't pass a total that
    // differs from the lines.
    const auto pay = [&](const QString& custno, const QDate& d, const QList<Pay>& pays,
                         const QString& type = QStringLiteral("PAY")) {
        Money total;
        for (const Pay& p : pays)
            total += p.amount;
        const QString cardno = QString::number(++check);
        // Goes in as a request for an automatic number and comes back as the number assigned,
        // which later sections use to find the payment again.
        QString number = Posting::kAutoNo;
        on(d);
        const Recordset h =
            cashHeader(HeaderLayout::Payment,
                       paymentValues(custno, nameOf(custno), d, total, type, cardno, user()));
        const Recordset ls = cashLines(LineLayout::Payment, pays, custno, d, type, cardno);
        ok(type == QLatin1String("PDC") ? QStringLiteral("post-dated check")
                                        : QStringLiteral("customer payment"),
           type == QLatin1String("PDC") ? server().Update_PostdateCheck(number, 1, h, ls, 0)
                                        : server().Update_Payment(number, 1, h, ls, 0));
        return number;
    };

    // A deposit taken with an order still open, and one applied to its order's invoice.
    {
        // The query may return many orders, but only the first row, the lowest order number, is
        // used.
        const Recordset open =
            query(QStringLiteral("SELECT invno, custno, total FROM so WHERE payflag = 0 AND "
                                 "ordtype = 0 ORDER BY invno"));
        const QString order = open.text(u"invno");
        const QString custno = open.text(u"custno");
        // The order's date wasn't among the columns above, so it is read separately. The deposit
        // comes in the day after the order.
        const QDate d = query(QStringLiteral("SELECT invdate FROM so WHERE invno = ?"), {order})
                            .date(u"invdate")
                            .addDays(1);
        on(d);
        // Half of an odd number of cents isn't a whole cent: 50% of 101.25 is 50.625. The rounding
        // makes it an amount that can be paid.
        const Money amount = (open.money(u"total").timesPercent(50)).roundedToCents();
        QVariantMap v = paymentValues(custno, nameOf(custno), d, amount, QStringLiteral("PRE"),
                                      QString::number(++check), user());
        // Ties the deposit to its order. These three keys are what the deposit layout needs beyond
        // the common payment values.
        v[QStringLiteral("sono")] = order;
        v[QStringLiteral("orgsono")] = QString();
        v[QStringLiteral("orgamount")] = m(Money());
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("customer deposit"),
           server().Update_PrePayment(number, 1, cashHeader(HeaderLayout::Deposit, v)));
    }
    {
        const Recordset shipped = query(QStringLiteral(
            "SELECT i.invno, i.custno, i.balance, i.invdate, i.sono FROM soinv i JOIN so o ON "
            "o.invno = i.sono WHERE i.type = 'INV' AND o.payflag = 3 AND i.balance > 0 ORDER BY "
            "i.invno"));
        // Steps to the third row of the result, so the query has to find at least three such
        // invoices.
        Recordset r = shipped;
        r.moveNext();
        r.moveNext();
        const QString custno = r.text(u"custno");
        // The money arrives the day before the invoice, so that it is a deposit first and can be
        // applied on the invoice date.
        const QDate d = r.date(u"invdate").addDays(-1);
        on(d);
        // The full balance, so the application below covers the whole invoice.
        const Money amount = r.money(u"balance");
        QVariantMap v = paymentValues(custno, nameOf(custno), d, amount, QStringLiteral("PRE"),
                                      QString::number(++check), user());
        v[QStringLiteral("sono")] = r.text(u"sono");
        v[QStringLiteral("orgsono")] = QString();
        v[QStringLiteral("orgamount")] = m(Money());
        // Kept after the posting, because the application must name the deposit by the number
        // assigned here.
        QString deposit = Posting::kAutoNo;
        ok(QStringLiteral("customer deposit"),
           server().Update_PrePayment(deposit, 1, cashHeader(HeaderLayout::Deposit, v)));
        // Must precede the application, whose lines take their pay date from day().
        on(r.date(u"invdate"));
        // Uses the Application layout, for which cashLines writes P/A as the type. The check
        // number is empty because no new check comes in.
        ok(QStringLiteral("deposit application"),
           server().Update_PrepaymentApply(
               deposit, 1,
               cashLines(LineLayout::Application, {{r.text(u"invno"), amount, r.date(u"invdate")}},
                         custno, day(), QStringLiteral("P/A"), QString()),
               r.text(u"sono"), 0));
    }

    // Customers pay most invoices three to five weeks after the invoice; those near their
    // limits and the newest invoices stay open.
    const Recordset open = query(QStringLiteral(
        "SELECT i.invno, i.custno, i.balance, i.invdate, c.creditlimit FROM soinv i JOIN "
        "customer c ON c.uid = i.custno WHERE i.balance > 0 AND i.type IN ('INV', 'B/B') "
        "ORDER BY i.invdate, i.invno"));
    QList<Pay> pending;
    // Number of the payment that will bounce later; it stays empty if none qualifies, and the
    // bounce section is then skipped.
    QString bounced;
    int k = 0;
    // The counter goes up for skipped rows too, since continue still runs the loop's increment.
    // The patterns below therefore count invoices in the result, not payments made.
    for (Recordset r = open; !r.eof(); r.moveNext(), ++k) {
        // Leaves customers with a limit under 1,000.00 unpaid, and also rows 3, 8, 13 and so on,
        // counted from 0.
        if (r.money(u"creditlimit") < Money::fromCents(100000) || k % 5 == 3)
            continue;
        // The random number is drawn only for rows that got past the filter. Changing the filter,
        // or the rows before this one, shifts the draws of all later rows and with them their
        // payment dates.
        const QDate d = r.date(u"invdate").addDays(21 + rng().below(14));
        // A payment that would fall after the sample period isn't posted, and its invoice stays
        // open.
        if (d > lastDay())
            continue;
        // Rows 2, 9, 16 and so on pay half, rounded to whole cents, and keep the rest as an open
        // balance.
        const bool partial = k % 7 == 2;
        const Money amount =
            partial ? r.money(u"balance").timesPercent(50).roundedToCents() : r.money(u"balance");
        const QString number =
            pay(r.text(u"custno"), d, {{r.text(u"invno"), amount, r.date(u"invdate")}});
        // Picks the first full payment dated February 2 or later. First means in invoice order, as
        // the loop runs, so an even earlier check may follow further down.
        if (bounced.isEmpty() && d >= QDate(2026, 2, 2) && !partial)
            bounced = number;
    }

    // Post-dated checks: one dated in March and converted on its day, one still held.
    {
        // Runs after the regular payments, so it picks from invoices they left open, newest first.
        // The limit of 1000 here is the same sum as the 100000 cents in the loop above. Two rows
        // are fetched, one for each check.
        const Recordset held = query(QStringLiteral(
            "SELECT i.invno, i.custno, i.balance, i.invdate FROM soinv i JOIN customer c ON "
            "c.uid = i.custno WHERE i.type = 'INV' AND i.balance > 0 AND c.creditlimit >= 1000 "
            "AND i.cm = 0 ORDER BY i.invdate DESC, i.invno LIMIT 2"));
        Recordset r = held;
        // This check is dated March 20 and its number is kept, because the conversion on March 27
        // refers to it.
        const QString first = pay(r.text(u"custno"), QDate(2026, 3, 20),
                                  {{r.text(u"invno"), r.money(u"balance"), r.date(u"invdate")}},
                                  QStringLiteral("PDC"));
        r.moveNext();
        // The returned number is dropped: this second check isn't converted and stays post-dated.
        pay(r.text(u"custno"), QDate(2026, 3, 27),
            {{r.text(u"invno"), r.money(u"balance"), r.date(u"invdate")}}, QStringLiteral("PDC"));
        on(QDate(2026, 3, 27));
        // The conversion names the check by its transaction number alone; customer, amount and
        // invoice aren't repeated.
        Recordset convert = PostdatedChecks::pdcConvertRecord();
        forms::addRow(convert, {{QStringLiteral("transnum"), first},
                                {QStringLiteral("Paymentdate"), QDate(2026, 3, 27)},
                                {QStringLiteral("inputdate"), QDate(2026, 3, 27)},
                                {QStringLiteral("inputtime"), QTime(16, 45)},
                                {QStringLiteral("userid"), user()}});
        ok(QStringLiteral("post-dated check conversion"),
           server().Update_PostdateCheckConvert(convert));
    }

    // A check that came back from the bank, with its fee charged to the customer.
    if (!bounced.isEmpty()) {
        // Reads the payment back from the database, so that the bounce repeats the customer,
        // amount and check number that were posted.
        const Recordset p =
            query(QStringLiteral("SELECT custno, custname, amount, cardno, paymentdate FROM "
                                 "arpayheader WHERE transnum = ?"),
                  {bounced});
        // The check comes back six days after it was paid in. Since the payment is from February 2
        // or later, that is February 8 at the earliest.
        const QDate d = p.date(u"paymentdate").addDays(6);
        on(d);
        Recordset h = Bounces::bounceHeaderRecord();
        // The fee appears twice, as 2500 cents in unappliedamount and as 25.0 in the call below,
        // and both must be changed together. The sono field holds the number of the bounced
        // payment here, not an order number.
        forms::addRow(h, {{QStringLiteral("custno"), p.text(u"custno")},
                          {QStringLiteral("custname"), p.text(u"custname")},
                          {QStringLiteral("PayType"), QStringLiteral("CHECK")},
                          {QStringLiteral("paysubtype"), QStringLiteral("CHECK")},
                          {QStringLiteral("cardno"), p.text(u"cardno")},
                          {QStringLiteral("cardholder"), QString()},
                          {QStringLiteral("expdate"), QString()},
                          {QStringLiteral("paymentdate"), d},
                          {QStringLiteral("amount"), m(p.money(u"amount"))},
                          {QStringLiteral("unappliedamount"), m(Money::fromCents(2500))},
                          {QStringLiteral("Memo"), QStringLiteral("Returned: insufficient funds")},
                          {QStringLiteral("sono"), bounced},
                          {QStringLiteral("glacct"), bankAccount},
                          {QStringLiteral("Type"), QStringLiteral("NSF")},
                          {QStringLiteral("inputdate"), d},
                          {QStringLiteral("inputtime"), QTime(11, 0)},
                          {QStringLiteral("userid"), user()}});
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("bounced check"), server().Update_Bounce(number, 1, h, bounced, 25.0));
    }

    // The refund of a credit on account.
    {
        // Takes the credit memo with the lowest number that still has something to give back;
        // credits have negative balances.
        const Recordset credit = query(QStringLiteral(
            "SELECT invno, custno, balance, invdate FROM soinv WHERE type = 'C/M' AND balance < 0 "
            "ORDER BY invno LIMIT 1"));
        const QDate d = credit.date(u"invdate").addDays(5);
        on(d);
        const QString custno = credit.text(u"custno");
        // The sign is turned because a refund is posted as a positive amount: a balance of -60.00
        // becomes a check for 60.00. The line below negates the balance in the same way, so header
        // and line agree.
        QVariantMap v = paymentValues(custno, nameOf(custno), d, -credit.money(u"balance"),
                                      QStringLiteral("RFN"), QString(), user());
        v[QStringLiteral("bankid")] = bankAccount;
        // Replaces the empty check number passed above with the bank account's next one. The line
        // takes its number from this same entry, so it has to be set before cashLines is called.
        v[QStringLiteral("cardno")] =
            scalar(QStringLiteral("SELECT nextno FROM glacct WHERE uid = ?"), {bankAccount});
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("customer refund"),
           server().Update_Refund(
               number, 1, cashHeader(HeaderLayout::Refund, v),
               cashLines(
                   LineLayout::Payment,
                   {{credit.text(u"invno"), -credit.money(u"balance"), credit.date(u"invdate")}},
                   custno, d, QStringLiteral("RFN"), v[QStringLiteral("cardno")].toString()),
               0));
    }

    // Vendor checks from the operating account: receipts and bills a month after they came,
    // and one check straight to an expense account.
    signOn(QStringLiteral("ADMIN"));
    // The counterpart of nameOf for vendors, which are kept in their own table.
    const auto vendorName = [&](const QString& uid) {
        return scalar(QStringLiteral("SELECT uname FROM vendor WHERE uid = ?"), {uid});
    };
    // Writes one check to a vendor. It can pay open bills, post to accounts directly or do both,
    // and the total adds up the two lists; either may be empty. The header uses the Refund layout,
    // which like a customer refund names the bank account the money leaves.
    const auto vendorCheck = [&](const QString& vendorNo, const QDate& d, const QList<Pay>& pays,
                                 const QList<std::pair<QString, Money>>& accounts) {
        Money total;
        for (const Pay& p : pays)
            total += p.amount;
        for (const auto& a : accounts)
            total += a.second;
        on(d);
        // Read again for each check and not counted here, so the number follows whatever the
        // previous postings left in the bank account's record.
        const QString checkNo =
            scalar(QStringLiteral("SELECT nextno FROM glacct WHERE uid = ?"), {bankAccount});
        QVariantMap v = paymentValues(vendorNo, vendorName(vendorNo), d, total,
                                      QStringLiteral("PAY"), checkNo, user());
        v[QStringLiteral("bankid")] = bankAccount;
        QString number = Posting::kAutoNo;
        int lastAcct = 0;
        // The account lines are built with the currency flag set, as the check form holds Money
        // where the open item form holds doubles.
        ok(QStringLiteral("vendor check"),
           server().Update_ApPayment(
               number, 1, cashHeader(HeaderLayout::Refund, v),
               cashLines(LineLayout::Payment, pays, vendorNo, d, QStringLiteral("PAY"), checkNo),
               accountLines(accounts, d, true, accountNameOf), 0, lastAcct));
    };
    // Bills dated up to the end of February, oldest first. Those from March are left unpaid.
    const Recordset bills = query(QStringLiteral(
        "SELECT invno, custno, balance, invdate FROM poinv WHERE type = 'INV' AND balance > 0 "
        "AND invdate <= '2026-02-28' ORDER BY invdate, invno"));
    int b = 0;
    for (Recordset r = bills; !r.eof(); r.moveNext(), ++b) {
        // Bills 3, 7, 11 and so on, counted from 0, stay open, so that the payables aren't empty
        // at the end.
        if (b % 4 == 3)
            continue;
        // Paid in full 28 days after the bill, so one of January 2 is paid on January 30. The cap
        // keeps a late bill's check from falling after the sample period.
        vendorCheck(r.text(u"custno"), std::min(r.date(u"invdate").addDays(28), lastDay()),
                    {{r.text(u"invno"), r.money(u"balance"), r.date(u"invdate")}}, {});
    }
    // No bills are paid, so the total of 275.40 comes from the account line alone. It is posted
    // after the bill payments although it is dated February 10.
    vendorCheck(vendor(9).uid, QDate(2026, 2, 10), {},
                {{QStringLiteral("6500"), Money::fromCents(27540)}});

    // A deposit sent with a purchase order still open.
    {
        const Recordset po =
            query(QStringLiteral("SELECT invno, custno, total, invdate FROM po WHERE payflag = 0 "
                                 "ORDER BY invno LIMIT 1"));
        const QDate d = po.date(u"invdate").addDays(1);
        on(d);
        const QString vendorNo = po.text(u"custno");
        const QString checkNo =
            scalar(QStringLiteral("SELECT nextno FROM glacct WHERE uid = ?"), {bankAccount});
        // A quarter of the order total, rounded because 25% seldom comes out in whole cents:
        // 130.10 gives 32.525.
        QVariantMap v = paymentValues(vendorNo, vendorName(vendorNo), d,
                                      po.money(u"total").timesPercent(25).roundedToCents(),
                                      QStringLiteral("PRE"), checkNo, user());
        // The vendor deposit needs both sets of extra keys: the bank account, since a check goes
        // out, and the order fields, since the money belongs to a purchase order.
        v[QStringLiteral("bankid")] = bankAccount;
        v[QStringLiteral("sono")] = po.text(u"invno");
        v[QStringLiteral("orgsono")] = QString();
        v[QStringLiteral("orgamount")] = m(Money());
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("vendor deposit"),
           server().Update_apPrePayment(number, 1, cashHeader(HeaderLayout::VendorDeposit, v)));
    }
}

// Needs the payments and checks of cash() in the database. The deposits and the transfer come
// before the reconciliation because it lists what is on the account by reading the deposit,
// journal and check tables.
void Builder::bank() {
    signOn(QStringLiteral("ADMIN"));
    // Each month's receipts go to the bank on the month's last business day.
    for (int month = 1; month <= 3; ++month) {
        // The last calendar day, found by going to the first of the next month and one day back:
        // for February that is March 1 and then February 28. This way the length of the month
        // needn't be known.
        const QDate end = QDate(2026, month, 1).addMonths(1).addDays(-1);
        // Takes payments and deposits of the month that aren't yet part of a bank deposit;
        // COALESCE makes a null deposit number count as empty. Other types, such as refunds, are
        // left out.
        const Recordset receipts =
            query(QStringLiteral(
                      "SELECT transnum, amount FROM arpayheader WHERE type IN ('PAY', 'PRE') "
                      "AND paymentdate >= ? AND paymentdate <= ? AND COALESCE(deposittransnum, "
                      "'') = '' ORDER BY transnum"),
                  {QDate(2026, month, 1), end});
        // A month without receipts gets no deposit, rather than one of zero.
        if (receipts.recordCount() == 0)
            continue;
        on(end);
        // Added up as Money and turned into a double once, for the header, so no rounding errors
        // build up over the receipts.
        Money total;
        Recordset lines = Recordset::inMemory(forms::bankDepositLineFields());
        for (Recordset r = receipts; !r.eof(); r.moveNext()) {
            total += r.money(u"amount");
            // A line only points to its receipt by transaction number. The amount stands in the
            // header, which is why the total has to be summed in this same loop.
            forms::addRow(lines, {{QStringLiteral("deposit"), 1},
                                  {QStringLiteral("transnum"), r.text(u"transnum")},
                                  {QStringLiteral("depositno"), QString()},
                                  {QStringLiteral("glacct"), bankAccount}});
        }
        Recordset header =
            forms::record(forms::bankDepositHeaderFields(),
                          {{QStringLiteral("transnumseq"), QString()},
                           {QStringLiteral("transnum"), QString()},
                           {QStringLiteral("bankid"), bankAccount},
                           {QStringLiteral("depositno"), QString()},
                           {QStringLiteral("depositdate"), end},
                           {QStringLiteral("amount"), total.toDouble()},
                           {QStringLiteral("Memo"), QStringLiteral("Month's checks")},
                           {QStringLiteral("inputdate"), end},
                           {QStringLiteral("inputtime"), QTime(15, 30)},
                           {QStringLiteral("userid"), user()}});
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("bank deposit"), server().Update_BankDeposit(number, 1, header, lines));
    }

    // Savings topped up the operating account in February.
    const QDate moved(2026, 2, 16);
    // Goes back in time, since the last deposit may have set the day to the end of March.
    on(moved);
    const QString memo = QStringLiteral("From savings to operating");
    Recordset lines = Recordset::inMemory(forms::transferLineFields());
    // Two lines that balance: the operating account is debited 5000.00 and savings credited the
    // same. The header repeats the sum as postingamount, so a change has to be made in all three
    // places.
    for (const auto& [account, debit, credit] :
         {std::tuple{savingsAccount, 0.0, 5000.0}, std::tuple{bankAccount, 5000.0, 0.0}})
        forms::addRow(lines, {{QStringLiteral("glacct"), account},
                              {QStringLiteral("Description"), account + QStringLiteral(" account")},
                              {QStringLiteral("debit"), debit},
                              {QStringLiteral("credit"), credit},
                              {QStringLiteral("postingdate"), moved},
                              {QStringLiteral("postingcomment"), memo},
                              {QStringLiteral("autonum"), QString()}});
    QString transfer = Posting::kAutoNo;
    ok(QStringLiteral("transfer"),
       server().Update_Transfer(transfer, 1,
                                forms::record(forms::transferHeaderFields(),
                                              {{QStringLiteral("postingdate"), moved},
                                               {QStringLiteral("postingamount"), 5000.0},
                                               {QStringLiteral("postingcomment"), memo},
                                               {QStringLiteral("Type"), QStringLiteral("TRANSFER")},
                                               {QStringLiteral("inputdate"), moved},
                                               {QStringLiteral("inputtime"), QTime(10, 0)},
                                               {QStringLiteral("userid"), user()}}),
                                lines));

    // The February statement of the operating account: what cleared by its date, less the
    // bank's service charge.
    const QDate statement(2026, 2, 28);
    // The statement is entered on March 4, four days after its date. The header's input date is
    // taken from day(), so this must be set first.
    on(QDate(2026, 3, 4));
    Recordset listed = Recordset::inMemory(forms::reconciliationLineFields());
    // Running bank balance, starting from zero and built from the same rows that go into the list.
    // The three loops below must add to both together, or the ending balance would no longer match
    // the cleared items.
    Money cleared;
    // First source: journal lines on the bank account up to the statement date, identified in the
    // list by their autonum.
    for (Recordset r = query(QStringLiteral("SELECT autonum, debit, credit, type FROM "
                                            "gljournaldetail WHERE glacct = ? AND postingdate <= ? "
                                            "ORDER BY autonum"),
                             {bankAccount, statement});
         !r.eof(); r.moveNext()) {
        // A debit on a bank account is money coming in. A line without a debit is listed as a
        // credit, and the difference below gives it the matching sign.
        const bool in = r.money(u"debit") > Money();
        cleared += r.money(u"debit") - r.money(u"credit");
        forms::addRow(listed,
                      {{QStringLiteral("drcr"), in ? QStringLiteral("dr") : QStringLiteral("cr")},
                       {QStringLiteral("cleared"), 1},
                       {QStringLiteral("Type"), r.text(u"type")},
                       {QStringLiteral("transnum"), r.text(u"autonum")}});
    }
    // Second source: bank deposits. The cutoff lets in those of January 31 and February 28 and
    // keeps out the one of March. They are identified by transnumseq, not by transnum.
    for (Recordset r = query(QStringLiteral("SELECT transnumseq, amount FROM bankdeposit WHERE "
                                            "bankid = ? AND depositdate <= ? ORDER BY transnumseq"),
                             {bankAccount, statement});
         !r.eof(); r.moveNext()) {
        cleared += r.money(u"amount");
        forms::addRow(listed, {{QStringLiteral("drcr"), QStringLiteral("dr")},
                               {QStringLiteral("cleared"), 1},
                               {QStringLiteral("Type"), QStringLiteral("DEPOSIT")},
                               {QStringLiteral("transnum"), r.text(u"transnumseq")}});
    }
    // Checks cashed by the statement date: those written a week or more before it.
    for (Recordset r = query(QStringLiteral("SELECT transnum, type, amount FROM apcheck WHERE "
                                            "bankid = ? AND paymentdate <= ? ORDER BY transnum"),
                             {bankAccount, statement.addDays(-7)});
         !r.eof(); r.moveNext()) {
        // Third source: checks, which lower the balance. With the seven days taken off, the last
        // date that counts is February 21; later checks stay off the list as outstanding.
        cleared -= r.money(u"amount");
        forms::addRow(listed, {{QStringLiteral("drcr"), QStringLiteral("cr")},
                               {QStringLiteral("cleared"), 1},
                               {QStringLiteral("Type"), r.text(u"type")},
                               {QStringLiteral("transnum"), r.text(u"transnum")}});
    }
    // Passed to the reconciliation in its own field and not as a listed item.
    const Money charge = Money::fromCents(1250);
    QString rec = Posting::kAutoNo;
    // The ending balance is what cleared less the charge: 8,000.00 cleared would give 7,987.50.
    // Without the subtraction the header would state a balance that ignores the 12.50 it also
    // reports. The conversion to double comes last, after the exact arithmetic.
    ok(QStringLiteral("bank reconciliation"),
       server().Update_Bankrec(
           rec,
           forms::record(forms::reconciliationHeaderFields(),
                         {{QStringLiteral("accountno"), bankAccount},
                          {QStringLiteral("Description"), QStringLiteral("Harbor First Bank - "
                                                                         "Operating")},
                          {QStringLiteral("statementdate"), statement},
                          {QStringLiteral("endbal"), (cleared - charge).toDouble()},
                          {QStringLiteral("reference"), QStringLiteral("February statement")},
                          {QStringLiteral("ServiceCharge"), charge.toDouble()},
                          {QStringLiteral("OtherCharge"), 0.0},
                          {QStringLiteral("OtherIncome"), 0.0},
                          {QStringLiteral("inputdate"), day()},
                          {QStringLiteral("inputtime"), QTime(10, 0)},
                          {QStringLiteral("userid"), user()}}),
           listed));
}

}  // namespace sample
