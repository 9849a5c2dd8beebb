/*
 * Stretches the texts of a generated company database to set lengths and adds documents with
 * nine-digit quantities and prices. The masters are updated first, then the texts of the documents
 * already there, and the new documents are inserted last. The two updating steps add no rows, so
 * the generator's own rows have to be in place before. Texts are brought to length by words(), and
 * a document's amount comes from amountOf(), which has to agree with the lines that lineAt()
 * gives.
 */
#include "tests/support/bigcompany/LimitsCompany.h"

#include <QDate>

#include "tests/support/bigcompany/GeneratorRows.h"

namespace gen::limits {

// The length counts bytes, which are characters here because the texts passed in are plain ASCII.
// The text must hold at least one character, as the loop ends only once s has grown to the length.
// words("ab", 6) builds "ab", "ab ab", "ab ab ab", cuts that to "ab ab " and returns "ab abx".
std::string words(const std::string& text, std::size_t length) {
    std::string s;
    // A blank goes between two copies but not before the first. The last copy may run past the
    // length, and a length of 0 skips the loop and gives an empty text.
    while (s.size() < length)
        s += (s.empty() ? "" : " ") + text;
    s.resize(length);
    // A text typed to the box's end ends with a letter, not a blank the box would keep.
    if (!s.empty() && s.back() == ' ')
        s.back() = 'x';
    return s;
}

namespace {

// Makes an SQL text literal. An apostrophe inside is doubled, as SQL asks, so that it does not end
// the literal early: O'Neil becomes 'O''Neil'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Sets the columns of the rows the condition takes.
void update(sqlite3* db, const std::string& table,
            const std::vector<std::pair<std::string, std::string>>& values,
            const std::string& where = {}) {
    // Table and column names go into the statement as they are; the values alone pass through
    // quoted(). The list needs at least one pair, since SET with nothing after it is not valid
    // SQL.
    std::string sql = "UPDATE " + table + " SET ";
    for (std::size_t i = 0; i < values.size(); ++i)
        sql += (i ? ", " : "") + values[i].first + " = " + quoted(values[i].second);
    // An empty condition leaves WHERE out, and the UPDATE then takes every row of the table. A
    // condition is added as it stands, so the caller quotes the values in it.
    if (!where.empty())
        sql += " WHERE " + where;
    // db is null when the generator writes to a server, so the code here hands it on to exec() and
    // Insert and makes no SQLite call of its own with it.
    exec(db, sql.c_str());
}

// The texts at their limits.
const std::string kNameWords = "Wholesale Wombat Wares of Westwood Wharf Warehouse";
// 47 characters, so words() to 50 adds a blank and the first two letters of the next copy: "...
// Estate Road Un".
const std::string kStreetWords = "Unit 4471 Westwood Wharf Industrial Estate Road";
// Exactly the 30 characters asked of a city, so words() returns it uncut.
const std::string kCityWords = "Westwood Wharf Industrial Park";
// 88 characters. At 255, words() gives two whole copies and a third cut within "truck".
const std::string kRemarkWords =
    "Deliver to the back dock before noon and call the buyer an hour before the truck arrives";
// A customer P.O. and an F.O.B. of the 20 characters the sales and purchase screens take, in
// words (the invoice's and the order's at the limits too); the customer P.O. of the credit memo,
// the receivables invoice and the long order in one word.
const std::string kCustomerPo = "WESTWOOD WHARF 44719";
// 20 characters without a blank, so a printed column has no place between words to break it at.
const std::string kOneWordPo = "PO-20241202-7788-901";
const std::string kFob = "Origin Westwood Dock";
// The vendor invoice number of the 15 characters the receiving screen takes.
const std::string kVendorInvoice = "INV-2024-778899";
// The phrase has 39 characters. The second copy is cut after "Wide" and its blank, and that blank,
// being the 45th character, becomes an x: the text ends in "whorls Widex".
const std::string kDescription45 = words("Wide wool winter wrap with woven whorls", 45);
const std::string kDescription100 =
    words("Heavy duty galvanised steel warehouse shelving unit with adjustable shelves", 100);
// An account's name on a receivables invoice line, of the 50 characters its column holds.
const std::string kAccountName =
    words("Heavy duty galvanised steel warehouse shelving unit with adjustable shelves", 50);
// The phrase has 82 characters, so three copies and the blanks between them take 248. The
// remaining seven are a blank, "Extra" and a blank turned to x.
const std::string kLongDescription = words(
    "Extra long item description of the purchase order for the vendor to read with care", 255);

// A code's own number in it, so that every row's texts are its own.
std::string own(const std::string& text, long long n, std::size_t length) {
    // The number stands in front because the cut falls at the end. kNameWords fills 50 characters
    // by itself, so a number after it would be lost at that length and all the names would be
    // alike.
    return words(num(n, 3) + " " + text, length);
}

// The counts in shape must be those the generator inserted with. Codes are rebuilt from the loop
// numbers, and an UPDATE whose code matches no row changes nothing and reports no error.
void fillMasters(sqlite3* db, const Shape& shape) {
    // With --limits the generator has already written long header lines here; these replace them.
    update(
        db, "companyinfo",
        {{"CompanyName",
          words("Harbor Supply Wholesale Distribution and Warehousing Company of Portland", 100)},
         {"address1", words("Pier 39 Harbor Industrial Estate Container Terminal Road", 100)},
         {"address2", words("Portland Oregon 97201-4455 United States of America", 100)},
         {"tel", "(503) 555-0100 extension 44710"},
         {"fax", "(503) 555-0101 extension 44720"}});
    // Customers and vendors share this because both tables have the same column names. The number
    // n tells the rows apart: 12 gives a telephone ending in 0012 and a fax ending in 9987, as the
    // fax counts down from 9999.
    const auto party = [&](const std::string& table, const std::string& uid, long long n) {
        update(db, table,
               {{"uname", own(kNameWords, n, 50)},
                {"address1", own(kStreetWords, n, 50)},
                {"address2", own("Building Seventeen Loading Dock Gate North", n, 50)},
                {"city", words(kCityWords, 30)},
                {"st", "ORE"},
                {"zip", "97301-1234"},
                {"country", words("United States of America", 30)},
                // A contact of one word, and one of words to the box's length.
                {"contact", n % 2 ? "Receiving" : "Dock office receiving managers"},
                {"contact2", "Dock office"},
                // The 14 characters of a telephone number with its area code, and the 20 the
                // box takes.
                {"tel", "(503) 555-" + num(n % 10000, 4)},
                {"tel2", "(503) 555-" + num(n % 10000, 4) + " x4471"},
                {"Fax", "(503) 555-" + num(9999 - n % 10000, 4) + " x4472"},
                {"Email", words("orders.westwood.wharf.warehouse@example.com", 50)}},
               "uid = " + quoted(uid));
    };
    // The prefix and the width of 6 have to be those the customers were inserted with, as the uid
    // is compared as a whole.
    for (int i = 0; i < shape.customers; ++i)
        party("customer", key("C", i, 6), i);
    // Vendor codes have a width of 5, not the customers' 6.
    for (int i = 0; i < shape.vendors; ++i)
        party("vendor", key("V", i, 5), i);
    // One text for all the ship-to addresses, so no condition is needed. The generator adds rows
    // to this table only with --shiptos; on an empty table the statement does nothing.
    update(db, "shipto",
           {{"shiptoname", words("Westwood Wharf Warehouse Receiving Dock North Gate", 50)},
            {"address1", words(kStreetWords, 50)},
            {"city", words(kCityWords, 30)},
            {"state", "ORE"},
            {"contact", "Dock office receiving managers"},
            {"tel", "(503) 555-0199 x4473"}});
    // Each row is updated by its own code, because the number at the front of the name differs
    // from row to row.
    for (int i = 0; i < shape.salespersons; ++i)
        update(db, "employee",
               {{"uname", own("Walter Wendell Whitworth of Westwood Wharf", i, 50)}},
               "uid = " + quoted(key("S", i, 2)));
    update(db, "terms", {{"uname", words("Net thirty days from the invoice date", 50)}});
    update(db, "shipvia", {{"uname", words("Ground service to the dock door", 50)}});
    // Items: a name of the 50 characters the item screen takes, a long description of 255.
    for (int i = 0; i < shape.items; ++i)
        update(db, "item",
               {{"uname", own(i < shape.matrixItems ? "Matrix wool winter wrap with woven whorls"
                                                    : "Wide wool winter wrap with woven whorls",
                              i, 50)},
                {"unamelong", kLongDescription}},
               "uid = " + quoted(key(i < shape.matrixItems ? "M" : "I", i, 6)));
    // Has to come after the item names are set, as it reads them back. A matrix item has six rows
    // in item under one uid, for two colours and three sizes, and MIN brings them down to the
    // single value that a subquery used as a value may return. The six names are equal by now, so
    // it does not matter which one is taken.
    exec(db,
         "UPDATE itemcopy SET uname = (SELECT MIN(item.uname) FROM item WHERE item.uid = "
         "itemcopy.uid)");
    // The terms codes of the six characters a terms code has at most, of the widest letters.
    const std::string termsCase =
        "CASE terms WHEN 'T1' THEN 'WWWWWW' WHEN 'T2' THEN 'WWWWWM' "
        "WHEN 'T3' THEN 'WWWWMW' WHEN 'T4' THEN 'MWWWWW' ELSE terms END";
    // These tables refer to a terms code. They take the same mapping as the terms table below, so
    // that each code still finds its terms: a customer with T2 gets WWWWWM, and so does the T2 row
    // itself. ELSE leaves any other code as it is.
    for (const char* table : {"customer", "vendor", "so", "soinv", "po", "poinv", "arpay", "appay"})
        exec(db, (std::string("UPDATE ") + table + " SET terms = " + termsCase).c_str());
    // The same mapping as termsCase, written out again because the column here is uid. A change to
    // one has to be made in the other as well.
    exec(db,
         "UPDATE terms SET uid = CASE uid WHEN 'T1' THEN 'WWWWWW' WHEN 'T2' THEN 'WWWWWM' "
         "WHEN 'T3' THEN 'WWWWMW' WHEN 'T4' THEN 'MWWWWW' ELSE uid END");
}

// The documents' texts: the ship-to address, customer P.O., F.O.B., remark and the lines'
// descriptions as long as the document screens take them.
void fillDocuments(sqlite3* db) {
    // The order of the pairs counts: the receipts' list below replaces custpo by its place, the
    // seventh.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"sadressname", words("Westwood Wharf Warehouse Receiving Dock North Gate", 50)},
        {"saddress1", words(kStreetWords, 50)},
        {"saddress2", words("Building Seventeen Loading Dock Gate North", 50)},
        {"scity", words(kCityWords, 30)},
        {"sstate", "ORE"},
        {"szip", "97301-1234"},
        {"custpo", kCustomerPo},
        {"fob", kFob},
        {"remark", words(kRemarkWords, 255)}};
    // With no condition, every sales order, invoice, credit memo and purchase order gets the same
    // texts.
    for (const char* table : {"so", "soinv", "po"})
        update(db, table, texts);
    // A receipt's P.O. box holds the vendor's invoice number.
    std::vector<std::pair<std::string, std::string>> receipt = texts;
    // Index 6 is custpo. With a pair added or removed before it, another column would be
    // overwritten and custpo would keep the customer's number.
    receipt[6] = {"custpo", kVendorInvoice};
    // The debit memos share this table with the receipts, so their custpo is replaced too.
    update(db, "poinv", receipt);
    for (const char* table : {"sodetail", "soinvdetail", "podetail", "poinvdetail"})
        update(db, table, {{"description", kDescription45}});
}

// One line of a document at the limits: every other one's description of 45 characters, the
// others' of 100; the first of 999,999,999 pieces at 1.00, the second of one piece at
// 999,999,999.99, the others of 12 pieces at 9.99. (The open order sheets add an item's and all
// their quantities up in 32 bits, as their screens do: two lines of nine digits keep within them.)
struct Line {
    // All four are texts, ready to insert. The extended amount is quantity times unit price; a
    // negative line carries its sign in quantity and extended, while the unit price stays
    // positive.
    std::string description, quantity, unit, extended;
};
// Lines are numbered from 1. The amounts below are repeated in cents in amountOf(), so a change
// here needs the same change there, or the documents' totals no longer match their lines.
Line lineAt(int n, bool negative) {
    const std::string sign = negative ? "-" : "";
    // Odd lines take the short description and even ones the long, so the line of the largest
    // quantity has 45 characters and the line of the largest price 100.
    const std::string& description = n % 2 ? kDescription45 : kDescription100;
    if (n == 1)
        return {description, sign + "999999999", "1.00", sign + "999999999.00"};
    if (n == 2)
        return {description, sign + "1", "999999999.99", sign + "999999999.99"};
    // 12 times 9.99 is 119.88, the 11988 cents that amountOf() adds for each line from the third
    // on.
    return {description, sign + "12", "9.99", sign + "119.88"};
}
// The document's amount: the sum of its lines.
std::string amountOf(int lines, bool negative) {
    // Whole cents in 64 bits, so nothing is rounded and nothing overflows. 60 lines make
    // 99,999,999,900 + 99,999,999,999 + 58 x 11,988 = 200,000,695,203 cents, that is
    // 2,000,006,952.03, far more than 32 bits of cents could hold.
    long long cents = 0;
    for (int n = 1; n <= lines; ++n)
        cents += n == 1 ? 99999999900LL : n == 2 ? 99999999999LL : 11988LL;
    // The sign is put on the finished sum, which equals the sum of the lines that lineAt() makes
    // negative.
    return centsText(negative ? -cents : cents);
}

// The same document number serves an invoice, an order, a purchase order and a receipt, which
// works because each is in a table of its own. Documents sharing a table, such as invoice and
// credit memo, get different numbers.
void writeDocuments(sqlite3* db, const Shape& shape) {
    // The due date is 30 days after the document's date.
    const std::string day = "2024-12-02", due = "2025-01-01";
    // The first customer, vendor and salesperson, so the shape needs at least one of each.
    const std::string customer = key("C", 0, 6), vendor = key("V", 0, 5),
                      salesperson = key("S", 0, 2);
    const auto item = [&](int n) {
        return key("I", shape.matrixItems + n % (shape.items - shape.matrixItems), 6);
    };
    // The same text that fillMasters() gave customer 0 and vendor 0, so the name on a document is
    // the one in the master.
    const std::string name = own(kNameWords, 0, 50);
    const std::string remark = words(kRemarkWords, 255);
    // Raised before each use, so the first line gets 900000000001. The count runs on through all
    // the documents below and no two lines written here share a number. It has twelve digits from
    // the start, the width num() is asked for.
    long long autonum = 900000000000LL;

    // The invoice and the credit memo, and the receivables invoice.
    {
        // Values are matched to columns by place: a column added to a list needs its value at the
        // same place in each run() of that Insert.
        Insert head(db, "soinv",
                    {"invno",       "type",        "arinvflag", "custno",    "invdate", "orddate",
                     "duedate",     "terms",       "custpo",    "salesman",  "shipvia", "fob",
                     "badressname", "sadressname", "saddress1", "saddress2", "scity",   "sstate",
                     "szip",        "amount",      "freight",   "tax",       "dc",      "total",
                     "balance",     "payflag",     "ordstatus", "remark",    "memo"});
        Insert line(db, "soinvdetail",
                    {"autonum", "invno", "linenum", "itemno", "itype", "description", "qord",
                     "qshp", "qbord", "um", "unit", "extended", "invdate", "actualqty", "cost"});
        for (const bool credit : {false, true}) {
            const std::string no = credit ? kSecondDocument : kDocument,
                              amount = amountOf(kLines, credit);
            // Freight, tax and discount are zero, so amount, total and balance are one figure, and
            // pay flag 0 leaves the document open. A credit memo is due on its own date.
            head.run({no,
                      credit ? "C/M" : "INV",
                      "0",
                      customer,
                      day,
                      day,
                      credit ? day : due,
                      "WWWWWW",
                      credit ? kOneWordPo : kCustomerPo,
                      salesperson,
                      "UPS GROUND",
                      kFob,
                      name,
                      words("Westwood Wharf Warehouse Receiving Dock North Gate", 50),
                      words(kStreetWords, 50),
                      words("Building Seventeen Loading Dock Gate North", 50),
                      words(kCityWords, 30),
                      "ORE",
                      "97301-1234",
                      amount,
                      "0.00",
                      "0.00",
                      "0.00",
                      amount,
                      amount,
                      "0",
                      "0",
                      remark,
                      words("Memo of the invoice at the limits of its screen", 100)});
            for (int n = 1; n <= kLines; ++n) {
                // Takes the same flag as amountOf() above, so that lines and head have the same
                // sign.
                const Line l = lineAt(n, credit);
                // Ordered and shipped are the same quantity, with nothing on back order.
                line.run({num(++autonum, 12), no, std::to_string(n), item(n), "S", l.description,
                          l.quantity, l.quantity, "0", "EA", l.unit, l.extended, day, "1", "0"});
            }
        }
        // Each of the 60 lines is for 999,999,999.99, which makes 59,999,999,999.40. The LL keeps
        // the product in 64 bits.
        const std::string amount = centsText(kLines * 99999999999LL);
        head.run({kArInvoice,
                  "INV",
                  "1",
                  customer,
                  day,
                  day,
                  due,
                  "WWWWWW",
                  kOneWordPo,
                  salesperson,
                  "UPS GROUND",
                  kFob,
                  name,
                  name,
                  words(kStreetWords, 50),
                  words("Building Seventeen Loading Dock Gate North", 50),
                  words(kCityWords, 30),
                  "ORE",
                  "97301-1234",
                  amount,
                  "0.00",
                  "0.00",
                  "0.00",
                  amount,
                  amount,
                  "0",
                  "0",
                  remark,
                  kNull});
        // The lines of a receivables invoice name accounts, not items, and go to a table of their
        // own. The accounts run from 4001 to 4060.
        Insert account(db, "arinvdetail",
                       {"autonum", "invno", "linenum", "acctno", "acctname", "amount"});
        for (int n = 1; n <= kLines; ++n)
            account.run({num(++autonum, 12), kArInvoice, std::to_string(n),
                         std::to_string(4000 + n), kAccountName, "999999999.99"});
    }

    // The sales orders: one of 60 lines, one of 500.
    {
        Insert head(db, "so",
                    {"invno",     "custno",    "invdate", "orddate", "canceldate",  "terms",
                     "custpo",    "salesman",  "shipvia", "fob",     "badressname", "sadressname",
                     "saddress1", "saddress2", "scity",   "sstate",  "szip",        "amount",
                     "freight",   "tax",       "dc",      "total",   "balance",     "payflag",
                     "ordtype",   "ordstatus", "remark"});
        Insert line(db, "sodetail",
                    {"autonum", "invno", "linenum", "itemno", "itype", "description", "qord",
                     "qshp", "qbord", "qremain", "um", "unit", "extended", "invdate"});
        // The number also decides the customer P.O. below: the one in words goes on the short
        // order, the one-word text on the long one.
        for (const auto& [no, lines] :
             {std::pair{kDocument, kLines}, std::pair{kSecondDocument, kLongOrderLines}}) {
            // For 500 lines this is 2,000,059,699.23: the two large lines and 498 of 119.88.
            const std::string amount = amountOf(lines, false);
            head.run({no,
                      customer,
                      day,
                      day,
                      "2025-01-31",
                      "WWWWWW",
                      no == kDocument ? kCustomerPo : kOneWordPo,
                      salesperson,
                      "UPS GROUND",
                      kFob,
                      name,
                      words("Westwood Wharf Warehouse Receiving Dock North Gate", 50),
                      words(kStreetWords, 50),
                      words("Building Seventeen Loading Dock Gate North", 50),
                      words(kCityWords, 30),
                      "ORE",
                      "97301-1234",
                      amount,
                      "0.00",
                      "0.00",
                      "0.00",
                      amount,
                      amount,
                      "0",
                      "0",
                      "0",
                      remark});
            for (int n = 1; n <= lines; ++n) {
                const Line l = lineAt(n, false);
                // Nothing is shipped yet, so the whole quantity is both on back order and
                // remaining.
                line.run({num(++autonum, 12), no, std::to_string(n), item(n), "S", l.description,
                          l.quantity, "0", l.quantity, l.quantity, "EA", l.unit, l.extended, day});
            }
        }
    }

    // The purchase order, the receipt of it and the debit memo returning the receipt.
    {
        const std::string amount = amountOf(kLines, false);
        Insert head(db, "po",
                    {"invno",     "custno",    "invdate",   "orddate", "canceldate",  "terms",
                     "shipvia",   "salesman",  "fob",       "contact", "badressname", "sadressname",
                     "saddress1", "saddress2", "scity",     "sstate",  "szip",        "scountry",
                     "amount",    "freight",   "tax",       "dc",      "total",       "balance",
                     "payflag",   "ordtype",   "ordstatus", "remark"});
        // The order date is a week after the document's date, as the generator writes its other
        // purchase orders, where that column holds the ship date.
        head.run({kDocument,
                  vendor,
                  day,
                  "2024-12-09",
                  "2025-01-31",
                  "WWWWWW",
                  "UPS GROUND",
                  salesperson,
                  kFob,
                  "Dock office receiving managers",
                  own(kNameWords, 0, 50),
                  words("Westwood Wharf Warehouse Receiving Dock North Gate", 50),
                  words(kStreetWords, 50),
                  words("Building Seventeen Loading Dock Gate North", 50),
                  words(kCityWords, 30),
                  "ORE",
                  "97301-1234",
                  words("United States of America", 30),
                  amount,
                  "0.00",
                  "0.00",
                  "0.00",
                  amount,
                  amount,
                  "0",
                  "0",
                  "0",
                  remark});
        Insert line(db, "podetail",
                    {"autonum", "invno", "linenum", "itemno", "itype", "description", "qord",
                     "qshp", "qbord", "um", "unit", "extended"});
        for (int n = 1; n <= kLines; ++n) {
            const Line l = lineAt(n, false);
            line.run({num(++autonum, 12), kDocument, std::to_string(n), item(n), "S", l.description,
                      l.quantity, "0", l.quantity, "EA", l.unit, l.extended});
        }
        Insert receipt(
            db, "poinv",
            {"invno",   "type",    "apinvflag",   "custno",      "sono",      "invdate",
             "orddate", "duedate", "dcdate",      "terms",       "custpo",    "salesman",
             "shipvia", "fob",     "badressname", "sadressname", "saddress1", "saddress2",
             "scity",   "sstate",  "szip",        "amount",      "freight",   "tax",
             "dc",      "total",   "balance",     "payflag",     "ordtype",   "ordstatus",
             "remark"});
        Insert receiptLine(
            db, "poinvdetail",
            {"autonum", "invno", "linenum", "itemno", "itype", "description", "qord", "qshp",
             "qbord", "um", "unit", "extended", "invdate", "actualqty", "cost"});
        for (const bool memo : {false, true}) {
            const std::string no = memo ? kSecondDocument : kDocument,
                              total = amountOf(kLines, memo);
            // The sono value is kDocument either way: for the receipt it is the purchase order's
            // number, for the debit memo the receipt's, and those two are the same.
            receipt.run({no,
                         memo ? "D/M" : "INV",
                         "0",
                         vendor,
                         memo ? kDocument : kDocument,
                         day,
                         day,
                         memo ? day : due,
                         day,
                         "WWWWWW",
                         memo ? kDocument : kVendorInvoice,
                         salesperson,
                         "UPS GROUND",
                         kFob,
                         own(kNameWords, 0, 50),
                         words("Westwood Wharf Warehouse Receiving Dock North Gate", 50),
                         words(kStreetWords, 50),
                         words("Building Seventeen Loading Dock Gate North", 50),
                         words(kCityWords, 30),
                         "ORE",
                         "97301-1234",
                         total,
                         "0.00",
                         "0.00",
                         "0.00",
                         total,
                         total,
                         "0",
                         "0",
                         "0",
                         remark});
            for (int n = 1; n <= kLines; ++n) {
                const Line l = lineAt(n, memo);
                // The cost is the unit price, which stays positive on the debit memo while
                // quantity and extended turn negative.
                receiptLine.run({num(++autonum, 12), no, std::to_string(n), item(n), "S",
                                 l.description, l.quantity, l.quantity, "0", "EA", l.unit,
                                 l.extended, day, "1", l.unit});
            }
        }
    }
}

}  // namespace

// Called after the generator's last insert and before its COMMIT, so these changes belong to the
// same transaction.
void write(sqlite3* db, const Shape& shape) {
    fillMasters(db, shape);
    fillDocuments(db);
    // Has to stay last. fillDocuments() updates whole tables and would give every new line the
    // 45-character description and the credit memo and the long order the customer P.O. in words.
    writeDocuments(db, shape);
}

}  // namespace gen::limits
