// The places that store each number source's numbers, and the longest number they all take.
#include "server/NumberWidths.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <utility>

#include "server/CashPosting.h"
#include "server/forms/BankForms.h"
#include "server/forms/MasterForms.h"
#include "server/forms/OpenItemForms.h"
#include "server/forms/PurchaseForms.h"
#include "server/forms/SalesForms.h"
#include "server/schema/Schema.h"

namespace NumberWidths {

namespace {

// The record sets the forms hand to the postings, by the holder names of the places.
const QHash<QString, std::function<FieldList()>>& records() {
    using CashPosting::HeaderLayout;
    using CashPosting::LineLayout;
    // Binds a layout now and builds its record later: cashHeader(HeaderLayout::Refund) returns a
    // function without arguments that produces the refund header's fields when called. The layout
    // is captured by copy because the parameter is gone by the time the inner lambda runs.
    // cashLine does the same for the line layouts.
    auto cashHeader = [](HeaderLayout l) {
        return [l] { return CashPosting::paymentHeaderRecord(l).fields(); };
    };
    auto cashLine = [](LineLayout l) {
        return [l] { return CashPosting::paymentLineRecord(l).fields(); };
    };
    // The values are functions, not finished field lists, so a form's record is built only when
    // declaredWidth asks for it. The keys are matched letter for letter with the holder names in
    // build(). A holder spelled differently there is not found, counts as width 0 and drops out of
    // the limit without an error, so rename both sides together.
    static const QHash<QString, std::function<FieldList()>> r = {
        {QStringLiteral("record customer"), [] { return forms::masterFields(true); }},
        {QStringLiteral("record vendor"), [] { return forms::masterFields(false); }},
        {QStringLiteral("record shipTo"), forms::shipToFields},
        {QStringLiteral("record item"), forms::itemFields},
        {QStringLiteral("record salesHeader"), forms::salesHeaderFields},
        {QStringLiteral("record invoiceHeader"), forms::invoiceHeaderFields},
        {QStringLiteral("record creditMemoHeader"), forms::creditMemoHeaderFields},
        {QStringLiteral("record salesLine"), forms::salesLineFields},
        {QStringLiteral("record invoiceLine"), forms::invoiceLineFields},
        {QStringLiteral("record freightBox"), forms::freightBoxFields},
        {QStringLiteral("record pickFreightBox"), forms::pickFreightBoxFields},
        {QStringLiteral("record purchaseHeader"), forms::purchaseHeaderFields},
        {QStringLiteral("record purchaseLine"), forms::purchaseLineFields},
        {QStringLiteral("record purchaseOrder"), [] { return forms::purchaseOrderRecordFields(); }},
        {QStringLiteral("record receipt"),
         [] { return forms::purchaseInvoiceRecordFields(false); }},
        {QStringLiteral("record debitMemo"),
         [] { return forms::purchaseInvoiceRecordFields(true); }},
        {QStringLiteral("record purchaseDetail"),
         [] { return forms::purchaseDetailRecordFields(true); }},
        {QStringLiteral("record receivablesHeader"),
         [] { return forms::openItemHeaderFields(true); }},
        {QStringLiteral("record payablesHeader"),
         [] { return forms::openItemHeaderFields(false); }},
        {QStringLiteral("record accountLine"), forms::accountLineFields},
        {QStringLiteral("record openingBalance"), forms::openingBalanceFields},
        {QStringLiteral("record applicationLine"), forms::applicationLineFields},
        {QStringLiteral("record bankDepositHeader"), forms::bankDepositHeaderFields},
        {QStringLiteral("record bankDepositLine"), forms::bankDepositLineFields},
        {QStringLiteral("record reconciliationHeader"), forms::reconciliationHeaderFields},
        {QStringLiteral("record transferHeader"), forms::transferHeaderFields},
        {QStringLiteral("record transferLine"), forms::transferLineFields},
        {QStringLiteral("record account"), forms::accountFields},
        {QStringLiteral("record defaultAccount"), forms::defaultAccountFields},
        {QStringLiteral("record paymentHeader"), cashHeader(HeaderLayout::Payment)},
        {QStringLiteral("record refundHeader"), cashHeader(HeaderLayout::Refund)},
        {QStringLiteral("record depositHeader"), cashHeader(HeaderLayout::Deposit)},
        {QStringLiteral("record vendorDepositHeader"), cashHeader(HeaderLayout::VendorDeposit)},
        {QStringLiteral("record bounceHeader"), cashHeader(HeaderLayout::Bounce)},
        {QStringLiteral("record paymentLine"), cashLine(LineLayout::Payment)},
        {QStringLiteral("record applicationPaymentLine"), cashLine(LineLayout::Application)},
    };
    return r;
}

// The tables of the sales documents with their copies (staged, voided) and the purchase
// documents with theirs: a column of a document holds the same numbers in each.
const QList<const char*> kSalesHeaders = {"so",        "sopick",   "soinv",      "sovoid",
                                          "soinvvoid", "soserver", "soinvserver"};
// Used with in() for the columns that the purchase documents share, such as custno, terms and
// shipvia. A table added here is measured for each of those columns at once; where it lacks one,
// the lookup gives 0 and that place has no effect on the limit.
const QList<const char*> kPurchaseHeaders = {"po", "poinv", "povoid", "poinvvoid"};
// The form records that go with the sales tables above. They are measured beside the tables
// because a number has to pass through the form's field before it reaches a column, and either may
// be the narrower one.
const QList<const char*> kSalesHeaderRecords = {"record salesHeader", "record invoiceHeader",
                                                "record creditMemoHeader",
                                                "record receivablesHeader"};
const QList<const char*> kPurchaseHeaderRecords = {"record purchaseOrder", "record receipt",
                                                   "record debitMemo", "record purchaseHeader"};

// Pairs one field with each holder in the list: in(kPurchaseHeaders, "terms") gives four places,
// from po to poinvvoid. Holder and field are kept as plain pointers, so pass string literals or
// other text that lives as long as the source list.
QList<Place> in(const QList<const char*>& holders, const char* field, int beside = 0) {
    QList<Place> places;
    for (const char* h : holders)
        places.append({h, field, beside});
    return places;
}

// Line keys: the document number and a line counter of four (documents) or five (cash and
// stock registers) digits.
constexpr int kLine = 4;
// The counter shares the key column with the number, so its digits are taken off the column's
// width. In a key column of 20 characters a document number could have 16 beside kLine and a cash
// number 15 beside kCashLine. A change to the digits of a line counter has to be made here too, or
// the limit would let through numbers whose keys do not fit.
constexpr int kCashLine = 5;

// The referring columns were found by their names (custno, terms, salesman, ...) and by what
// the postings write into them; the code forms' own record sets and key boxes (the term code
// form's uid, 10) take ten characters, as the number setup allows at most.
QList<Source> build() {
    // The places of a sales or receivables document number.
    const QList<Place> salesDocument = {{"record salesHeader", "invno"},
                                        {"record salesLine", "invno"},
                                        {"record salesLine", "autonum", kLine}};
    // Shared by the three invoice series, the sales credit memo and the A/R invoice, which all
    // store their number in soinv.invno. A place added here therefore tightens all five sources.
    // The payment tables belong in the list because their rows name the invoice they settle.
    const QList<Place> invoice = QList<Place>{{"soinv", "invno"},
                                              {"soinvvoid", "invno"},
                                              {"soinvserver", "invno"},
                                              {"soinvdetail", "invno"},
                                              {"soinvdetail", "autonum", kLine},
                                              {"soinvdetailserver", "invno"},
                                              {"ftdetail", "invno"},
                                              {"soinvcb", "invno"},
                                              {"arpay", "invno"},
                                              {"arpayvoid", "invno"},
                                              {"arrefund", "invno"},
                                              {"record invoiceHeader", "invno"},
                                              {"record invoiceLine", "invno"},
                                              {"record invoiceLine", "autonum", kLine},
                                              {"record freightBox", "invno"},
                                              {"record paymentLine", "invno"},
                                              {"record applicationLine", "invno"},
                                              {"record openingBalance", "invno"}};
    // A payment of either ledger, a deposit, refund, post-dated or bounced check: its header,
    // its lines (keyed by the number and a counter) and the archives of voided ones.
    const QList<Place> customerCash = {{"arpayheader", "transnum"},
                                       {"arpayheadervoid", "transnum"},
                                       {"arpay", "transnum"},
                                       {"arpay", "transnumseq", kCashLine},
                                       {"arpayvoid", "transnum"},
                                       {"arpayvoid", "transnumseq", kCashLine},
                                       {"arpay", "custchecktransnum"},
                                       {"record paymentHeader", "transnum"},
                                       {"record refundHeader", "transnum"},
                                       {"record depositHeader", "transnum"},
                                       {"record bounceHeader", "transnum"},
                                       {"record paymentLine", "transnum"},
                                       {"record paymentLine", "transnumseq", kCashLine},
                                       {"record applicationPaymentLine", "transnum"},
                                       {"record applicationLine", "transnum"}};
    // Differs from the customer side in its refund tables: custchecktransnum of aprefund and
    // apcheckvoiddetail is measured here for payments, prepayments and refunds alike, whereas
    // arrefund is added for no_refund alone.
    const QList<Place> vendorCash = {{"apcheck", "transnum"},
                                     {"apcheckvoid", "transnum"},
                                     {"appay", "transnum"},
                                     {"appay", "transnumseq", kCashLine},
                                     {"appayvoid", "transnum"},
                                     {"appayvoid", "transnumseq", kCashLine},
                                     {"aprefund", "custchecktransnum"},
                                     {"apcheckvoiddetail", "custchecktransnum"},
                                     {"record paymentHeader", "transnum"},
                                     {"record refundHeader", "transnum"},
                                     {"record vendorDepositHeader", "transnum"},
                                     {"record paymentLine", "transnum"},
                                     {"record paymentLine", "transnumseq", kCashLine},
                                     {"record applicationPaymentLine", "transnum"},
                                     {"record applicationLine", "transnum"}};
    // Shared by the purchase invoice, the debit memo and the A/P invoice. In appay, aprefund and
    // their void copies the invno column names the document being settled, while transnum beside
    // it belongs to the sources that use vendorCash.
    const QList<Place> purchaseInvoice = {{"poinv", "invno"},
                                          {"poinvvoid", "invno"},
                                          {"poinvdetail", "invno"},
                                          {"poinvdetail", "autonum", kLine},
                                          {"appay", "invno"},
                                          {"appayvoid", "invno"},
                                          {"aprefund", "invno"},
                                          {"apcheckvoiddetail", "invno"},
                                          {"record purchaseDetail", "invno"},
                                          {"record purchaseDetail", "autonum", kLine},
                                          {"record paymentLine", "invno"},
                                          {"record applicationLine", "invno"},
                                          {"record openingBalance", "invno"}};
    // Takes the first list by value, so the shared base lists stay as they are and can be extended
    // differently for each source. A place that occurs twice does no harm, since limit only looks
    // for the smallest width.
    auto with = [](QList<Place> a, const QList<Place>& b) {
        a += b;
        return a;
    };

    QList<Source> s;
    // --- documents ---
    s.append({"no_salesorder", "Sales Order",
              with(salesDocument, {{"so", "invno"},
                                   {"sovoid", "invno"},
                                   {"soserver", "invno"},
                                   {"sodetail", "invno"},
                                   {"sodetail", "autonum", kLine},
                                   {"sodetailserver", "invno"},
                                   {"socanceldetail", "invno"},
                                   {"sochanged", "invno"},
                                   {"queueclaim", "invno"},
                                   {"sopick", "srcsono"},
                                   {"soinv", "sono"},
                                   {"soinvvoid", "sono"},
                                   {"soinvserver", "sono"},
                                   {"arpayheader", "sono"},
                                   {"record invoiceHeader", "sono"},
                                   {"record salesHeader", "srcsono"},
                                   {"record invoiceHeader", "srcsono"},
                                   {"record depositHeader", "sono"},
                                   {"record purchaseOrder", "srcsono"}})});
    // The number of a pick ticket travels on into the invoice as soinv.srcpickno, so that column
    // limits it as much as the ticket's own tables do. The freight boxes store it without a
    // counter, the detail lines both alone and in their key.
    s.append({"no_pickticket", "Pick Ticket",
              with(salesDocument, {{"sopick", "invno"},
                                   {"sopickdetail", "invno"},
                                   {"sopickdetail", "autonum", kLine},
                                   {"sopickftdetail", "invno"},
                                   {"soinv", "srcpickno"},
                                   {"record pickFreightBox", "invno"}})});
    // The three series get identical places and so always the same limit. std::pair turns the
    // literals into const char*, which gives the elements of the braced list one common type even
    // where the literals differ in length.
    for (const auto& [name, caption] : {std::pair{"no_salesinvoice1", "Sales Invoice 1"},
                                        std::pair{"no_salesinvoice2", "Sales Invoice 2"},
                                        std::pair{"no_salesinvoice3", "Sales Invoice 3"}})
        s.append({name, caption, invoice});
    // An application line names the memo in transnum and the invoice in invno. The invno field
    // comes with the shared list, as memos are soinv rows too, and transnum is added here, so a
    // memo number has to fit both fields of the record.
    s.append({"no_salescm", "Sales Credit Memo",
              with(invoice, {{"record creditMemoHeader", "invno"},
                             {"record receivablesHeader", "invno"},
                             {"record applicationLine", "transnum"}})});
    // A ledger invoice keeps its account lines in arinvdetail, apart from the item lines in
    // soinvdetail. Their key also ends in a four-digit counter, so both the table's autonum and
    // that of the form's account line are measured with kLine.
    s.append({"no_arinvoice", "A/R Invoice",
              with(invoice, {{"arinvdetail", "invno"},
                             {"arinvdetail", "autonum", kLine},
                             {"record receivablesHeader", "invno"},
                             {"record accountLine", "invno"},
                             {"record accountLine", "autonum", kLine}})});
    // The bounce columns of the payment header and its void copy are measured for this source
    // alone. If they were the narrowest place, no_payment would get a lower limit than
    // no_prepayment, no_pdc and no_bounce, which take the shared list unchanged.
    s.append({"no_payment", "Customer Payment",
              with(customerCash, {{"arpayheader", "bounce"}, {"arpayheadervoid", "bounce"}})});
    s.append({"no_prepayment", "Customer Prepayment", customerCash});
    // A refund's number is also written to the rows of arrefund, under custchecktransnum, the name
    // that arpay uses as well. The transnum places come from the shared list.
    s.append(
        {"no_refund", "Customer Refund", with(customerCash, {{"arrefund", "custchecktransnum"}})});
    s.append({"no_pdc", "Post-dated Check", customerCash});
    s.append({"no_bounce", "Bounced Check", customerCash});
    // On the purchase side the column sono holds a purchase order's number: in poinv and apcheck,
    // in their void copies and in the form records of receipts and vendor deposits. The sono
    // columns of soinv and arpayheader hold sales order numbers and are listed under
    // no_salesorder. Look at the table, not the column name, when adding a place.
    s.append({"no_purchaseorder",
              "Purchase Order",
              {{"po", "invno"},
               {"povoid", "invno"},
               {"podetail", "invno"},
               {"podetail", "autonum", kLine},
               {"poinv", "sono"},
               {"poinvvoid", "sono"},
               {"apcheck", "sono"},
               {"apcheckvoid", "sono"},
               {"record purchaseOrder", "invno"},
               {"record purchaseDetail", "invno"},
               {"record purchaseDetail", "autonum", kLine},
               {"record receipt", "sono"},
               {"record purchaseHeader", "sono"},
               {"record vendorDepositHeader", "sono"}}});
    // The same field means different things in two records: sono of a debit memo is the purchase
    // invoice it refers to and is measured here, while sono of a receipt is the purchase order and
    // is measured under no_purchaseorder.
    s.append({"no_purchaseinvoice", "Purchase Invoice",
              with(purchaseInvoice, {{"record receipt", "invno"}, {"record debitMemo", "sono"}})});
    // Mirrors the sales credit memo: the memo is a poinv row, so the shared list covers its own
    // number, and transnum of the application line is added because that is where an application
    // names the memo.
    s.append({"no_purchasedm", "Purchase Debit Memo",
              with(purchaseInvoice, {{"record debitMemo", "invno"},
                                     {"record payablesHeader", "invno"},
                                     {"record applicationLine", "transnum"}})});
    s.append({"no_apinvoice", "A/P Invoice",
              with(purchaseInvoice, {{"apinvdetail", "invno"},
                                     {"apinvdetail", "autonum", kLine},
                                     {"record payablesHeader", "invno"},
                                     {"record accountLine", "invno"},
                                     {"record accountLine", "autonum", kLine}})});
    // The three vendor sources use one list unchanged, so their limits are equal; a place added
    // for only one of them needs with(), as no_refund has it.
    s.append({"no_appayment", "Vendor Payment", vendorCash});
    s.append({"no_apprepayment", "Vendor Prepayment", vendorCash});
    s.append({"no_aprefund", "Vendor Refund", vendorCash});
    // Deposited receipts carry the deposit's number in deposittransnum, so the payment header and
    // its void copy limit it too. The deposit's own rows are keyed by the number and a five-digit
    // counter, both in the table and in the form's header record.
    s.append({"no_deposit",
              "Bank Deposit",
              {{"bankdeposit", "transnum"},
               {"bankdeposit", "transnumseq", kCashLine},
               {"arpayheader", "deposittransnum"},
               {"arpayheadervoid", "deposittransnum"},
               {"record bankDepositHeader", "transnum"},
               {"record bankDepositHeader", "transnumseq", kCashLine}}});
    // A reconciliation's number is stored in btransnum of the payment, check, deposit and journal
    // rows, next to the number each of those rows has of its own. It never stands in a line key
    // here, so nothing is taken off for a counter.
    s.append({"no_bankrec",
              "Bank Reconciliation",
              {{"bankrec", "transnum"},
               {"arpayheader", "btransnum"},
               {"apcheck", "btransnum"},
               {"bankdeposit", "btransnum"},
               {"gljournaldetail", "btransnum"},
               {"record reconciliationHeader", "transnum"}}});
    // A transfer is stored as a journal, so its number becomes entryno in gljournal and in the
    // detail rows, and the first part of each detail row's key. The key leaves the number four
    // characters fewer than its column has.
    s.append({"no_transfer",
              "Fund Transfer",
              {{"gljournal", "entryno"},
               {"gljournaldetail", "entryno"},
               {"gljournaldetail", "autonum", kLine},
               {"gljournaldetailvoid", "entryno"},
               {"record transferHeader", "entryno"},
               {"record transferLine", "entryno"},
               {"record transferLine", "autonum", kLine}}});
    // Opening balances share the entryno columns with transfers, but the account form hands the
    // number over in a field of its own, sourcetransnum, which is measured as well.
    s.append({"no_begbal",
              "Opening Balance",
              {{"gljournal", "entryno"},
               {"gljournaldetail", "entryno"},
               {"record account", "sourcetransnum"}}});
    // The stock registers, this one and the cost adjustment after it, key their lines with five
    // digits, as the cash tables do. Measuring them with kLine would allow a number one character
    // too long for the key.
    s.append(
        {"no_adjust",
         "Inventory Adjustment",
         {{"itemaj", "invno"}, {"itemajdetail", "invno"}, {"itemajdetail", "autonum", kCashLine}}});
    s.append({"no_costadjust",
              "Cost Adjustment",
              {{"itemcostaj", "invno"},
               {"itemcostajdetail", "invno"},
               {"itemcostajdetail", "autonum", kCashLine}}});

    // --- accounts, master records and code tables ---
    s.append({"no_glacct",
              "G/L Account",
              {{"glacct", "uid"},
               {"gljournaldetail", "glacct"},
               {"gljournaldetail", "autonum", kLine},
               {"gljournaldetailvoid", "glacct"},
               {"glentry", "glacct"},
               {"arpayheader", "glacct"},
               {"bankdeposit", "bankid"},
               {"apcheck", "bankid"},
               {"bankrec", "accountno"},
               {"bankdepositdefault", "uid"},
               {"apcheckdefault", "uid"},
               {"vendor", "defglacct"},
               {"arinvdetail", "acctno"},
               {"apinvdetail", "acctno"},
               {"record account", "uid"},
               {"record defaultAccount", "uid"},
               {"record bankDepositHeader", "bankid"},
               {"record bankDepositLine", "glacct"},
               {"record reconciliationHeader", "accountno"},
               {"record transferLine", "glacct"},
               {"record accountLine", "acctno"},
               {"record vendor", "defglacct"},
               {"record refundHeader", "bankid"},
               {"record bounceHeader", "glacct"}}});
    // The table pricecode holds two kinds of number: transnum is the price code itself and is
    // measured here, while uid holds an item number and is listed under no_item.
    s.append({"no_pricecode",
              "Price Code",
              {{"pricecode", "transnum"},
               {"item", "pricecode"},
               {"itemcopy", "pricecode"},
               {"record item", "pricecode"}}});
    // A customer number goes by uid in the customer's own tables and by custno wherever another
    // record refers to the customer. On the purchase side custno holds a vendor number, so
    // purchase tables do not belong in this list.
    s.append({"no_customer", "Customer",
              with(in(kSalesHeaders, "custno"), {{"customer", "uid"},
                                                 {"m_cust", "uid"},
                                                 {"shipto", "custno"},
                                                 {"ccinfo", "custno"},
                                                 {"m_popup", "custno"},
                                                 {"arpayheader", "custno"},
                                                 {"arpayheadervoid", "custno"},
                                                 {"arpay", "custno"},
                                                 {"arpayvoid", "custno"},
                                                 {"arrefund", "custno"},
                                                 {"record customer", "uid"},
                                                 {"record shipTo", "custno"},
                                                 {"record salesHeader", "custno"},
                                                 {"record invoiceHeader", "custno"},
                                                 {"record receivablesHeader", "custno"},
                                                 {"record openingBalance", "custno"},
                                                 {"record applicationLine", "custno"},
                                                 {"record paymentHeader", "custno"},
                                                 {"record paymentLine", "custno"}})});
    // The purchase documents and the payables keep the vendor in custno.
    s.append({"no_vendor", "Vendor",
              with(in(kPurchaseHeaders, "custno"), {{"vendor", "uid"},
                                                    {"m_vend", "uid"},
                                                    {"item", "vend1"},
                                                    {"item", "vend2"},
                                                    {"itemcopy", "vend1"},
                                                    {"itemcopy", "vend2"},
                                                    {"apcheck", "custno"},
                                                    {"apcheckvoid", "custno"},
                                                    {"appay", "custno"},
                                                    {"appayvoid", "custno"},
                                                    {"aprefund", "custno"},
                                                    {"apcheckvoiddetail", "custno"},
                                                    {"record vendor", "uid"},
                                                    {"record item", "vend1"},
                                                    {"record purchaseOrder", "custno"},
                                                    {"record receipt", "custno"},
                                                    {"record debitMemo", "custno"},
                                                    {"record purchaseHeader", "custno"},
                                                    {"record payablesHeader", "custno"},
                                                    {"record openingBalance", "custno"},
                                                    {"record applicationLine", "custno"},
                                                    {"record refundHeader", "custno"},
                                                    {"record paymentLine", "custno"}})});
    // Only uid is the address's own number; custno in the same table and record is the customer's
    // and is measured under no_customer.
    s.append({"no_shipto", "Ship-to Address", {{"shipto", "uid"}, {"record shipTo", "uid"}}});
    // The plus signs join the lists before with() appends the rest, giving 7 + 4 + 4 + 4 + 5 = 24
    // places. The name shipvia is used twice over: as the code table, whose key is uid, and as the
    // column in which documents, customers and vendors store the code.
    s.append({"no_shipvia", "Ship Code",
              with(in(kSalesHeaders, "shipvia") + in(kPurchaseHeaders, "shipvia") +
                       in(kSalesHeaderRecords, "shipvia") + in(kPurchaseHeaderRecords, "shipvia"),
                   {{"shipvia", "uid"},
                    {"customer", "shipvia"},
                    {"vendor", "shipvia"},
                    {"record customer", "shipvia"},
                    {"record vendor", "shipvia"}})});
    // With a single place, the limit is simply the width of soremark.uid. The same holds further
    // down for the two credit card sources and the customer memo, each measured by one transnum
    // column.
    s.append({"no_remark", "Remark Code", {{"soremark", "uid"}}});
    // A terms code goes with every document of the customer or vendor and into the payment
    // lines that settle them.
    s.append({"no_term", "Terms Code",
              with(in(kSalesHeaders, "terms") + in(kPurchaseHeaders, "terms") +
                       in(kSalesHeaderRecords, "terms") + in(kPurchaseHeaderRecords, "terms"),
                   {{"terms", "uid"},
                    {"customer", "terms"},
                    {"vendor", "terms"},
                    {"arpay", "terms"},
                    {"arpayvoid", "terms"},
                    {"appay", "terms"},
                    {"appayvoid", "terms"},
                    {"record payablesHeader", "terms"},
                    {"record customer", "terms"},
                    {"record vendor", "terms"},
                    {"record openingBalance", "terms"},
                    {"record applicationLine", "terms"},
                    {"record paymentLine", "Terms"}})});
    // Sales documents have three salesman columns, so the seven sales tables alone give 21 places.
    // The tables customer and vendor call the column salesperson, while their form records call it
    // salesman; both names are needed, because a field not found under its name counts for
    // nothing.
    s.append(
        {"no_salesperson", "Salesperson",
         with(in(kSalesHeaders, "salesman") + in(kSalesHeaders, "salesman2") +
                  in(kSalesHeaders, "salesman3") + in(kPurchaseHeaders, "salesman") +
                  in(kSalesHeaderRecords, "salesman") + in(kSalesHeaderRecords, "salesman2") +
                  in(kSalesHeaderRecords, "salesman3") + in(kPurchaseHeaderRecords, "salesman"),
              {{"employee", "uid"},
               {"customer", "salesperson"},
               {"vendor", "salesperson"},
               {"record payablesHeader", "salesman"},
               {"record customer", "salesman"},
               {"record vendor", "salesman"}})});
    s.append({"no_creditcard", "Customer Credit Card", {{"ccinfo", "transnum"}}});
    s.append({"no_comcreditcard", "Company Credit Card", {{"companyccinfo", "transnum"}}});
    s.append({"no_custmemo", "Customer Memo", {{"m_popup", "transnum"}}});
    // A user's number is stored under many column names: userid on documents, inputby and
    // modifiedby on master records, creditholdby and orderholdby on holds, username in the lock
    // table. A new column that records who did something belongs here whatever it is called, or a
    // longer user number might not fit it.
    s.append({"no_userinfo", "User",
              with(in(kSalesHeaders, "userid") + in(kPurchaseHeaders, "userid") +
                       in(kSalesHeaderRecords, "userid") + in(kSalesHeaderRecords, "orderholdby"),
                   {{"userinfo", "uid"},
                    {"loginuser", "userid"},
                    {"usersecuritytable", "userid"},
                    {"userright", "userid"},
                    {"locktable", "username"},
                    {"customer", "inputby"},
                    {"customer", "modifiedby"},
                    {"customer", "creditholdby"},
                    {"vendor", "inputby"},
                    {"vendor", "modifiedby"},
                    {"item", "inputby"},
                    {"item", "modifiedby"},
                    {"m_popup", "createdby"},
                    {"m_popup", "doneby"},
                    {"m_popup", "userid"},
                    {"arpayheader", "userid"},
                    {"apcheck", "userid"},
                    {"bankdeposit", "userid"},
                    {"bankrec", "userid"},
                    {"gljournal", "userid"},
                    {"itemaj", "userid"},
                    {"itemcostaj", "userid"},
                    {"record customer", "inputby"},
                    {"record customer", "modifiedby"},
                    {"record customer", "creditholdby"},
                    {"record vendor", "inputby"},
                    {"record item", "inputby"},
                    {"record item", "modifiedby"},
                    {"record payablesHeader", "userid"},
                    {"record paymentHeader", "userid"},
                    {"record bankDepositHeader", "userid"},
                    {"record reconciliationHeader", "userid"},
                    {"record transferHeader", "userid"},
                    {"record account", "userid"},
                    {"record openingBalance", "userid"}})});
    // usersecuritytable and userright serve two sources: their userid column is measured for
    // no_userinfo, while the level, called uid in the one and slevel in the other, is measured
    // here. prevlevel holds a level too and so has to take the same numbers.
    s.append({"no_userright",
              "Security Level",
              {{"usersecuritytable", "uid"},
               {"userinfo", "slevel"},
               {"userinfo", "prevlevel"},
               {"userright", "slevel"}}});
    // Items are uid in the item tables and itemno on document lines, including stock and cost
    // adjustments. pricecode.uid is an item number as well, in spite of the table's name.
    s.append({"no_item",
              "Item",
              {{"item", "uid"},
               {"itemcopy", "uid"},
               {"itembeg", "uid"},
               {"pricecode", "uid"},
               {"itemtopick", "uid"},
               {"sodetail", "itemno"},
               {"sopickdetail", "itemno"},
               {"soinvdetail", "itemno"},
               {"podetail", "itemno"},
               {"poinvdetail", "itemno"},
               {"itemajdetail", "itemno"},
               {"itemcostajdetail", "itemno"},
               {"sochanged", "itemno"},
               {"record item", "uid"},
               {"record salesLine", "itemno"},
               {"record invoiceLine", "itemno"},
               {"record purchaseLine", "itemno"},
               {"record purchaseDetail", "itemno"}}});
    return s;
}

// Gives the size that the place's definition declares, from a form's field list when the holder
// begins with "record ", otherwise from the database schema. The answer is 0 for an unknown
// holder, an unknown field or a type other than text, and callers treat that as no limit from this
// place, not as a place that takes nothing.
int declaredWidth(const Place& place) {
    const QString holder = QString::fromLatin1(place.holder);
    const QString field = QString::fromLatin1(place.field);
    if (holder.startsWith(QLatin1String("record "))) {
        const auto it = records().constFind(holder);
        if (it == records().constEnd())
            return 0;
        // The list returned by the call lives until the loop ends, so the reference to its
        // elements is good inside it. Names are compared without regard to case, which lets the
        // payment line's "Terms" be found however the form spells it.
        for (const FieldDef& f : (*it)())
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return f.type == FieldType::Text || f.type == FieldType::LongText ? f.size : 0;
        return 0;
    }
    const schema::Column* c = schema::findColumn(holder, field);
    // The null test has to come first, as the type and size are read through the pointer. A column
    // that is not text has no width in characters to compare, so it gives 0 as well.
    return c && (c->type == FieldType::Text || c->type == FieldType::LongText) ? c->size : 0;
}

}  // namespace

// Built on the first call and not changed afterwards, so pointers into the list, such as those
// find returns, stay good while the program runs. build() reads the holder lists at the top of
// this namespace, so code that runs before main in another unit must not call this.
const QList<Source>& sources() {
    static const QList<Source> s = build();
    return s;
}

// Compares with each source in turn, ignoring case, and returns a pointer into the static list,
// which the caller must not delete. It is null for an unknown name, so test it before use.
const Source* find(const QString& sourceName) {
    for (const Source& s : sources())
        if (sourceName.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// What remains for the number once the counter beside it is taken off: 20 declared with 5 beside
// gives 15. A place that is not found, or is no wider than its counter, gives 0 and never a
// negative width.
int width(const Place& place) {
    const int declared = declaredWidth(place);
    return declared > place.beside ? declared - place.beside : 0;
}

// The widths of all sources are worked out together on the first call and kept, so later calls
// cost only a lookup. An unknown source gives 0, which means that no limit is known.
int limit(const QString& sourceName) {
    static const QHash<QString, int> limits = [] {
        QHash<QString, int> l;
        for (const Source& s : sources()) {
            int narrowest = 0;
            for (const Place& p : s.places) {
                const int w = width(p);
                // Zero has two meanings here: a width of 0 is skipped, and narrowest at 0 means
                // that nothing has been measured yet. Widths of 20, 0 and 15 make narrowest 20,
                // leave it there, then lower it to 15. Without the first test one place that is
                // not found would wipe out the limit of the whole source.
                if (w > 0 && (narrowest == 0 || w < narrowest))
                    narrowest = w;
            }
            l.insert(QString::fromLatin1(s.name), narrowest);
        }
        return l;
    }();
    // The table is keyed by the names as build() spells them, and its lookup heeds letter case.
    // Going through find first turns a spelling such as "NO_ITEM" into the stored "no_item".
    const Source* s = find(sourceName);
    return s ? limits.value(QString::fromLatin1(s->name)) : 0;
}

// Answers for a field instead of a source: how long a number typed there may be. Several sources
// can share a field, as five do soinv.invno, so the smallest of their limits applies. With limits
// of 15, 12 and 10 the answer is 10; a field in which no source stores its numbers gives 0.
int limitAt(const QString& holder, const QString& field) {
    int narrowest = 0;
    for (const Source& s : sources()) {
        const bool there = std::any_of(s.places.begin(), s.places.end(), [&](const Place& p) {
            return holder.compare(QLatin1String(p.holder), Qt::CaseInsensitive) == 0 &&
                   field.compare(QLatin1String(p.field), Qt::CaseInsensitive) == 0;
        });
        // Takes the limit of the whole source, not the width of this one place, since a number
        // entered here goes on to the source's other places and has to fit them too.
        const int l = there ? limit(QString::fromLatin1(s.name)) : 0;
        if (l > 0 && (narrowest == 0 || l < narrowest))
            narrowest = l;
    }
    return narrowest;
}

// The parameter limit hides the function of the same name inside this overload, so the length has
// to come from the caller.
QString tooLongText(const QString& caption, int limit) {
    return QStringLiteral("%1 can be at most %2 characters.").arg(caption).arg(limit);
}

// Looks up caption and limit for the source and leaves the wording to the other overload, so both
// give the same sentence. An unknown source gives an empty text, since there is no caption to
// name.
QString tooLongText(const QString& sourceName) {
    const Source* s = find(sourceName);
    return s ? tooLongText(QString::fromLatin1(s->caption), limit(sourceName)) : QString();
}

}  // namespace NumberWidths
