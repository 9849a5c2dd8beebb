// The company database schema: the model, the generated database (built here and the one the
// build stages), keys, the contents it comes with, and the parser's errors.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "base/Connection.h"
#include "base/DbError.h"
#include "server/schema/Schema.h"

namespace {

// Every table the programs use. Kept by hand on purpose: a table dropped from (or misspelt in)
// the schema shows up here.
const QStringList kTables = {
    // master data
    "customer",
    "m_cust",
    "shipto",
    "ccinfo",
    "companyccinfo",
    "m_popup",
    "vendor",
    "m_vend",
    "employee",
    "terms",
    "shipvia",
    "soremark",
    "item",
    "itemcopy",
    "mitem",
    "pricecode",
    "itembeg",
    "glacct",
    "bankdepositdefault",
    "apcheckdefault",
    "bank",
    "companyinfo",
    // documents
    "so",
    "sodetail",
    "sopick",
    "sopickdetail",
    "sopickftdetail",
    "soinv",
    "soinvdetail",
    "ftdetail",
    "arinvdetail",
    "po",
    "podetail",
    "poinv",
    "poinvdetail",
    "apinvdetail",
    "itemaj",
    "itemajdetail",
    "itemcostaj",
    "itemcostajdetail",
    "gljournal",
    "gljournaldetail",
    "glckdetail",
    "bankrec",
    "itemkitissue",
    "itemkitissuedetail",
    // payments
    "arpayheader",
    "arpay",
    "apcheck",
    "appay",
    "bankdeposit",
    "arrefund",
    "aprefund",
    "apcheckvoiddetail",
    // void archives
    "sovoid",
    "soinvvoid",
    "povoid",
    "poinvvoid",
    "arpayheadervoid",
    "arpayvoid",
    "apcheckvoid",
    "appayvoid",
    "gljournaldetailvoid",
    // staging and queue
    "soserver",
    "sodetailserver",
    "soinvserver",
    "soinvdetailserver",
    "transtable",
    "queueclaim",
    "savetoken",
    // setup, users, locks, numbering
    "no_setup",
    "glinfo",
    "glentry",
    "locktable",
    "loginuser",
    "userinfo",
    "userright",
    "usersecuritytable",
    "set_gridwidth",
    "set_default",
    "set_lookup",
    "overridepassword",
    "rtpassword",
    "RptType",
    "prtColPosition",
    "config",
    "shippingservicesetup",
    "itemtopick",
    // read by single functions
    "soinvcb",
    "sochanged",
    "socanceldetail",
    "invaj",
    "invcostaj",
};

// These are the keys of the rows that no_setup comes with. numberSources looks up each name and
// numberSourcesAreExactlyThese compares the number of rows with the length of this list, so a
// source added to the contents needs its name here too, written once. Keep "no_term" in this
// letter case: numberSources compares it exactly to allow that source one digit less.
const QStringList kNumberSources = {
    "no_salesorder",    "no_pickticket",      "no_salesinvoice1", "no_salesinvoice2",
    "no_salesinvoice3", "no_salescm",         "no_arinvoice",     "no_payment",
    "no_prepayment",    "no_refund",          "no_pdc",           "no_bounce",
    "no_purchaseorder", "no_purchaseinvoice", "no_purchasedm",    "no_apinvoice",
    "no_appayment",     "no_apprepayment",    "no_aprefund",      "no_deposit",
    "no_bankrec",       "no_transfer",        "no_glacct",        "no_begbal",
    "no_adjust",        "no_costadjust",      "no_pricecode",     "no_customer",
    "no_vendor",        "no_shipto",          "no_shipvia",       "no_remark",
    "no_term",          "no_salesperson",     "no_creditcard",    "no_comcreditcard",
    "no_custmemo",      "no_userinfo",        "no_userright",     "no_item",
};

// For comparing names when neither order nor letter case counts. Names that differ only in case
// fall together, so "RptType" and "rpttype" give one entry, and a caller that must notice a
// doubled name has to compare the sizes as well.
QSet<QString> lowered(const QStringList& names) {
    QSet<QString> set;
    for (const QString& n : names)
        set.insert(n.toLower());
    return set;
}

// Unlike lowered, this keeps order and repeats. It serves the primary keys, where (transnum,
// transnumseq) and (transnumseq, transnum) are different keys.
QStringList loweredList(const QStringList& names) {
    QStringList list;
    for (const QString& n : names)
        list << n.toLower();
    return list;
}

}  // namespace

// The tests share the database that initTestCase builds, through m_db. Those that write to it do
// so between begin and rollback, so that emptyTablesAreEmpty and the row counts see just what the
// database comes with. Tests that run upgrade or drop something build a file of their own in
// m_dir. Qt Test runs the private slots in the order they are declared, and runs a slot once for
// each row of the slot with the same name and _data.
class TestSchema : public QObject {
    Q_OBJECT

private:
    // Holds the files the tests make and is deleted with them. It is declared before m_db because
    // members are destroyed in reverse order: the connection closes before its directory goes.
    QTemporaryDir m_dir;
    // The file behind m_db. open("built") makes a further connection to the same file while m_db
    // stays open.
    QString m_path;
    std::unique_ptr<Connection> m_db;
    // Numbers the files of tests that run once per data row. createCompanyDatabase refuses a path
    // that exists, so each run needs a new name. The count goes on across the tests: in a full
    // run, four files earlier-1 to earlier-4 are followed by tables-5.
    int m_files = 0;

    // The database built here, or a copy of the one the build staged: opening a database
    // switches its journal mode, and the staged file must stay as the build made it.
    std::unique_ptr<Connection> open(const QString& which) {
        // A name other than "built" is taken as the staged database. The result is null when there
        // is no stage directory, and the callers must test for that and skip before they use the
        // connection.
        if (which == QLatin1String("built"))
            return Connection::sqliteFile(m_path);
        // qEnvironmentVariable gives an empty string for a variable that is not set, so unset and
        // set to nothing both lead to the null result.
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        if (stage.isEmpty())
            return nullptr;
        const QString copy = m_dir.filePath(QStringLiteral("staged.tdb"));
        // The copy is made on the first call and used again by the later ones, as QFile::copy does
        // not overwrite a file. Whatever a test wrote to it would be seen by the next test, so the
        // tests that come through here just read.
        if (!QFile::exists(copy)) {
            const QString staged = QDir(stage).filePath(QStringLiteral("veskdata.org"));
            // QVERIFY cannot be used here, because on failure it returns without a value and this
            // method has to return a pointer. qFatal ends the whole test program instead.
            if (!QFile::copy(staged, copy))
                qFatal("Cannot copy %s", qPrintable(staged));
        }
        // Opened from the copy, so that the file in the stage directory is read just once, by
        // QFile::copy.
        return Connection::sqliteFile(copy);
    }

    // The level ADMIN with its row and a row of every right of each desktop form 0 to 54.
    static void verifyAdminLevel(Connection& db) {
        // A failing QCOMPARE in a helper records the failure and leaves the helper alone; the
        // calling test goes on with its next statement. The method is static and takes the
        // connection, so that it serves the shared database and the upgraded files alike.
        QCOMPARE(db.query(QStringLiteral("SELECT uname FROM usersecuritytable WHERE uid = 'ADMIN'"))
                     .recordCount(),
                 1);
        // The uid column is text, and in text order '10' comes before '2'. Cast to a number, the
        // rows come as 0, 1, 2 and so on, which lets the loop below expect the id equal to its own
        // counter.
        Recordset rights =
            db.query(QStringLiteral("SELECT * FROM userright WHERE slevel = 'ADMIN' ORDER BY "
                                    "CAST(uid AS INTEGER)"));
        // The ids 0 to 54 make 55 rows. A wrong count leaves the helper here, so the loop never
        // steps past the last row.
        QCOMPARE(rights.recordCount(), 55);
        for (int id = 0; id < 55; ++id, rights.moveNext()) {
            // With the count right and the rows in order, comparing each id with the counter shows
            // both gaps and repeats: if 7 were missing and 8 there twice, the row at 7 would read
            // 8.
            QCOMPARE(rights.text(u"uid"), QString::number(id));
            QVERIFY(!rights.text(u"uname").isEmpty());
            for (const char* granted : {"vwr", "adr", "edr", "vdr"})
                QCOMPARE(rights.toInt(QString::fromLatin1(granted)), 1);
            // The pwr flag is the one that stays 0 for ADMIN. adminRightsOfPrograms expects the
            // same of the rows added for programs.
            QCOMPARE(rights.toInt(u"pwr"), 0);
        }
    }

