// Measures the memo postings: sales credit memos of ten lines, each applied to two invoices,
// then purchase debit memos of ten lines, through Update_SalesCreditMemo,
// Update_SalesCreditMemoApply and Update_PurchaseDebitMemo, beside the same statements run
// through the SQLite C API in the same run (closing rule, number, header, per line the item
// cell and the line; for an application the memo, its keys, per line the invoice and the row,
// then the memo's balance). One transaction per posting on both sides.
// Run by hand: build/bench/memobench [--memory] [memos]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

// Also the number of item cells seeded per side, so a memo touches each of its side's cells once.
// The document totals in header(), rawCredit and rawDebit are written out for ten lines and have
// to change with it.
constexpr int kLines = 10;
// The applications cycle through this many invoices per side: memo 0 takes invoices 0 and 1, memo
// 49 takes 98 and 99, and memo 50 starts again at 0 and 1.
constexpr int kInvoices = 100;

using namespace bench;

// The library's memos move the items "I<line>" and apply to the invoices "CINV<i>", the raw
// side's "J<line>" and "RINV<i>", so each side's cells and invoices are its own.
std::string itemNo(Side side, int line) {
    return (side == Side::Library ? "I" : "J") + std::to_string(line);
}
// Takes the letter itself rather than a Side: 'C' with 5 gives "CINV5", a library invoice, and 'R'
// gives "RINV5". The balance check in main matches the same letters with LIKE.
std::string invoiceNo(char side, int i) {
    return std::string(1, side) + "INV" + std::to_string(i);
}
// Builds a column list from names grouped by type, so a caller passes an empty list for a type it
// has no columns of. The text columns all share the width 35, and inputtime is added to every list
// because it is the one time column.
FieldList fields(std::initializer_list<const char*> text, std::initializer_list<const char*> dbl,
                 std::initializer_list<const char*> money, std::initializer_list<const char*> ints,
                 std::initializer_list<const char*> dates) {
    FieldList f;
    addFields(f, FieldType::Text, 35, text);
    addFields(f, FieldType::Double, 0, dbl);
    addFields(f, FieldType::Currency, 0, money);
    addFields(f, FieldType::Integer, 0, ints);
    addFields(f, FieldType::Date, 0, dates);
    f.append({QStringLiteral("inputtime"), FieldType::Time, 0});
    return f;
}

// Makes the one-row header record set that every memo of a kind is posted from. The party goes
// into custno for both kinds, so a debit memo carries its vendor "V1" there. Columns not set here
// are the ones the raw inserts bind as NULL or zero.
Recordset header(bool credit, const QString& party) {
    Recordset h = Recordset::inMemory(fields(
        {"custno",    "badressname", "baddress1",   "baddress2",    "bcity",        "bstate",
         "bzip",      "bcountry",    "sadressname", "saddress1",    "saddress2",    "scity",
         "sstate",    "szip",        "scountry",    "sono",         "dcamtentered", "userid",
         "Memo",      "Terms",       "salesman",    "shipvia",      "custpo",       "fob",
         "remark",    "housefactor", "ordtyperef",  "ordstatusref", "seasoncode",   "deptcode",
         "salesman2", "salesman3"},
        {"tdcpercent", "taxrate", "Commission", "commrate1", "commrate2", "commrate3"},
        {"freight", "tax", "amount", "dc", "balance", "total"}, {"ordtype", "ordstatus"},
        {"invdate", "inputdate"}));
    h.addNew();
    h.setValue(u"custno", party);
    h.setValue(u"invdate", QDate(2025, 6, 2));
    // The total is the sum of the rows from lines(): ten times -10.00 is -100.00, or -10000 cents,
    // for a credit memo, and ten times -5.00 is -50.00 for a debit memo. The raw side binds the
    // same totals as literals.
    const Money total = Money::fromCents(credit ? -10000 : -5000);
    for (const char* c : {"amount", "total", "balance"})
        h.setValue(QString::fromLatin1(c), QVariant::fromValue(total));
    h.update();
    return h;
}

