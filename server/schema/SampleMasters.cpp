// The sample company's settings and master data: company header, number setup, users and
// rights, code tables, accounts, vendors, customers and items.
#include <cmath>
#include <iterator>

#include "server/Posting.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "server/forms/MasterForms.h"
#include "server/schema/SampleBuilder.h"
#include "server/schema/Schema.h"

namespace sample {

namespace {

// Enters the records that the sample's documents later refer to. The Builder methods here turn
// fixed tables and a running index into Recordsets, hand them to clsServer calls and pass the
// answers to ok(), which throws on a refusal; nothing is drawn at random. Keys the server writes
// back are kept in m_vendors, m_customers and m_cells, in posting order. The order set by run()
// matters: levels come before users, codes and accounts before the vendors and customers that name
// them, and vendors before items().
const QString kAuto = Posting::kAutoNo;

// A record of the table's own columns, as the code table and setup forms hand them over.
Recordset tableRecord(const char* table, const QVariantMap& values) {
    // The columns come from the schema, so a caller names only the values it has. The table must
    // be one the schema knows, because the found pointer is used at once.
    return forms::record(schema::findTable(QString::fromLatin1(table))->fields(), values);
}

// The rights of a security level, by right id: the desktop screens, then the cost view.
const char* const kRights[] = {
    "Customer",
    "Credit Card Information",
    "Customer Payment",
    "Bounce Check",
    "Postdate Check",
    "AR Debit Invoice",
    "AR Credit Memo",
    "Change Applied C/M",
    "Refund to Customer",
    "Customer B.B.  Setup",
    "Term Code Setup",
    "Sales Price Structure Setup",
    "Customer Memo",
    "Sales Order",
    "Sales Invoice",
    "Credit Memo",
    "Deposit (Prepay)",
    "Apply Deposit",
    "Shipping Address",
    "Shipping Code Setup",
    "Remark Setup",
    "Inventory Item",
    "Track Inventory",
    "Stock Qty. Adjust",
    "Item Cost Adjust",
    "Beginning Inventory Setup",
    "Vendor",
    "Payable Invoice",
    "A/P Payment Entry",
    "Payable Debit Memo",
    "Change Applied DM",
    "Refund From Vendor",
    "Vendor B.B. Setup",
    "Expense Code Setup",
    "Default Bank Setup",
    "Purchase Order",
    "Receive Items",
    "Debit Memo",
    "Prepay To Vendor",
    "Apply Prepayment",
    "Deposit to Bank",
    "Transfer Fund",
    "Bank Journal",
    "Bank Setup",
    "Bank Reconcile",
    "Default Deposit Bank Setup",
    "Security Setup",
    "User Setup",
    "Close System",
    "Program Options",
    "Workstation Options",
    "Data Backup",
    "Salesperson Setup",
    "Allow Cost View",
};
// The position of "Allow Cost View" in kRights, counted from 0. Positions are the right ids that
// usersAndRights() posts, so a name inserted higher up would shift this constant and the edit
// lists of both levels.
constexpr int kCostView = 53;

// City, state and zip belong together in a row. Vendors and customers pick a row with an index
// modulo 10, so the table must keep ten rows. The state also sets a customer's tax rate: "WA" is
// taxed, the others are not.
const char* const kCities[][3] = {
    {"Portland", "OR", "97201"}, {"Salem", "OR", "97301"},   {"Eugene", "OR", "97401"},
    {"Tacoma", "WA", "98402"},   {"Seattle", "WA", "98101"}, {"Spokane", "WA", "99201"},
    {"Boise", "ID", "83702"},    {"Medford", "OR", "97501"}, {"Olympia", "WA", "98501"},
    {"Bend", "OR", "97701"},
};

// Picked modulo 10 as well, so ten entries are needed. Vendors read it three entries further on
// than customers, which gives a vendor and a customer of the same index different streets.
const char* const kStreets[] = {"Harbor Way", "Pine St",  "Market St", "Dock Rd",  "Elm Ave",
                                "Mill Rd",    "River Dr", "Main St",   "Oak Blvd", "Bay Rd"};

// Forty names, and the position of a name decides nearly everything else about the customer:
// terms, salesperson, carrier, city, tax, limit, price level, extra address and memo. A name
// inserted in the middle changes the data of those after it, so new ones fit best at the end.
const char* const kCustomerNames[] = {
    "O'Malley's Hardware",   "Cascade Supply Co",       "Riverside Grocers",
    "Pinecrest Outfitters",  "Bayview Marine",          "Summit Sports",
    "Evergreen Garden Ctr",  "Harborlight Cafe",        "Northwind Traders",
    "Cedar Lane Market",     "Blue Heron Books",        "Coastline Rentals",
    "Mountain Peak Gear",    "Westside Pharmacy",       "Lakeside Home Goods",
    "Redwood Furniture",     "Silver Creek Deli",       "Timberline Lodge Shop",
    "Valley Farm Supply",    "Columbia Office Mart",    "Sunrise Bakery",
    "Oceanic Fish Market",   "Granite State Tools",     "Willamette Wines",
    "Rainier Auto Parts",    "Puget Pet Supply",        "Crescent Florist",
    "Alder Street Cycles",   "Juniper Craft Store",     "Falcon Electronics",
    "Maple Leaf Apparel",    "Driftwood Gift Shop",     "Ironwood Builders",
    "Sagebrush Ranch Store", "Clearwater Pool & Spa",   "Starboard Chandlery",
    "Hillside Dry Goods",    "Tidewater School Supply", "Copperfield Kitchens",
    "Gateway Convenience",
};

// Each vendor's default expense account: freight on the goods, the rent, the power bills,
// supplies.
const char* const kVendorAccounts[] = {"6500", "6500", "6300", "6100", "6500",
                                       "6500", "6500", "6300", "6200", "6500"};

// Runs parallel to kVendorAccounts, which vendors() reads with the same index and no check, so
// both must have the same length. items() spreads its goods with n % 10 and therefore counts on
// ten vendors.
const char* const kVendorNames[] = {
    "Pacific Wholesale Inc", "Great Lakes Textiles", "Keystone Tools Mfg",  "Sunset Paper Products",
    "Atlas Hardware Dist",   "Northern Apparel Co",  "Golden Gate Imports", "Prairie Housewares",
    "Lighthouse Electric",   "Delta Packaging",
};

// Plain items by product line: name stem, price range.
struct Product {
    // Posted as the item's product line. The text is matched elsewhere: "PAPER" makes an item
    // untaxed in items(), and codeTables() has price rules for "HARDWARE", "PAPER" and "FASTENER".
    const char* line;
    // All six places must be filled. A shorter list would leave null pointers at the end, and
    // items() would still loop over them.
    const char* names[6];
    // The starting price of the plain size. items() adds 35 percent for the second size, 70
    // percent for the third, and a few quarters on top.
    double price;
};

// Eight lines of six stems, each in three sizes, make 144 plain items. Adding a line or stem
// shifts the running number n of the items after it, and with it their prices, vendors and UPC
// numbers.
const Product kProducts[] = {
    {"HARDWARE",
     {"Claw Hammer", "Tape Measure 25ft", "Utility Knife", "Screwdriver Set", "Adjustable Wrench",
      "Level 24in"},
     14.5},
    {"FASTENER",
     {"Wood Screws #8", "Drywall Screws", "Hex Bolts 3/8", "Washers Zinc", "Anchors Plastic",
      "Nails Common 16d"},
     6.25},
    {"PAPER",
     {"Copy Paper Case", "Paper Towels", "Napkins 500ct", "Tissue 12pk", "Kraft Bags",
      "Receipt Rolls"},
     22.0},
    {"HOUSE",
     {"Mop Head", "Broom Deluxe", "Bucket 3gal", "Sponges 6pk", "Trash Bags 30gal",
      "Dish Soap Gal"},
     9.75},
    {"ELECTRIC",
     {"LED Bulb 60W", "Extension Cord 25ft", "Power Strip", "AA Batteries 24", "Flashlight LED",
      "Outlet Tester"},
     12.0},
    {"GARDEN",
     {"Garden Hose 50ft", "Hand Trowel", "Pruning Shears", "Work Gloves", "Sprinkler Head",
      "Potting Soil"},
     11.5},
    {"PACKING",
     {"Box 12x12x12", "Packing Tape", "Bubble Wrap Roll", "Stretch Film", "Mailer Envelope",
      "Label Sheets"},
     4.5},
    {"SAFETY",
     {"Safety Glasses", "Ear Plugs 100", "Hard Hat", "Hi-Vis Vest", "First Aid Kit",
      "Dust Masks 20"},
     8.0},
};

}  // namespace

// Writes the company header with plain SQL, so it does not count as a posting, then posts one
// setup record for each number source found in the database.
void Builder::settings() {
    // The company header has no screen or posting of its own: the sample enters its company
    // into the one row the empty database comes with (in place of "Your Company Name"), so that
    // the table keeps one row; a database without that row gets it.
    const QVariantList company{QStringLiteral("Harbor Supply Wholesale (Sample)"),
                               QStringLiteral("100 Harbor Way"),
                               QStringLiteral("Portland, OR 97201"), QStringLiteral("503-555-0100"),
                               QStringLiteral("503-555-0101")};
    Connection& db = server().connection();
    // The update has no WHERE because the table is meant to hold one row. A count of 0 tells that
    // there was none, and only then is one inserted. Both statements take the five values in the
    // same order, so the list above must keep it.
    if (db.execute(QStringLiteral("UPDATE companyinfo SET CompanyName = ?, address1 = ?, "
                                  "address2 = ?, tel = ?, fax = ?"),
                   company) == 0)
        db.execute(QStringLiteral("INSERT INTO companyinfo (CompanyName, address1, address2, tel, "
                                  "fax) VALUES (?, ?, ?, ?, ?)"),
                   company);

    // Every number source draws its numbers, keeping its prefix and width.
    for (Recordset s = query(QStringLiteral("SELECT sourcename, nprefix, ndigit FROM no_setup "
                                            "ORDER BY sourcename"));
         !s.eof(); s.moveNext()) {
        // The query sorts by source name, so the sources are posted in the same order, and at the
        // same clock times, in each build.
        const QString source = s.text(u"sourcename");
        // Prefix and width are handed back just as they were read, because the record carries the
        // whole setup and not only the change. The method is set to 1 and the next number to "1"
        // for every source.
        const Recordset rec =
            forms::record({forms::text("sourcename", 20),
                           forms::typed("nmethod", FieldType::Integer), forms::text("nprefix", 10),
                           forms::typed("ndigit", FieldType::Integer), forms::text("nnextno", 10)},
                          {{QStringLiteral("sourcename"), source},
                           {QStringLiteral("nmethod"), 1},
                           {QStringLiteral("nprefix"), s.text(u"nprefix")},
                           {QStringLiteral("ndigit"), s.toInt(u"ndigit")},
                           {QStringLiteral("nnextno"), QStringLiteral("1")}});
        ok(QStringLiteral("number setup ") + source, server().Update_NextNoSetup(source, rec),
           false);
    }
}

// Builds a complete set of rights for each clerk level and posts it together with the level, then
// posts the users. The levels must come first, because a user record names its level.
void Builder::usersAndRights() {
    // Levels: the administrator's level passes every check by its name and has every right
    // besides, as every company database has it; the sales clerk adds and edits the customer,
    // sales and receivables screens, the warehouse clerk the item, stock and purchasing
    // screens; clerks void nothing and view every screen.
    schema::addAdminRights(server().connection());
    // Each clerk also runs the print programs of the documents their screens save, as the
    // desktop starts them after a save: the sales clerk the order and picking sheet, invoice,
    // credit memo, receivables invoice and refund check prints, the warehouse clerk the
    // purchase order, receiving and debit memo prints. Rows of the Report tab, by program name.
    struct Program {
        // Goes into the same uid column that holds a position number for a screen right, so a
        // program row is told apart by its text id.
        const char* id;
        const char* title;
    };
    struct Level {
        // The id is also what sample::users() gives as a user's level and what the list of levels
        // that see costs is searched for, so all three places must spell it alike.
        QString id, name;
        // Positions in kRights that the level may add to and edit. A right not listed can still be
        // viewed, except for the cost view.
        QList<int> edits;
        bool voids;
        QList<Program> prints;
    };
    // The numbers index kRights: 0 is "Customer", 13 "Sales Order", 21 "Inventory Item", 35
    // "Purchase Order" and 52 "Salesperson Setup". The sales list skips 9 and 11, so "Customer
    // B.B.  Setup" and "Sales Price Structure Setup" are for viewing only.
    const QList<Level> levels = {
        {QStringLiteral("SALES"),
         QStringLiteral("Sales clerk"),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 52},
         false,
         {{"sopickprint", "Sales Order / Picking Sheet Print"},
          {"soinvprint", "Sales Invoice Print"},
          {"cmprint", "C/M Print"},
          {"arinvprint", "AR Invoice Printing"},
          {"checkprint", "Check Print"}}},
        {QStringLiteral("WAREHOUSE"),
         QStringLiteral("Warehouse clerk"),
         {21, 22, 23, 24, 25, 26, 35, 36, 37},
         false,
         {{"poprint", "Purchase Order Print"},
          {"poinvprint", "Purchase Invoice Print"},
          {"dmprint", "Purchase D/M Printing"}}}};
    // Costs are for the administrator and the warehouse, not for the sales counter.
    const QStringList seeCosts = {QStringLiteral("ADMIN"), QStringLiteral("WAREHOUSE")};
    for (const Level& l : levels) {
        // A new set for each level, with the columns of the userright table. Sharing one set would
        // post the first level's rows again under the second.
        Recordset lines = Recordset::inMemory(schema::findTable(u"userright")->fields());
        // Every right gets a row, whether granted or not, so what a level lacks is written down as
        // 0 instead of being left out.
        for (int id = 0; id < int(std::size(kRights)); ++id) {
            const bool edits = l.edits.contains(id);
            // True for all rights but the cost view, where the list of levels that see costs
            // decides: the warehouse gets it, the sales clerk does not.
            const bool view = id != kCostView || seeCosts.contains(l.id);
            // The cost view has only its view tick, which the rights form stores as edit too.
            const bool costs = id == kCostView && view;
            // For the sales level, right 13 gives vwr, adr and edr 1 and the rest 0, while right
            // 21 gives only vwr and pwr 1. Right 53 is 0 throughout for sales; for the warehouse
            // it has vwr and edr 1. So pwr is set just where the level neither edits nor meets the
            // cost view.
            forms::addRow(lines, {{QStringLiteral("uid"), QString::number(id)},
                                  {QStringLiteral("uname"), QString::fromLatin1(kRights[id])},
                                  {QStringLiteral("slevel"), l.id},
                                  {QStringLiteral("vwr"), view ? 1 : 0},
                                  {QStringLiteral("adr"), edits ? 1 : 0},
                                  {QStringLiteral("edr"), edits || costs ? 1 : 0},
                                  {QStringLiteral("vdr"), edits && l.voids ? 1 : 0},
                                  {QStringLiteral("pwr"), edits || id == kCostView ? 0 : 1},
                                  {QStringLiteral("userid"), user()}});
        }
        // A program's row: its view right alone decides whether it runs.
        for (const Program& p : l.prints)
            forms::addRow(lines, {{QStringLiteral("uid"), QString::fromLatin1(p.id)},
                                  {QStringLiteral("uname"), QString::fromLatin1(p.title)},
                                  {QStringLiteral("slevel"), l.id},
                                  {QStringLiteral("vwr"), 1},
                                  {QStringLiteral("adr"), 0},
                                  {QStringLiteral("edr"), 0},
                                  {QStringLiteral("vdr"), 0},
                                  {QStringLiteral("pwr"), 0},
                                  {QStringLiteral("userid"), user()}});
        QString key = l.id;
        // The level's record and its rows of rights go in one call and count as one posting,
        // however many rows there are.
        ok(QStringLiteral("security level ") + l.id,
           server().Update_UserRight(
               key, 1,
               tableRecord("usersecuritytable", {{QStringLiteral("uid"), l.id},
                                                 {QStringLiteral("uname"), l.name},
                                                 {QStringLiteral("inputdate"), day()},
                                                 {QStringLiteral("userid"), user()}}),
               lines),
           false);
    }
    // The clerk levels that these users name exist by now. The list includes ADMIN, the name run()
    // signed on with before this user record was posted.
    for (const User& u : sample::users()) {
        QString key = u.id;
        ok(QStringLiteral("user ") + u.id,
           server().Update_UserID(
               key, 1,
               tableRecord("userinfo", {{QStringLiteral("uid"), u.id},
                                        {QStringLiteral("uname"), u.name},
                                        {QStringLiteral("slevel"), u.level},
                                        {QStringLiteral("password"), u.password}})),
           false);
    }
}

