/*
 * Checks the text with which the server answers when a user asks for a form: empty for an ADMIN,
 * VRW or PWR by the stored rights, or one of two refusals. The users and rights are written once,
 * and a table of cases puts its questions to Gettf_UserRight; that call changes nothing, so the
 * cases share one database. A last test takes the rights table away in a database of its own and
 * expects the error as text.
 */
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "base/Passwords.h"
#include "server/schema/Schema.h"

namespace {

// Compared word for word with the server's answer, so a change of wording there has to be made
// here too.
const QString kNoRight = QStringLiteral("This User doesn't have the right for this transaction !");

// Takes its fields from the userinfo table of the schema, so the record has the shape of a stored
// row. The password goes in as typed.
Recordset userRecord(const QString& name, const QString& level, const QString& password) {
    Recordset r = Recordset::inMemory(schema::findTable(u"userinfo")->fields());
    r.addNew();
    r.setValue(u"uname", name);
    r.setValue(u"slevel", level);
    r.setValue(u"password", password);
    r.update();
    return r;
}

}  // namespace

class TestRights : public QObject, private ServerFixture {
    Q_OBJECT

    void addUser(QString id, const QString& level, const QString& password) {
        // A failing QCOMPARE returns from this helper only: the test is marked as failed, but the
        // caller goes on with its next line.
        QCOMPARE(m_server->Update_UserID(id, 1, userRecord(id, level, password)), QString());
    }

    // The form id is stored in the uid column. The rights come as QVariant so that a case can
    // store NULL, which must count as no right.
    void addRight(const QString& level, const QString& formId, const QVariant& vwr,
                  const QVariant& pwr) {
        db().execute(
            QStringLiteral("INSERT INTO userright (slevel, uid, vwr, pwr) VALUES (?, ?, ?, ?)"),
            {level, formId, vwr, pwr});
    }

private slots:
    // The check only reads, so every case works on one database.
    void initTestCase() {
        openDatabase();
        startServer();
        // Added through the server, so the password is stored the way the sign-on check expects
        // it; a row written by SQL has to see to that itself.
        addUser(QStringLiteral("BOSS"), QStringLiteral("ADMIN"), QStringLiteral("Secret1"));
        addUser(QStringLiteral("LOWER"), QStringLiteral("admin"), QStringLiteral("pw"));
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK"), QStringLiteral("clerk"));
        addUser(QStringLiteral("O'NEIL"), QStringLiteral("CLERK"), QStringLiteral("x"));
        // A row written by other means, without a password.
        db().execute(
            QStringLiteral("INSERT INTO userinfo (uid, slevel, password) VALUES ('BARE', "
                           "'ADMIN', NULL)"));
        const QVariant null;
        addRight(QStringLiteral("CLERK"), QStringLiteral("13"), 1, 0);
        addRight(QStringLiteral("CLERK"), QStringLiteral("14"), 0, 1);
        addRight(QStringLiteral("CLERK"), QStringLiteral("15"), 1, 1);
        addRight(QStringLiteral("CLERK"), QStringLiteral("16"), 0, 0);
        addRight(QStringLiteral("CLERK"), QStringLiteral("17"), null, null);
        addRight(QStringLiteral("CLERK"), QStringLiteral("R'X"), 1, 0);
        // Right ids the level ADMIN has no row of (the database compares levels without
        // regard to case).
        addRight(QStringLiteral("admin"), QStringLiteral("60"), 0, 1);
    }

    void cleanupTestCase() { closeAll(); }

    void answers_data() {
        // Literals streamed into a row are stored as QString, which is what the columns are
        // declared as.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("formId");
        QTest::addColumn<QString>("expected");
        const QString refused = Passwords::kSignOnRefused;
        // Form 99 has no row for any level, so the empty answer shows that ADMIN needs none. The
        // password matches without regard to case.
        QTest::newRow("ADMIN, password in other case, form without rows") << "BOSS"
                                                                          << "sECRET1"
                                                                          << "99" << QString();
        QTest::newRow("ADMIN, wrong password") << "BOSS"
                                               << "Secret2"
                                               << "99" << refused;
        QTest::newRow("ADMIN, empty password") << "BOSS"
                                               << ""
                                               << "99" << refused;
        QTest::newRow("level admin is not ADMIN: its row decides") << "LOWER"
                                                                   << "PW"
                                                                   << "60"
                                                                   << "PWR";
        QTest::newRow("level admin without a row") << "LOWER"
                                                   << "pw"
                                                   << "99" << kNoRight;
        QTest::newRow("view right") << "CLERK"
                                    << "CLERK"
                                    << "13"
                                    << "VRW";
        QTest::newRow("override right only") << "CLERK"
                                             << "clerk"
                                             << "14"
                                             << "PWR";
        // Shows the order of the tests: with both flags set the view right is reported, and PWR
        // only when vwr is 0.
        QTest::newRow("view right wins over override") << "CLERK"
                                                       << "clerk"
                                                       << "15"
                                                       << "VRW";
        QTest::newRow("neither right") << "CLERK"
                                       << "clerk"
                                       << "16" << kNoRight;
        QTest::newRow("rights not set") << "CLERK"
                                        << "clerk"
                                        << "17" << kNoRight;
        QTest::newRow("no row for the form") << "CLERK"
                                             << "clerk"
                                             << "99" << kNoRight;
        QTest::newRow("user id in other case") << "clerk"
                                               << "clerk"
                                               << "13"
                                               << "VRW";
        QTest::newRow("apostrophes in user and form id") << "O'NEIL"
                                                         << "x"
                                                         << "R'X"
                                                         << "VRW";
        QTest::newRow("wrong password") << "CLERK"
                                        << "clerc"
                                        << "13" << refused;
        // The same answer as for a wrong password, so the caller cannot tell from it whether the
        // user id exists.
        QTest::newRow("unknown user id") << "NOBODY"
                                         << "clerk"
                                         << "13" << refused;
        // The level is ADMIN and the empty entry resembles the missing password, yet the answer is
        // the refusal: the password is judged before the level.
        QTest::newRow("no stored password never matches") << "BARE"
                                                          << ""
                                                          << "99" << refused;
    }

    void answers() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, formId);
        QFETCH(QString, expected);
        QCOMPARE(m_server->Gettf_UserRight(user, password, formId), expected);
    }

    void failureGivesTheErrorText() {
        // Uses its own database, since dropping the table would break the cases that share the
        // other one.
        TestDatabase tdb;
        tdb.db().execute(QStringLiteral("DROP TABLE userright"));
        // Written by SQL, so the row must hold the hash itself for the sign-on to pass. The level
        // is not ADMIN, because an ADMIN is answered without a rights row and might not need the
        // dropped table.
        tdb.db().execute(QStringLiteral("INSERT INTO userinfo (uid, slevel, password) VALUES "
                                        "('CLERK', 'CLERK', ?)"),
                         {Passwords::hash(QStringLiteral("pw"), Passwords::Case::Ignore)});
        clsServer server;
        server.setDataSource(tdb.dataSource());
        ScriptedNotifier notifier;
        const QString answer = server.Gettf_UserRight(QStringLiteral("CLERK"), QStringLiteral("pw"),
                                                      QStringLiteral("1"));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        // An empty log: the error comes back only as the answer.
        QVERIFY(notifier.log().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
