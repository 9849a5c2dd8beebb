/*
 * Tests users, security levels with their rights, and stored passwords through the server, and the
 * upgrades an older database gets when a program opens it. Helpers build in-memory records to hand
 * to the server's save calls, and the tests then read the tables back to see what was written or
 * left alone. An empty answer from a save means success; otherwise it is the text for the user.
 * The database of each test already holds the administrator ANN and the level ADMIN, so counts
 * include them. The password helpers pick the kind by its position in kPasswordKinds, so that
 * order must stay.
 */
#include <sodium.h>

#include <QProcess>
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "base/Passwords.h"
#include "server/Posting.h"
#include "server/schema/Schema.h"

namespace {

// An empty record set with the table's columns, taken from the schema so that it follows any
// change there. The table must be one the schema knows, because the result of the lookup is
// dereferenced at once.
Recordset blankOf(const char* table) {
    return Recordset::inMemory(schema::findTable(QString::fromLatin1(table))->fields());
}

// The password field takes any length: the screen's box holds a few characters, the server
// takes a password of any length.
Recordset userRecord(const QString& level, const QVariant& password) {
    // This is a copy of the field list, so lifting the size of the password field leaves the
    // schema itself as it is. A null password stands for one that was not typed, which on an edit
    // keeps the stored password.
    FieldList fields = schema::findTable(u"userinfo")->fields();
    for (FieldDef& f : fields) {
        if (f.name.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            f.size = 0;
    }
    Recordset r = Recordset::inMemory(fields);
    r.addNew();
    r.setValue(u"uname", QStringLiteral("Ann Example"));
    r.setValue(u"slevel", level);
    r.setValue(u"password", password);
    r.update();
    return r;
}

// The header row of a level, the first of the two record sets Update_UserRight takes; the rights
// lines are the second.
Recordset levelHeader(const QString& level) {
    Recordset r = blankOf("usersecuritytable");
    r.addNew();
    r.setValue(u"uid", level);
    r.setValue(u"uname", QStringLiteral("Counter staff"));
    r.setValue(u"inputdate", QStringLiteral("06/02/2025"));
    r.setValue(u"userid", QStringLiteral("ANN"));
    r.update();
    return r;
}

// Adds one right to the lines of a level. The name is "Screen " and the id, which the refusal of a
// right given twice quotes back, so a test can tell which of two lines is meant. The flags adr,
// edr and vdr are 0; tests vary vwr and pwr.
void addRightLine(Recordset& lines, const QString& level, const QString& id, int vwr, int pwr) {
    lines.addNew();
    lines.setValue(u"uid", id);
    lines.setValue(u"uname", QStringLiteral("Screen ") + id);
    lines.setValue(u"slevel", level);
    for (const char* flag : {"adr", "edr", "vdr"})
        lines.setValue(QString::fromLatin1(flag), 0);
    lines.setValue(u"vwr", vwr);
    lines.setValue(u"pwr", pwr);
    lines.update();
}

// The three kinds of stored password, by the operations that save and check them.
const QStringList kPasswordKinds = {QStringLiteral("credit override"),
                                    QStringLiteral("minimum price override"),
                                    QStringLiteral("user")};

// A hash as the version before made it, for the kind: libsodium over the UTF-8 of what it kept
// of the text handed in (half a surrogate pair became '?'), trailing blanks cut for the
// override passwords, in upper case for users.
QString earlierHash(const QString& kind, QString saved) {
    // Only the space character is cut here, so a trailing tab would stay in the hash. A user's
    // text keeps its blanks.
    if (kind != QLatin1String("user")) {
        while (saved.endsWith(u' '))
            saved.chop(1);
    }
    // Upper case is applied before the conversion to bytes, so a user's "pw" and "PW" give the
    // same input to the hash. The conversion turns a lone surrogate into '?'.
    const QByteArray bytes = (kind == QLatin1String("user") ? saved.toUpper() : saved).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // sodium_init() answers 1 when the library was initialised before, so only a negative result
    // is a failure. The hash call fails if it cannot get the memory it needs. Either failure
    // returns an empty text, and the test checks the result with Passwords::isHash before storing
    // it.
    if (sodium_init() < 0 ||
        crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The output is a NUL-terminated ASCII string that carries its own salt and cost settings, so
    // nothing else has to be stored to check a password against it.
    return QString::fromLatin1(out);
}

// The two answers a save gives for a text that cannot be a password; passwordsComparedAsSaved
// compares them word for word.
const QString kBlankRefused = QStringLiteral("The password cannot be empty or blanks only!");
const QString kCharacterRefused = QStringLiteral(
    "The password contains an invalid character (a NUL or half of a surrogate pair)!");

}  // namespace

class TestUsers : public QObject, private ServerFixture {
    Q_OBJECT

    const QDateTime m_now{QDate(2025, 6, 2), QTime(9, 30, 0)};

    // The id is matched as written here, so tests pass it in the letters in which it was saved.
    Recordset storedUser(const QString& id) {
        return db().query(QStringLiteral("SELECT * FROM userinfo WHERE uid = ?"), {id});
    }

    // Sorting by uid, a text column, gives the tests a fixed order to step through: 13, 14, 20,
    // and 13 before a name such as dailysummary.
    Recordset storedRights(const QString& level) {
        return db().query(QStringLiteral("SELECT * FROM userright WHERE slevel = ? ORDER BY uid"),
                          {level});
    }

    // Takes an edit lock for the given workstation and user; an empty answer means it was got. The
    // caption and form are placeholders, so a test that checks the text naming them calls
    // Sets_Lock itself.
    QString lock(const QString& table, const QString& key, const QString& pc, const QString& user) {
        return m_server->Sets_Lock(table, QStringLiteral("key"), QStringLiteral("form"), key, 1, pc,
                                   user);
    }

    // Flag 1 adds a user and 2 edits one. The id is taken by value, so a number drawn by the
    // server would be lost here; autoNumberedUser calls Update_UserID itself for that reason.
    QString saveUser(QString id, int flag, const QString& level, const QVariant& password) {
        return m_server->Update_UserID(id, flag, userRecord(level, password));
    }

    // The password of the kind saved as the screens save it, by ANN (an administrator) for
    // the override passwords, as the new user CAL's.
    QString savePassword(const QString& kind, const QString& password) {
        // ANN is named because the save of an override password checks who asks for it. The last
        // branch always adds CAL, so it works once per test: a second call would meet the user
        // already there.
        if (kind == kPasswordKinds[0])
            return m_server->Update_CreditPassword(QStringLiteral("ANN"), password);
        if (kind == kPasswordKinds[1])
            return m_server->Update_OverridePassword(QStringLiteral("ANN"), password);
        return saveUser(QStringLiteral("CAL"), 1, QStringLiteral("CLERK"), password);
    }

    // Asks the server with the text as typed, leaving any cutting of blanks or folding of case to
    // the check itself.
    bool verifyPassword(const QString& kind, const QString& typed) {
        if (kind == kPasswordKinds[0])
            return m_server->Verify_rtPassword(typed);
        if (kind == kPasswordKinds[1])
            return m_server->Verify_OverridePassword(typed);
        return m_server->Verify_UserPassword(QStringLiteral("CAL"), typed);
    }

    // Reads the column directly, so the test sees what is stored and not what the server would
    // answer; Get_rtPassword, for one, gives back an empty text.
    QString storedPassword(const QString& kind) {
        if (kind == kPasswordKinds[0])
            return rows(QStringLiteral("SELECT rtpassword AS p FROM rtpassword")).text(u"p");
        if (kind == kPasswordKinds[1])
            return rows(QStringLiteral("SELECT overridepassword AS p FROM overridepassword"))
                .text(u"p");
        return storedUser(QStringLiteral("CAL")).text(u"password");
    }

    // A stored hash written as the version before left it in the table.
    void writeStoredHash(const QString& kind, const QString& hash) {
        // The old row goes first, so that exactly one hash is there to check against. Writing by
        // SQL goes round the rules of a save, which would refuse some of the texts these hashes
        // are made from, such as an empty one.
        if (kind == kPasswordKinds[0]) {
            exec(QStringLiteral("DELETE FROM rtpassword"));
            exec(QStringLiteral("INSERT INTO rtpassword (rtpassword) VALUES (?)"), {hash});
        } else if (kind == kPasswordKinds[1]) {
            exec(QStringLiteral("DELETE FROM overridepassword"));
            exec(QStringLiteral("INSERT INTO overridepassword (overridepassword) VALUES (?)"),
                 {hash});
        } else {
            exec(QStringLiteral("DELETE FROM userinfo WHERE uid = 'CAL'"));
            exec(QStringLiteral("INSERT INTO userinfo (uid, uname, slevel, password) VALUES "
                                "('CAL', 'Cal', 'CLERK', ?)"),
                 {hash});
        }
    }

    // CLERK with rights 13 (view) and 14 (override).
    void addClerkLevel() {
        // Saves the level through the server, so its header row in usersecuritytable and its two
        // rows in userright are made together. Tests that edit or delete CLERK start from these
        // rows. The level is a variable because the server can write a drawn number into it.
        Recordset lines = blankOf("userright");
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("13"), 1, 0);
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("14"), 0, 1);
        QString level = QStringLiteral("CLERK");
        QCOMPARE(m_server->Update_UserRight(level, 1, levelHeader(level), lines), QString());
    }

private slots:
    // The clock is fixed at 2 June 2025, 9:30, so the stored time stamps can be compared exactly;
    // tests that need time to pass set it forward from m_now.
    void init() {
        openDatabaseAndServer();
        Clock::setForTesting(m_now);
    }