// Makes the ten detail rows, one unit of a different item on each. The quantity is negative in
// both kinds of memo, and extended is qshp times unit: -1 x 10 = -10 for credit, -1 x 5 = -5 for
// debit.
Recordset lines(bool credit) {
    Recordset r = Recordset::inMemory(
        fields({"itemno", "rowtext", "coltext", "Description", "um", "itype", "autonum", "editflag",
                "applytax", "dcamtentered", "Commission"},
               {"qord", "qshp", "qbord", "unit", "extended", "actualqty", "scalefactor",
                "DcPercent", "dcamount", "commrate"},
               {}, {"linenum"}, {"invdate", "shpdate", "canceldate"}));
    for (int l = 0; l < kLines; ++l) {
        r.addNew();
        r.setValue(u"itemno", QString::fromStdString(itemNo(Side::Library, l)));
        // The row and column texts are left empty to address the item cells that prepareDatabase
        // seeds with itemrow '' and itemcol ''.
        r.setValue(u"rowtext", QString());
        r.setValue(u"coltext", QString());
        r.setValue(u"Description", QStringLiteral("Bench line"));
        r.setValue(u"qshp", -1.0);
        r.setValue(u"unit", credit ? 10.0 : 5.0);
        r.setValue(u"extended", credit ? -10.0 : -5.0);
        r.setValue(u"linenum", l + 1);
        r.update();
    }
    return r;
}

// Makes the two applications of one memo, 30.00 to each of two neighbouring invoices. Together
// they use 60 of the memo's 100, so a balance of -40 stays open on it.
Recordset applyLines(int memo) {
    FieldList f;
    addFields(f, FieldType::Text, 15,
              {"transnumseq", "invno", "custno", "terms", "type", "orgtransnum"});
    addFields(f, FieldType::Double, 0, {"balance", "amount", "dc", "dcpercent", "orgamount"});
    addFields(f, FieldType::Date, 0, {"invdate", "duedate", "dcdate", "paydate"});
    Recordset r = Recordset::inMemory(f);
    for (int i = 0; i < 2; ++i) {
        r.addNew();
        r.setValue(u"transnumseq", QString::number(i + 1));
        // Memo 7 applies to CINV14 and CINV15. The raw side computes the same indexes with the
        // letter R, so both sides spread their updates over the invoices in the same pattern.
        r.setValue(u"invno", QString::fromStdString(invoiceNo('C', (memo * 2 + i) % kInvoices)));
        r.setValue(u"custno", QStringLiteral("C1"));
        r.setValue(u"type", QStringLiteral("C/A"));
        r.setValue(u"amount", 30.0);
        r.setValue(u"paydate", QDate(2025, 6, 3));
        r.update();
    }
    return r;
}