// Posts the codes that later records refer to by name: terms, carriers, salespeople, remarks and
// price rules. Small helpers shape the values of one table each; all but the price rules go
// through add, which is told the server method to call as a member pointer.
void Builder::codeTables() {
    using Post = QString (clsServer::*)(QString&, int, const Recordset&);
    const auto add = [&](Post post, const char* table, const QString& key,
                         const QVariantMap& values) {
        // Post takes its key by non-const reference, so the constant key is copied first. What the
        // server may write back is dropped, because these codes are known by the key chosen here.
        QString number = key;
        // The key travels only as the first argument; the values given by the helpers have no uid
        // of their own. The table name and key form the label of an error, such as "terms NET30".
        ok(QString::fromLatin1(table) + u' ' + key,
           (server().*post)(number, 1, tableRecord(table, values)), false);
    };
    // The discount is a percentage, not a fraction. "2-10" is posted with tdays 30, ddays 10 and
    // dc 2; by the usual reading of such terms, an invoice of 100.00 costs 98.00 within ten days
    // and the full amount is due after thirty. Terms without a discount pass 0 for both.
    const auto term = [&](const char* id, const char* name, int due, int discountDays,
                          double discount) {
        add(&clsServer::Update_Term, "terms", QString::fromLatin1(id),
            {{QStringLiteral("uname"), QString::fromLatin1(name)},
             {QStringLiteral("Option"), QStringLiteral("0")},
             {QStringLiteral("tdays"), due},
             {QStringLiteral("ddays"), discountDays},
             {QStringLiteral("dc"), discount}});
    };
    // vendors() and customers() repeat these codes as text: NET30 and NET60 for vendors, NET30,
    // 2-10, NET15 and COD for customers. A code renamed here must be renamed there too.
    term("NET30", "Net 30", 30, 0, 0);
    term("2-10", "2% 10 Net 30", 30, 10, 2);
    term("NET15", "Net 15", 15, 0, 0);
    term("COD", "Cash on delivery", 0, 0, 0);
    term("NET60", "Net 60", 60, 0, 0);

    const auto ship = [&](const char* id, const char* name, int ups) {
        add(&clsServer::Update_ShipCode, "shipvia", QString::fromLatin1(id),
            {{QStringLiteral("uname"), QString::fromLatin1(name)},
             {QStringLiteral("defaultups"), ups}});
    };
    // customers() hands out UPS, TRUCK, FEDEX and PICKUP in turn, and every vendor ships by TRUCK,
    // so those four codes must stay in step with the texts there.
    ship("UPS", "UPS Ground", 3);
    ship("UPS2", "UPS 2nd Day Air", 2);
    ship("FEDEX", "FedEx Ground", 0);
    ship("TRUCK", "Our truck", 0);
    ship("PICKUP", "Customer pick-up", 0);

    // All salespeople share the company's own address. The mailbox is the id in lower case, so
    // "JO" becomes "jo"; an id must therefore be usable as a mail name.
    const auto person = [&](const char* id, const char* name, double commission,
                            const char* phone) {
        add(&clsServer::Update_Salesperson, "employee", QString::fromLatin1(id),
            {{QStringLiteral("uname"), QString::fromLatin1(name)},
             {QStringLiteral("Address"), QStringLiteral("100 Harbor Way")},
             {QStringLiteral("City"), QStringLiteral("Portland")},
             {QStringLiteral("St"), QStringLiteral("OR")},
             {QStringLiteral("Zip"), QStringLiteral("97201")},
             {QStringLiteral("Commission"), commission},
             {QStringLiteral("Phone"), QString::fromLatin1(phone)},
             {QStringLiteral("Email"),
              QString::fromLatin1(id).toLower() + QStringLiteral("@harbor-sample.example")}});
    };
    // The ids JO, AL and KIM are dealt out to the customers in turn. HOUSE earns no commission and
    // is given to no customer there.
    person("JO", "Joan Ortiz", 5.0, "503-555-0111");
    person("AL", "Al Brandt", 4.5, "503-555-0112");
    person("KIM", "Kim Tran", 6.0, "503-555-0113");
    person("HOUSE", "House account", 0.0, "503-555-0100");

    const auto remark = [&](const char* id, const char* text) {
        add(&clsServer::Update_RemarkCode, "soremark", QString::fromLatin1(id),
            {{QStringLiteral("uname"), QString::fromLatin1(text)}});
    };
    remark("THANKS", "Thank you for your order!");
    remark("DOCK", "Deliver to the back dock before noon.");
    remark("CALL", "Call the buyer before shipping.");
    remark("NET", "Past-due balances are charged 1.5% a month.");

    // Price rules: a line price for every customer of price level B, a quantity break, and one
    // customer's own price on one item.
    const auto rule = [&](const QString& item, bool isItem, const QString& customer,
                          bool isCustomer, int method, double p1, int priority) {
        // The record is put together by hand because its columns are numbered: to1 to to5, p1 to
        // p5 and c1 to c5 come from the loop below, fifteen in all, followed by the flags,
        // priority and number.
        FieldList fields = {forms::text("uid", 25), forms::text("uname", 15),
                            forms::text("description", 30),
                            forms::typed("method", FieldType::Double)};
        for (const char* level : {"to", "p", "c"})
            for (int i = 1; i <= 5; ++i)
                fields << FieldDef{QString::fromLatin1(level) + QString::number(i),
                                   FieldType::Double, 0};
        fields << forms::typed("isItem", FieldType::Boolean)
               << forms::typed("isCustomer", FieldType::Boolean)
               << forms::typed("priority", FieldType::Integer) << forms::text("transnum", 10);
        Recordset rs = Recordset::inMemory(fields);
        QVariantMap v;
        // Every Double column gets a 0.0 first, so that unused steps are not left without a value.
        // This includes method, so the loop has to run before the real values are set, or it would
        // wipe them out.
        for (const FieldDef& f : fields)
            if (f.type == FieldType::Double)
                v[f.name] = 0.0;
        v[QStringLiteral("uid")] = item;
        v[QStringLiteral("uname")] = customer;
        v[QStringLiteral("description")] = QStringLiteral("Spring list");
        v[QStringLiteral("method")] = method;
        // Only to1, to2 and p1 get values of their own; to3 to to5, p2 to p5 and c1 to c5 keep the
        // 0.0 from the loop.
        v[QStringLiteral("to1")] = 10.0;
        v[QStringLiteral("to2")] = 9999999.0;
        v[QStringLiteral("p1")] = p1;
        v[QStringLiteral("isItem")] = isItem;
        v[QStringLiteral("isCustomer")] = isCustomer;
        v[QStringLiteral("priority")] = priority;
        forms::addRow(rs, v);
        // Unlike the other codes, a price rule has no key of its own choosing and asks the server
        // for a number. Nothing here refers to the rule later, so that number is not kept.
        QString number = kAuto;
        ok(QStringLiteral("price code ") + item, server().Update_PriceCode(number, 1, rs), false);
    };
    // Both flags are false in all three rules, so uid holds a product line instead of an item, and
    // uname a price level instead of a customer. The level texts must match the "A" and "B" that
    // customers() assigns, and the lines those in kProducts.
    rule(QStringLiteral("HARDWARE"), false, QStringLiteral("B"), false, 0, 5, 3);
    rule(QStringLiteral("PAPER"), false, QStringLiteral("B"), false, 0, 7.5, 3);
    rule(QStringLiteral("FASTENER"), false, QStringLiteral("A"), false, 1, 0.9, 2);
}