    void cleanup() { closeAll(); }

    void addThenEditKeepsThePreviousLevel() {
        QCOMPARE(saveUser(QStringLiteral("AMY"), 1, QStringLiteral("CLERK"),
                          QStringLiteral("MixedCase")),
                 QString());
        Recordset added = storedUser(QStringLiteral("AMY"));
        QCOMPARE(added.text(u"slevel"), QStringLiteral("CLERK"));
        QCOMPARE(added.dateTime(u"transdate"), m_now);
        // A user who was added and not yet edited has no modification time.
        QVERIFY(added.isNull(u"lastmodified"));
        const QString hash = added.text(u"password");

        // The screen holds the edit lock; the save gives it back. No typed password keeps
        // the stored one.
        QCOMPARE(lock(QStringLiteral("userinfo"), QStringLiteral("AMY"), QStringLiteral("PC1"),
                      QStringLiteral("ANN")),
                 QString());
        // A day later, the edit must move lastmodified and leave transdate, the time the user was
        // added, alone.
        Clock::setForTesting(m_now.addDays(1));
        QCOMPARE(saveUser(QStringLiteral("AMY"), 2, QStringLiteral("ADMIN"), QVariant()),
                 QString());
        // The level went from CLERK to ADMIN: slevel has the new one and prevlevel the one before.
        // The hash is the same text as before, so the password was not hashed again.
        Recordset edited = storedUser(QStringLiteral("AMY"));
        QCOMPARE(edited.text(u"slevel"), QStringLiteral("ADMIN"));
        QCOMPARE(edited.text(u"prevlevel"), QStringLiteral("CLERK"));
        QCOMPARE(edited.dateTime(u"lastmodified"), m_now.addDays(1));
        QCOMPARE(edited.dateTime(u"transdate"), m_now);
        QCOMPARE(edited.text(u"password"), hash);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // Letter case counts neither in the id nor in a user's password: AMY with MixedCase is
        // found by amy with mixedCASE.
        QVERIFY(m_server->Verify_UserPassword(QStringLiteral("amy"), QStringLiteral("mixedCASE")));
    }

    void storedPasswordIsAHash() {
        QCOMPARE(saveUser(QStringLiteral("AMY"), 1, QStringLiteral("CLERK"),
                          QStringLiteral("MixedCase")),
                 QString());
        const QString stored = storedUser(QStringLiteral("AMY")).text(u"password");
        // The prefix names the hash function at the head of a libsodium password hash.
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        QVERIFY(!stored.contains(QStringLiteral("MixedCase"), Qt::CaseInsensitive));
        // Salted: the same password of another user hashes differently.
        QCOMPARE(saveUser(QStringLiteral("BOB"), 1, QStringLiteral("CLERK"),
                          QStringLiteral("MixedCase")),
                 QString());
        // Equal hashes here would show everyone who reads the table which users share a password.
        QVERIFY(storedUser(QStringLiteral("BOB")).text(u"password") != stored);

        // A new password replaces the old one.
        QCOMPARE(
            saveUser(QStringLiteral("AMY"), 2, QStringLiteral("CLERK"), QStringLiteral("Second")),
            QString());
        QVERIFY(m_server->Verify_UserPassword(QStringLiteral("AMY"), QStringLiteral("SECOND")));
        QVERIFY(!m_server->Verify_UserPassword(QStringLiteral("AMY"), QStringLiteral("MixedCase")));
        // An unknown user gets a plain false, even with a password that belongs to somebody else.
        QVERIFY(!m_server->Verify_UserPassword(QStringLiteral("NOBODY"), QStringLiteral("Second")));
    }