// Sets the numbering rules for both memo kinds and seeds the items and invoices. The prefixes and
// the six digits have to agree with what drawNumber in main builds, or the raw side's numbers
// would not look like the library's.
void prepareDatabase(RawSqlite& raw) {
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = 'CM', ndigit = 6, nnextno = '1' WHERE "
        "sourcename = 'no_salescm'");
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = 'DM', ndigit = 6, nnextno = '1' WHERE "
        "sourcename = 'no_purchasedm'");
    // One transaction around all the seed rows saves a commit per insert.
    raw.exec("BEGIN");
    // Stock starts at 1e9 so that the exact stock checks at the end have a known base, and so that
    // the division by stock - 1 in rawDebit stays far from zero.
    for (Side side : {Side::Library, Side::Raw})
        for (int l = 0; l < kLines; ++l)
            raw.exec("INSERT INTO item (uid, itemrow, itemcol, stock, avecost) VALUES ('" +
                     itemNo(side, l) + "', '', '', 1e9, 4)");
    for (char side : {'C', 'R'})
        for (int i = 0; i < kInvoices; ++i) {
            // The invoices belong to C1, the customer on the credit memos and their applications.
            // A balance of 1e9 keeps them open throughout: at 10000 memos each invoice is lowered
            // by 200 x 30 = 6000.
            const std::string sql =
                "INSERT INTO soinv (invno, type, custno, invdate, total, balance, payflag) VALUES "
                "('" +
                invoiceNo(side, i) + "', 'INV', 'C1', '2025-05-01', 1e9, 1e9, 0)";
            raw.exec(sql);
        }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    // Declared ahead of raw and server, so C++ destroys both of those before the scratch company
    // they were opened on.
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    // Has to come before any posting, since it restarts both number sources at 1 and supplies the
    // item cells and invoices that the memos update.
    prepareDatabase(raw);
    SharedSource creditNumbers(raw, "no_salescm");
    SharedSource debitNumbers(raw, "no_purchasedm");

    // The forms' record sets are built before the clock starts, each memo's applications just
    // before its posting: only the postings are measured.
    const Recordset creditHeader = header(true, QStringLiteral("C1"));
    const Recordset debitHeader = header(false, QStringLiteral("V1"));
    const Recordset creditLines = lines(true);
    const Recordset debitLines = lines(false);

    clsServer server;
    connectServer(server, company.path());

    // The same statements with the columns the postings write, every value bound as they bind
    // it, NULL where they bind nothing.
    sqlite3_stmt* closing =
        raw.prepare("SELECT closeddate, daystoclose, stockupdated FROM glinfo LIMIT 1");
    RawDraw numbers(raw);
    sqlite3_stmt* creditHead = raw.prepare(
        "INSERT INTO soinv (invno, type, arinvflag, custno, sono, invdate, orddate, duedate, "
        "dcdate, terms, amount, freight, tax, dc, dcamtentered, tdcpercent, total, balance, "
        "payflag, ordtype, ordstatus, housefactor, badressname, baddress1, baddress2, bcity, "
        "bstate, bzip, bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, "
        "scountry, memo, salesman, shipvia, custpo, taxrate, commission, fob, remark, ordtyperef, "
        "ordstatusref, seasoncode, deptcode, commrate1, salesman2, commrate2, salesman3, "
        "commrate3, inputdate, inputtime, userid) VALUES (" +
        marks(56) + ")");
    // Subtracts the shipped quantity, which is -1 on a credit memo, so a stock of 1e9 becomes 1e9
    // + 1. COALESCE counts a NULL stock as zero; without it the result would stay NULL. The
    // average cost is not changed by a return.
    sqlite3_stmt* stockBack = raw.prepare(
        "UPDATE item SET stock = COALESCE(stock, 0) - ? WHERE uid = ? AND itemrow = ? AND "
        "itemcol = ?");
    sqlite3_stmt* cost =
        raw.prepare("SELECT avecost FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* creditLine = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, "
        "description, qord, qshp, qbord, actualqty, scalefactor, um, unit, extended, cost, "
        "applytax, dcpercent, dcamount, dcamtentered, commission, commrate, invdate, shpdate, "
        "canceldate) VALUES (" +
        marks(26) + ")");
    sqlite3_stmt* memo =
        raw.prepare("SELECT custno, balance FROM soinv WHERE invno = ? AND type = ?");
    // Looks up the application keys already stored under a memo. The raw side runs it for its cost
    // and does not use the result: it numbers its own rows 1 and 2.
    sqlite3_stmt* keys = raw.prepare("SELECT transnumseq FROM arpay WHERE transnum = ?");
    sqlite3_stmt* invoice =
        raw.prepare("SELECT custno, balance FROM soinv WHERE invno = ? AND type = ?");
    sqlite3_stmt* balance =
        raw.prepare("UPDATE soinv SET balance = ?, payflag = ? WHERE invno = ? AND type = ?");
    sqlite3_stmt* applied = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, duedate, dcdate, "
        "paydate, terms, amount, dc, dcpercent, balance, payflag) VALUES (" +
        marks(15) + ")");
    // The column list, the count given to marks and the values bound in rawDebit depend on each
    // other by position. A Nulls{n} there fills n columns in a row, so adding or moving a column
    // means recounting them.
    sqlite3_stmt* debitHead = raw.prepare(
        "INSERT INTO poinv (invno, type, apinvflag, custno, sono, invdate, duedate, dcdate, terms, "
        "amount, freight, tax, dc, total, balance, payflag, ordstatus, custpo, memo, inputdate, "
        "inputtime, userid, orddate, dcamtentered, taxrate, commission, ordtype, badressname, "
        "baddress1, baddress2, bcity, bstate, bzip, bcountry, sadressname, saddress1, saddress2, "
        "scity, sstate, szip, scountry, salesman, shipvia, fob, remark) VALUES (" +
        marks(45) + ")");
    sqlite3_stmt* cell = raw.prepare(
        "SELECT stock, avecost FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* moveCell = raw.prepare(
        "UPDATE item SET stock = ?, avecost = ? WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* debitLine = raw.prepare(
        "INSERT INTO poinvdetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, "
        "description, qord, qshp, qbord, actualqty, scalefactor, um, unit, extended, applytax, "
        "dcamount, commission, invdate, shpdate) VALUES (" +
        marks(21) + ")");

    // Reads the closing rule, then draws the next counter and formats it with the prefix at six
    // digits. Call it inside an open transaction, so that the draw commits together with the memo
    // that uses the number.
    auto drawNumber = [&](const char* sourceName, const char* prefix) {
        raw.run(closing);
        return keyOf(prefix, int(numbers.draw(sourceName).counter), 6);
    };
    // Writes a document's open balance and the payflag that goes with it: 3 when the balance is
    // exactly zero, otherwise 0. In this run the invoices stay near 1e9 and the memos end at -40,
    // so 0 is what gets stored.
    auto storeBalance = [&](double value, const std::string& number, const char* type) {
        sqlite3_bind_double(balance, 1, value);
        sqlite3_bind_int(balance, 2, value == 0 ? 3 : 0);
        bindText(balance, 3, number);
        bindText(balance, 4, type);
        raw.run(balance);
    };
    // Posts one credit memo and then applies it, as two transactions, because the library does the
    // same work in two calls. The index i selects the invoices; the memo number comes from the
    // draw.
    const auto rawCredit = [&](int i) {
        // IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would start as a reader at
        // the first SELECT and could fail later when it tried to become the writer.
        raw.exec("BEGIN IMMEDIATE");
        const std::string number = drawNumber("no_salescm", "CM");
        bindAll(creditHead, number, "C/M", 0, "C1", nullptr, "2025-06-02", "2025-06-02",
                "2025-06-02", "2025-06-02", nullptr, -100.0, Nulls{5}, -100.0, -100.0, 0,
                Nulls{37});
        raw.run(creditHead);
        for (int l = 0; l < kLines; ++l) {
            const std::string item = itemNo(Side::Raw, l);
            bindAll(stockBack, -1.0, item, "", "");
            raw.run(stockBack);
            bindAll(cost, item, "", "");
            raw.row(cost);
            // The cost has to be copied before the reset, which ends the life of SQLite's column
            // values. The reset is needed too: SQLite refuses new bindings on a statement that is
            // still on a row, and the next line binds this one again.
            const double average = sqlite3_column_double(cost, 0);
            sqlite3_reset(cost);
            // Line keys count from 0 here, while the application keys further down count from 1.
            // The average cost just read goes into the cost column, after unit and extended.
            bindAll(creditLine, keyOf(number, l, 4), number, l + 1, item, "", "", nullptr,
                    "Bench line", -1.0, -1.0, 0.0, Nulls{3}, 10.0, -10.0, average, Nulls{9});
            raw.run(creditLine);
        }
        raw.exec("COMMIT");

        // The memo is committed by now, so its balance is read back from the table instead of
        // being carried over from the insert.
        raw.exec("BEGIN IMMEDIATE");
        bindAll(memo, number, "C/M");
        raw.row(memo);
        double memoBalance = sqlite3_column_double(memo, 1);
        sqlite3_reset(memo);
        bindText(keys, 1, number);
        raw.run(keys);
        for (int a = 0; a < 2; ++a) {
            const std::string inv = invoiceNo('R', (i * 2 + a) % kInvoices);
            bindAll(invoice, inv, "INV");
            raw.row(invoice);
            const double open = sqlite3_column_double(invoice, 1);
            sqlite3_reset(invoice);
            // Lowers the invoice by the 30 applied: the first application takes it from 1000000000
            // to 999999970.
            storeBalance(open - 30, inv, "INV");
            bindAll(applied, number, keyOf(number, a + 1, 5), "C/A", "C1", inv, Nulls{3},
                    "2025-06-03", nullptr, 30.0, Nulls{3}, 0);
            raw.run(applied);
            // The memo's balance is kept in memory through the loop and written once after it:
            // -100 + 30 + 30 = -40.
            memoBalance += 30;
        }
        storeBalance(memoBalance, number, "C/M");
        raw.exec("COMMIT");
    };
    // Takes no memo index because all debit memos are alike apart from the number drawn.
    const auto rawDebit = [&] {
        raw.exec("BEGIN IMMEDIATE");
        const std::string number = drawNumber("no_purchasedm", "DM");
        bindAll(debitHead, number, "D/M", 0, "V1", nullptr, "2025-06-02", "2025-06-02",
                "2025-06-02", nullptr, -50.0, nullptr, 0.0, nullptr, -50.0, -50.0, 0, Nulls{6},
                "2025-06-02", nullptr, 0.0, 0.0, Nulls{19});
        raw.run(debitHead);
        for (int l = 0; l < kLines; ++l) {
            const std::string item = itemNo(Side::Raw, l);
            bindAll(cell, item, "", "");
            raw.row(cell);
            const double stock = sqlite3_column_double(cell, 0);
            const double average = sqlite3_column_double(cell, 1);
            sqlite3_reset(cell);
            // Takes one unit out at the memo's price of 5 and spreads the remaining value over the
            // remaining stock. With 10 units at 4 it would be (40 - 5) / 9, about 3.89; with the
            // seeded stock the average barely moves from 4.
            bindAll(moveCell, stock - 1, (stock * average - 5) / (stock - 1), item, "", "");
            raw.run(moveCell);
            bindAll(debitLine, keyOf(number, l, 4), number, l + 1, item, "", "", nullptr,
                    "Bench line", -1.0, -1.0, 0.0, Nulls{3}, 5.0, -5.0, 0.0, 0.0, 0.0, Nulls{2});
            raw.run(debitLine);
        }
        raw.exec("COMMIT");
    };

    const auto credits = takeMadePostingTurns(
        n, creditNumbers, "credit memo failed", [](int i) { return applyLines(i); },
        [&](int, const Recordset& applications) {
            // Set afresh for each memo. Update_SalesCreditMemo replaces the text with the number
            // it drew, and the application below needs that number to find the memo.
            QString number = QStringLiteral("Auto No.");
            QString answer = server.Update_SalesCreditMemo(number, 1, creditHeader, creditLines, 0);
            // An empty answer means success. After a failed posting the application is skipped, so
            // the first error is the one handed back.
            if (answer.isEmpty())
                answer = server.Update_SalesCreditMemoApply(number, 1, applications, {}, 0);
            return answer;
        },
        [&](int begin, int end) { return timedEach(begin, end, rawCredit); });
    if (!credits)
        return 1;

    Report report;
    // Counts a side's item cells whose stock equals the given value exactly; the value is pasted
    // into the SQL as text. A cell that missed an update or got one too many drops out of the
    // count.
    const auto itemsAt = [&](Side side, const char* stock) {
        return raw.count(std::string("SELECT COUNT(*) FROM item WHERE uid LIKE '") +
                         (side == Side::Library ? "I" : "J") + "%' AND stock = " + stock);
    };
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        // Both sides write C/M rows into the same tables from one number source, so the blocks of
        // numbers a side drew are what tells its rows from the other's.
        const std::string inRange = creditNumbers.inRange(side, "invno", 2);
        report.equal(who + ": credit memo numbers drawn", creditNumbers.drawn(side), n);
        report.equal(who + ": credit memos in its number blocks",
                     raw.count("SELECT COUNT(*) FROM soinv WHERE type = 'C/M' AND " + inRange), n);
        report.equal(who + ": credit memo lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM soinvdetail WHERE " + inRange),
                     (long long)n * kLines);
        report.equal(who + ": applications of its credit memos",
                     raw.count("SELECT COUNT(*) FROM arpay WHERE type = 'C/A' AND " +
                               creditNumbers.inRange(side, "transnum", 2)),
                     2LL * n);
        // Each memo keeps -100 + 60 = -40 open, so 10000 memos leave -400000 per side.
        report.near(who + ": open balance left on its credit memos",
                    raw.number("SELECT SUM(balance) FROM soinv WHERE type = 'C/M' AND " + inRange),
                    -40.0 * n);
        // Measured against the starting balance of 1e9. Two applications of 30 lower a side's
        // invoices by 60 per memo, 600000 in all for 10000 memos.
        report.near(who + ": balance its invoices were lowered by",
                    raw.number(std::string("SELECT SUM(1e9 - balance) FROM soinv WHERE type = "
                                           "'INV' AND invno LIKE '") +
                               (side == Side::Library ? "C" : "R") + "INV%'"),
                    60.0 * n);
        // Each memo returns one unit to each cell, so after 10000 memos all ten cells hold
        // 1000010000. This has to be checked before the debit memos run, since they take the units
        // out of the same cells again.
        report.equal(who + ": its item cells with a unit back in stock per credit memo",
                     itemsAt(side, std::to_string(1000000000LL + n).c_str()), kLines);
    }

    const auto debits = takePostingTurns(
        n, debitNumbers, "debit memo failed",
        [&](int) {
            QString number = QStringLiteral("Auto No.");
            return server.Update_PurchaseDebitMemo(number, 1, debitHeader, debitLines, 0);
        },
        [&](int begin, int end) { return timedEach(begin, end, [&](int) { rawDebit(); }); });
    if (!debits)
        return 1;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string inRange = debitNumbers.inRange(side, "invno", 2);
        report.equal(who + ": debit memo numbers drawn", debitNumbers.drawn(side), n);
        report.equal(who + ": debit memos in its number blocks",
                     raw.count("SELECT COUNT(*) FROM poinv WHERE type = 'D/M' AND " + inRange), n);
        report.equal(who + ": debit memo lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM poinvdetail WHERE " + inRange),
                     (long long)n * kLines);
        // The n debit memos take out what the n credit memos put back, so the cells are at their
        // starting 1e9 again. The check therefore depends on the credit memos having run first
        // with the same n.
        report.equal(who + ": its item cells with a unit out of stock per debit memo",
                     itemsAt(side, "1000000000"), kLines);
    }

    // The rate counts a credit memo and its two applications as one memo, although each side
    // commits twice for it.
    report.rates(format("%d credit memos of %d lines, each applied to two invoices:", n, kLines), n,
                 *credits, "memos");
    // The limit applies to the rates reported just before it, so each within call has to stay
    // directly behind its own rates call.
    report.within(1.25);
    report.rates(format("%d debit memos of %d lines:                             ", n, kLines), n,
                 *debits, "memos");
    report.within(1.25);
    return report.finish();
}