// Posts the chart of accounts with its opening balances, then makes the operating account the
// default for receipts and checks. It has to run before vendors(), whose default expense accounts
// are taken from this list.
void Builder::accounts() {
    struct Account {
        const char* uid;
        const char* name;
        const char* type;
        // Posted as the beginning balance, dated the first day. Only the two bank accounts open
        // with money; the others start at 0 and get their balances from later postings.
        double opening;
    };
    // kVendorAccounts names 6100, 6200, 6300 and 6500, so these must stay in the list.
    const Account list[] = {
        {"1010", "Harbor First Bank - Operating", "Bank", 25000},
        {"1020", "Harbor First Bank - Savings", "Bank", 40000},
        {"1200", "Accounts Receivable", "Asset", 0},
        {"1300", "Inventory", "Asset", 0},
        {"2000", "Accounts Payable", "Liability", 0},
        {"4000", "Sales", "Income", 0},
        {"4100", "Freight Income", "Income", 0},
        {"4900", "Bounced Check Fees", "Income", 0},
        {"6100", "Rent Expense", "Expense", 0},
        {"6200", "Utilities", "Expense", 0},
        {"6300", "Office Supplies", "Expense", 0},
        {"6400", "Bank Charges", "Expense", 0},
        {"6500", "Freight Out", "Expense", 0},
    };
    // Everything so far was dated the day before. From here the date is the first day and the
    // clock starts over at 8:03.
    on(firstDay());
    for (const Account& a : list) {
        // The type text decides whether an account gets starting check and deposit numbers. The
        // numbers are texts, since their leading zeros would be lost in an integer.
        const bool isBank = QLatin1String(a.type) == QLatin1String("Bank");
        QString number = QString::fromLatin1(a.uid);
        // Kept under the number from the list, before the call gets the chance to write to the
        // variable.
        m_accountNames.insert(number, QString::fromLatin1(a.name));
        ok(QStringLiteral("account ") + number,
           server().Update_Glaccount(
               number, 1,
               forms::record(
                   forms::accountFields(),
                   {{QStringLiteral("uname"), QString::fromLatin1(a.name)},
                    {QStringLiteral("gltype"), QString::fromLatin1(a.type)},
                    {QStringLiteral("accttype"), QString::fromLatin1(a.type)},
                    {QStringLiteral("nextno"), isBank ? QStringLiteral("001001") : QString()},
                    {QStringLiteral("nextdepositno"), isBank ? QStringLiteral("0001") : QString()},
                    {QStringLiteral("breakid"), 2},
                    {QStringLiteral("begBal"), a.opening},
                    {QStringLiteral("postingdate"), firstDay()},
                    {QStringLiteral("sourcetransnum"), QString()},
                    {QStringLiteral("sourcetype"), QString()},
                    {QStringLiteral("userid"), user()}})),
           false);
    }
    // Receipts of every kind go to the operating account; so do the checks.
    Recordset defaults = Recordset::inMemory(forms::defaultAccountFields());
    // Counts the seven kinds of payment from 1 to 7, in the order they are listed. The account's
    // name is written out again in each row, so it has to follow a change of name in the list
    // above.
    int seq = 0;
    for (const char* sub : {"CHECK", "CASH", "VISA", "MASTER", "AMEX", "DISCOVER", "OTHER"})
        forms::addRow(defaults, {{QStringLiteral("uid"), bankAccount},
                                 {QStringLiteral("uname"), QStringLiteral("Harbor First Bank - "
                                                                          "Operating")},
                                 {QStringLiteral("paysubtype"), QString::fromLatin1(sub)},
                                 {QStringLiteral("sequenceno"), ++seq}});
    ok(QStringLiteral("bank deposit defaults"), server().Update_BankDepositDefault(defaults),
       false);
    // The same seven rows are posted a second time, now as the defaults for checks, so a change to
    // the set affects both.
    ok(QStringLiteral("check defaults"), server().Update_apCheckDefault(defaults), false);
}