    // Gives a test two runs, one on each database, through the column "which" that the test hands
    // to open. The staged run is reported as skipped when open returns null.
    void addDatabases() {
        QTest::addColumn<QString>("which");
        QTest::newRow("built here") << "built";
        QTest::newRow("staged") << "staged";
    }

private slots:
    // Qt Test calls this once before the other tests and does not run them if it fails, so they
    // can rely on m_db being open.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("company.tdb"));
        // Works because m_dir is new and empty. The same call on an existing path throws, as
        // refusesExistingFile shows.
        schema::createCompanyDatabase(m_path);
        QVERIFY(QFile::exists(m_path));
        m_db = Connection::sqliteFile(m_path);
    }

    // Closes the connection before the test object and its temporary directory go, since some
    // platforms do not delete a file that is still open.
    void cleanupTestCase() { m_db.reset(); }

    // -- the model ----------------------------------------------------------------------------

    void modelHasTable_data() {
        // One data row for each name, so that a missing table is reported under its own name and
        // the remaining ones are still checked.
        QTest::addColumn<QString>("table");
        for (const QString& t : kTables)
            QTest::newRow(qPrintable(t)) << t;
    }

    // The name must come back spelt exactly as in kTables, while the lookup itself takes any
    // letter case.
    void modelHasTable() {
        QFETCH(QString, table);
        const schema::Table* t = schema::findTable(table);
        QVERIFY2(t, qPrintable(table));
        QCOMPARE(t->name, table);
        // Compares addresses, not contents: "CUSTOMER" has to lead to the very same Table object
        // as "customer", not to an equal copy.
        QVERIFY(schema::findTable(table.toUpper()) == t);
        QVERIFY(!t->columns.isEmpty());
    }

    // A table looked up by name is read from the built-in model on its own: it is the whole
    // model's table, column for column.
    void tablesByNameAreTheModels() {
        // Walks the whole model and looks each table up by name, comparing member by member. A
        // member added to Table, Column or Index needs its line here, or a difference in it goes
        // unnoticed.
        for (const schema::Table& whole : schema::tables()) {
            const schema::Table* t = schema::findTable(whole.name);
            QVERIFY2(t, qPrintable(whole.name));
            QCOMPARE(t->name, whole.name);
            QCOMPARE(t->columns.size(), whole.columns.size());
            // Columns are compared by position, so the same columns in another order fail. The
            // sizes are compared first, which keeps at(i) in range for both lists.
            for (qsizetype i = 0; i < t->columns.size(); ++i) {
                const schema::Column& a = t->columns.at(i);
                const schema::Column& b = whole.columns.at(i);
                QCOMPARE(a.name, b.name);
                QCOMPARE(a.type, b.type);
                QCOMPARE(a.size, b.size);
                QCOMPARE(a.counter, b.counter);
                QCOMPARE(a.defaultValue, b.defaultValue);
                // Two QVariants of different number types can be equal, as an int 0 and a double
                // 0.0 are. The type is therefore compared apart from the value.
                QCOMPARE(a.defaultValue.metaType(), b.defaultValue.metaType());
            }
            QCOMPARE(t->key, whole.key);
            QCOMPARE(t->indexes.size(), whole.indexes.size());
            for (qsizetype i = 0; i < t->indexes.size(); ++i) {
                QCOMPARE(t->indexes.at(i).name, whole.indexes.at(i).name);
                QCOMPARE(t->indexes.at(i).columns, whole.indexes.at(i).columns);
                QCOMPARE(t->indexes.at(i).unique, whole.indexes.at(i).unique);
                QCOMPARE(t->indexes.at(i).where, whole.indexes.at(i).where);
            }
            QCOMPARE(t->select, whole.select);
            // A second lookup must give the same pointer as the first, which shows that the table
            // is kept and not read anew for each call.
            QCOMPARE(schema::findTable(whole.name), t);
        }
        // An unknown name gives null, not an empty table, and callers can test the pointer.
        QVERIFY(!schema::findTable(u"nosuchtable"));
    }

    // The counterpart of modelHasTable: that one finds names missing from the model, this one
    // finds tables that kTables does not know. A new table in the schema fails here until it is
    // added to the list.
    void modelHasNoOtherTables() {
        QSet<QString> extra;
        for (const schema::Table& t : schema::tables())
            extra.insert(t.name.toLower());
        extra.subtract(lowered(kTables));
        QVERIFY2(extra.isEmpty(), qPrintable(QStringList(extra.values()).join(", ")));
        // The set above merges names that differ only in case, and it does not show a name listed
        // twice. The plain counts close that gap: 3 tables against a list of "a", "b", "c", "C"
        // would leave no extra name, yet differ as 3 and 4.
        QCOMPARE(schema::tables().size(), kTables.size());
    }

    // One example of each kind of key: one column, two columns, the three columns of an item cell,
    // and none at all.
    void keysOfEachShape_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("key");
        QTest::newRow("master") << "customer" << QStringList{"uid"};
        QTest::newRow("header") << "soinv" << QStringList{"invno"};
        QTest::newRow("payment") << "arpayheader" << QStringList{"transnum"};
        QTest::newRow("journal") << "gljournal" << QStringList{"entryno"};
        QTest::newRow("line") << "sodetail" << QStringList{"autonum"};
        QTest::newRow("payment line") << "appay" << QStringList{"transnum", "transnumseq"};
        QTest::newRow("numbers") << "no_setup" << QStringList{"sourcename"};
        QTest::newRow("grid widths") << "set_gridwidth" << QStringList{"form_name"};
        QTest::newRow("defaults") << "set_default" << QStringList{"form_name"};
        QTest::newRow("rights") << "userright" << QStringList{"slevel", "uid"};
        QTest::newRow("locks") << "locktable" << QStringList{"tablename", "uidvalue"};
        QTest::newRow("sessions") << "loginuser" << QStringList{"computername"};
        QTest::newRow("queue") << "transtable" << QStringList{"trno", "trtype"};
        QTest::newRow("item cell") << "item" << QStringList{"uid", "itemrow", "itemcol"};
        // An empty list means that the table declares no key. Nothing in the key then stops a
        // second row, and oneRowTables checks that there is just one.
        QTest::newRow("one row") << "glinfo" << QStringList{};
    }

    // The lists are compared in order and in exact letter case, so the order of the columns within
    // a key is part of what is fixed here.
    void keysOfEachShape() {
        QFETCH(QString, table);
        QFETCH(QStringList, key);
        QCOMPARE(schema::findTable(table)->key, key);
    }

    // Report and print programs seek on these two indexes wherever the column exists.
    void seekIndexes_data() {
        // The rows come from the model itself, so a new table is covered without a change to this
        // test.
        QTest::addColumn<QString>("table");
        for (const schema::Table& t : schema::tables())
            QTest::newRow(qPrintable(t.name)) << t.name;
    }

    void seekIndexes() {
        QFETCH(QString, table);
        const schema::Table& t = *schema::findTable(table);
        // A view has no indexes of its own, though it may well have a column uid or invno, and the
        // check below would fail on it.
        if (t.isView())
            QSKIP("a view is sought through the indexes of its table");
        for (const QString& column : {QStringLiteral("uid"), QStringLiteral("invno")}) {
            // Within the model an index carries a short name such as "uididx", which many tables
            // can share. In the database the table's name goes before it, as in customer_uididx.
            const QString name = column + QStringLiteral("idx");
            const schema::Index* index = t.index(name);
            if (!t.hasColumn(column)) {
                // Works in the other direction too: a table without the column must not have an
                // index of that name over something else.
                QVERIFY(!index);
                continue;
            }
            QVERIFY2(index, qPrintable(t.name + " lacks " + name));
            QCOMPARE(index->columns, QStringList{column});
            // The key, not this index, keeps values apart. In userright, for instance, uid '13'
            // can stand under ADMIN and under CLERK, which a unique index on uid alone would
            // refuse.
            QVERIFY(!index->unique);
        }
    }

    // The table and the column are both found in any letter case, but only as whole names, and the
    // column has to belong to that table: invno exists, yet not in customer.
    void columnChecks_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("known");
        QTest::newRow("as written") << "customer"
                                    << "uname" << true;
        QTest::newRow("other case") << "CUSTOMER"
                                    << "UName" << true;
        QTest::newRow("mixed-case table") << "rpttype"
                                          << "name" << true;
        QTest::newRow("column of another table") << "customer"
                                                 << "invno" << false;
        QTest::newRow("unknown table") << "customers"
                                       << "uid" << false;
        // The text begins with a real column name and must still be refused, because the name is
        // compared as a whole and not as a prefix or up to the first odd character.
        QTest::newRow("injection") << "customer"
                                   << "uid; drop table so" << false;
    }

    void columnChecks() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, known);
        // isColumnOf and findColumn are asked the same question and have to agree, so a caller may
        // use either as the check.
        QCOMPARE(schema::isColumnOf(table, column), known);
        QCOMPARE(schema::findColumn(table, column) != nullptr, known);
    }

    // One column for each field type. The size is the declared width for the text types and 0 for
    // the others.
    void columnTypes_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("text key") << "customer"
                                  << "uid" << int(FieldType::Text) << 20;
        // Long text carries a size in the model too. declaredTypesReadBack compares the size for
        // Text alone, so this row is where the width of a long text is checked.
        QTest::newRow("memo") << "m_cust"
                              << "memo" << int(FieldType::LongText) << 5000;
        QTest::newRow("money") << "soinv"
                               << "balance" << int(FieldType::Currency) << 0;
        QTest::newRow("quantity") << "sodetail"
                                  << "qord" << int(FieldType::Double) << 0;
        QTest::newRow("date") << "customer"
                              << "since" << int(FieldType::Date) << 0;
        QTest::newRow("stamp") << "locktable"
                               << "lockedtime" << int(FieldType::DateTime) << 0;
        QTest::newRow("time") << "soinv"
                              << "inputtime" << int(FieldType::Time) << 0;
        QTest::newRow("boolean") << "customer"
                                 << "addedinshow" << int(FieldType::Boolean) << 0;
        QTest::newRow("integer") << "no_setup"
                                 << "ndigit" << int(FieldType::Integer) << 0;
        // The void archive has to keep the type that the column has in soinv, three rows above, or
        // an archived amount would change its type.
        QTest::newRow("copied layout") << "soinvvoid"
                                       << "balance" << int(FieldType::Currency) << 0;
        QTest::newRow("void stamp") << "soinvvoid"
                                    << "voidtime" << int(FieldType::Time) << 0;
    }

    void columnTypes() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(int, size);
        // Null for an unknown table or column, hence the check before the pointer is used.
        const schema::Column* c = schema::findColumn(table, column);
        QVERIFY(c);
        // The enum is carried through the data table as an int, so a failure prints two numbers,
        // to be looked up in FieldType.
        QCOMPARE(int(c->type), type);
        QCOMPARE(c->size, size);
    }

    // -- the database -------------------------------------------------------------------------

    void databaseHasEveryTable_data() { addDatabases(); }

    void databaseHasEveryTable() {
        QFETCH(QString, which);
        auto db = open(which);
        if (!db)
            QSKIP("LEDGER_STAGE_DIR is not set");
        QStringList names;
        // SQLite keeps tables of its own under the reserved prefix sqlite_, such as
        // sqlite_sequence for AUTOINCREMENT columns. They are not in the model and would spoil the
        // comparison.
        for (const QString& n : db->tableNames()) {
            if (!n.startsWith(QLatin1String("sqlite_")))
                names << n;
        }
        // The model's tables include its views, so the names read from the database must include
        // the views as well. Comparing whole sets shows missing and surplus names at once.
        QSet<QString> expected;
        for (const schema::Table& t : schema::tables())
            expected.insert(t.name.toLower());
        QCOMPARE(lowered(names), expected);
        // Column order counts, letter case does not. For a view or a table without a key both
        // lists are empty.
        for (const schema::Table& t : schema::tables())
            QCOMPARE(loweredList(db->primaryKey(t.name)), loweredList(t.key));
    }

    // Compares the indexes of each table in both directions: one missing from the database fails,
    // and so does one that the model does not declare.
    void databaseHasEveryIndex() {
        for (const schema::Table& t : schema::tables()) {
            // SQLite makes indexes of its own for primary keys and lists them with a null sql. The
            // last condition leaves them out, so that just the indexes made by a CREATE INDEX
            // statement remain.
            Recordset rs = m_db->query(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = ? AND sql IS NOT NULL"),
                {t.name});
            QStringList found;
            for (; !rs.eof(); rs.moveNext())
                found << rs.text(u"name").toLower();
            QStringList expected;
            // Index names are shared by a whole SQLite database, and uididx occurs in many tables,
            // so the name is built from both the table and the index.
            for (const schema::Index& i : t.indexes)
                expected << schema::databaseIndexName(t, i).toLower();
            // The query sets no order, so both lists are sorted. They stay lists and not sets, so
            // that a repeated name would show.
            found.sort();
            expected.sort();
            QCOMPARE(found, expected);
        }
    }

    // What the record sets read back from the declared column types is the model's type.
    void declaredTypesReadBack() {
        for (const schema::Table& t : schema::tables()) {
            // The condition 1=2 is never true: the query gives the fields with their types and no
            // rows, so it works the same for filled and empty tables.
            const Recordset rs =
                m_db->query(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(t.name));
            // Comes before the loop because the loop takes the model's columns by the position of
            // the field.
            QCOMPARE(rs.fieldCount(), int(t.columns.size()));
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const schema::Column& c = t.columns[i];
                const QString where = t.name + QLatin1Char('.') + c.name;
                QVERIFY2(rs.field(i).name.compare(c.name, Qt::CaseInsensitive) == 0,
                         qPrintable(where));
                // SQLite itself knows no currency or date type. The type is read from the words of
                // the column's declaration, such as CURRENCY, so this checks that the words
                // written by createStatements and the words understood by the record set match.
                QVERIFY2(rs.field(i).type == c.type, qPrintable(where));
                if (c.type == FieldType::Text)
                    QVERIFY2(rs.field(i).size == c.size, qPrintable(where));
            }
        }
    }

    // Each row gives two inserts into the same columns and says whether the second must be
    // refused. Together they show which columns make up the key and that letter case does not make
    // a difference between two keys.
    void keysRefuseDuplicates_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("first");
        QTest::addColumn<QVariantList>("second");
        QTest::addColumn<bool>("duplicate");
        const QStringList uid{"uid"};
        const QStringList line{"transnum", "transnumseq"};
        QTest::newRow("uid") << "customer" << uid << QVariantList{"ABC"} << QVariantList{"ABC"}
                             << true;
        QTest::newRow("uid in other case")
            << "customer" << uid << QVariantList{"ABC"} << QVariantList{"abc"} << true;
        QTest::newRow("other uid")
            << "customer" << uid << QVariantList{"ABC"} << QVariantList{"ABD"} << false;
        QTest::newRow("invno") << "soinv" << QStringList{"invno"} << QVariantList{"INV000001"}
                               << QVariantList{"inv000001"} << true;
        // The key of sodetail is autonum alone. The two lines have different invno values and are
        // still duplicates, as the autonum values differ only in case.
        QTest::newRow("autonum") << "sodetail" << QStringList{"autonum", "invno"}
                                 << QVariantList{"SO0000010000", "SO000001"}
                                 << QVariantList{"so0000010000", "SO000002"} << true;
        QTest::newRow("transnum and seq")
            << "arpay" << line << QVariantList{"CM000001", "CM00000100001"}
            << QVariantList{"cm000001", "CM00000100001"} << true;
        // One equal column is not enough: the transnum is the same, the sequence ends in 1 and
        // then in 2, and both rows are accepted.
        QTest::newRow("same transnum, next seq")
            << "arpay" << line << QVariantList{"CM000001", "CM00000100001"}
            << QVariantList{"CM000001", "CM00000100002"} << false;
        QTest::newRow("item cell")
            << "item" << QStringList{"uid", "itemrow", "itemcol"}
            << QVariantList{"SHIRT", "RED", "L"} << QVariantList{"shirt", "red", "l"} << true;
        QTest::newRow("another cell")
            << "item" << QStringList{"uid", "itemrow", "itemcol"}
            << QVariantList{"SHIRT", "RED", "L"} << QVariantList{"SHIRT", "RED", "M"} << false;
        // The name must not be one of kNumberSources. Those rows are in no_setup already, so the
        // first insert would be refused and not the second.
        QTest::newRow("number source")
            << "no_setup" << QStringList{"sourcename"} << QVariantList{"no_extra"}
            << QVariantList{"NO_EXTRA"} << true;
    }

    void keysRefuseDuplicates() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, first);
        QFETCH(QVariantList, second);
        QFETCH(bool, duplicate);
        // Builds one question mark for each column. For the columns transnum and transnumseq the
        // statement becomes INSERT INTO arpay (transnum, transnumseq) VALUES (?, ?).
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(", "), marks.join(", "));
        // The transaction lets each data row start from the same contents. Several rows insert the
        // customer ABC first, which would already fail on the second of them if the earlier insert
        // stayed.
        m_db->begin();
        // Stands outside the try block on purpose of the check: a refusal of the first row must
        // not count as the refusal that the test looks for.
        m_db->execute(insert, first);
        bool refused = false;
        try {
            m_db->execute(insert, second);
        } catch (const DbError& e) {
            // Only the kind DuplicateKey counts as refused. Another error, say a misspelt column,
            // leaves the flag false and its text goes to the log, where it explains why a
            // duplicate row failed.
            refused = e.kind() == DbError::Kind::DuplicateKey;
            if (!refused)
                qWarning() << e.text();
        }
        // Comes before the comparison, because a failing QCOMPARE leaves the method at once and
        // would leave the transaction open on the connection that the later tests use.
        m_db->rollback();
        QCOMPARE(refused, duplicate);
    }

    // SQLite accepts NULL in the columns of a primary key unless they are declared NOT NULL, and
    // it takes two NULLs as different, so cells without row and column could be stored twice. A
    // plain item has empty strings there instead, as in defaultsApply.
    void keyColumnsRefuseNull() {
        m_db->begin();
        bool refused = false;
        try {
            m_db->execute(
                QStringLiteral("INSERT INTO item (uid, itemrow, itemcol) VALUES (?, ?, ?)"),
                {QStringLiteral("PLAIN"), QVariant(), QVariant()});
        } catch (const DbError&) {
            refused = true;
        }
        m_db->rollback();
        QVERIFY(refused);
    }

    void counterIsAssigned() {
        m_db->begin();
        // The column autonum is left out of both inserts, so the database has to number the rows
        // itself.
        m_db->execute(QStringLiteral("INSERT INTO shipto (custno, shiptoname) VALUES (?, ?)"),
                      {QStringLiteral("C00001"), QStringLiteral("Warehouse")});
        m_db->execute(QStringLiteral("INSERT INTO shipto (custno, shiptoname) VALUES (?, ?)"),
                      {QStringLiteral("C00001"), QStringLiteral("Store")});
        Recordset rs = m_db->query(QStringLiteral("SELECT autonum FROM shipto ORDER BY autonum"));
        // The record set is still read after the rollback: it holds its rows and does not go back
        // to the database.
        m_db->rollback();
        QCOMPARE(rs.recordCount(), 2);
        const int a = rs.toInt(u"autonum");
        rs.moveNext();
        // Checks that the numbers rise, not that they begin at 1 or follow one another without a
        // gap.
        QVERIFY(rs.toInt(u"autonum") > a);
    }

    // Gives just the key columns in each insert, so that all the other values read back are the
    // defaults of the schema.
    void defaultsApply() {
        m_db->begin();
        // The strings for row and column are empty and not null, as keyColumnsRefuseNull shows
        // that these columns take no NULL.
        m_db->execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol) VALUES (?, ?, ?)"),
                      {QStringLiteral("PLAIN"), QString(""), QString("")});
        m_db->execute(QStringLiteral("INSERT INTO arpayheader (transnum) VALUES (?)"),
                      {QStringLiteral("PAY000001")});
        m_db->execute(QStringLiteral("INSERT INTO soinv (invno) VALUES (?)"),
                      {QStringLiteral("INV000001")});
        // The three queries need no condition: the tables come empty, so the one row in each is
        // the one inserted above.
        Recordset item =
            m_db->query(QStringLiteral("SELECT stock, onso, addedinshow, m2, m3, m4 FROM item"));
        Recordset pay = m_db->query(QStringLiteral("SELECT deposittransnum FROM arpayheader"));
        Recordset invoice = m_db->query(QStringLiteral("SELECT nofbox, weight FROM soinv"));
        // Ends the transaction before the first check, so that a failure below cannot leave the
        // rows or the open transaction to the next test.
        m_db->rollback();
        // The box count and weight, which the invoice styles insist on.
        for (const char16_t* figure : {u"nofbox", u"weight"}) {
            // A null is ruled out before the value is compared, so the 0.0 below is a stored zero.
            QVERIFY(!invoice.isNull(QStringView(figure)));
            QCOMPARE(invoice.toDouble(figure), 0.0);
        }
        QCOMPARE(item.toDouble(u"stock"), 0.0);
        QCOMPARE(item.toDouble(u"onso"), 0.0);
        // The stock figures of the further stores, which the radio terminal host insists on.
        for (const char16_t* figure : {u"m2", u"m3", u"m4"}) {
            QVERIFY(!item.isNull(QStringView(figure)));
            QCOMPARE(item.toDouble(figure), 0.0);
        }
        QVERIFY(!item.isNull(u"addedinshow"));
        QCOMPARE(item.toBool(u"addedinshow"), false);
        // In Qt a null string and an empty one compare equal, so the comparison in the next line
        // could not tell a missing default from an empty one. This check can.
        QVERIFY(!pay.isNull(u"deposittransnum"));
        QCOMPARE(pay.text(u"deposittransnum"), QString());
    }

    // -- contents -----------------------------------------------------------------------------

    void printPrograms_data() { addDatabases(); }

    // The names of the print programs are found by document type. A new type in the contents
    // changes the count of 9 and needs its pair in this list.
    void printPrograms() {
        QFETCH(QString, which);
        auto db = open(which);
        if (!db)
            QSKIP("LEDGER_STAGE_DIR is not set");
        const QList<std::pair<QString, QString>> expected = {
            {"SO", "sopickprint"}, {"PT", "sopickprint"},   {"SOINV", "soinvprint"},
            {"SOCM", "cmprint"},   {"PO", "poprint"},       {"POINV", "poinvprint"},
            {"PODM", "dmprint"},   {"ARINV", "arinvprint"}, {"CHECK", "checkprint"},
        };
        QCOMPARE(db->query(QStringLiteral("SELECT * FROM RptType")).recordCount(), 9);
        // The type is asked for in lower case, "so" for "SO", so the lookup has to find the row
        // whatever case it is stored in.
        for (const auto& [type, program] : expected) {
            Recordset rs =
                db->query(QStringLiteral("SELECT * FROM RptType WHERE Type = ?"), {type.toLower()});
            QCOMPARE(rs.recordCount(), 1);
            QCOMPARE(rs.text(u"Name"), program);
            // The value of Number is left open; the test insists only that it is above zero.
            QVERIFY(rs.toInt(u"Number") > 0);
        }
    }

    void numberSources_data() {
        QTest::addColumn<QString>("source");
        for (const QString& s : kNumberSources)
            QTest::newRow(qPrintable(s)) << s;
        // The refund form asks for the same row in other letter case.
        QTest::newRow("no_Refund") << "no_Refund";
    }

    // The conditions hold for each source, whatever its prefix. The count comes first, as the
    // values below are read from that one row.
    void numberSources() {
        QFETCH(QString, source);
        Recordset rs =
            m_db->query(QStringLiteral("SELECT * FROM no_setup WHERE sourcename = ?"), {source});
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(!rs.text(u"description").isEmpty());
        QCOMPARE(rs.toInt(u"hiddenflag"), 0);
        // Only the methods 0 and 1 are accepted in the contents.
        QVERIFY(rs.toInt(u"nmethod") == 0 || rs.toInt(u"nmethod") == 1);
        // Five digits, or four where the codes must fit six characters (terms codes).
        QVERIFY(rs.toInt(u"ndigit") >= (source == u"no_term" ? 4 : 5));
        // The next number is read as text and must be just 1, without leading zeros.
        QCOMPARE(rs.text(u"nnextno"), QStringLiteral("1"));
        // A drawn number must fit the documents' ten-character number field.
        QVERIFY(rs.text(u"nprefix").size() + rs.toInt(u"ndigit") <= 10);
    }

    // numberSources has found one row for each listed name. If the table holds as many rows as the
    // list has names, there is no room for a source that the list lacks.
    void numberSourcesAreExactlyThese() {
        QCOMPARE(m_db->query(QStringLiteral("SELECT * FROM no_setup")).recordCount(),
                 int(kNumberSources.size()));
    }

    void oneRowTables_data() { addDatabases(); }

    void oneRowTables() {
        QFETCH(QString, which);
        auto db = open(which);
        if (!db)
            QSKIP("LEDGER_STAGE_DIR is not set");
        // The table has no key, so the count is the only check that there is a single row.
        Recordset gl = db->query(QStringLiteral("SELECT * FROM glinfo"));
        QCOMPARE(gl.recordCount(), 1);
        // The date has to be null in a new database, not some early date.
        QVERIFY(gl.isNull(u"closeddate"));
        QCOMPARE(gl.toInt(u"daystoclose"), 0);
        Recordset company = db->query(QStringLiteral("SELECT * FROM companyinfo"));
        QCOMPARE(company.recordCount(), 1);
        QVERIFY(!company.text(u"CompanyName").isEmpty());
    }

    // What a first sale needs of the database: the system default term that new customers and
    // vendors propose, matrix items by row and column, and the purchase defaults from which the
    // desktop takes its money formats; all as the options form saves them.
    void firstSaleRows_data() { addDatabases(); }

    void firstSaleRows() {
        QFETCH(QString, which);
        auto db = open(which);
        if (!db)
            QSKIP("LEDGER_STAGE_DIR is not set");
        // The query has no condition, so a second term in the contents would fail the count.
        Recordset term = db->query(QStringLiteral("SELECT * FROM terms"));
        QCOMPARE(term.recordCount(), 1);
        QCOMPARE(term.text(u"uid"), QStringLiteral("NT"));
        QCOMPARE(term.text(u"uname"), QStringLiteral("No Term"));
        // Option is compared as text, so "0" has to be stored and an empty value would not do.
        QCOMPARE(term.text(u"Option"), QStringLiteral("0"));
        for (const char* zero : {"tdays", "ddays", "dc"})
            QCOMPARE(term.toDouble(QString::fromLatin1(zero)), 0.0);
        // Each row becomes one text of the form name and its first setting, such as
        // podefault=0|0|0|0|2. The comparison at the end then checks the names, the settings and
        // the number of rows together.
        QStringList defaults;
        // The order by form_name fixes the places in the list: itemdefault comes before podefault.
        for (Recordset r =
                 db->query(QStringLiteral("SELECT * FROM set_default ORDER BY form_name"));
             !r.eof(); r.moveNext()) {
            QString row = r.text(u"form_name") + u'=' + r.text(u"setting01");
            // The remaining settings must be empty strings. The null check is needed besides,
            // since a null would also read as an empty text.
            for (const char* empty : {"setting02", "setting03", "setting04", "setting05"})
                QVERIFY2(!r.isNull(QString::fromLatin1(empty)) &&
                             r.text(QString::fromLatin1(empty)).isEmpty(),
                         empty);
            defaults << row;
        }
        QCOMPARE(defaults, (QStringList{QStringLiteral("itemdefault=1|Color|Size|0|0"),
                                        QStringLiteral("podefault=0|0|0|0|2")}));
    }

    // The first users are administrators: their level comes with the database, with every
    // right of every desktop form, and the login finds its cost-view right by its caption.
    void adminLevel_data() { addDatabases(); }

    void adminLevel() {
        QFETCH(QString, which);
        auto db = open(which);
        if (!db)
            QSKIP("LEDGER_STAGE_DIR is not set");
        verifyAdminLevel(*db);
        // The right is sought by its caption and not by its id, so changing the caption in the
        // contents breaks this lookup. It must also pick a single row of the level.
        const Recordset cost = db->query(
            QStringLiteral("SELECT vwr FROM userright WHERE slevel = 'ADMIN' AND uname = 'Allow "
                           "Cost View'"));
        QCOMPARE(cost.recordCount(), 1);
        QCOMPARE(cost.toInt(u"vwr"), 1);
    }

    // Tables named in the contents are passed over, and the others must have no rows. This also
    // catches a test above that left rows behind in the shared database. The views are checked
    // like tables.
    void emptyTablesAreEmpty() {
        QSet<QString> filled;
        for (const schema::Rows& rows : schema::contents())
            filled.insert(rows.table.toLower());
        for (const schema::Table& t : schema::tables()) {
            if (filled.contains(t.name.toLower()))
                continue;
            QVERIFY2(m_db->query(QStringLiteral("SELECT * FROM %1").arg(t.name)).recordCount() == 0,
                     qPrintable(t.name));
        }
    }

    // -- creating -----------------------------------------------------------------------------

    void refusesExistingFile() {
        const QString path = m_dir.filePath(QStringLiteral("existing.tdb"));
        {
            // The inner block ends the life of this QFile, which writes out and closes the file
            // before the database code meets it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        // Must throw before it touches the file. Reading the text back below shows that the file
        // was neither emptied nor replaced.
        QVERIFY_THROWS_EXCEPTION(DbError, schema::createCompanyDatabase(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }

    // Lists fragments that must occur somewhere in the statements, one or more for each way in
    // which the two databases differ. Keys ignore letter case by COLLATE NOCASE in the one and by
    // the type citext in the other.
    void statementsOfEachDialect_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sqlite") << int(Connection::Engine::Sqlite)
                                << QStringList{"CREATE TABLE customer (",
                                               "uid VARCHAR(20) COLLATE NOCASE NOT NULL",
                                               "creditlimit CURRENCY DEFAULT 0",
                                               "autonum INTEGER PRIMARY KEY AUTOINCREMENT",
                                               "PRIMARY KEY (uid)",
                                               "CREATE INDEX customer_uididx ON customer (uid)"};
        // The engine Odbc stands for PostgreSQL in the statements made here. Money, a named type
        // in SQLite, becomes NUMERIC(19,4), which keeps four decimal places.
        QTest::newRow("postgresql")
            << int(Connection::Engine::Odbc)
            << QStringList{"CREATE EXTENSION IF NOT EXISTS citext",
                           "uid citext NOT NULL",
                           "creditlimit NUMERIC(19,4) DEFAULT 0",
                           "addedinshow SMALLINT DEFAULT 0",
                           "lockedtime TIMESTAMP",
                           "autonum INTEGER GENERATED BY DEFAULT AS IDENTITY",
                           "CREATE INDEX customer_uididx ON customer (uid)"};
    }

    void statementsOfEachDialect() {
        QFETCH(int, engine);
        QFETCH(QStringList, expected);
        // All statements are joined into one text, so a fragment may come from any of them. The
        // test says nothing about their order.
        const QString all =
            schema::createStatements(Connection::Engine(engine)).join(QStringLiteral(";\n"));
        for (const QString& fragment : expected)
            QVERIFY2(all.contains(fragment), qPrintable(fragment));
    }

    // Only the server database's rewritten detail tables keep free room on their pages.
    void fillFactorOnlyOnTheServer_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("room");
        QTest::newRow("soinvdetail") << "soinvdetail" << true;
        QTest::newRow("poinvdetail") << "poinvdetail" << true;
        QTest::newRow("itemajdetail") << "itemajdetail" << true;
        QTest::newRow("soinv") << "soinv" << false;
        QTest::newRow("customer") << "customer" << false;
    }

    void fillFactorOnlyOnTheServer() {
        QFETCH(QString, table);
        QFETCH(bool, room);
        // The blank and the bracket after the name are needed: without them "CREATE TABLE soinv"
        // would also match the statement for soinvdetail.
        const QString create = QStringLiteral("CREATE TABLE %1 (").arg(table);
        for (const auto engine : {Connection::Engine::Sqlite, Connection::Engine::Odbc}) {
            const QStringList ddl = schema::createStatements(engine);
            const auto it = std::find_if(ddl.cbegin(), ddl.cend(),
                                         [&](const QString& s) { return s.startsWith(create); });
            // A table that is not found is reported here, before the iterator is used.
            QVERIFY(it != ddl.cend());
            // True for a detail table on the server alone. For soinvdetail the loop expects false
            // with Sqlite and true with Odbc, for customer false both times.
            const bool expected = room && engine == Connection::Engine::Odbc;
            QCOMPARE(it->endsWith(QStringLiteral("\n) WITH (fillfactor = 50)")), expected);
            // The check above looks at the end of the statement. This one makes sure that a table
            // without the setting does not have it in another form or place either.
            QCOMPARE(it->contains(QStringLiteral("fillfactor")), expected);
        }
    }

    // The numbers and cells that no posting writes are views over the tables that are written:
    // they show a row as soon as it is stored.
    void viewsFollowTheirTables() {
        // Checked first, because on ordinary tables of these names the inserts below would show
        // nothing.
        for (const char* view : {"mitem", "invaj", "invcostaj"})
            QVERIFY2(schema::findTable(QString::fromLatin1(view))->isView(), view);
        m_db->begin();
        // Two items, of which mitem must show one: PLAIN has an empty row and column and is no
        // matrix cell, SHIRT in RED and L is one.
        m_db->execute(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, colnum) "
                           "VALUES ('PLAIN', '', '', 1, 0), ('SHIRT', 'RED', 'L', 4, 2)"));
        m_db->execute(QStringLiteral("INSERT INTO itemaj (invno) VALUES ('ADJ000001')"));
        // The views are read inside the transaction, while the inserted rows are there, and
        // checked after the rollback.
        Recordset cells = m_db->query(QStringLiteral("SELECT * FROM mitem"));
        const int numbers = m_db->query(QStringLiteral("SELECT invno FROM invaj")).recordCount();
        const int costNumbers =
            m_db->query(QStringLiteral("SELECT invno FROM invcostaj")).recordCount();
        m_db->rollback();
        QCOMPARE(cells.recordCount(), 1);
        QCOMPARE(cells.text(u"itemno"), QStringLiteral("SHIRT"));
        QCOMPARE(cells.toDouble(u"stock"), 4.0);
        QCOMPARE(cells.toDouble(u"colnum"), 2.0);
        // The one row in itemaj gives one number in invaj and none in invcostaj, so the two views
        // do not read the same table.
        QCOMPARE(numbers, 1);
        QCOMPARE(costNumbers, 0);
    }

    // -- upgrading ----------------------------------------------------------------------------

    // A company file made before the empty database carried the level ADMIN gets it from the
    // first program that opens it: the rows it lacks are added, the ones it has stay as they
    // are, and a second program finds nothing left to do.
    void upgradeGivesTheAdminLevel_data() {
        // A condition in SQL that picks the rights to delete: "1 = 1" takes all of them, "1 = 0"
        // none, and the last row takes the two ids 13 and 53.
        QTest::addColumn<QString>("removed");    // the ADMIN rights the earlier file lacks
        QTest::addColumn<bool>("withoutLevel");  // nor has it the level's own row
        QTest::newRow("neither the level nor its rights") << "1 = 1" << true;
        QTest::newRow("the level without its rights") << "1 = 1" << false;
        QTest::newRow("the rights without the level") << "1 = 0" << true;
        QTest::newRow("some rights") << "uid IN ('13', '53')" << false;
    }

    // Builds a complete file, takes away what an earlier one would lack, adds rows of another
    // level, and then looks at what upgrade puts back and what it leaves alone.
    void upgradeGivesTheAdminLevel() {
        QFETCH(QString, removed);
        QFETCH(bool, withoutLevel);
        const QString path = m_dir.filePath(QStringLiteral("earlier-%1.tdb").arg(++m_files));
        schema::createCompanyDatabase(path);
        auto db = Connection::sqliteFile(path);
        // A right of ADMIN that the earlier file holds otherwise, kept as it is.
        db->execute(QStringLiteral(
            "UPDATE userright SET uname = 'Kept' WHERE slevel = 'ADMIN' AND uid = '0'"));
        // Runs after the update above, so with "1 = 1" the changed row goes as well and the count
        // of kept rows is 0, while in the other cases it is 1. The comparison after the upgrade
        // holds for both.
        db->execute(QStringLiteral("DELETE FROM userright WHERE slevel = 'ADMIN' AND ") + removed);
        // The table holds just the level ADMIN at this point. The level CLERK must therefore be
        // inserted after this, not before.
        if (withoutLevel)
            db->execute(QStringLiteral("DELETE FROM usersecuritytable"));
        // Another level, left alone.
        db->execute(
            QStringLiteral("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERK', 'Clerk')"));
        db->execute(
            QStringLiteral("INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('13', "
                           "'Sales Order', 'CLERK', 1)"));
        const auto count = [&](const QString& where) {
            return db->query(QStringLiteral("SELECT COUNT(*) AS n FROM userright WHERE ") + where)
                .toInt(u"n");
        };
        const int kept = count(QStringLiteral("uname = 'Kept'"));
        // Makes sure that there is something to upgrade: deleting two of 55 rights leaves 53,
        // which is below 54, and when no right was deleted the level's own row is gone.
        QVERIFY(count(QStringLiteral("slevel = 'ADMIN'")) < 54 || withoutLevel);

        schema::upgrade(*db);
        // Passes with the changed caption too, since the helper asks only for a caption that is
        // not empty.
        verifyAdminLevel(*db);
        QCOMPARE(count(QStringLiteral("uname = 'Kept'")), kept);
        const Recordset clerk =
            db->query(QStringLiteral("SELECT * FROM userright WHERE slevel = 'CLERK'"));
        QCOMPARE(clerk.recordCount(), 1);
        // The row was inserted without this right. It must still read 0: upgrade completes ADMIN
        // and does not widen what another level may do.
        QCOMPARE(clerk.toInt(u"adr"), 0);
        // ADMIN and CLERK. A level inserted a second time would show here as a third row.
        QCOMPARE(db->query(QStringLiteral("SELECT * FROM usersecuritytable")).recordCount(), 2);

        // A second program finds nothing left to do.
        const int rows = count(QStringLiteral("1 = 1"));
        schema::upgrade(*db);
        QCOMPARE(count(QStringLiteral("1 = 1")), rows);
    }

    // The first program that brings a company file up to date records that in the file; the
    // next ones take its word without looking at the catalog, until the record is another
    // build's.
    void upgradedFileIsStamped() {
        // Removing one index serves as the sign of whether upgrade looked at the catalog: if the
        // index comes back, it did, and if it stays away, it relied on the record.
        const QString path = m_dir.filePath(QStringLiteral("stamped.tdb"));
        schema::createCompanyDatabase(path);
        auto db = Connection::sqliteFile(path);
        // The record is SQLite's user_version, a whole number in the file's header that SQLite
        // itself leaves to the program. It is 0 in a new file.
        const auto stamp = [&] {
            return db->query(QStringLiteral("PRAGMA user_version")).toInt(u"user_version");
        };
        const auto hasIndex = [&] {
            return db->query(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE "
                                            "type = 'index' AND name = 'soinv_registerlistidx'"))
                       .toInt(u"n") == 1;
        };
        const QString drop = QStringLiteral("DROP INDEX soinv_registerlistidx");
        // Creating a database does not record anything, so even a new file is looked through by
        // the first upgrade.
        QCOMPARE(stamp(), 0);
        db->execute(drop);
        schema::upgrade(*db);
        QVERIFY(hasIndex());
        // The value 0 is what a file without a record has. A stamp of 0 could not be told from it.
        QVERIFY(schema::upgradeStamp() != 0);
        QCOMPARE(stamp(), schema::upgradeStamp());

        // With the stamp now in place the same loss is not repaired, which shows that the catalog
        // was not read.
        db->execute(drop);
        schema::upgrade(*db);
        QVERIFY(!hasIndex());

        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(schema::upgradeStamp() ^ 1));
        schema::upgrade(*db);
        QVERIFY(hasIndex());
        QCOMPARE(stamp(), schema::upgradeStamp());
    }

    // A company file made before a table was added gets it, with its key and indexes, from the
    // first program that opens it; a database that is no company database gets nothing.
    void upgradeAddsMissingTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("company");
        QTest::newRow("order claims, company file") << "queueclaim" << true;
        QTest::newRow("order claims, no company database") << "queueclaim" << false;
        QTest::newRow("save tokens, company file") << "savetoken" << true;
        QTest::newRow("save tokens, no company database") << "savetoken" << false;
    }

    // Each table is tried twice. Without the table so the database is not taken as a company
    // database, and upgrade must then leave it without the table.
    void upgradeAddsMissingTables() {
        QFETCH(QString, table);
        QFETCH(bool, company);
        const QString path = m_dir.filePath(QStringLiteral("tables-%1.tdb").arg(++m_files));
        schema::createCompanyDatabase(path);
        auto db = Connection::sqliteFile(path);
        db->execute(QStringLiteral("DROP TABLE ") + table);
        if (!company)
            db->execute(QStringLiteral("DROP TABLE so"));
        // Asks the database anew on each call, since the answer changes with the upgrade.
        const auto hasTable = [&] { return db->tableNames().contains(table, Qt::CaseInsensitive); };
        // Shows that the table was really dropped, without which the check after the upgrade would
        // prove nothing.
        QVERIFY(!hasTable());
        schema::upgrade(*db);
        QCOMPARE(hasTable(), company);
        if (!company)
            return;
        const schema::Table& t = *schema::findTable(table);
        QCOMPARE(loweredList(db->primaryKey(t.name)), loweredList(t.key));
        // The expected name is put together here from table and index, as in customer_uididx, and
        // must occur once in the catalog.
        for (const schema::Index& index : t.indexes)
            QCOMPARE(db->query(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE "
                                              "type = 'index' AND name = ?"),
                               {t.name + u'_' + index.name})
                         .toInt(u"n"),
                     1);
        // A second program keeps what the table holds.
        db->execute(QStringLiteral("INSERT INTO %1 (token) VALUES ('ab')").arg(table));
        // Takes the stamp away again. With it the second upgrade would return without looking, and
        // the test could not show that an existing table with rows is left as it is.
        db->execute(QStringLiteral("PRAGMA user_version = 0"));
        schema::upgrade(*db);
        QCOMPARE(db->query(QStringLiteral("SELECT token FROM ") + table).text(u"token"),
                 QStringLiteral("ab"));
    }

    // The report and add-on programs are found at run time: ADMIN gets a row with every right
    // for each one it has none of, under an id that fits the column.
    void adminRightsOfPrograms() {
        const QString path = m_dir.filePath(QStringLiteral("programs.tdb"));
        schema::createCompanyDatabase(path);
        auto db = Connection::sqliteFile(path);
        // Returns the rows added for programs as "id|caption". If a right is missing or pwr is
        // set, it returns a single text that says so, which then appears in the failed comparison
        // of the caller.
        const auto programRows = [&] {
            QStringList ids;
            for (Recordset r = db->query(
                     QStringLiteral("SELECT * FROM userright WHERE slevel = 'ADMIN' ORDER BY uid"));
                 !r.eof(); r.moveNext()) {
                // An id that reads as a number belongs to a desktop form and is passed over. What
                // remains are the ids of programs, such as araged.
                bool number = false;
                r.text(u"uid").toInt(&number);
                if (number)
                    continue;
                for (const char* granted : {"vwr", "adr", "edr", "vdr"})
                    if (r.toInt(QString::fromLatin1(granted)) != 1)
                        return QStringList{r.text(u"uid") + QStringLiteral(" lacks ") + granted};
                if (r.toInt(u"pwr") != 0)
                    return QStringList{r.text(u"uid") + QStringLiteral(" has pwr")};
                ids << r.text(u"uid") + u'|' + r.text(u"uname");
            }
            return ids;
        };
        // Six entries, of which two are added. ARAGED is the id araged in other letter case, 13 is
        // there already as a desktop form, the empty id names nothing, and 21 characters are too
        // many for the column.
        schema::addAdminRights(
            *db, {{QStringLiteral("araged"), QStringLiteral("Aged Invoices")},
                  {QStringLiteral("handorder"), QStringLiteral("Sales Order Terminal")},
                  {QStringLiteral("ARAGED"), QStringLiteral("Twice")},
                  {QStringLiteral("13"), QStringLiteral("A desktop id")},
                  {QString(), QStringLiteral("No id")},
                  {QString(21, u'x'), QStringLiteral("Too wide")}});
        const QStringList expected = {QStringLiteral("araged|Aged Invoices"),
                                      QStringLiteral("handorder|Sales Order Terminal")};
        QCOMPARE(programRows(), expected);
        // The entry with the id 13 must not have changed the caption of the desktop form.
        QCOMPARE(db->query(QStringLiteral(
                               "SELECT uname FROM userright WHERE slevel = 'ADMIN' AND uid = '13'"))
                     .text(u"uname"),
                 QStringLiteral("Sales Order"));
        // Again, with one more: only that one is added.
        schema::addAdminRights(*db, {{QStringLiteral("araged"), QStringLiteral("Renamed")},
                                     {QStringLiteral("radiolink"), QStringLiteral("RF Host")}});
        // The rows come in the order of their ids, and radiolink sorts after araged and handorder,
        // so the new row can simply be expected at the end.
        QCOMPARE(programRows(), expected + QStringList{QStringLiteral("radiolink|RF Host")});
    }

    // -- the parser ---------------------------------------------------------------------------

    void parsesView() {
        // The text defines the table before the view and breaks the view's statement over two
        // lines; the indented second line continues it.
        const schema::Model m =
            schema::parse(QStringLiteral("table doc key(no)\n"
                                         "  no      text(12)\n"
                                         "  amount  currency default 0\n"
                                         "view docs as SELECT no AS docno,\n"
                                         "    amount FROM doc WHERE amount > 0\n"),
                          QStringLiteral("view.schema"));
        const schema::Table& v = m.tables[1];
        QVERIFY(v.isView() && !m.tables[0].isView());
        QCOMPARE(v.columns.size(), 2);
        // The view's columns are worked out from the table it reads: the name comes from the alias
        // docno, the width 12 from the column no.
        QCOMPARE(v.columns[0].name, QStringLiteral("docno"));
        QCOMPARE(v.columns[0].size, 12);
        QCOMPARE(v.columns[1].type, FieldType::Currency);
        // The type of amount is taken over, its default 0 is not, as a view stores no rows that
        // would need one.
        QVERIFY(!v.columns[1].defaultValue.isValid());
        QVERIFY(v.key.isEmpty());
        const QStringList ddl = schema::createStatements(m, Connection::Engine::Odbc);
        // The line break and the indent between the two parts of the statement have become a
        // single blank. The view comes after the table it reads.
        QCOMPARE(ddl.last(), QStringLiteral("CREATE VIEW docs AS SELECT no AS docno, amount FROM "
                                            "doc WHERE amount > 0"));
    }

    void parsesPartialIndex() {
        // Two indexes over the same column, one with a condition. They are told apart by their
        // names alone.
        const schema::Model m =
            schema::parse(QStringLiteral("table doc key(no)\n"
                                         "  no      text(12)\n"
                                         "  kind    text(5)\n"
                                         "index noidx on doc(no)\n"
                                         "index invidx on doc(no) where kind = 'INV'\n"),
                          QStringLiteral("partial.schema"));
        const schema::Table& doc = m.tables[0];
        QVERIFY(doc.index(u"noidx")->where.isEmpty());
        QCOMPARE(doc.index(u"invidx")->columns, QStringList{"no"});
        // The condition is kept as written, without the word where.
        QCOMPARE(doc.index(u"invidx")->where, QStringLiteral("kind = 'INV'"));
        // Both databases take the same form of a partial index, so the statement has to be the
        // same for both.
        for (const auto engine : {Connection::Engine::Sqlite, Connection::Engine::Odbc}) {
            const QStringList ddl = schema::createStatements(m, engine);
            QCOMPARE(ddl.last(),
                     QStringLiteral("CREATE INDEX doc_invidx ON doc (no) WHERE kind = 'INV'"));
        }
    }

    void parsesFormat() {
        // One text with most forms of the format: a comment and an empty line, which are passed
        // over even inside a table, defaults, a copied layout and rows with quoted, empty and NULL
        // values.
        const schema::Model m =
            schema::parse(QStringLiteral("# a comment\n"
                                         "table doc key(no)\n"
                                         "  no      text(12)\n"
                                         "\n"
                                         "  note    long text\n"
                                         "  amount  currency default 0\n"
                                         "  flag    boolean default true\n"
                                         "  kind    text(5) default 'it''s'\n"
                                         "index noidx on doc(no)\n"
                                         "unique index kindidx on DOC(Kind, no)\n"
                                         "table docvoid like doc\n"
                                         "  voiddate date\n"
                                         "rows doc: no | note | amount\n"
                                         "  A1 | 'a | b ' | 12.50\n"
                                         "  A2 |          | NULL\n"),
                          QStringLiteral("good.schema"));
        QCOMPARE(m.tables.size(), 2);
        const schema::Table& doc = m.tables[0];
        QCOMPARE(doc.key, QStringList{"no"});
        QCOMPARE(doc.columns.size(), 5);
        QCOMPARE(doc.column(u"NOTE")->type, FieldType::LongText);
        // The default 0 has to be a Money and not an int, since the type follows the column and
        // not the look of the number.
        QCOMPARE(doc.column(u"amount")->defaultValue.value<Money>(), Money());
        QCOMPARE(doc.column(u"flag")->defaultValue, QVariant(true));
        // A doubled quote inside a quoted text stands for one quote.
        QCOMPARE(doc.column(u"kind")->defaultValue, QVariant(QStringLiteral("it's")));
        // The index was written as DOC(Kind, no). Table and column are found in any letter case,
        // and the model keeps the column as the table spells it.
        QCOMPARE(doc.index(u"kindidx")->columns, (QStringList{"kind", "no"}));
        QVERIFY(doc.index(u"kindidx")->unique);
        const schema::Table& archive = m.tables[1];
        // A layout copied by "like" brings the columns without key and indexes, so one number can
        // stand in the archive more than once. The five copied columns and voiddate make six.
        QVERIFY(archive.key.isEmpty());
        QCOMPARE(archive.columns.size(), 6);
        QVERIFY(archive.indexes.isEmpty());
        QCOMPARE(m.contents.size(), 1);
        const schema::Rows& rows = m.contents[0];
        QCOMPARE(rows.values.size(), 2);
        // The quotes keep the bar from ending the value and preserve the blank at its end.
        QCOMPARE(rows.values[0][1], QVariant(QStringLiteral("a | b ")));
        QCOMPARE(rows.values[0][2].value<Money>(), Money::fromCents(1250));
        // Nothing between two bars gives an empty string in a text column. A null has to be
        // written as NULL, as in the next value.
        QCOMPARE(rows.values[1][1], QVariant(QString("")));
        QVERIFY(rows.values[1][2].isNull());
    }

    // -- the model the build carries ----------------------------------------------------------

    // The build parses the schema texts once: the model the library carries is theirs, every
    // value of the same type.
    void builtInModelIsTheSchemaTexts() {
        // Both texts are parsed into one model, the tables first, and the result is compared with
        // what the library carries. It fails if the texts and the library are not from the same
        // state.
        schema::Model parsed;
        for (const QString& name :
             {QStringLiteral("company.schema"), QStringLiteral("contents.schema")}) {
            QFile file(QFINDTESTDATA(QStringLiteral("../../server/schema/") + name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            schema::parseInto(parsed, QString::fromUtf8(file.readAll()), name);
        }
        // The two counts come first because they give a readable failure. The comparison of the
        // encoded forms can only say that something differs.
        QCOMPARE(schema::tables().size(), parsed.tables.size());
        QCOMPARE(schema::contents().size(), parsed.contents.size());
        // Equal bytes mean equal names, types, defaults and rows in one step, as far as
        // encodeModel writes them. encodedModelReadsBack checks that it writes them all.
        QVERIFY(schema::encodeModel(schema::model()) == schema::encodeModel(parsed));
    }

    // Encoded and decoded, a model is the same: names, types, keys, indexes, views, and every
    // default and row value of the same type.
    void encodedModelReadsBack() {
        // The text uses each column type of the format, each with a value in a row, besides
        // defaults, an index over an expression with a condition, a unique index and a view. A new
        // column type should be added here as well.
        const schema::Model m = schema::parse(
            QStringLiteral(
                "table doc key(no)\n"
                "  no      counter\n"
                "  name    text(12) default 'it''s'\n"
                "  note    long text\n"
                "  amount  currency default 12.5\n"
                "  rate    double default 0.25\n"
                "  qty     integer default 3\n"
                "  flag    boolean default true\n"
                "  day     date\n"
                "  at      time\n"
                "  stamp   date-time\n"
                "index nameidx on doc(name, (name || 'x')) where flag = 1\n"
                "unique index qtyidx on doc(qty)\n"
                "view docs as SELECT no AS docno, amount FROM doc WHERE amount > 0\n"
                "rows doc: no | name | note | amount | rate | qty | flag | day | at | stamp\n"
                "  1 | 'a | b' | NULL | 0.0001 | -2.5 | 7 | false | 2024-02-29 | 13:45:00 | "
                "2024-02-29 13:45:00\n"
                "  2 | '' | long | -3 | 0 | 0 | true | NULL | NULL | NULL\n"),
            QStringLiteral("codec.schema"));
        // Equal values are not enough, for the reason given in tablesByNameAreTheModels. The type
        // and the null state must match too, so that a NULL does not come back as an empty text or
        // a zero.
        const auto sameValue = [](const QVariant& a, const QVariant& b) {
            return a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b;
        };
        const schema::Model back = schema::decodeModel(schema::encodeModel(m));
        QCOMPARE(back.tables.size(), m.tables.size());
        for (qsizetype t = 0; t < m.tables.size(); ++t) {
            const schema::Table& want = m.tables[t];
            const schema::Table& got = back.tables[t];
            QCOMPARE(got.name, want.name);
            QCOMPARE(got.key, want.key);
            QCOMPARE(got.select, want.select);
            QCOMPARE(got.columns.size(), want.columns.size());
            for (qsizetype c = 0; c < want.columns.size(); ++c) {
                QCOMPARE(got.columns[c].name, want.columns[c].name);
                QCOMPARE(got.columns[c].type, want.columns[c].type);
                QCOMPARE(got.columns[c].size, want.columns[c].size);
                QCOMPARE(got.columns[c].counter, want.columns[c].counter);
                QVERIFY2(sameValue(got.columns[c].defaultValue, want.columns[c].defaultValue),
                         qPrintable(want.columns[c].name));
            }
            QCOMPARE(got.indexes.size(), want.indexes.size());
            for (qsizetype i = 0; i < want.indexes.size(); ++i) {
                QCOMPARE(got.indexes[i].name, want.indexes[i].name);
                QCOMPARE(got.indexes[i].columns, want.indexes[i].columns);
                QCOMPARE(got.indexes[i].unique, want.indexes[i].unique);
                QCOMPARE(got.indexes[i].where, want.indexes[i].where);
            }
        }
        QCOMPARE(back.contents.size(), 1);
        QCOMPARE(back.contents[0].table, m.contents[0].table);
        QCOMPARE(back.contents[0].columns, m.contents[0].columns);
        // Fixes the number of rows before the loop, which counts to 2 and takes the rows of both
        // models by position.
        QCOMPARE(back.contents[0].values.size(), 2);
        for (qsizetype r = 0; r < 2; ++r) {
            const QVariantList& want = m.contents[0].values[r];
            const QVariantList& got = back.contents[0].values[r];
            QCOMPARE(got.size(), want.size());
            for (qsizetype v = 0; v < want.size(); ++v)
                QVERIFY2(sameValue(got[v], want[v]), qPrintable(m.contents[0].columns[v]));
        }
        // These three compare with fixed values and not with the parsed model, so they would also
        // show a value that parser and codec both got wrong. 12.5 is 1250 cents.
        QCOMPARE(back.tables[0].column(u"amount")->defaultValue.value<Money>(),
                 Money::fromCents(1250));
        // Counted from 0 in the order of the rows line, value 7 is the column day.
        QCOMPARE(back.contents[0].values[0][7], QVariant(QDate(2024, 2, 29)));
        QCOMPARE(back.contents[0].values[0][1], QVariant(QStringLiteral("a | b")));

        // Data that is no encoded model, or only part of one, is refused.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, schema::decodeModel("no model"));
        // The last three bytes are cut off. The decoder has to notice the early end and throw, not
        // return a model with less in it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 schema::decodeModel(schema::encodeModel(m).chopped(3)));
    }

    void parseErrorNamesLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString head = QStringLiteral("table t key(a)\n  a text(10)\n");
        QTest::newRow("unknown type") << head + "  b txt(5)\n" << 3 << "unknown column type";
        QTest::newRow("text without width") << head + "  b text\n" << 3 << "needs its width";
        // The name A repeats the column a of head, since column names are compared without regard
        // to case.
        QTest::newRow("column twice") << head + "  A integer\n" << 3 << "twice";
        QTest::newRow("column outside a table") << "  a text(10)\n" << 1 << "indented line";
        QTest::newRow("unknown statement") << head + "tabel u\n" << 3 << "unknown statement";
        QTest::newRow("key not a column") << "\ntable t key(b)\n  a text(10)\n"
                                          << 2 << "key column 'b'";
        QTest::newRow("table without columns") << "table t\nindex i on t(a)\n" << 1 << "no columns";
        QTest::newRow("table twice") << head + "table T\n  x integer\n" << 3 << "defined twice";
        QTest::newRow("like unknown table") << "table t like u\n" << 1 << "unknown table 'u'";
        QTest::newRow("index on unknown table") << head + "index i on u(a)\n"
                                                << 3 << "unknown table 'u'";
        QTest::newRow("index on unknown column") << head + "index i on t(b)\n"
                                                 << 3 << "no column 'b'";
        QTest::newRow("index twice") << head + "index i on t(a)\nindex I on t(a)\n" << 4 << "twice";
        QTest::newRow("bad default") << head + "  n integer default x\n" << 3 << "column 'n'";
        QTest::newRow("text default of a number") << head + "  n integer default 'x'\n"
                                                  << 3 << "number or true/false";
        QTest::newRow("unquoted text default") << head + "  s text(5) default x\n"
                                               << 3 << "text in '...'";
        QTest::newRow("counter not the key") << head + "  n counter\n" << 1 << "whole key";
        QTest::newRow("rows of unknown column") << head + "rows t: a | b\n" << 3 << "no column 'b'";
        // head takes two lines, the column n the third, the rows line the fourth, and the short
        // row the fifth, which is the one named.
        QTest::newRow("row with too few values") << head + "  n integer\nrows t: a | n\n  x\n"
                                                 << 5 << "1 values";
        QTest::newRow("value of wrong type") << head + "  n integer\nrows t: a | n\n  x | y\n"
                                             << 5 << "column 'n'";
        // Eleven characters for a column of width 10. The contents are checked against the width
        // when they are parsed, not when the database is built.
        QTest::newRow("text too long") << head + "rows t: a\n  12345678901\n" << 4 << "column 'a'";
        // The column a is the key, so a NULL is refused here already, as the database would refuse
        // it later.
        QTest::newRow("null key") << head + "rows t: a\n  NULL\n" << 4 << "cannot be NULL";
        QTest::newRow("open quote") << head + "rows t: a\n  'abc\n" << 4 << "not closed";
        QTest::newRow("view of unknown column") << head + "view v as SELECT b FROM t\n"
                                                << 3 << "no column 'b'";
        QTest::newRow("view of unknown table") << head + "view v as SELECT a FROM u\n"
                                               << 3 << "unknown table 'u'";
        // A view takes its types from the columns it reads, and an expression has no column to
        // take one from.
        QTest::newRow("view of an expression") << head + "view v as SELECT a + 1 FROM t\n"
                                               << 3 << "not a column";
        QTest::newRow("view without from") << head + "view v as a\n" << 3 << "a view reads";
        QTest::newRow("index on a view") << head + "view v as SELECT a FROM t\nindex i on v(a)\n"
                                         << 4 << "is a view";
        QTest::newRow("rows of a view") << head + "view v as SELECT a FROM t\nrows v: a\n"
                                        << 4 << "is a view";
    }

    void parseErrorNamesLine() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            // The call has to throw. If it returns, the next line fails the test, and an exception
            // of another type is not caught here and fails it as well.
            schema::parse(text, QStringLiteral("broken.schema"));
            QFAIL("no parse error");
        } catch (const schema::ParseError& e) {
            QCOMPARE(e.fileName(), QStringLiteral("broken.schema"));
            QCOMPARE(e.line(), line);
            // Only a part of the message is compared, so its wording can change around that part.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // The text of what() begins with file name and line, for example "broken.schema:3: ",
            // so that a caller who prints only this still shows the place.
            QVERIFY(QString::fromStdString(e.what()).startsWith(
                QStringLiteral("broken.schema:%1: ").arg(line)));
        }
    }
};

// Runs the tests with a QCoreApplication, without a display. The class is defined in a source file
// and not in a header, so the output of moc has to be included below it.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
