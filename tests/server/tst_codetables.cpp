/*
 * Puts four code tables through the same add, edit, duplicate and missing-row tests, and checks
 * separately how a salesperson's commission typed as text is stored. codeTables() describes each
 * table once, with a pointer to the server method that posts it, and addTables() turns that list
 * into test rows. The test bodies build an in-memory record from a value map, post it through the
 * pointer, and read the table and the lock table back from the database.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/Posting.h"

using CodePosting = QString (clsServer::*)(QString&, int, const Recordset&);

// One code table: its posting, where it keeps its rows, and what its form sends.
struct CodeTable {
    // Lets one test body call a different server method for each table. It must be set before
    // post() is used, since calling through a null member pointer is undefined.
    CodePosting post = nullptr;
    // firstNumber is what the server should hand out for the first automatic number in the table.
    QString table, caption, form, firstNumber;
    // The keys serve twice: as field names in the posted record and as column names when the row
    // is read back.
    QVariantMap added, edited;
};

// QTest keeps column values in QVariant, which needs this declaration. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(CodeTable)

namespace {

// The C++ type of the value picks the field type, so 30 gives an Integer field and 2.0 a Double;
// writing 2 instead would change what is posted.
FieldDef fieldFor(const QString& name, const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
            return {name, FieldType::Integer, 0};
        case QMetaType::Double:
            return {name, FieldType::Double, 0};
        default:
            return {name, FieldType::Text, 255};
    }
}

Recordset record(const QVariantMap& values) {
    FieldList fields;
    // The fields must all be known before the recordset is created, hence one pass for them and a
    // second for the values.
    for (auto it = values.begin(); it != values.end(); ++it)
        fields << fieldFor(it.key(), it.value());
    Recordset rs = Recordset::inMemory(fields);
    rs.addNew();
    for (auto it = values.begin(); it != values.end(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
    return rs;
}

QList<CodeTable> codeTables() {
    CodeTable shipCode{&clsServer::Update_ShipCode,
                       QStringLiteral("shipvia"),
                       QStringLiteral("Ship Code"),
                       QStringLiteral("Ship Code Maintenance"),
                       QStringLiteral("SV00001"),
                       {{QStringLiteral("uname"), QStringLiteral("UPS Ground")},
                        {QStringLiteral("defaultups"), 3}},
                       {{QStringLiteral("uname"), QStringLiteral("UPS Next Day")},
                        {QStringLiteral("defaultups"), 1}}};
    CodeTable remark{&clsServer::Update_RemarkCode,
                     QStringLiteral("soremark"),
                     QStringLiteral("Remark Code"),
                     QStringLiteral("Remark Code Maintenance"),
                     QStringLiteral("RM00001"),
                     // A remark of the full 255 characters is kept whole.
                     {{QStringLiteral("uname"), QString(255, QLatin1Char('r'))}},
                     {{QStringLiteral("uname"), QStringLiteral("Thank you for your order")}}};
    // Term numbers have four digits after the prefix, where the other three tables have five.
    CodeTable term{&clsServer::Update_Term,
                   QStringLiteral("terms"),
                   QStringLiteral("Term Code"),
                   QStringLiteral("Term Code Maintenance"),
                   QStringLiteral("TM0001"),
                   {{QStringLiteral("uname"), QStringLiteral("2% 10 Net 30")},
                    {QStringLiteral("Option"), QStringLiteral("0")},
                    {QStringLiteral("tdays"), 30},
                    {QStringLiteral("ddays"), 10},
                    {QStringLiteral("dc"), 2.0}},
                   {{QStringLiteral("uname"), QStringLiteral("Net 45")},
                    {QStringLiteral("Option"), QStringLiteral("0")},
                    {QStringLiteral("tdays"), 45},
                    {QStringLiteral("ddays"), 0},
                    {QStringLiteral("dc"), 0.0}}};
    const QVariantMap person = {{QStringLiteral("uname"), QStringLiteral("Dana Reyes")},
                                {QStringLiteral("Address"), QStringLiteral("4 Elm St")},
                                {QStringLiteral("City"), QStringLiteral("Dover")},
                                {QStringLiteral("St"), QStringLiteral("DE")},
                                {QStringLiteral("Zip"), QStringLiteral("19901")},
                                {QStringLiteral("Commission"), 4.5},
                                {QStringLiteral("Contact"), QStringLiteral("office")},
                                {QStringLiteral("ssn"), QStringLiteral("000-00-0000")},
                                {QStringLiteral("Phone"), QStringLiteral("555-0100")},
                                {QStringLiteral("Fax"), QStringLiteral("555-0101")},
                                {QStringLiteral("cellular"), QStringLiteral("555-0102")},
                                {QStringLiteral("Email"), QStringLiteral("dana@example.com")},
                                {QStringLiteral("FirstContact"), QStringLiteral("Lee")},
                                {QStringLiteral("EmergencyContact"), QStringLiteral("Sam")},
                                {QStringLiteral("BirthDate"), QStringLiteral("01/02/1980")}};
    // Only two values differ from person; the rest are sent again and must come through the edit
    // unchanged.
    QVariantMap moved = person;
    moved[QStringLiteral("City")] = QStringLiteral("Newark");
    moved[QStringLiteral("Commission")] = 5.25;
    CodeTable salesperson{&clsServer::Update_Salesperson,
                          QStringLiteral("employee"),
                          QStringLiteral("Salesperson No"),
                          QStringLiteral("Salesperson Maintenance"),
                          QStringLiteral("SP00001"),
                          person,
                          moved};
    // Salesperson has to stay last, because salespersonCommission() picks it with last().
    return {shipCode, remark, term, salesperson};
}

}  // namespace

class TestCodeTables : public QObject, private ServerFixture {
    Q_OBJECT

    QString post(const CodeTable& t, QString& number, int flag, const QVariantMap& values) {
        // The brackets are needed because a call binds tighter than ->*. number goes by reference,
        // so the server can replace it with the one it assigns; flag is 1 to add and 2 to edit.
        return (m_server.get()->*t.post)(number, flag, record(values));
    }

    QString lock(const CodeTable& t, const QString& number) {
        return m_server->Sets_Lock(t.table, t.caption, t.form, number, 1, QStringLiteral("PC1"),
                                   QStringLiteral("ANN"));
    }

    void compareRow(const CodeTable& t, const QString& number, const QVariantMap& values) {
        // A table name cannot be bound as a parameter, so it is joined into the text, while the
        // number is bound.
        const Recordset row = db().query(
            QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" WHERE uid = ?"),
            {number});
        QCOMPARE(row.recordCount(), 1);
        // Comparing as text ignores the type the database returns: a posted 2.0 and a stored
        // integer 2 both read "2". A failed check leaves only this helper, and the calling test
        // carries on.
        for (auto it = values.begin(); it != values.end(); ++it)
            QCOMPARE(row.value(it.key()).toString(), it.value().toString());
    }

    static void addTables() {
        QTest::addColumn<CodeTable>("t");
        for (const CodeTable& t : codeTables())
            QTest::newRow(qPrintable(t.table)) << t;
    }

private slots:
    void init() { openDatabaseAndServer(); }

    void cleanup() { closeAll(); }

    void addThenEditReleasingTheLock_data() { addTables(); }

    void addThenEditReleasingTheLock() {
        QFETCH(CodeTable, t);
        // Asks the server to choose the number, which it writes back into this variable.
        QString number = Posting::kAutoNo;
        QCOMPARE(post(t, number, 1, t.added), QString());
        QCOMPARE(number, t.firstNumber);
        compareRow(t, number, t.added);

        // Taking the lock first gives the edit something to release; without it the final count of
        // 0 would prove nothing.
        QCOMPARE(lock(t, number), QString());
        QCOMPARE(post(t, number, 2, t.edited), QString());
        compareRow(t, number, t.edited);
        // Another workstation may edit the code at once.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void typedCodeThatExists_data() { addTables(); }

    void typedCodeThatExists() {
        QFETCH(CodeTable, t);
        QString number = QStringLiteral("NET30");
        QCOMPARE(post(t, number, 1, t.added), QString());
        // Differs from the stored code only in case and must still count as the same one. The
        // edited values go with it, so an overwrite would show in compareRow().
        number = QStringLiteral("net30");
        const QString answer = post(t, number, 1, t.edited);
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
        // The caption, such as "Term Code", has to occur exactly three times in the message.
        QCOMPARE(answer.count(t.caption), 3);
        compareRow(t, QStringLiteral("NET30"), t.added);
    }

    void editOfARemovedCodeKeepsTheLock_data() { addTables(); }

    void editOfARemovedCodeKeepsTheLock() {
        QFETCH(CodeTable, t);
        // No such code exists, yet it can be locked. The quote checks that both the lock and the
        // edit cope with one in a number.
        QString number = QStringLiteral("O'X");
        QCOMPARE(lock(t, number), QString());
        QCOMPARE(post(t, number, 2, t.edited), Posting::kNotFoundUpdate);
        // The failed edit must not add the row, and unlike a successful one it leaves the lock in
        // place.
        QCOMPARE(m_tdb->count(t.table, QStringLiteral("uid = ?"), {number}), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void salespersonCommission_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("number") << "12.5" << 12.5;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }

    void salespersonCommission() {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QVariantMap values = codeTables().last().added;
        // Replaces the double 4.5 with a string, so fieldFor() makes this a Text field. Text that
        // is no number, or empty, is stored as 0 and the posting still succeeds.
        values[QStringLiteral("Commission")] = typed;
        QString number = QStringLiteral("SP9");
        QCOMPARE(m_server->Update_Salesperson(number, 1, record(values)), QString());
        QCOMPARE(db().query(QStringLiteral("SELECT commission FROM employee WHERE uid = 'SP9'"))
                     .toDouble(u"commission"),
                 stored);
    }
};

QTEST_GUILESS_MAIN(TestCodeTables)
#include "tst_codetables.moc"