// Posts the ten vendors and remembers each with the number it was given. The date is the same as
// in accounts(), so on() does not start the day over but moves the clock three minutes on.
void Builder::vendors() {
    on(firstDay());
    int i = 0;
    for (const char* name : kVendorNames) {
        const auto& city = kCities[i % 10];
        Vendor vendor;
        vendor.name = QString::fromLatin1(name);
        // Vendors 0, 3, 6 and 9 give sixty days, the other six thirty, so that bills of the same
        // date fall due at different times.
        vendor.terms = i % 3 == 0 ? QStringLiteral("NET60") : QStringLiteral("NET30");
        // Vendor 2 gets number 200 + 34 and street entry 5, which makes "234 Mill Rd".
        vendor.street =
            QStringLiteral("%1 %2").arg(200 + 17 * i).arg(QLatin1String(kStreets[(i + 3) % 10]));
        vendor.city = QString::fromLatin1(city[0]);
        vendor.state = QString::fromLatin1(city[1]);
        vendor.zip = QString::fromLatin1(city[2]);
        QString number = kAuto;
        // The index also serves as the month of the since date: vendor 9 dates from 1 October
        // 2022. From the thirteenth vendor on the month would pass 12 and the date would be
        // invalid. Telephone and fax use separate ranges, from 1200 and from 1300, that ten
        // vendors cannot bring together.
        const QVariantMap v = {
            {QStringLiteral("uname"), vendor.name},
            {QStringLiteral("address1"), vendor.street},
            {QStringLiteral("city"), vendor.city},
            {QStringLiteral("st"), vendor.state},
            {QStringLiteral("zip"), vendor.zip},
            {QStringLiteral("country"), QStringLiteral("USA")},
            {QStringLiteral("shipvia"), QStringLiteral("TRUCK")},
            {QStringLiteral("contact"), QStringLiteral("Order desk")},
            {QStringLiteral("tel"), QStringLiteral("800-555-%1").arg(1200 + i)},
            {QStringLiteral("fax"), QStringLiteral("800-555-%1").arg(1300 + i)},
            {QStringLiteral("email"), QStringLiteral("orders%1@vendor.example").arg(i + 1)},
            {QStringLiteral("terms"), vendor.terms},
            {QStringLiteral("since"), QDate(2019 + i % 6, 1 + i, 1)},
            {QStringLiteral("comment"), QStringLiteral("Orders by e-mail; confirms within a day.")},
            // What the vendor's bills go to when they are not goods received.
            {QStringLiteral("defglacct"), QString::fromLatin1(kVendorAccounts[i])},
            {QStringLiteral("ckmemo"), QStringLiteral("Account HS-%1").arg(300 + i)},
            {QStringLiteral("inputby"), user()},
            {QStringLiteral("addedinshow"), false},
        };
        ok(QStringLiteral("vendor ") + vendor.name,
           server().Update_Vendor(number, 1, formRecord(forms::masterFields(false), v), false),
           false);
        // Read only after ok() has returned, when the automatic mark has given way to the server's
        // number. A refusal throws before this line, so the list holds posted vendors only, in the
        // order of kVendorNames, and items() can pick them by position.
        vendor.uid = number;
        m_vendors << vendor;
        ++i;
    }
}

