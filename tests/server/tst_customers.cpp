/*
 * Checks how the server stores customers, vendors and ship-to addresses, and what it leaves behind
 * when it refuses or fails. Most tests take a Kind, which carries the table names, captions and
 * expected first number, so one test body covers both master tables through post. Records are
 * built in memory from a field list and a value map, posted with flag 1 to add or 2 to edit, and
 * read back through stored. The number is passed by reference and comes back filled when it was
 * drawn automatically. Counts of the master, memo, ship-to and lock tables show that a posting was
 * complete or left no trace.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/Posting.h"
#include "server/forms/MasterForms.h"

// Customers and vendors share one posting; every test runs for both.
struct Kind {
    // The source names the counter that nextNo reads, while caption and form are handed to
    // Sets_Lock. The caption is also looked for in the duplicate message, so it has to match the
    // server's wording exactly.
    QString table, memoTable, source, caption, form, firstNumber;
    bool customer;
};

// Lets QTest carry a Kind in a data column and QFETCH read it back. The macro has to stand outside
// any namespace, which is why Kind is declared before the anonymous one.
Q_DECLARE_METATYPE(Kind)

namespace {

// The first number assumes an untouched counter, so the first automatic add in a test yields
// C00001.
Kind customerKind() {
    return {QStringLiteral("customer"),
            QStringLiteral("m_cust"),
            QStringLiteral("no_customer"),
            QStringLiteral("Customer No."),
            QStringLiteral("Customer Maintenance"),
            QStringLiteral("C00001"),
            true};
}

// The same layout with the vendor names; customer is false, which sends post to Update_Vendor and
// selects the vendor field list.
Kind vendorKind() {
    return {QStringLiteral("vendor"),
            QStringLiteral("m_vend"),
            QStringLiteral("no_vendor"),
            QStringLiteral("Vendor No."),
            QStringLiteral("Vendor Maintenance"),
            QStringLiteral("V00001"),
            false};
}

FieldList masterFields(const Kind& kind) {
    return forms::masterFields(kind.customer);
}

FieldList shipToFields() {
    return forms::firstShipToFields();
}

// One map serves customers and vendors, with or without ship-to fields. It purposely holds values
// that an add should not store as given: modifiedby is expected to stay null, and a vendor's
// creditlimit to become zero. The apostrophe in the name has to survive the trip to the database.
QVariantMap masterValues() {
    return {{QStringLiteral("uname"), QStringLiteral("O'Neil Supply")},
            {QStringLiteral("city"), QStringLiteral("Dover")},
            {QStringLiteral("shipto"), QStringLiteral("MAIN DOCK")},
            {QStringLiteral("salesman"), QStringLiteral("SP1")},
            {QStringLiteral("since"), QDate(2024, 2, 1)},
            {QStringLiteral("comment"), QStringLiteral("Calls before noon.")},
            {QStringLiteral("creditlimit"), 2500},
            {QStringLiteral("inputby"), QStringLiteral("ANN")},
            {QStringLiteral("modifiedby"), QStringLiteral("ANN")},
            {QStringLiteral("shiptoaddress1"), QStringLiteral("1 Pier Road")},
            {QStringLiteral("shiptocity"), QStringLiteral("Harbour")},
            {QStringLiteral("shiptost"), QStringLiteral("DE")},
            {QStringLiteral("shiptocontact"), QStringLiteral("Dock office")},
            {QStringLiteral("shiptostorename"), QStringLiteral("Store 12")}};
}

// One row of the given fields; values for fields the record does not have are dropped.
Recordset record(const FieldList& fields, const QVariantMap& values) {
    Recordset rs = Recordset::inMemory(fields);
    rs.addNew();
    // The hasField test lets the full map be used with a shorter field list, for example when a
    // test leaves the ship-to fields out. A misspelt key is therefore dropped silently, not
    // reported.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (rs.hasField(it.key()))
            rs.setValue(it.key(), it.value());
    rs.update();
    return rs;
}

// A ship-to address as the ship-to form hands it over.
Recordset shipToRecord(const QVariant& addedInShow, const QString& city) {
    // The customer, name and street are fixed, and only the city and the trade-show mark vary
    // between tests. An invalid QVariant as the mark means that the form did not set it. Note that
    // lastmodified is text here, not a date.
    Recordset rs = Recordset::inMemory(forms::shipToFields());
    rs.addNew();
    rs.setValue(u"custno", QStringLiteral("C00001"));
    rs.setValue(u"shiptoname", QStringLiteral("WAREHOUSE"));
    rs.setValue(u"address1", QStringLiteral("9 Depot Lane"));
    rs.setValue(u"city", city);
    rs.setValue(u"state", QStringLiteral("DE"));
    rs.setValue(u"lastmodified", QStringLiteral("03/04/2026"));
    rs.setValue(u"country", QStringLiteral("USA"));
    rs.setValue(u"contact", QStringLiteral("Gate"));
    rs.setValue(u"storename", QStringLiteral("LOC-7"));
    rs.setValue(u"addedinshow", addedInShow);
    rs.update();
    return rs;
}

}  // namespace

// Each test starts from the database opened in init, so expected numbers and row counts do not
// depend on the order of the tests. The private helpers turn a Kind into the matching server call,
// counter or lock.
class TestCustomers : public QObject, private ServerFixture {
    Q_OBJECT

    QString post(const Kind& kind, QString& number, int flag, const Recordset& rec,
                 bool addShipTo) {
        // Both server calls take the same arguments, and an empty answer means success. The number
        // is a reference, so after an automatic add the caller holds the drawn number.
        return kind.customer ? m_server->Update_Customer(number, flag, rec, addShipTo)
                             : m_server->Update_Vendor(number, flag, rec, addShipTo);
    }

    // Reads the counter without using a number up: after the first add it gives 2, and the next
    // add still draws the number ending in 2.
    QString nextNo(const Kind& kind) { return m_tdb->nextNumber(kind.source); }

    // The table and the condition are joined into the SQL as text and only the params are bound.
    // Values such as O'X therefore belong in params, not in the condition.
    Recordset stored(const QString& table, const QString& where, const QVariantList& params) {
        return db().query(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, params);
    }

    QString lock(const Kind& kind, const QString& number) {
        return m_server->Sets_Lock(kind.table, kind.caption, kind.form, number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    static void addKinds() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("customer") << customerKind();
        QTest::newRow("vendor") << vendorKind();
    }

private slots:
    void init() {
        openDatabaseAndServer();
        // The seconds are deliberately not zero, so the check of inputtime also shows that the
        // stored time keeps them.
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(14, 25, 9)));
    }

    void cleanup() { closeAll(); }

    void autoNumberedAddWithShipTo_data() { addKinds(); }

    void autoNumberedAddWithShipTo() {
        QFETCH(Kind, kind);
        // This marker asks the server to draw a number; any other text counts as a typed number.
        QString number = Posting::kAutoNo;
        QCOMPARE(post(kind, number, 1, record(masterFields(kind) + shipToFields(), masterValues()),
                      true),
                 QString());
        QCOMPARE(number, kind.firstNumber);
        QCOMPARE(nextNo(kind), QStringLiteral("2"));

        const Recordset master = stored(kind.table, QStringLiteral("uid = ?"), {number});
        QCOMPARE(master.recordCount(), 1);
        QCOMPARE(master.text(u"uname"), QStringLiteral("O'Neil Supply"));
        QCOMPARE(master.text(u"salesperson"), QStringLiteral("SP1"));
        QCOMPARE(master.date(u"since"), QDate(2024, 2, 1));
        // The map holds no input date or time, so these two must come from the pinned clock,
        // whereas since and inputby come from the record.
        QCOMPARE(master.date(u"inputdate"), QDate(2026, 3, 4));
        QCOMPARE(master.time(u"inputtime"), QTime(14, 25, 9));
        QCOMPARE(master.text(u"inputby"), QStringLiteral("ANN"));
        QVERIFY(master.isNull(u"modifiedby"));
        // A vendor carries no credit limit, whatever the record says.
        QCOMPARE(master.money(u"creditlimit"), Money::fromRaw(kind.customer ? 25000000 : 0));

        // The comment field is not checked in the master table: its text lands in a memo table of
        // its own, in one row under the same uid.
        const Recordset memo = stored(kind.memoTable, QStringLiteral("uid = ?"), {number});
        QCOMPARE(memo.recordCount(), 1);
        QCOMPARE(memo.text(u"memo"), QStringLiteral("Calls before noon."));

        const Recordset shipto =
            stored(QStringLiteral("shipto"), QStringLiteral("custno = ?"), {number});
        QCOMPARE(shipto.recordCount(), 1);
        // The record's shipto value becomes shiptoname, and the fields with the shipto prefix lose
        // it, so shiptocity ends up in city. The expected city is Harbour and not the master's
        // Dover, which shows that the two addresses are not mixed up.
        QCOMPARE(shipto.text(u"shiptoname"), QStringLiteral("MAIN DOCK"));
        QCOMPARE(shipto.text(u"address1"), QStringLiteral("1 Pier Road"));
        QCOMPARE(shipto.text(u"city"), QStringLiteral("Harbour"));
        QCOMPARE(shipto.text(u"state"), QStringLiteral("DE"));
        QCOMPARE(shipto.text(u"contact"), QStringLiteral("Dock office"));
        QCOMPARE(shipto.text(u"storename"), QStringLiteral("Store 12"));
        QVERIFY(shipto.isNull(u"uid"));  // found by customer and name, not by a number

        // The next record draws the following number and gets a ship-to row of its own.
        QString second = Posting::kAutoNo;
        // The same values are posted again, so both ship-to rows are named MAIN DOCK. They stay
        // separate because the customer number is part of what identifies them.
        QCOMPARE(post(kind, second, 1, record(masterFields(kind) + shipToFields(), masterValues()),
                      true),
                 QString());
        QCOMPARE(second.right(1), QStringLiteral("2"));
        QCOMPARE(m_tdb->count(QStringLiteral("shipto")), 2);
    }

    void failedShipToLeavesNothing_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("failure");
        // Two kinds times two failures give four rows, with names such as "vendor, too long".
        for (const Kind& kind : {customerKind(), vendorKind()}) {
            for (const char* failure : {"missing field", "too long"})
                QTest::newRow(
                    qPrintable(kind.table + QStringLiteral(", ") + QString::fromLatin1(failure)))
                    << kind << QString::fromLatin1(failure);
        }
    }

    void failedShipToLeavesNothing() {
        QFETCH(Kind, kind);
        QFETCH(QString, failure);
        FieldList fields = masterFields(kind) + shipToFields();
        QVariantMap values = masterValues();
        if (failure == QLatin1String("missing field")) {
            // Takes one field away from the record, so the posting is handed a ship-to address
            // that lacks shiptofax.
            fields.removeIf([](const FieldDef& f) { return f.name == QLatin1String("shiptofax"); });
        } else {
            // A caller whose field is wider than the ship-to column.
            for (FieldDef& f : fields)
                if (f.name == QLatin1String("shiptocity"))
                    f.size = 200;
            // The 120 characters fit the widened size of 200, so the value gets past the in-memory
            // record and the failure has to come from the posting itself.
            values[QStringLiteral("shiptocity")] = QString(120, QLatin1Char('H'));
        }
        QString number = Posting::kAutoNo;
        const QString answer = post(kind, number, 1, record(fields, values), true);
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        // The caller's variable still asks for an automatic number and the counter still stands at
        // 1, so the failed add has used up no number and a retry can draw the first one.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(nextNo(kind), QStringLiteral("1"));
        // The ship-to address is the part that fails, yet the master and memo rows must be missing
        // too: the three are stored together or not at all.
        QCOMPARE(m_tdb->count(kind.table), 0);
        QCOMPARE(m_tdb->count(kind.memoTable), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("shipto")), 0);
        // An open transaction left behind would swallow whatever the same connection does next.
        QVERIFY(!m_server->connection().inTransaction());
    }

    void editReleasesTheLock_data() { addKinds(); }

    void editReleasesTheLock() {
        QFETCH(Kind, kind);
        QString number = QStringLiteral("K-1");
        // Added without a ship-to address, so the single ship-to row counted at the end can only
        // come from the edit, which passes true.
        QCOMPARE(post(kind, number, 1, record(masterFields(kind), masterValues()), false),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("shipto")), 0);
        // Writes the values straight into the table, past the posting. For a vendor, the edit then
        // has something to clear, and the zero checks below would prove little without it.
        db().execute(QStringLiteral("UPDATE ") + kind.table +
                     QStringLiteral(" SET creditlimit = 900, taxrate = 8, taxexempt = 'EX'"));
        QCOMPARE(lock(kind, number), QString());

        QVariantMap changed = masterValues();
        changed[QStringLiteral("uname")] = QStringLiteral("Neil & Sons");
        changed[QStringLiteral("comment")] = QString();
        changed[QStringLiteral("modifiedby")] = QStringLiteral("BOB");
        // The fifth of March differs from the clock's fourth, so the later check shows that the
        // modified date is taken from the record.
        changed[QStringLiteral("modifieddate")] = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        // A changed inputby is sent on purpose, to show that an edit does not overwrite who
        // entered the record.
        changed[QStringLiteral("inputby")] = QStringLiteral("BOB");
        number = QStringLiteral("k-1");  // keys compare without regard to case
        QCOMPARE(post(kind, number, 2, record(masterFields(kind) + shipToFields(), changed), true),
                 QString());

        // The lock was taken as K-1 and the save used k-1, so an empty lock table shows that the
        // release ignores case as well.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset master = stored(kind.table, QStringLiteral("uid = ?"), {number});
        QCOMPARE(master.text(u"uname"), QStringLiteral("Neil & Sons"));
        QCOMPARE(master.text(u"modifiedby"), QStringLiteral("BOB"));
        QCOMPARE(master.date(u"modifieddate"), QDate(2026, 3, 5));
        QCOMPARE(master.text(u"inputby"), QStringLiteral("ANN"));  // the add's stamp stays
        if (!kind.customer) {
            QCOMPARE(master.money(u"creditlimit"), Money());
            QCOMPARE(master.toDouble(u"taxrate"), 0.0);
            QCOMPARE(master.text(u"taxexempt"), QString());
        }
        // An empty comment still keeps the one memo row, now empty.
        const Recordset memo = stored(kind.memoTable, QStringLiteral("uid = ?"), {number});
        QCOMPARE(memo.recordCount(), 1);
        QCOMPARE(memo.text(u"memo"), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("shipto")), 1);
    }

    void addReusesALeftOverMemoRow_data() { addKinds(); }

    void addReusesALeftOverMemoRow() {
        QFETCH(Kind, kind);
        // Sets up a memo row without a master record, holding exactly the number that is about to
        // be added.
        db().execute(QStringLiteral("INSERT INTO ") + kind.memoTable +
                         QStringLiteral(" (uid, memo) VALUES (?, 'of a deleted record')"),
                     {kind.firstNumber});
        // Typed: a drawn number passes over one that a stored row holds, the memo row too.
        QString number = kind.firstNumber;
        QCOMPARE(post(kind, number, 1, record(masterFields(kind), masterValues()), false),
                 QString());
        // Still one row, now with the new text: the add has to overwrite the left-over row rather
        // than insert a second one or fail on it.
        QCOMPARE(m_tdb->count(kind.memoTable), 1);
        QCOMPARE(stored(kind.memoTable, QStringLiteral("uid = ?"), {number}).text(u"memo"),
                 QStringLiteral("Calls before noon."));
    }

    void refusals_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("duplicate");
        // The flag picks the scenario: true adds a number that already exists, false edits one
        // that was never stored.
        for (const Kind& kind : {customerKind(), vendorKind()}) {
            QTest::newRow(qPrintable(kind.table + QStringLiteral(", typed number exists")))
                << kind << true;
            QTest::newRow(qPrintable(kind.table + QStringLiteral(", edited record gone")))
                << kind << false;
        }
    }

    void refusals() {
        QFETCH(Kind, kind);
        QFETCH(bool, duplicate);
        QString number = QStringLiteral("O'X");
        if (duplicate)
            QCOMPARE(post(kind, number, 1, record(masterFields(kind), masterValues()), false),
                     QString());
        // The lock is granted in both cases, even where no record exists under that number, so the
        // final count of one holds for each row.
        QCOMPARE(lock(kind, number), QString());
        QVariantMap changed = masterValues();
        changed[QStringLiteral("uname")] = QStringLiteral("Second");
        const QString answer =
            post(kind, number, duplicate ? 1 : 2, record(masterFields(kind), changed), false);
        if (duplicate) {
            QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
            // As the whole caption has to appear three times, a change to the server's duplicate
            // message needs a change here.
            QCOMPARE(answer.count(kind.caption), 3);
        } else {
            QCOMPARE(answer, Posting::kNotFoundUpdate);
        }
        QCOMPARE(m_tdb->count(kind.table), duplicate ? 1 : 0);
        QCOMPARE(m_tdb->count(kind.memoTable), duplicate ? 1 : 0);
        // Counts alone would miss an overwrite, so this looks for the refused name: the first
        // record must not have been altered by the second add.
        QCOMPARE(m_tdb->count(kind.table, QStringLiteral("uname = 'Second'")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);  // the edit lock stays
    }

    void tradeShowMark_data() {
        // The column is a QVariant and not a bool, so that "not set" can be passed as an invalid
        // value, distinct from false.
        QTest::addColumn<QVariant>("mark");
        QTest::addColumn<bool>("expected");
        QTest::newRow("added at the show") << QVariant(true) << true;
        QTest::newRow("not set") << QVariant() << false;
    }

    void tradeShowMark() {
        QFETCH(QVariant, mark);
        QFETCH(bool, expected);
        QVariantMap values = masterValues();
        values[QStringLiteral("addedinshow")] = mark;
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Customer(number, 1, record(masterFields(customerKind()), values),
                                           false),
                 QString());
        const Recordset row =
            stored(QStringLiteral("customer"), QStringLiteral("uid = ?"), {number});
        // A missing mark has to be stored as a real false. The null check is needed because the
        // boolean comparison after it need not tell the two apart.
        QVERIFY(!row.isNull(u"addedinshow"));
        QCOMPARE(row.toBool(u"addedinshow"), expected);
    }
    // The trade-show mark is set only when an address is added at the show; a later edit on
    // the company database leaves it for the merge.
    void shipToAddAndEdit_data() {
        QTest::addColumn<QVariant>("mark");
        QTest::addColumn<bool>("marked");
        QTest::newRow("added at the show") << QVariant(true) << true;
        QTest::newRow("added in the office") << QVariant() << false;
    }

    void shipToAddAndEdit() {
        QFETCH(QVariant, mark);
        QFETCH(bool, marked);
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_ShipTo(number, 1, shipToRecord(mark, QStringLiteral("Dover"))),
                 QString());
        // Ship-to addresses added by this call draw numbers from a series of their own and carry a
        // uid, unlike the rows written along with a customer or vendor.
        QCOMPARE(number, QStringLiteral("ST00001"));
        Recordset row = stored(QStringLiteral("shipto"), QStringLiteral("uid = ?"), {number});
        QCOMPARE(row.text(u"custno"), QStringLiteral("C00001"));
        QCOMPARE(row.text(u"shiptoname"), QStringLiteral("WAREHOUSE"));
        QCOMPARE(row.text(u"storename"), QStringLiteral("LOC-7"));
        QCOMPARE(row.text(u"lastmodified"), QStringLiteral("03/04/2026"));
        QVERIFY(row.isNull(u"country"));  // the form's country is not an address line here
        QCOMPARE(row.toBool(u"addedinshow"), marked);

        QCOMPARE(m_server->Sets_Lock(QStringLiteral("shipto"), QStringLiteral("Ship To Code"),
                                     QStringLiteral("Ship To Maintenance"), number, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // The edit sends no mark for either data row, so the expected value afterwards is whatever
        // the add stored: true stays true and false stays false.
        QCOMPARE(
            m_server->Update_ShipTo(number, 2, shipToRecord(QVariant(), QStringLiteral("Newark"))),
            QString());
        row = stored(QStringLiteral("shipto"), QStringLiteral("uid = ?"), {number});
        QCOMPARE(row.text(u"city"), QStringLiteral("Newark"));
        QCOMPARE(row.toBool(u"addedinshow"), marked);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void shipToRefusals() {
        QString number = QStringLiteral("ST-1");
        // ST-1 is a typed number, so the second add with the same number must be refused as a
        // duplicate, and Dover remains the stored city.
        QCOMPARE(
            m_server->Update_ShipTo(number, 1, shipToRecord(QVariant(), QStringLiteral("Dover"))),
            QString());
        const QString duplicate =
            m_server->Update_ShipTo(number, 1, shipToRecord(QVariant(), QStringLiteral("Newark")));
        QVERIFY2(duplicate.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(duplicate));
        QCOMPARE(duplicate.count(QStringLiteral("Ship To Address")), 3);

        // Another workstation took the edit lock over: the save is refused under the lock's
        // name for the key, and the address stays as it was.
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        m_server->Sets_Lock(QStringLiteral("shipto"), QStringLiteral("Ship To Code"),
                            QStringLiteral("Ship To Maintenance"), number, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        // The age is given in seconds: 31 x 60 = 1860, matching the clock's step from 9:00 to 9:31
        // on the next line. Change both together.
        ageLocksWithoutLeases(31 * 60);
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 31)));
        m_server->Sets_Lock(QStringLiteral("shipto"), QStringLiteral("Ship To Code"),
                            QStringLiteral("Ship To Maintenance"), number, 1, QStringLiteral("PC2"),
                            QStringLiteral("BOB"));
        // The city sent is Newark, so finding Dover in the table afterwards proves that the
        // refused save wrote nothing. The message starts with the caption given to Sets_Lock, not
        // with the "Ship To Address" of the duplicate message.
        const QString refused =
            m_server->Update_ShipTo(number, 2, shipToRecord(QVariant(), QStringLiteral("Newark")));
        QVERIFY2(refused.startsWith(QStringLiteral("Ship To Code: 'ST-1'")), qPrintable(refused));
        QCOMPARE(m_tdb->count(QStringLiteral("shipto"), QStringLiteral("city = 'Dover'")), 1);

        // ST-9 was neither added nor locked, so the answer here is about the missing address and
        // not about a lock.
        QString gone = QStringLiteral("ST-9");
        QCOMPARE(
            m_server->Update_ShipTo(gone, 2, shipToRecord(QVariant(), QStringLiteral("Newark"))),
            Posting::kNotFoundUpdate);
    }
};

// Supplies this test's own main, so the source is built as a separate program from the other test
// source, which has a main as well.
QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"