    void autoNumberedUser() {
        // The id handed in asks the server for a number and is replaced by the one drawn, here
        // U00001, the first of a new database.
        QString id = Posting::kAutoNo;
        QCOMPARE(m_server->Update_UserID(id, 1, userRecord(QStringLiteral("CLERK"), "pw")),
                 QString());
        QCOMPARE(id, QStringLiteral("U00001"));
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo"), QStringLiteral("uid = 'U00001'")), 1);
    }

    void duplicateIdWritesNothing() {
        QCOMPARE(saveUser(QStringLiteral("AMY"), 1, QStringLiteral("CLERK"), QStringLiteral("a")),
                 QString());
        const QString hash = storedUser(QStringLiteral("AMY")).text(u"password");
        // "amy" counts as the same id as "AMY". The second save carries another level and another
        // password, so the checks below would notice if either had reached the stored row.
        const QString answer =
            saveUser(QStringLiteral("amy"), 1, QStringLiteral("ADMIN"), QStringLiteral("b"));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
        // The text names the field three times.
        QCOMPARE(answer.count(QStringLiteral("User ID")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo")), 2);  // AMY and ANN
        QCOMPARE(storedUser(QStringLiteral("AMY")).text(u"slevel"), QStringLiteral("CLERK"));
        QCOMPARE(storedUser(QStringLiteral("AMY")).text(u"password"), hash);
    }

    void editOfAMissingUser() {
        // An edit does not fall back to adding: the answer says the record was not found and no
        // row appears.
        QCOMPARE(saveUser(QStringLiteral("NOBODY"), 2, QStringLiteral("CLERK"), QString()),
                 Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo")), 1);  // the administrator ANN
    }

    void usersOfALevelWithoutPasswords() {
        // Together with ANN this makes two administrators, while CAL is of another level and must
        // not be listed.
        saveUser(QStringLiteral("BOB"), 1, QStringLiteral("ADMIN"), QStringLiteral("b"));
        saveUser(QStringLiteral("CAL"), 1, QStringLiteral("CLERK"), QStringLiteral("c"));
        Recordset admins = m_server->Get_A_User(QStringLiteral("ADMIN"));
        QCOMPARE(admins.recordCount(), 2);
        QVERIFY(admins.hasField(u"uid"));
        QVERIFY(admins.hasField(u"slevel"));
        // The password column is left out of the answer altogether, so not even the hash reaches
        // the caller.
        QVERIFY(!admins.hasField(u"password"));
        // A level without users: an empty answer, not the blank record set.
        Recordset none = m_server->Get_A_User(QStringLiteral("O'NEIL"));
        QCOMPARE(none.recordCount(), 0);
        QVERIFY(none.hasField(u"uid"));
    }

    void usersOfALevelWhenTheQueryFails() {
        // Without the table the query must fail. The notifier is set up before the call so that
        // the message is recorded in its log.
        db().execute(QStringLiteral("DROP TABLE userinfo"));
        ScriptedNotifier notifier;
        Recordset answer = m_server->Get_A_User(QStringLiteral("ADMIN"));
        // The column blankfield marks the blank record set, which is how a caller tells a failed
        // query from a level without users. The user is told once.
        QVERIFY(answer.hasField(u"blankfield"));
        QCOMPARE(notifier.log().size(), 1);
        QCOMPARE(notifier.log().first().title, QStringLiteral("Quillory"));
    }

    void levelEditKeepsRowsNotSent() {
        addClerkLevel();
        QCOMPARE(storedRights(QStringLiteral("CLERK")).recordCount(), 2);

        // The edit sends 13 changed and a new 20, and not 14.
        QCOMPARE(lock(QStringLiteral("usersecuritytable"), QStringLiteral("CLERK"),
                      QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // Right 13 goes from view to override, 20 is new and 14 is missing from the lines. An edit
        // adds and updates but does not delete, so 13, 14 and 20 remain: three rows.
        Recordset lines = blankOf("userright");
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("13"), 0, 1);
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("20"), 1, 0);
        QString level = QStringLiteral("CLERK");
        QCOMPARE(m_server->Update_UserRight(level, 2, levelHeader(level), lines), QString());

        Recordset rights = storedRights(QStringLiteral("CLERK"));
        QCOMPARE(rights.recordCount(), 3);
        QCOMPARE(rights.text(u"uid"), QStringLiteral("13"));
        QCOMPARE(rights.toInt(u"vwr"), 0);
        QCOMPARE(rights.toInt(u"pwr"), 1);
        rights.moveNext();
        QCOMPARE(rights.text(u"uid"), QStringLiteral("14"));
        // Right 14 still has the override flag that addClerkLevel() gave it.
        QCOMPARE(rights.toInt(u"pwr"), 1);
        rights.moveNext();
        QCOMPARE(rights.text(u"uid"), QStringLiteral("20"));
        QCOMPARE(rights.toInt(u"vwr"), 1);
        // A successful save gives back the lock taken above.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void levelLinesBelongToTheLevelSaved() {
        addClerkLevel();
        // A line naming another level, and one without an id, are written for CLERK; ADMIN's
        // rows stay as the empty database has them.
        const QString adminCost = QStringLiteral(
            "slevel = 'ADMIN' AND uid = '30' AND vwr = 1 AND adr = 1 AND edr = 1 AND vdr = 1");
        // Counted before the save as well, so that the same count afterwards proves that the ADMIN
        // row for right 30 was left alone.
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), adminCost), 1);
        Recordset lines = blankOf("userright");
        // This line would take rights away from ADMIN if the level it names were believed, since
        // its adr, edr and vdr are 0.
        addRightLine(lines, QStringLiteral("ADMIN"), QStringLiteral("30"), 1, 0);
        addRightLine(lines, QStringLiteral("CLERK"), QString(), 1, 0);
        QString level = QStringLiteral("CLERK");
        QCOMPARE(m_server->Update_UserRight(level, 2, levelHeader(level), lines), QString());
        // The two rows of addClerkLevel() and the two lines sent here make four.
        QCOMPARE(storedRights(QStringLiteral("CLERK")).recordCount(), 4);
        QCOMPARE(storedRights(QStringLiteral("ADMIN")).recordCount(), 55);
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), adminCost), 1);
    }

    void levelEditRefusedWhenTheLockWasTakenOver() {
        addClerkLevel();
        QCOMPARE(lock(QStringLiteral("usersecuritytable"), QStringLiteral("CLERK"),
                      QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // The locks are aged by 31 minutes and the clock is moved on by the same amount, so the
        // lock PC1 took counts as old and BOB at PC2 is given it.
        ageLocksWithoutLeases(31 * 60);
        Clock::setForTesting(m_now.addSecs(31 * 60));
        // The caption and the form are spelled out because the refusal below quotes both.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("usersecuritytable"),
                                     QStringLiteral("Security Level"),
                                     QStringLiteral("User Right Entry"), QStringLiteral("CLERK"), 1,
                                     QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());
        Recordset lines = blankOf("userright");
        // Both flags are 0 here, so a save that slipped through would show as a cleared view flag
        // on right 13.
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("13"), 0, 0);
        QString level = QStringLiteral("CLERK");
        QCOMPARE(m_server->Update_UserRight(level, 2, levelHeader(level), lines),
                 QStringLiteral("Security Level: 'CLERK' is being used in the User Right Entry "
                                "by User 'BOB' on Machine : 'PC2'"));
        // The first row is right 13, still with its view flag. The one lock left is BOB's: a
        // refused save does not give back the lock of another workstation.
        QCOMPARE(storedRights(QStringLiteral("CLERK")).toInt(u"vwr"), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void levelEditOfAMissingLevel() {
        QString level = QStringLiteral("NOBODY");
        Recordset lines = blankOf("userright");
        addRightLine(lines, level, QStringLiteral("13"), 1, 0);
        // The header is checked before the lines count for anything: a level that does not exist
        // must not gain rights rows.
        QCOMPARE(m_server->Update_UserRight(level, 2, levelHeader(level), lines),
                 Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), QStringLiteral("slevel = 'NOBODY'")), 0);
    }

    void duplicateLevel() {
        addClerkLevel();
        // Levels, like user ids, are the same in any letter case, so "clerk" collides with CLERK.
        QString level = QStringLiteral("clerk");
        const QString answer =
            m_server->Update_UserRight(level, 1, levelHeader(level), blankOf("userright"));
        QCOMPARE(answer.count(QStringLiteral("Security Level.")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("usersecuritytable"), QStringLiteral("uid = 'CLERK'")),
                 1);
    }

    // The duplicate-entry text sends the user to the number setup only where the level's number
    // is taken; lines that give one right id twice are refused naming both, before anything is
    // written.
    void duplicateHintOnlyForTheNumber_data() {
        QTest::addColumn<QString>("key");  // the level handed in; CLERK exists
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("ids");  // the lines' right ids
        QTest::addColumn<QString>("answer");   // empty: the number-setup hint
        // %1 is the id as the later line writes it and %2 as the earlier one does. For handorder
        // followed by HANDORDER the text reads: Right ID 'HANDORDER' is given twice, for 'Screen
        // handorder' and for 'Screen HANDORDER'.
        const QString twice = QStringLiteral(
            "Error : Right ID '%1' is given twice, for 'Screen %2' and for 'Screen %1' ! Update "
            "canceled !");
        // Here the lines are in order and the level itself is taken, so the hint about the number
        // setup is the right answer.
        QTest::newRow("typed level taken") << "CLERK" << 1 << QStringList{"13"} << QString();
        QTest::newRow("a desktop right and an add-on of one id")
            << "SALES" << 1 << QStringList{"13", "40", "40"} << twice.arg("40", "40");
        QTest::newRow("ids in other case") << "SALES" << 1 << QStringList{"handorder", "HANDORDER"}
                                           << twice.arg("HANDORDER", "handorder");
        // The ids are checked on an edit too. Right 20 is new to CLERK, so both lines clash with
        // each other and not with a stored row.
        QTest::newRow("an edit") << "CLERK" << 2 << QStringList{"20", "20"}
                                 << twice.arg("20", "20");
    }
    void duplicateHintOnlyForTheNumber() {
        QFETCH(QString, key);
        QFETCH(int, mode);
        QFETCH(QStringList, ids);
        QFETCH(QString, answer);
        addClerkLevel();
        // Counted after CLERK was added, so any row written by the refused save changes one of the
        // two numbers.
        const int levels = m_tdb->count(QStringLiteral("usersecuritytable"));
        const int rights = m_tdb->count(QStringLiteral("userright"));
        if (mode == 2)
            QCOMPARE(lock(QStringLiteral("usersecuritytable"), key, QStringLiteral("PC1"),
                          QStringLiteral("ANN")),
                     QString());
        Recordset lines = blankOf("userright");
        for (const QString& id : ids)
            addRightLine(lines, key, id, 1, 0);
        // A copy is handed over because the server can write to it; comparing it with the key
        // afterwards shows that a refused save left it alone.
        QString level = key;
        const QString got = m_server->Update_UserRight(level, mode, levelHeader(key), lines);
        const QString hint = QStringLiteral("If you are using Auto No. or Next No option");
        // An empty expected answer means that the text is checked by its start and by the hint;
        // the others are compared in full and must not contain the hint, which would send the user
        // to the wrong place.
        if (answer.isEmpty()) {
            QVERIFY2(got.startsWith(QStringLiteral("Error :")) && got.contains(hint),
                     qPrintable(got));
        } else {
            QCOMPARE(got, answer);
            QVERIFY(!got.contains(hint));
        }
        QCOMPARE(level, key);
        QCOMPARE(m_tdb->count(QStringLiteral("usersecuritytable")), levels);
        QCOMPARE(m_tdb->count(QStringLiteral("userright")), rights);
        QCOMPARE(storedRights(QStringLiteral("CLERK")).toInt(u"vwr"), 1);
    }

    // A level numbered at save where a saved level holds the next number gets the next free
    // number, not a duplicate.
    void drawnLevelPassesOverATakenNumber() {
        addClerkLevel();
        // SL00001 is saved as a typed level, so the counter does not know that its first number is
        // in use.
        QString taken = QStringLiteral("SL00001");
        QCOMPARE(m_server->Update_UserRight(taken, 1, levelHeader(taken), blankOf("userright")),
                 QString());
        QString level = Posting::kAutoNo;
        Recordset lines = blankOf("userright");
        // The line still names the placeholder as its level, because the number is not known until
        // the save.
        addRightLine(lines, level, QStringLiteral("13"), 1, 0);
        QCOMPARE(m_server->Update_UserRight(level, 1, levelHeader(level), lines), QString());
        QCOMPARE(level, QStringLiteral("SL00002"));
        QCOMPARE(
            m_tdb->count(QStringLiteral("usersecuritytable"), QStringLiteral("uid = 'SL00002'")),
            1);
        // The right was stored under the number drawn, not under the placeholder its line was sent
        // with.
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), QStringLiteral("slevel = 'SL00002'")),
                 1);
    }

    // One user of level ADMIN remains, whether the last one is edited or deleted; any other
    // user, and either of two administrators, may go.
    void lastAdministratorRemains() {
        saveUser(QStringLiteral("CAL"), 1, QStringLiteral("CLERK"), QStringLiteral("c"));
        // "admin" in other letters is an ordinary level: it does not count.
        exec(QStringLiteral("INSERT INTO userinfo (uid, slevel) VALUES ('DAN', 'admin')"));
        // ANN is the one ADMIN at this point, so moving her to CLERK is refused. Deleting her as
        // "ann" is refused too, since the id is found in any letter case.
        QCOMPARE(saveUser(QStringLiteral("ANN"), 2, QStringLiteral("CLERK"), QVariant()),
                 clsServer::kLastAdminEdit);
        QCOMPARE(m_server->Delete_User(QStringLiteral("ann")), clsServer::kLastAdminDelete);
        QCOMPARE(storedUser(QStringLiteral("ANN")).text(u"slevel"), QStringLiteral("ADMIN"));
        // A refusal has to end its transaction; one left open would hold its locks and take in the
        // statements that follow.
        QVERIFY(!m_server->connection().inTransaction());
        // Editing the last administrator otherwise, and removing others, pass.
        QCOMPARE(saveUser(QStringLiteral("ANN"), 2, QStringLiteral("ADMIN"), QVariant()),
                 QString());
        QCOMPARE(saveUser(QStringLiteral("CAL"), 2, QStringLiteral("USER"), QVariant()), QString());
        QCOMPARE(m_server->Delete_User(QStringLiteral("CAL")), QString());
        // The second deletion finds no row and says so, where the first gave an empty answer.
        QCOMPARE(m_server->Delete_User(QStringLiteral("CAL")),
                 QStringLiteral("Error : Selected record not found ! Delete canceled !"));

        // With BOB there are two administrators, so the edit of ANN that was refused above now
        // passes and leaves BOB as the last one.
        saveUser(QStringLiteral("BOB"), 1, QStringLiteral("ADMIN"), QStringLiteral("b"));
        QCOMPARE(saveUser(QStringLiteral("ANN"), 2, QStringLiteral("CLERK"), QVariant()),
                 QString());
        // BOB, the one administrator left, removes himself.
        m_server->setIdentity(QStringLiteral("PC1"), QStringLiteral("BOB"));
        // Being the user at work makes no exception to the rule.
        QCOMPARE(m_server->Delete_User(QStringLiteral("BOB")), clsServer::kLastAdminDelete);
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo"), QStringLiteral("uid = 'BOB'")), 1);
    }

    // Two workstations each deleting one of the last two administrators at the same moment:
    // one succeeds, the other is refused, and an administrator remains.
    void twoWorkstationsKeepTheLastAdministrator() {
        saveUser(QStringLiteral("BOB"), 1, QStringLiteral("ADMIN"), QStringLiteral("b"));
        QProcess a, b;
        // Separate processes give each deletion its own connection and transaction, so they can
        // truly overlap.
        a.start(QStringLiteral(WORKSTATION_PATH),
                {QStringLiteral("deleteuser"), m_tdb->dataSource(), QStringLiteral("ANN")});
        b.start(QStringLiteral(WORKSTATION_PATH),
                {QStringLiteral("deleteuser"), m_tdb->dataSource(), QStringLiteral("BOB")});
        // Both programs have to report ready before either is told to go. Otherwise the time one
        // takes to start could let the other finish first, and the two deletions would not meet.
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForReadyRead(60000));
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        a.write("go\n");
        b.write("go\n");
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        // The ready lines have been read already, so what is left of each output is the answer
        // alone.
        const QStringList answers{QString::fromUtf8(a.readAllStandardOutput()).trimmed(),
                                  QString::fromUtf8(b.readAllStandardOutput()).trimmed()};
        // Which of the two wins is left open, so the answers are counted and not matched to a
        // process.
        QCOMPARE(answers.count(QStringLiteral("OK")), 1);
        // The expected text has its white space collapsed to match the form in which the answer is
        // printed.
        QCOMPARE(answers.count(clsServer::kLastAdminDelete.simplified()), 1);
        // If both had counted two administrators before either deleted, this would be 0.
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo"), QStringLiteral("slevel = 'ADMIN'")), 1);
    }

    // A level goes with all its rights rows, in one transaction; its users keep the code.
    void levelDeletedWithItsRights() {
        addClerkLevel();
        saveUser(QStringLiteral("CAL"), 1, QStringLiteral("CLERK"), QStringLiteral("c"));
        // The level is found as "clerk", and its rows under CLERK go with it.
        QCOMPARE(m_server->Delete_SecurityLevel(QStringLiteral("clerk")), QString());
        // ADMIN is left out of both counts, so 0 means that nothing of the deleted level remains.
        QCOMPARE(
            m_tdb->count(QStringLiteral("usersecuritytable"), QStringLiteral("uid <> 'ADMIN'")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), QStringLiteral("slevel <> 'ADMIN'")), 0);
        QCOMPARE(storedUser(QStringLiteral("CAL")).text(u"slevel"), QStringLiteral("CLERK"));
        QCOMPARE(m_server->Delete_SecurityLevel(QStringLiteral("CLERK")),
                 QStringLiteral("Error : Selected record not found ! Delete canceled !"));
        // ADMIN is refused in any letter case, before the question of whether it exists.
        QCOMPARE(m_server->Delete_SecurityLevel(QStringLiteral("admin")),
                 QStringLiteral("Cannot delete 'ADMIN' user right!"));
    }

    void levelDeletionFailingHalfWayLeavesBoth() {
        if (TestDatabase::onServer())
            QSKIP("the failing statement is made with an SQLite trigger");
        // A row trigger fires once for each row deleted, so the level needs rights rows for the
        // deletion to fail.
        addClerkLevel();
        exec(
            QStringLiteral("CREATE TRIGGER keep_rights BEFORE DELETE ON userright BEGIN "
                           "SELECT RAISE(ABORT, 'table is locked'); END"));
        // The trigger stops the deletion of the rights. Whatever the same transaction had done by
        // then must be undone, so the level and both rows are still there, and the cause reaches
        // the user in the answer.
        const QString answer = m_server->Delete_SecurityLevel(QStringLiteral("CLERK"));
        QVERIFY2(answer.contains(QStringLiteral("table is locked")), qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("usersecuritytable"), QStringLiteral("uid = 'CLERK'")),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), QStringLiteral("slevel = 'CLERK'")), 2);
    }

    // Report programs are known by their file names, which may be longer than ten characters.
    void rightIdsOfTwentyCharacters() {
        Recordset lines = blankOf("userright");
        // The id is exactly 20 characters long and must come back whole.
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("dailysummaryreport12"), 1, 0);
        QString level = QStringLiteral("CLERK");
        QCOMPARE(m_server->Update_UserRight(level, 1, levelHeader(level), lines), QString());
        QCOMPARE(storedRights(QStringLiteral("CLERK")).text(u"uid"),
                 QStringLiteral("dailysummaryreport12"));
    }

    // Lookup indexes the schema gained later are created on a database made before them, by
    // the first program that opens it; the others find them there.
    void laterLookupIndexesAreCreated() {
        // init() has already started a server on a current database. It is closed and opened again
        // without one, so that the older state can be prepared before a program looks at it.
        closeAll();
        openDatabase();
        const QStringList later = {QStringLiteral("customer_searchnameidx"),
                                   QStringLiteral("shipto_searchzipidx"),
                                   QStringLiteral("item_itemkeyidx")};
        // IF EXISTS lets this pass whether or not the opened database already has the index.
        for (const QString& name : later)
            exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
        // Each engine lists its indexes in a catalogue of its own. The PostgreSQL query is limited
        // to the current schema, so indexes of the same name elsewhere are not counted.
        const QString listed =
            db().engine() == Connection::Engine::Sqlite
                ? QStringLiteral(
                      "SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' "
                      "AND name IN (?, ?, ?)")
                : QStringLiteral(
                      "SELECT COUNT(*) AS n FROM pg_indexes WHERE schemaname = "
                      "current_schema() AND indexname IN (?, ?, ?)");
        const QVariantList names{later[0], later[1], later[2]};
        // Makes sure that the indexes are gone; without this the 3 below would prove nothing.
        QCOMPARE(db().query(listed, names).toInt(u"n"), 0);
        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(db().query(listed, names).toInt(u"n"), 3);
        // The second workstation opens a database that is up to date and must connect without an
        // error.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
    }

    // A lookup variant the empty database gained later is added to an older database, once;
    // the definitions it has keep what they hold.
    void laterLookupVariantsAreAdded() {
        // As for the indexes, the older database is prepared with no server running.
        closeAll();
        openDatabase();
        const QString variant =
            QStringLiteral("SELECT COUNT(*) AS n FROM set_lookup WHERE uid = ? AND uname = ?");
        const QVariantList key{QStringLiteral("item_lookupbydesc-001"),
                               QStringLiteral("Item Lookup with Item Col")};
        // Takes away one variant and, below, changes the text of another under the same uid, so
        // the test covers both what must be added and what must be left alone.
        exec(
            QStringLiteral("DELETE FROM set_lookup WHERE uid = 'item_lookupbydesc-001' AND "
                           "uname = 'Item Lookup with Item Col'"));
        exec(
            QStringLiteral("UPDATE set_lookup SET argHeaderPanelText = 'Mine' WHERE uid = "
                           "'item_lookupbydesc-001' AND uname = 'Item Lookup Standard'"));
        // Counted after the deletion, so one more afterwards means that the missing variant alone
        // was added.
        const int before =
            db().query(QStringLiteral("SELECT COUNT(*) AS n FROM set_lookup")).toInt(u"n");
        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(db().query(variant, key).toInt(u"n"), 1);
        QCOMPARE(db().query(QStringLiteral("SELECT COUNT(*) AS n FROM set_lookup")).toInt(u"n"),
                 before + 1);
        // Writing the standard definitions over the stored ones would have lost this text.
        QCOMPARE(db().query(QStringLiteral("SELECT argHeaderPanelText FROM set_lookup WHERE uid "
                                           "= 'item_lookupbydesc-001' AND uname = 'Item Lookup "
                                           "Standard'"))
                     .text(u"argHeaderPanelText"),
                 QStringLiteral("Mine"));
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        // Still 1: the second program did not add the variant again.
        QCOMPARE(db().query(variant, key).toInt(u"n"), 1);
    }

    // A database of the earlier release keeps right ids of at most ten characters: the first
    // program on it widens the column and keeps the rows.
    void narrowRightIdsAreWidened() {
        closeAll();
        openDatabase();
        // The table as it was with an id of ten characters, written in the schema's own language
        // so that createStatements() can make it for whichever engine the test runs on.
        const schema::Model earlier = schema::parse(QStringLiteral(R"(
table userright key(slevel, uid)
  uid                  text(10)
  uname                text(50)
  slevel               text(10)
  vwr                  integer default 0
  adr                  integer default 0
  edr                  integer default 0
  vdr                  integer default 0
  pwr                  integer default 0
  lastmodified         text(30)
  userid               text(10)
index uididx on userright(uid)
)"),
                                                    QStringLiteral("earlier"));
        // The rows of ADMIN go with the table, so the one row inserted below is all it holds when
        // the server starts.
        exec(QStringLiteral("DROP TABLE userright"));
        for (const QString& statement : schema::createStatements(earlier, db().engine()))
            exec(statement);
        exec(QStringLiteral("INSERT INTO userright (uid, slevel, vwr) VALUES ('13', 'CLERK', 1)"));
        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        Recordset lines = blankOf("userright");
        // "dailysummary" has 12 characters, two more than the narrow column takes.
        addRightLine(lines, QStringLiteral("CLERK"), QStringLiteral("dailysummary"), 1, 0);
        QString level = QStringLiteral("CLERK");
        // CLERK is saved as a new level although a right of that name is already stored; the row
        // for 13 stays beside the new one, which makes two.
        QCOMPARE(m_server->Update_UserRight(level, 1, levelHeader(level), lines), QString());
        Recordset rights = storedRights(QStringLiteral("CLERK"));
        QCOMPARE(rights.recordCount(), 2);
        QCOMPARE(rights.text(u"uid"), QStringLiteral("13"));
        QCOMPARE(rights.toInt(u"vwr"), 1);
        rights.moveNext();
        QCOMPARE(rights.text(u"uid"), QStringLiteral("dailysummary"));
        // A second program finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        QCOMPARE(storedRights(QStringLiteral("CLERK")).recordCount(), 2);
    }

    void overridePasswords_data() {
        QTest::addColumn<QString>("table");
        // The column that holds the hash has the same name as its table, which the test below uses
        // to read it.
        QTest::newRow("rtpassword") << "rtpassword";
        QTest::newRow("overridepassword") << "overridepassword";
    }

    void overridePasswords() {
        QFETCH(QString, table);
        const bool rt = table == QLatin1String("rtpassword");
        // The two passwords have their own calls but must behave alike here, so the body is
        // written once against these two lambdas.
        auto verify = [&](const QString& typed) {
            return rt ? m_server->Verify_rtPassword(typed)
                      : m_server->Verify_OverridePassword(typed);
        };
        auto set = [&](const QString& password) {
            return rt ? m_server->Update_rtPassword(password)
                      : m_server->Update_OverridePassword(QStringLiteral("ANN"), password);
        };
        // None set: nothing passes, not even the empty text.
        QVERIFY(!verify(QString()));

        QCOMPARE(set(QStringLiteral("Open-Sesame")), QString());
        // The second save replaces the first: one row remains, and the first text no longer
        // passes.
        QCOMPARE(set(QStringLiteral("Open-Sesame2")), QString());
        const Recordset stored = db().query(QStringLiteral("SELECT * FROM ") + table);
        QCOMPARE(stored.recordCount(), 1);
        QVERIFY(stored.text(table).startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(verify(QStringLiteral("Open-Sesame2")));
        QVERIFY(!verify(QStringLiteral("Open-Sesame")));
        // Letter case counts for these passwords, unlike a user's.
        QVERIFY(!verify(QStringLiteral("OPEN-SESAME2")));
        // The server does not give the stored password out, even though one is set.
        QCOMPARE(m_server->Get_rtPassword(), QString());
    }

    // Only a user whose level is "ADMIN" in exactly these letters sets the override password;
    // anyone else, or an unknown id, is refused and the stored password stays.
    void overridePasswordOnlyByAdmin_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("allowed");
        // ANN comes with the database, BOB and CAL are inserted by the test, and ZED stays
        // unknown.
        QTest::newRow("ADMIN") << "ANN" << true;
        QTest::newRow("admin in lower case") << "BOB" << false;
        QTest::newRow("another level") << "CAL" << false;
        QTest::newRow("unknown user") << "ZED" << false;
    }

    void overridePasswordOnlyByAdmin() {
        QFETCH(QString, user);
        QFETCH(bool, allowed);
        exec(
            QStringLiteral("INSERT INTO userinfo (uid, uname, slevel) VALUES ('BOB', 'Bob', "
                           "'admin'), ('CAL', 'Cal', 'CLERK')"));
        // Sets a password first, so that a refusal can be seen to leave it in force.
        QCOMPARE(m_server->Update_OverridePassword(QStringLiteral("ANN"), QStringLiteral("old")),
                 QString());
        const QString answer =
            m_server->Update_OverridePassword(user, QStringLiteral("New pass  "));
        QCOMPARE(answer, allowed ? QString()
                                 : QStringLiteral("Only User(s) with ADMIN right can change "
                                                  "the override password!"));
        // Exactly one of the two passwords passes, the new one if the user was allowed and the old
        // one if not.
        QCOMPARE(m_server->Verify_OverridePassword(QStringLiteral("New pass  ")), allowed);
        QCOMPARE(m_server->Verify_OverridePassword(QStringLiteral("old")), !allowed);
        QCOMPARE(db().query(QStringLiteral("SELECT * FROM overridepassword")).recordCount(), 1);
        QVERIFY(!m_server->connection().inTransaction());
    }

    // Every stored password, whatever its kind, is checked exactly as it was saved: blanks and
    // all, in the letter case that counts for it, but for the trailing blanks of the minimum
    // price override, cut at saving and at checking. A text that cannot be a password is
    // refused with its reason and leaves the stored one; no near miss passes.
    void passwordsComparedAsSaved_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refused");  // the answer of the save; empty: saved
        QTest::addColumn<QStringList>("nearMisses");
        // Near misses that are the same minimum price override once trailing blanks are cut.
        QTest::addColumn<QStringList>("sameOverride");
        // A NUL in the middle: a check that stopped there would take this for "pw", which is why
        // "pw" is among the near misses.
        const QString nul = QStringLiteral("pw") + QChar(u'\0') + u'x';
        // D83D and DE00 are the two halves of U+1F600. A lone half becomes '?' when converted to
        // UTF-8, so without the refusal one such password would pass for another, and for "pw?".
        const QString high = QStringLiteral("pw") + QChar(0xD83D);
        const QString low = QStringLiteral("pw") + QChar(0xDE00);
        const QString highAlone = QStringLiteral("pw") + QChar(0xD800);
        const QString lowAlone = QStringLiteral("pw") + QChar(0xDC00);
        QString thousand;
        // The letters a to z repeat, and the last one, at index 999, is l (999 modulo 26 is 11).
        // Replacing it with z or adding an a gives near misses that a check cutting long texts
        // would let through.
        for (int i = 0; i < 1000; ++i)
            thousand += QChar(u'a' + i % 26);
        const QStringList none;
        // The near miss with a tab is not repeated in the last column, because only blanks are cut
        // and a tab counts as part of the password.
        QTest::newRow("trailing blanks")
            << "secret  " << QString()
            << QStringList{"secret", "secret ", "secret   ", " secret  ", "secret\t"}
            << QStringList{"secret", "secret ", "secret   "};
        // Leading blanks count for all three kinds, so "secret" stays a miss even for the minimum
        // price override.
        QTest::newRow("leading blanks")
            << "  secret" << QString()
            << QStringList{"secret", " secret", "   secret", "  secret ", "  secret\t"}
            << QStringList{"  secret "};
        // The near misses must fail against the password kept from before as well as against an
        // empty one.
        QTest::newRow("blanks only")
            << "   " << kBlankRefused << QStringList{"", " ", "   "} << none;
        QTest::newRow("a tab only") << "\t" << kBlankRefused << QStringList{"", "\t"} << none;
        QTest::newRow("empty") << "" << kBlankRefused << QStringList{"", " "} << none;
        QTest::newRow("1,000 characters")
            << thousand << QString()
            << QStringList{thousand.left(999), thousand + u'a', thousand.left(999) + u'z'}
            << QStringList{thousand + u' '};
        QTest::newRow("NUL") << nul << kCharacterRefused << QStringList{nul, "pw", "pwx", "pw x"}
                             << none;
        QTest::newRow("first half of a pair alone")
            << high << kCharacterRefused << QStringList{high, "pw?", highAlone, lowAlone, "pw"}
            << none;
        QTest::newRow("second half of a pair alone")
            << low << kCharacterRefused << QStringList{low, "pw?", highAlone, lowAlone} << none;
        // U+1F600, and its halves, '?' and U+1F601 as near misses.
        QTest::newRow("a whole pair")
            << QStringLiteral("pw\U0001F600") << QString()
            << QStringList{high, low, "pw?", "pw??", QStringLiteral("pw\U0001F601")} << none;
        // Nothing is normalised: the accent typed as a letter of its own is another text.
        QTest::newRow("accents") << QStringLiteral("Crème brûlée") << QString()
                                 << QStringList{"Creme brulee", QStringLiteral("Crème brûlee"),
                                                QStringLiteral("Cre\u0300me brûlée")}
                                 << none;
    }

    void passwordsComparedAsSaved() {
        QFETCH(QString, password);
        QFETCH(QString, refused);
        QFETCH(QStringList, nearMisses);
        QFETCH(QStringList, sameOverride);
        // One database serves the three kinds in turn; each is stored in its own table, so they do
        // not disturb each other.
        for (const QString& kind : kPasswordKinds) {
            const bool user = kind == QLatin1String("user");
            const bool priceOverride = kind == kPasswordKinds[1];
            // A refused override password leaves the one stored before.
            if (!refused.isEmpty() && !user)
                QCOMPARE(savePassword(kind, QStringLiteral("Kept")), QString());
            // Compares the full answer, which is empty where the text is accepted.
            QCOMPARE(savePassword(kind, password), refused);
            QVERIFY(!m_server->connection().inTransaction());
            if (refused.isEmpty()) {
                QVERIFY2(Passwords::isHash(storedPassword(kind)), qPrintable(kind));
                QVERIFY2(verifyPassword(kind, password), qPrintable(kind));
                // Letter case counts for the override passwords only.
                for (const QString& other : {password.toUpper(), password.toLower()}) {
                    // A text already in that case is the password itself and is skipped. For the
                    // others the result must be true for a user and false for an override
                    // password.
                    if (other != password)
                        QVERIFY2(verifyPassword(kind, other) == user, qPrintable(kind));
                }
            } else if (user) {
                // The refused save was to add CAL, so no row may exist at all.
                QVERIFY(storedUser(QStringLiteral("CAL")).eof());
            } else {
                QVERIFY2(verifyPassword(kind, QStringLiteral("Kept")), qPrintable(kind));
            }
            // Both lists are tried on all kinds. The thousand letters with a blank after them
            // stand in the second list alone, and must fail for a user and for the credit
            // override.
            for (const QString& typed : nearMisses + sameOverride) {
                // A near miss passes in one case: the kind is the minimum price override, its
                // password was saved, and the typed text differs from it by trailing blanks only.
                const bool same =
                    priceOverride && refused.isEmpty() && sameOverride.contains(typed);
                QVERIFY2(verifyPassword(kind, typed) == same,
                         qPrintable(kind + QStringLiteral(": ") + typed));
            }
        }
    }

    // Hashes made before, written into the tables as they are there: each still passes with
    // what its owner could type then, and nothing else. The override passwords were saved
    // without their trailing blanks and checked as typed, so their owners type them without
    // (the minimum price override is now checked without them too); one saved later with its
    // trailing blanks passes as then typed; the user screen cut the blanks around a new
    // password. Half a surrogate pair, a NUL or the
    // empty text never passes, whatever was stored.
    void hashesMadeBeforeStillPass_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("saved");  // what the version before was handed
        // The hash of the text with its trailing blanks, as saved before they were cut again.
        QTest::addColumn<bool>("blanksKept");
        QTest::addColumn<QStringList>("passes");
        QTest::addColumn<QStringList>("refused");
        // These pick kinds by position: the two overrides are first and the user last.
        const QStringList overrides = kPasswordKinds.mid(0, 2);
        const QStringList credit = kPasswordKinds.mid(0, 1);
        const QStringList price = kPasswordKinds.mid(1, 1);
        const QStringList users = kPasswordKinds.mid(2);
        const QString high = QStringLiteral("pw") + QChar(0xD83D);
        const QString nul = QStringLiteral("pw") + QChar(u'\0') + u'x';
        // The stored hash is of "secret". The credit override is checked as typed, so one added
        // blank already fails.
        QTest::newRow("credit override with its trailing blanks cut")
            << credit << "secret  " << false << QStringList{"secret"}
            << QStringList{"secret ", "secret  ", "Secret"};
        // The same hash for the minimum price override passes with any number of trailing blanks,
        // since they are cut from the typed text.
        QTest::newRow("price override with its trailing blanks cut")
            << price << "secret  " << false << QStringList{"secret", "secret ", "secret  "}
            << QStringList{"Secret", " secret"};
        // Here the hash is of "pw8 " with its blank. Typing just that passes, so the text is tried
        // as typed too. "pw8  " fails both ways: neither it nor "pw8" is what was hashed.
        QTest::newRow("price override saved with its trailing blanks")
            << price << "pw8 " << true << QStringList{"pw8 "}
            << QStringList{"pw8", "pw8  ", "PW8 "};
        // The stored hash is of the empty text, which a blank entry cut down would match; it must
        // be refused all the same.
        QTest::newRow("override of blanks only, kept as empty")
            << overrides << "   " << false << QStringList{} << QStringList{"", "   "};
        QTest::newRow("user with the blanks around cut by the screen")
            << users << "pw" << false << QStringList{"pw", "PW"} << QStringList{" pw ", "pw "};
        // The blanks are part of this hash, so they have to be typed, while letter case still does
        // not count.
        QTest::newRow("user with blanks an edit kept")
            << users << " pw " << false << QStringList{" pw ", " PW "} << QStringList{"pw", "pw "};
        QTest::newRow("user with an empty password")
            << users << "" << false << QStringList{} << QStringList{"", " "};
        QTest::newRow("accents") << kPasswordKinds << QStringLiteral("Crème") << false
                                 << QStringList{QStringLiteral("Crème")} << QStringList{"Creme"};
        // The stored hash is of "pw?", and each of these texts would become the same bytes. They
        // fail only if the check refuses a lone half before hashing.
        QTest::newRow("half a surrogate pair")
            << kPasswordKinds << high << false << QStringList{}
            << QStringList{high, QStringLiteral("pw") + QChar(0xD800),
                           QStringLiteral("pw") + QChar(0xDC00)};
        QTest::newRow("NUL") << kPasswordKinds << nul << false << QStringList{} << QStringList{nul};
    }

    void hashesMadeBeforeStillPass() {
        QFETCH(QStringList, kinds);
        QFETCH(QString, saved);
        QFETCH(bool, blanksKept);
        QFETCH(QStringList, passes);
        QFETCH(QStringList, refused);
        for (const QString& kind : kinds) {
            // earlierHash() cuts the trailing blanks of an override password, so a hash that keeps
            // them has to be made by Passwords::hash, with the letter case left as it is.
            const QString hash = blanksKept ? Passwords::hash(saved, Passwords::Case::Exact)
                                            : earlierHash(kind, saved);
            QVERIFY(Passwords::isHash(hash));
            // Replaces the hash of the row, so the checks below have just this one to match.
            writeStoredHash(kind, hash);
            for (const QString& typed : passes)
                QVERIFY2(verifyPassword(kind, typed),
                         qPrintable(kind + QStringLiteral(": ") + typed));
            for (const QString& typed : refused)
                QVERIFY2(!verifyPassword(kind, typed),
                         qPrintable(kind + QStringLiteral(": ") + typed));
        }
    }
};

// The tests open no window, but QProcess and the waits need an application object, which this main
// provides without a display.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