// Posts the forty customers, each with its first delivery address, and for some a second address
// or a memo, then one credit card. The differences between customers come from remainders of the
// index i, so each build gives the same mix.
void Builder::customers() {
    on(firstDay());
    // Terms and carriers are both lists of four, read with the same index, so they always pair up:
    // NET30 with UPS, 2-10 with TRUCK, NET15 with FEDEX and COD with PICKUP. The three salespeople
    // run on a different cycle, so a full combination returns after twelve customers.
    const QStringList terms = {QStringLiteral("NET30"), QStringLiteral("2-10"),
                               QStringLiteral("NET15"), QStringLiteral("COD")};
    const QStringList people = {QStringLiteral("JO"), QStringLiteral("AL"), QStringLiteral("KIM")};
    const QStringList ships = {QStringLiteral("UPS"), QStringLiteral("TRUCK"),
                               QStringLiteral("FEDEX"), QStringLiteral("PICKUP")};
    // The address columns are added to the customer's own, which lets one call carry the customer
    // and its "MAIN" delivery address.
    FieldList fields = forms::masterFields(true);
    fields += forms::firstShipToFields();
    int i = 0;
    for (const char* name : kCustomerNames) {
        // Steps through the cities by sevens: 0, 7, 4, 1 and so on. As 7 and 10 have no common
        // factor, ten customers in a row cover all ten cities.
        const auto& city = kCities[(i * 7) % 10];
        Customer c;
        c.name = QString::fromLatin1(name);
        c.terms = terms[i % terms.size()];
        c.salesman = people[i % people.size()];
        c.shipvia = ships[i % ships.size()];
        c.city = QString::fromLatin1(city[0]);
        c.state = QString::fromLatin1(city[1]);
        c.zip = QString::fromLatin1(city[2]);
        // Customer 2 gets 10 + 26 and street entry 2, so "36 Market St". The street is used again
        // below for the first delivery address.
        c.street = QStringLiteral("%1 %2").arg(10 + 13 * i).arg(QLatin1String(kStreets[i % 10]));
        // Four of the ten cities are in WA, so 16 of the 40 customers pay tax. The others get
        // exactly 0.0, which the comparison with 0 further down relies on to mark them as
        // "RESALE".
        c.taxrate = c.state == QLatin1String("WA") ? 8.5 : 0.0;
        // Small limits on a few accounts, so that the sample has customers over their limit.
        c.creditLimit = Money::fromCents(i % 9 == 4 ? 50000 : 500000 + 100000 * (i % 5));
        QString number = kAuto;
        // Customers 4, 13, 22 and 31 have a limit of 500.00; the others have 5000.00 plus 1000.00
        // for each step of i % 5, so 8000.00 for customer 3. Price level B falls on the same
        // customers as the 2-10 terms, as both follow i % 4 == 1. The day of the since date stays
        // within 1 to 28, which is valid in every month.
        const QVariantMap v = {
            {QStringLiteral("uname"), c.name},
            {QStringLiteral("address1"), c.street},
            {QStringLiteral("city"), c.city},
            {QStringLiteral("st"), c.state},
            {QStringLiteral("zip"), c.zip},
            {QStringLiteral("country"), QStringLiteral("USA")},
            {QStringLiteral("shipto"), QStringLiteral("MAIN")},
            {QStringLiteral("shipvia"), c.shipvia},
            {QStringLiteral("contact"), QStringLiteral("Purchasing")},
            {QStringLiteral("tel"), QStringLiteral("503-555-%1").arg(2000 + 11 * i)},
            {QStringLiteral("fax"), QStringLiteral("503-555-%1").arg(2005 + 11 * i)},
            {QStringLiteral("email"), QStringLiteral("buyer%1@customer.example").arg(i + 1)},
            {QStringLiteral("terms"), c.terms},
            {QStringLiteral("salesman"), c.salesman},
            {QStringLiteral("pricelevel"), i % 4 == 1 ? QStringLiteral("B") : QStringLiteral("A")},
            {QStringLiteral("since"), QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28)},
            {QStringLiteral("comment"),
             i % 5 == 0 ? QStringLiteral("Prefers deliveries on Tuesdays.") : QString()},
            {QStringLiteral("creditlimit"), QVariant::fromValue(c.creditLimit)},
            {QStringLiteral("dcpercent"), 0.0},
            {QStringLiteral("taxrate"), c.taxrate},
            {QStringLiteral("taxexempt"), c.taxrate == 0 ? QStringLiteral("RESALE") : QString()},
            {QStringLiteral("inputby"), user()},
            {QStringLiteral("addedinshow"), false},
            {QStringLiteral("shiptoaddress1"), c.street},
            {QStringLiteral("shiptocity"), c.city},
            {QStringLiteral("shiptost"), c.state},
            {QStringLiteral("shiptozip"), c.zip},
            {QStringLiteral("shiptocountry"), QStringLiteral("USA")},
            {QStringLiteral("shiptocontact"), QStringLiteral("Receiving")},
        };
        ok(QStringLiteral("customer ") + c.name,
           server().Update_Customer(number, 1, formRecord(fields, v), true), false);
        // The server's number is needed at once: the second address and the memo below are tied to
        // the customer by it.
        c.uid = number;
        m_customers << c;

        // A second delivery address for every third customer.
        if (i % 3 == 0) {
            // Fourteen customers, from 0 to 39 in threes, get this address. It is named
            // "WAREHOUSE" to set it apart from the "MAIN" one and lies in the same city; customer
            // 3 gets "503 Industrial Pkwy".
            QString ship = kAuto;
            ok(QStringLiteral("ship-to of ") + c.name,
               server().Update_ShipTo(
                   ship, 1,
                   formRecord(forms::shipToFields(),
                              {{QStringLiteral("custno"), c.uid},
                               {QStringLiteral("shiptoname"), QStringLiteral("WAREHOUSE")},
                               {QStringLiteral("address1"),
                                QStringLiteral("%1 Industrial Pkwy").arg(500 + i)},
                               {QStringLiteral("city"), c.city},
                               {QStringLiteral("state"), c.state},
                               {QStringLiteral("zip"), c.zip},
                               {QStringLiteral("country"), QStringLiteral("USA")},
                               {QStringLiteral("contact"), QStringLiteral("Dock office")},
                               {QStringLiteral("userid"), user()},
                               {QStringLiteral("addedinshow"), false}})),
               false);
        }
        // Memos and follow-up tasks on some accounts.
        if (i % 4 == 2) {
            // Ten customers come here, and i % 8 splits them evenly. Customer 2 gets a finished
            // task that does not pop up, customer 6 an open one that does, with the text to suit.
            // Each test must agree with the others, or a done task would carry the reminder.
            QString memo = kAuto;
            ok(QStringLiteral("memo of ") + c.name,
               server().Update_CustMemo(
                   memo, 1,
                   forms::record({forms::text("transnum", 10), forms::text("custno", 10),
                                  forms::text("custname", 35), forms::text("taskdone", 1),
                                  forms::text("popupall", 1), forms::text("memo", 100),
                                  forms::typed("lastmodified", FieldType::DateTime),
                                  forms::text("userid", 10)},
                                 {{QStringLiteral("custno"), c.uid},
                                  {QStringLiteral("custname"), c.name},
                                  {QStringLiteral("taskdone"),
                                   i % 8 == 2 ? QStringLiteral("Y") : QStringLiteral("N")},
                                  {QStringLiteral("popupall"),
                                   i % 8 == 6 ? QStringLiteral("Y") : QStringLiteral("N")},
                                  {QStringLiteral("memo"),
                                   i % 8 == 2 ? QStringLiteral("Sent the spring catalog.")
                                              : QStringLiteral("Call about the next order.")},
                                  {QStringLiteral("lastmodified"), QDateTime(day(), QTime(0, 0))},
                                  {QStringLiteral("userid"), user()}})),
               false);
        }
        ++i;
    }
    // One card on file, stored masked by the server.
    QString card = kAuto;
    // Needs the finished list, since it takes the second customer, index 1, for both number and
    // name.
    ok(QStringLiteral("credit card"),
       server().Update_CreditCard(
           card, 1,
           forms::record(
               {forms::text("transnum", 10), forms::text("custno", 10), forms::text("custname", 35),
                forms::text("paysubtype", 10), forms::text("cardno", 30),
                forms::text("cardholder", 30), forms::text("expdate", 10), forms::text("Memo", 30)},
               {{QStringLiteral("custno"), m_customers.at(1).uid},
                {QStringLiteral("custname"), m_customers.at(1).name},
                {QStringLiteral("paysubtype"), QStringLiteral("VISA")},
                {QStringLiteral("cardno"), QStringLiteral("4111111111111111")},
                {QStringLiteral("cardholder"), QStringLiteral("DANA REYES")},
                {QStringLiteral("expdate"), QStringLiteral("09/28")},
                {QStringLiteral("Memo"), QStringLiteral("Company card")}})),
       false);
}

