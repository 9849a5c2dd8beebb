/*
 * Runs one set of posting tests against two credit card registers, the customers' and the
 * company's. Each data row carries a Register holding the posting method, the table and the first
 * number expected, so a test body is written once and branches only where customer columns are
 * involved. A test builds a card record, posts it through the method pointer and reads the row
 * back by its register number. The database and the server are opened before each data row and
 * closed after it, so numbering starts afresh every time.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/Posting.h"

using CardPosting = QString (clsServer::*)(QString&, int, const Recordset&);

// What differs between the two registers. firstNumber is the number the server must give when a
// card is added with kAutoNo to an empty table.
struct Register {
    CardPosting post = nullptr;
    QString table, firstNumber;
    bool customer;
};

// Lets addColumn and QFETCH carry a Register through the test table. The macro has to stand at
// global scope, so the struct is declared before the unnamed namespace.
Q_DECLARE_METATYPE(Register)

namespace {

Register customerCards() {
    return {&clsServer::Update_CreditCard, QStringLiteral("ccinfo"), QStringLiteral("CC00001"),
            true};
}

Register companyCards() {
    return {&clsServer::Update_CompanyCreditCard, QStringLiteral("companyccinfo"),
            QStringLiteral("CCC00001"), false};
}

// The card as the card forms hand it over.
Recordset card(const Register& r, const QString& cardNo, const QString& memo) {
    // transnum is declared but left unfilled: the register number travels separately, as the
    // posting's first argument.
    FieldList fields = {{QStringLiteral("transnum"), FieldType::Text, 10}};
    if (r.customer)
        fields << FieldDef{QStringLiteral("custno"), FieldType::Text, 10}
               << FieldDef{QStringLiteral("custname"), FieldType::Text, 35};
    fields << FieldDef{QStringLiteral("paysubtype"), FieldType::Text, 10}
           << FieldDef{QStringLiteral("cardno"), FieldType::Text, 30}
           << FieldDef{QStringLiteral("cardholder"), FieldType::Text, 30}
           << FieldDef{QStringLiteral("expdate"), FieldType::Text, 10}
           << FieldDef{QStringLiteral("Memo"), FieldType::Text, 30};
    Recordset rs = Recordset::inMemory(fields);
    rs.addNew();
    if (r.customer) {
        rs.setValue(u"custno", QStringLiteral("C00001"));
        // The apostrophes here and in the cardholder would end a quoted SQL literal early, so
        // reading them back shows that the values pass through whole.
        rs.setValue(u"custname", QStringLiteral("O'Neil Supply"));
    }
    rs.setValue(u"paysubtype", QStringLiteral("VISA"));
    rs.setValue(u"cardno", cardNo);
    rs.setValue(u"cardholder", QStringLiteral("PAT O'NEIL"));
    rs.setValue(u"expdate", QStringLiteral("09/29"));
    rs.setValue(u"Memo", memo);
    rs.update();
    return rs;
}

}  // namespace

class TestCreditCards : public QObject, private ServerFixture {
    Q_OBJECT

    QString post(const Register& r, QString& number, int flag, const Recordset& rec) {
        // number goes by reference because an add with kAutoNo writes the assigned number back
        // into it. Flag 1 adds a card, 2 changes a stored one. The raw pointer is needed because
        // the call goes through a pointer to member.
        return (m_server.get()->*r.post)(number, flag, rec);
    }

    Recordset stored(const Register& r, const QString& number) {
        // A placeholder can stand for a value but not for a table name, so the table is joined
        // into the text and only the number is bound.
        return db().query(
            QStringLiteral("SELECT * FROM ") + r.table + QStringLiteral(" WHERE transnum = ?"),
            {number});
    }

    static void addRegisters() {
        QTest::addColumn<Register>("r");
        QTest::newRow("customer card") << customerCards();
        QTest::newRow("company card") << companyCards();
    }

private slots:
    void init() { openDatabaseAndServer(); }

    void cleanup() { closeAll(); }

    // Whatever number arrives, only its first and last four characters are kept.
    void cardNumberStoredMasked_data() {
        QTest::addColumn<Register>("r");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("kept");
        // A masked number is twelve characters long and so falls under the masking rule again; it
        // must come out unchanged, or each save would alter it.
        const QList<std::pair<const char*, const char*>> numbers = {
            {"4111111111111111", "4111XXXX1111"},     // a full number, unmasked
            {"4111XXXX1111", "4111XXXX1111"},         // masked by the form already
            {"4111 1111 1111 1111", "4111XXXX1111"},  // typed with spaces
            {"123456789", "1234XXXX6789"},            // nine characters: masked
            {"12345678", "12345678"},                 // eight: kept as typed
            {"", ""}};
        // Two registers times six numbers make twelve rows; the table name in the row name keeps
        // them apart.
        for (const Register& r : {customerCards(), companyCards()})
            for (const auto& [sent, kept] : numbers)
                QTest::newRow(qPrintable(r.table + QStringLiteral(" ") + QString::fromLatin1(sent)))
                    << r << QString::fromLatin1(sent) << QString::fromLatin1(kept);
    }

    void cardNumberStoredMasked() {
        QFETCH(Register, r);
        QFETCH(QString, sent);
        QFETCH(QString, kept);
        QString number = Posting::kAutoNo;
        QCOMPARE(post(r, number, 1, card(r, sent, QStringLiteral("corporate card"))), QString());
        // Holds because the table is empty at the start of each row.
        QCOMPARE(number, r.firstNumber);
        QCOMPARE(stored(r, number).text(u"cardno"), kept);

        // Saving the card again, unmasked, still stores it masked.
        QCOMPARE(post(r, number, 2, card(r, sent, QStringLiteral("renewed"))), QString());
        const Recordset row = stored(r, number);
        QCOMPARE(row.text(u"cardno"), kept);
        QCOMPARE(row.text(u"memo"), QStringLiteral("renewed"));
        // Flag 2 rewrote the row instead of adding a second one.
        QCOMPARE(m_tdb->count(r.table), 1);
        QCOMPARE(db().query(QStringLiteral("SELECT count(*) AS n FROM ") + r.table +
                                QStringLiteral(" WHERE cardno = ?"),
                            {QStringLiteral("4111111111111111")})
                     .toInt(u"n"),
                 0);
    }

    void cardKeepsWhatTheFormSent_data() { addRegisters(); }

    void cardKeepsWhatTheFormSent() {
        QFETCH(Register, r);
        QString number = Posting::kAutoNo;
        QCOMPARE(post(r, number, 1,
                      card(r, QStringLiteral("5500000000000004"), QStringLiteral("fuel only"))),
                 QString());
        const Recordset row = stored(r, number);
        QCOMPARE(row.text(u"paysubtype"), QStringLiteral("VISA"));
        QCOMPARE(row.text(u"cardholder"), QStringLiteral("PAT O'NEIL"));
        QCOMPARE(row.text(u"expdate"), QStringLiteral("09/29"));
        QCOMPARE(row.text(u"memo"), QStringLiteral("fuel only"));
        // Only the customer record has this column.
        if (r.customer)
            QCOMPARE(row.text(u"custname"), QStringLiteral("O'Neil Supply"));
    }

    void refusals_data() { addRegisters(); }

    void refusals() {
        QFETCH(Register, r);
        QString number = QStringLiteral("R-1");
        // Eight characters are stored unmasked, so the last check can tell this card from the
        // refused 87654321 by plain comparison.
        QCOMPARE(post(r, number, 1, card(r, QStringLiteral("12345678"), QString())), QString());
        const QString duplicate =
            post(r, number, 1, card(r, QStringLiteral("87654321"), QString()));
        QVERIFY2(duplicate.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(duplicate));
        // The whole duplicate text names the register number three times, in the posting's own
        // wording, with a dot after Info.
        QCOMPARE(duplicate.count(QStringLiteral("Credit Card Info. Register No.")), 3);

        // No card was stored under R-9, so the update finds no row.
        QString gone = QStringLiteral("R-9");
        QCOMPARE(post(r, gone, 2, card(r, QStringLiteral("87654321"), QString())),
                 Posting::kNotFoundUpdate);

        // The edit lock of another workstation, taken over after 31 minutes, refuses the save
        // under the lock's own name for the key.
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        m_server->Sets_Lock(r.table, QStringLiteral("Credit Card Info Register No."),
                            QStringLiteral("Credit Card Info. Maintenance"), number, 1,
                            QStringLiteral("PC1"), QStringLiteral("ANN"));
        // 31 * 60 = 1860 seconds, the same step the test clock takes from 9:00 to 9:31.
        ageLocksWithoutLeases(31 * 60);
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 31)));
        // The answer is not looked at here; that BOB took the lock over shows in the refusal
        // below.
        m_server->Sets_Lock(r.table, QStringLiteral("Credit Card Info Register No."),
                            QStringLiteral("Credit Card Info. Maintenance"), number, 1,
                            QStringLiteral("PC2"), QStringLiteral("BOB"));
        const QString refused = post(r, number, 2, card(r, QStringLiteral("87654321"), QString()));
        // No dot after Info: this is the label handed to Sets_Lock, not the posting's own.
        QVERIFY2(refused.startsWith(QStringLiteral("Credit Card Info Register No.: 'R-1'")),
                 qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("by User 'BOB' on Machine : 'PC2'")),
                 qPrintable(refused));
        QCOMPARE(stored(r, number).text(u"cardno"), QStringLiteral("12345678"));
    }
};

QTEST_GUILESS_MAIN(TestCreditCards)
#include "tst_creditcards.moc"
