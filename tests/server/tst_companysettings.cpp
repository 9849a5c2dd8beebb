/*
 * Changes the company header and the credit override password through the server as several users,
 * then reads back what the database holds. An update answers with an empty text when it is done
 * and with a message when it is refused, and the tests compare that answer in full. init() gives
 * each test an open database with three users of different standing, and cleanup() closes
 * everything again.
 */
#include <QTest>

#include "ServerFixture.h"
#include "base/CompanyInfo.h"
#include "base/Passwords.h"

// The company's own settings as the posting library keeps them: the company header, left as
// the one row every reader takes, and the credit override password, stored hashed; both by a
// user of level ADMIN only.
class TestCompanySettings : public QObject, private ServerFixture {
    Q_OBJECT

    static CompanyInfo entered() {
        // Five different values, so that two fields stored in each other's place show up in
        // compare().
        return {QStringLiteral("Harbor Supply Co."), QStringLiteral("12 Quay Street"),
                QStringLiteral("Portland, ME 04101"), QStringLiteral("207-555-0100"),
                QStringLiteral("207-555-0101")};
    }
    // A failed QCOMPARE returns from this helper only; the test is marked as failed, but its
    // remaining lines still run.
    static void compare(const CompanyInfo& got, const CompanyInfo& expected) {
        QCOMPARE(got.name, expected.name);
        QCOMPARE(got.address1, expected.address1);
        QCOMPARE(got.address2, expected.address2);
        QCOMPARE(got.tel, expected.tel);
        QCOMPARE(got.fax, expected.fax);
    }
    int headerRows() { return m_tdb->count(QStringLiteral("companyinfo")); }
    // Besides the administrator ANN the server signs in as.
    void addUsers() {
        // BOB has the right word in the wrong case and CAL another level; ZED is left out on
        // purpose, as the unknown user.
        exec(
            QStringLiteral("INSERT INTO userinfo (uid, uname, slevel) VALUES ('BOB', 'Bob', "
                           "'admin'), ('CAL', 'Cal', 'CLERK')"));
    }

private slots:
    void init() {
        // Opened first, since addUsers() writes into this database.
        openDatabaseAndServer();
        addUsers();
    }
    void cleanup() { closeAll(); }

    // Whatever rows the table held, one row is left, and it is the one the readers take.
    void headerSaved_data() {
        // A statement to run before the update; empty means the new database is taken as it is.
        QTest::addColumn<QString>("before");
        QTest::newRow("the placeholder row") << QString();
        QTest::newRow("no row") << QStringLiteral("DELETE FROM companyinfo");
        // Aardvark sorts before both the placeholder and Harbor Supply Co., so if its row were
        // left, the readers would take it instead of the entered one.
        QTest::newRow("two rows") << QStringLiteral(
            "INSERT INTO companyinfo (CompanyName, address1) VALUES ('Aardvark', 'x')");
    }

    void headerSaved() {
        QFETCH(QString, before);
        if (!before.isEmpty())
            exec(before);
        QCOMPARE(m_server->Update_CompanyInfo(QStringLiteral("ANN"), entered()), QString());
        QCOMPARE(headerRows(), 1);
        compare(readCompanyInfo(db()), entered());
        // The same reading through the server's text query, so both ways in are seen to give the
        // entered header.
        compare(
            readCompanyInfo([this](const QString& sql) { return m_server->Get_sqlResult(sql); }),
            entered());
        // The update has to end its own transaction, since one left open would hold its changes
        // back from other connections.
        QVERIFY(!m_server->connection().inTransaction());
    }

    void creditPasswordStoredHashed() {
        // While no password has been set, an empty entry must not pass as the right one.
        QVERIFY(!m_server->Verify_rtPassword(QString()));
        // A first password to be replaced, so that the single row and the refusal of "Old one"
        // below mean something.
        QCOMPARE(m_server->Update_CreditPassword(QStringLiteral("ANN"), QStringLiteral("Old one")),
                 QString());
        QCOMPARE(
            m_server->Update_CreditPassword(QStringLiteral("ANN"), QStringLiteral("Let Me In  ")),
            QString());
        const Recordset stored = rows(QStringLiteral("SELECT rtpassword FROM rtpassword"));
        QCOMPARE(stored.recordCount(), 1);
        QVERIFY(Passwords::isHash(stored.text(u"rtpassword")));
        // Searched without the two trailing blanks, so a plain text stored trimmed would be found
        // as well.
        QVERIFY(!stored.text(u"rtpassword").contains(QStringLiteral("Let Me In")));
        // The trailing blanks belong to the password, and so does the case: the next two entries
        // differ in just one of these and are refused.
        QVERIFY(m_server->Verify_rtPassword(QStringLiteral("Let Me In  ")));
        QVERIFY(!m_server->Verify_rtPassword(QStringLiteral("Let Me In")));
        QVERIFY(!m_server->Verify_rtPassword(QStringLiteral("let me in  ")));
        QVERIFY(!m_server->Verify_rtPassword(QStringLiteral("Old one")));
        // Empty although a password is stored, so not even the hash is given out.
        QCOMPARE(m_server->Get_rtPassword(), QString());
        QVERIFY(!m_server->connection().inTransaction());
    }

    // Any level but "ADMIN" in exactly these letters, or an unknown user, is refused and
    // nothing changes.
    void nonAdministratorRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::newRow("admin in lower case") << "BOB";
        QTest::newRow("another level") << "CAL";
        QTest::newRow("unknown user") << "ZED";
    }

    void nonAdministratorRefused() {
        QFETCH(QString, user);
        // Set by ANN first, so that a refused change has a password to leave in place.
        QCOMPARE(m_server->Update_CreditPassword(QStringLiteral("ANN"), QStringLiteral("Kept")),
                 QString());
        const CompanyInfo placeholder = readCompanyInfo(db());
        QCOMPARE(m_server->Update_CompanyInfo(user, entered()),
                 QStringLiteral("Only User(s) with ADMIN right can change the company "
                                "information!"));
        QCOMPARE(m_server->Update_CreditPassword(user, QStringLiteral("Taken")),
                 QStringLiteral("Only User(s) with ADMIN right can change the credit override "
                                "password!"));
        QCOMPARE(headerRows(), 1);
        compare(readCompanyInfo(db()), placeholder);
        // Confirms that the header compared above was the placeholder and not one already changed.
        QCOMPARE(placeholder.name, QStringLiteral("Your Company Name"));
        QVERIFY(m_server->Verify_rtPassword(QStringLiteral("Kept")));
        QVERIFY(!m_server->Verify_rtPassword(QStringLiteral("Taken")));
        QVERIFY(!m_server->connection().inTransaction());
    }

    // The empty database's ADMIN level holds the right of the company settings screen.
    void adminHoldsTheRight() {
        const Recordset right = rows(QStringLiteral(
            "SELECT uname, edr, vwr FROM userright WHERE slevel = 'ADMIN' AND uid = '54'"));
        // Exactly one row: a missing right and a doubled one both fail here.
        QCOMPARE(right.recordCount(), 1);
        QCOMPARE(right.text(u"uname"), QStringLiteral("Company Information"));
        QCOMPARE(right.toInt(u"edr"), 1);
        QCOMPARE(right.toInt(u"vwr"), 1);
    }
};

// No window is opened, so an application without a user interface is enough.
QTEST_GUILESS_MAIN(TestCompanySettings)
#include "tst_companysettings.moc"