// Posts the goods and fills m_cells, from which someLines() later draws. A plain item gives one
// cell; a row/column item gives one for each pair of colour and size, 20 in all beside the 144
// plain ones.
void Builder::items() {
    on(firstDay());
    const FieldList fields = forms::itemFields();
    // The columns that both kinds of item share. Type 2 marks a row/column item, and price8 is a
    // fifth below the price, so 8.00 for 10.00. The yes/no columns are texts "1" and "0", not
    // booleans. The uidcopy column is left to the callers, because each kind fills it differently.
    const auto base = [&](const QString& uid, const QString& name, const QString& line,
                          double price, double cost, const QString& vendor, int type) {
        return QVariantMap{
            {QStringLiteral("uid"), uid},
            {QStringLiteral("uname"), name},
            {QStringLiteral("itemtype"), type},
            {QStringLiteral("matrixtype"), type == 2 ? QStringLiteral("m") : QStringLiteral("nm")},
            {QStringLiteral("pline"), line},
            {QStringLiteral("price"), price},
            {QStringLiteral("price8"), price * 0.8},
            {QStringLiteral("cost"), cost},
            {QStringLiteral("um"), QStringLiteral("EA")},
            {QStringLiteral("itemsperbox"), 12.0},
            {QStringLiteral("pricecode"), QStringLiteral("A")},
            {QStringLiteral("alertmsg"), QStringLiteral("0")},
            {QStringLiteral("commission"), QStringLiteral("1")},
            {QStringLiteral("taxable"), QStringLiteral("1")},
            {QStringLiteral("discont"), QStringLiteral("0")},
            {QStringLiteral("vend1"), vendor},
            {QStringLiteral("lastcost"), cost},
            {QStringLiteral("unamelong"), name},
            {QStringLiteral("inputdate"), day()},
            {QStringLiteral("inputby"), user()},
            {QStringLiteral("addedinshow"), false},
        };
    };

    // Plain items: three sizes of each product.
    int n = 0;
    // The counter n runs on through all lines, stems and sizes and is never reset. It varies the
    // price, picks the vendor and keeps the UPC numbers apart.
    for (const Product& p : kProducts) {
        for (const char* stem : p.names) {
            for (int size = 0; size < 3; ++size, ++n) {
                // The third size of the first product has n = 2: 14.50 times 1.70 is 24.65, plus
                // two quarters is 25.15. Multiplying by 100, rounding and dividing again brings
                // the price to whole cents.
                const double price =
                    std::round((p.price * (1.0 + 0.35 * size) + 0.25 * (n % 7)) * 100.0) / 100.0;
                // The cost is 55 percent of the rounded price. Multiplying by 55 gives it in
                // cents, ready for rounding: 25.15 becomes 1383.25, then 13.83.
                const double cost = std::round(price * 55.0) / 100.0;
                const QString name =
                    QString::fromLatin1(stem) + (size == 0   ? QString()
                                                 : size == 1 ? QStringLiteral(" Pro")
                                                             : QStringLiteral(" Bulk"));
                // The three sizes of a product follow each other in n, so they come from three
                // different vendors.
                const Vendor& v = vendor(n % 10);
                QVariantMap values =
                    base(kAuto, name, QString::fromLatin1(p.line), price, cost, v.uid, 0);
                values[QStringLiteral("uidcopy")] = kAuto;
                // Item 2 gets "0720000074". The step of 37 keeps the numbers of the 144 items
                // apart and well below those of the row/column items, which start at 730000000.
                values[QStringLiteral("upcno")] = QStringLiteral("0%1").arg(720000000 + n * 37);
                // Replaces the "1" set by base. The eighteen paper items are the only ones without
                // tax, so sales to taxed customers can mix both kinds.
                values[QStringLiteral("taxable")] = QLatin1String(p.line) == QLatin1String("PAPER")
                                                        ? QStringLiteral("0")
                                                        : QStringLiteral("1");
                Recordset rec = Recordset::inMemory(fields);
                forms::addRow(rec, values);
                QString key = kAuto;
                // The last argument repeats the item type of the record: 0 here, 2 for the
                // row/column items further down.
                ok(QStringLiteral("item ") + name, server().Update_Item(key, {}, {}, 1, rec, 0),
                   false);
                // Added after the posting, because only then does key hold the number the server
                // gave. The tax flag is read back from the posted values, so that salesTotals()
                // taxes the same items as the record says. Row and column stay empty for a plain
                // item.
                m_cells << Cell{key,
                                {},
                                {},
                                name,
                                price,
                                cost,
                                values[QStringLiteral("taxable")].toString() == QLatin1String("1"),
                                v.uid};
            }
        }
    }

    // Row/column items: shirts and caps by colour and size.
    struct Matrix {
        // The item's own key, chosen here instead of being numbered by the server. All cells of
        // the item share it and differ only by row and column.
        const char* uid;
        const char* name;
        QStringList rows, cols;
        double price, cost;
    };
    // These give 12, 6 and 2 cells. The cap has a single size and still goes through the same two
    // loops.
    const QList<Matrix> matrices = {
        {"TEE-CREW", "Crew T-shirt", {"WHITE", "NAVY", "RED"}, {"S", "M", "L", "XL"}, 9.5, 4.1},
        {"POLO-PQ", "Pique polo", {"BLACK", "GREEN"}, {"S", "M", "L"}, 19.95, 8.5},
        {"CAP-TWILL", "Twill cap", {"KHAKI", "NAVY"}, {"OS"}, 7.25, 2.9},
    };
    for (const Matrix& m : matrices) {
        // One set of rows for the whole item, filled cell by cell and posted once after the loops.
        Recordset rec = Recordset::inMemory(fields);
        // Numbers the cells of the item from 0 and runs on from one colour to the next, whereas
        // colnum starts at 1 again for each colour. In TEE-CREW, NAVY in size M has seq 5 and
        // colnum 2.
        int seq = 0;
        for (const QString& r : m.rows) {
            int colnum = 1;
            for (const QString& c : m.cols) {
                QVariantMap values =
                    base(QString::fromLatin1(m.uid), QString::fromLatin1(m.name),
                         QStringLiteral("APPAREL"), m.price, m.cost, vendor(5).uid, 2);
                values[QStringLiteral("style")] = QString::fromLatin1(m.uid);
                values[QStringLiteral("itemrow")] = r;
                values[QStringLiteral("itemcol")] = c;
                values[QStringLiteral("matrixseq")] = seq;
                values[QStringLiteral("colnum")] = colnum++;
                // Joins code, sequence, row and column into a text that differs for each cell:
                // NAVY in size M becomes "TEE-CREW|0005|NAVY|M". The padding to four digits keeps
                // the texts in cell order when they are sorted.
                values[QStringLiteral("uidcopy")] =
                    QString::fromLatin1(m.uid) +
                    QStringLiteral("|%1|").arg(seq, 4, 10, QLatin1Char('0')) + r + u'|' + c;
                // Carries on with the n left by the plain items, so the first cell here has n =
                // 144 and gets "0730005904".
                values[QStringLiteral("upcno")] = QStringLiteral("0%1").arg(730000000 + n++ * 41);
                forms::addRow(rec, values);
                ++seq;
                // Can be added before the posting, since the key is known already; if the item is
                // refused, ok() throws and the build ends. The tax flag is true to match the "1"
                // that base has put into the row.
                m_cells << Cell{QString::fromLatin1(m.uid),
                                r,
                                c,
                                QString::fromLatin1(m.name) + u' ' + r + u'/' + c,
                                m.price,
                                m.cost,
                                true,
                                vendor(5).uid};
            }
        }
        QString key;
        // All cells go in one call, so TEE-CREW with its twelve rows counts as one posting. The
        // key is not read back, as the cells already carry the item's own code.
        ok(QStringLiteral("item ") + QString::fromLatin1(m.uid),
           server().Update_Item(key, {}, {}, 1, rec, 2), false);
    }
}

}  // namespace sample
