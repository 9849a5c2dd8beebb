// Rights where postings are made: every posting checks the signed-in user's right for its
// screen and refuses with nothing written; levels and rights are the administrators'; an edit
// that a level may make only when confirmed passes once a user who may edit has confirmed it;
// a company without users lets its session set up the first administrator and nothing else.
#include <QTest>

#include "AdjustmentRecords.h"
#include "CashFixture.h"
#include "ServerFixture.h"
#include "base/Passwords.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/schema/Schema.h"

using namespace cash;

namespace {

// The clock and the adjustment header share this day, so that posting is dated on the current day.
const QDate kDay(2026, 3, 4);

// Builds the full refusal around the part that varies. Tests compare the whole answer with it, so
// a change of wording in the server has to be followed here.
QString denied(const QString& text) {
    return PostingRights::kDenied + u' ' + text + QStringLiteral(": nothing was saved.");
}

// An empty record of the table's columns with one row of the given values.
Recordset record(const char* table, const QVariantMap& values) {
    // The columns come from the schema, so the record has the shape of the real table. The lookup
    // result is used directly: the table name must be one that the schema knows.
    Recordset r = Recordset::inMemory(schema::findTable(QString::fromLatin1(table))->fields());
    r.addNew();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        r.setValue(it.key(), it.value());
    r.update();
    return r;
}

// The password is left empty for edits and is given when a user is added. The user's key is not
// part of the record; it is passed to Update_UserID separately.
Recordset userRecord(const QString& name, const QString& level, const QString& password = {}) {
    return record("userinfo", {{QStringLiteral("uname"), name},
                               {QStringLiteral("slevel"), level},
                               {QStringLiteral("password"), password}});
}

// Carries the values of a term without its uid, since Update_Term gets the key as its own
// argument. Only the name varies between tests, which makes a stored edit easy to recognise.
Recordset termRecord(const QString& name) {
    return record("terms", {{QStringLiteral("uname"), name},
                            {QStringLiteral("Option"), QStringLiteral("0")},
                            {QStringLiteral("tdays"), 30},
                            {QStringLiteral("ddays"), 0},
                            {QStringLiteral("dc"), 0.0}});
}

}  // namespace

// The helpers sign a user in, post something on that user's behalf and read back what was stored.
// Three users matter: ANN of level ADMIN, MARY of level SALES and TOM of level WAREHOUSE. The
// tests mostly pair an expected refusal text, empty when the posting should pass, with a check
// that the data moved or stayed to match.
class TestPostingRights : public QObject, private ServerFixture {
    Q_OBJECT

    // A level's row for a right id: view, add, edit, void, confirmed edit.
    void grant(const QString& level, int right, const char* flags) {
        // The flags string must have exactly five characters, one for each flag column after uid
        // and slevel. "10001" gives view and confirmed edit, and leaves add, edit and void at 0.
        QVariantList v{QString::number(right), level};
        for (const char* f = flags; *f; ++f)
            v << (*f == '1' ? 1 : 0);
        exec(QStringLiteral("INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             v);
    }
    // The workstation stays PC1 throughout, so a difference between two runs comes from the user
    // alone.
    void signIn(const QString& user) { m_server->setIdentity(QStringLiteral("PC1"), user); }
    // Stores a hash that ignores case, which is why confirmedEdit can give the password in
    // capitals. The hash is bound first and the user second, in the order of the placeholders.
    void setPassword(const QString& user, const QString& password) {
        exec(QStringLiteral("UPDATE userinfo SET password = ? WHERE uid = ?"),
             {Passwords::hash(password, Passwords::Case::Ignore), user});
    }
    // A user who does not exist gives a null string, so a refused add can be compared before and
    // after in the same way as a refused edit.
    QString level(const QString& user) {
        const Recordset r =
            rows(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {user});
        return r.eof() ? QString() : r.text(u"slevel");
    }
    double stock() {
        return rows(QStringLiteral("SELECT stock FROM item WHERE uid = 'A1'")).toDouble(u"stock");
    }

    // Takes the stock lock in the signed-in user's name and then adds an adjustment of 2 to item
    // A1, which takes the stock from 10 to 12. The lock's answer is not looked at; the result of
    // interest is the posting's.
    QString adjustStock(QString& number) {
        m_server->Sets_Lock(QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
                            QStringLiteral("Inventory Adjustment Entry"), QStringLiteral("ALL"), 1,
                            QStringLiteral("PC1"), m_server->userName());
        return m_server->Update_Adjustment(number, 1, adjustment::header(kDay),
                                           adjustment::lines({{"A1", "", "", 0, 2, 2}}), 0);
    }
    // Pays invoice I1 in full with 100. The same header values feed both the header record and the
    // line, so the two amounts agree.
    QString payInvoice(QString& number) {
        Header h;
        h.amount = 100;
        return m_server->Update_Payment(number, 1, header(CashPosting::HeaderLayout::Payment, h),
                                        lines(CashPosting::LineLayout::Payment, {{"I1", 100}}, h),
                                        0);
    }
    // Flag 2 makes this an edit. The key is a local copy because the posting takes it by reference
    // and the tests have no use for it afterwards.
    QString editTerm(const QString& name) {
        QString key = QStringLiteral("NET30");
        return m_server->Update_Term(key, 2, termRecord(name));
    }

private slots:
    // Rights are granted after the server has started and the users exist. The clock is set before
    // the start, so the server sees kDay from the beginning. Payments are numbered from 501.
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        Clock::setForTesting(QDateTime(kDay, QTime(9, 0)));
        startServer();
        addUser(QStringLiteral("MARY"), QStringLiteral("SALES"));
        addUser(QStringLiteral("TOM"), QStringLiteral("WAREHOUSE"));
        // The sales clerk takes payments and may add and edit on the user screen; item and stock
        // screens she may only view, or edit when confirmed. The warehouse clerk the other way
        // round.
        grant(QStringLiteral("SALES"), 2, "11100");
        grant(QStringLiteral("SALES"), 23, "10001");
        // Right 10 is Term Code Setup. MARY may view there or edit when confirmed, which is the
        // state that confirmedEdit starts from.
        grant(QStringLiteral("SALES"), 10, "10001");
        grant(QStringLiteral("SALES"), 47, "11100");
        grant(QStringLiteral("WAREHOUSE"), 23, "11100");
        // On customer payments TOM has the confirmed edit but not the edit itself, so
        // confirmedEdit can show that he is unable to confirm for others there.
        grant(QStringLiteral("WAREHOUSE"), 2, "10001");
        // On term codes TOM may edit without being able to add. The edit flag is what lets him
        // confirm MARY's edit.
        grant(QStringLiteral("WAREHOUSE"), 10, "10100");
        exec(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, avecost, um) VALUES "
                           "('A1', '', '', 10, 4, 'EA')"));
        exec(
            QStringLiteral("INSERT INTO terms (uid, uname, tdays) VALUES ('NET30', 'Net 30', 30)"));
        insertInvoice(db(), QStringLiteral("I1"), 100);
    }
    void cleanup() { closeAll(); }

    // A clerk posts on another clerk's screen: refused with the right named, and the register,
    // its number, the stock and the invoice are as they were.
    void clerkPosting_data() {
        // An empty refusal means that the posting must go through. The clerks swap roles between
        // the two screens, so each posting is seen both refused and accepted.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sales clerk adjusts stock")
            << "MARY"
            << "adjustment"
            << denied(
                   "MARY (security level SALES) has no add right for Stock Qty. Adjust "
                   "(right 23)");
        QTest::newRow("warehouse clerk adjusts stock") << "TOM"
                                                       << "adjustment" << QString();
        QTest::newRow("warehouse clerk takes a payment")
            << "TOM"
            << "payment"
            << denied(
                   "TOM (security level WAREHOUSE) has no add right for Customer Payment "
                   "(right 2)");
        QTest::newRow("sales clerk takes a payment") << "MARY"
                                                     << "payment" << QString();
        // init grants rights to SALES and WAREHOUSE only, yet ANN is expected to pass on both
        // screens: the ADMIN level needs no row from it.
        QTest::newRow("administrator adjusts stock") << "ANN"
                                                     << "adjustment" << QString();
        QTest::newRow("administrator takes a payment") << "ANN"
                                                       << "payment" << QString();
    }
    void clerkPosting() {
        QFETCH(QString, user);
        QFETCH(QString, posting);
        QFETCH(QString, refusal);
        signIn(user);
        const bool adjustment = posting == u"adjustment";
        const QString source =
            adjustment ? QStringLiteral("no_adjust") : QStringLiteral("no_payment");
        // Remembered before posting, so the check does not depend on where either number source
        // starts.
        const QString next = m_tdb->nextNumber(source);
        QString number = Posting::kAutoNo;
        QCOMPARE(adjustment ? adjustStock(number) : payInvoice(number), refusal);
        const bool posted = refusal.isEmpty();
        // Both lines compare two truth values: the number and the counter must be unchanged
        // exactly when the posting was refused. A refusal that still used up a number would fail
        // here.
        QCOMPARE(number == Posting::kAutoNo, !posted);
        QCOMPARE(m_tdb->nextNumber(source) == next, !posted);
        if (adjustment) {
            QCOMPARE(m_tdb->count(QStringLiteral("itemaj")), posted ? 1 : 0);
            QCOMPARE(m_tdb->count(QStringLiteral("itemajdetail")), posted ? 1 : 0);
            QCOMPARE(stock(), posted ? 12.0 : 10.0);
        } else {
            QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), posted ? 1 : 0);
            QCOMPARE(m_tdb->count(QStringLiteral("arpay")), posted ? 1 : 0);
            // A posted payment brings the invoice balance from 100 to zero; a refused one leaves
            // the full 100 open.
            QCOMPARE(balance(db(), QStringLiteral("I1")), posted ? Money() : m(100));
        }
    }

    // Levels are the administrators' to give, whatever the user screen's rights say.
    void userChange_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("newLevel");
        QTest::addColumn<QString>("refusal");
        // MARY has the edit right on the user screen, so a plain rights check would let her
        // through. These rows show the further rule about levels.
        const QString levelText = PostingRights::adminOnly("change a user's security level");
        QTest::newRow("sales clerk raises herself to ADMIN") << "MARY"
                                                             << "MARY" << 2 << "ADMIN" << levelText;
        QTest::newRow("sales clerk moves the warehouse clerk")
            << "MARY"
            << "TOM" << 2 << "SALES" << levelText;
        // The level handed in is the one she already has, so this counts as a plain edit and
        // passes.
        QTest::newRow("sales clerk renames herself") << "MARY"
                                                     << "MARY" << 2 << "SALES" << QString();
        // The level stays ADMIN in this row, so the refusal is about whose record it is and not
        // about a change of level.
        QTest::newRow("sales clerk changes the administrator")
            << "MARY"
            << "ANN" << 2 << "ADMIN"
            << PostingRights::adminOnly("change a user of the ADMIN security level");
        QTest::newRow("sales clerk adds a user")
            << "MARY"
            << "NEW" << 1 << "SALES" << PostingRights::adminOnly("add users");
        // TOM has no row for right 47. The answer names the missing edit right and not the rule
        // about levels, which shows that the screen's right is asked first.
        QTest::newRow("warehouse clerk raises himself to ADMIN")
            << "TOM"
            << "TOM" << 2 << "ADMIN"
            << denied(
                   "TOM (security level WAREHOUSE) has no edit right for User Setup (right "
                   "47)");
        QTest::newRow("administrator raises the sales clerk")
            << "ANN"
            << "MARY" << 2 << "ADMIN" << QString();
        QTest::newRow("administrator adds a user") << "ANN"
                                                   << "NEW" << 1 << "SALES" << QString();
    }
    void userChange() {
        QFETCH(QString, user);
        QFETCH(QString, target);
        QFETCH(int, flag);
        QFETCH(QString, newLevel);
        QFETCH(QString, refusal);
        signIn(user);
        // Read before the change, because a refusal must leave exactly this level. For the target
        // NEW it is null until the add passes.
        const QString before = level(target);
        QString key = target;
        QCOMPARE(
            m_server->Update_UserID(key, flag,
                                    userRecord(QStringLiteral("Renamed"), newLevel,
                                               flag == 1 ? QStringLiteral("new-pass") : QString())),
            refusal);
        QCOMPARE(level(target), refusal.isEmpty() ? newLevel : before);
        const Recordset row =
            rows(QStringLiteral("SELECT uname FROM userinfo WHERE uid = ?"), {target});
        // The name shows a write that the level cannot: when MARY renames herself the level is
        // SALES before and after, and when she tries to change ANN it is ADMIN both times.
        QCOMPARE(!row.eof() && row.text(u"uname") == u"Renamed", refusal.isEmpty());
    }

    // A clerk can neither give her level rights nor remove a level, nor delete an
    // administrator.
    void levelChangeByClerk() {
        signIn(QStringLiteral("MARY"));
        // One line that asks for all five flags on right 23, where SALES has just view and
        // confirmed edit.
        Recordset lines = Recordset::inMemory(schema::findTable(u"userright")->fields());
        lines.addNew();
        lines.setValue(u"uid", QStringLiteral("23"));
        lines.setValue(u"slevel", QStringLiteral("SALES"));
        for (const char* f : {"vwr", "adr", "edr", "vdr", "pwr"})
            lines.setValue(QString::fromLatin1(f), 1);
        lines.update();
        QString key = QStringLiteral("SALES");
        // The level gets its own record, so that the posting with flag 2 has something to edit and
        // is not refused for a missing record.
        exec(
            QStringLiteral("INSERT INTO usersecuritytable (uid, uname) VALUES ('SALES', 'Sales')"));
        QCOMPARE(
            m_server->Update_UserRight(
                key, 2,
                record("usersecuritytable", {{QStringLiteral("uid"), key},
                                             {QStringLiteral("uname"), QStringLiteral("Sales")}}),
                lines),
            PostingRights::adminOnly("change security levels and their rights"));
        // The add flag was 0 in the "10001" granted by init, so a 1 here would mean that the
        // rights had been rewritten.
        QCOMPARE(rows(QStringLiteral("SELECT adr FROM userright WHERE slevel = 'SALES' AND uid = "
                                     "'23'"))
                     .toInt(u"adr"),
                 0);
        QCOMPARE(m_server->Delete_SecurityLevel(QStringLiteral("WAREHOUSE")),
                 PostingRights::adminOnly("delete security levels"));
        // The three rows are the rights 2, 10 and 23 that init gave to WAREHOUSE.
        QCOMPARE(m_tdb->count(QStringLiteral("userright"), QStringLiteral("slevel = 'WAREHOUSE'")),
                 3);
        // Deleting counts as a void, so MARY first gets the void flag for User Setup. The refusal
        // that follows can then come only from the rule that protects administrators.
        exec(QStringLiteral("UPDATE userright SET vdr = 1 WHERE slevel = 'SALES' AND uid = '47'"));
        QCOMPARE(m_server->Delete_User(QStringLiteral("ANN")),
                 PostingRights::adminOnly("delete a user of the ADMIN security level"));
        QCOMPARE(level(QStringLiteral("ANN")), QStringLiteral("ADMIN"));
    }

    // Every kind of posting asks: voids, deletions of masters and of code records, statements,
    // settings, the closing rule and the override password.
    void everyKindOfPosting_data() {
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("refusal");
        // Builds the text for a missing right, always for MARY. The second argument carries the
        // screen and its number, as in "Customer Payment (right 2)".
        const auto lacks = [](const char* right, const char* what) {
            return denied(QStringLiteral("MARY (security level SALES) has no %1 right for %2")
                              .arg(QLatin1String(right), QLatin1String(what)));
        };
        // On right 2 MARY may add and edit but not void, so the void flag is checked separately.
        // For rights 0, 48 and 49 init gives her no row at all, and that is refused in the same
        // words.
        QTest::newRow("void") << "void" << lacks("void", "Customer Payment (right 2)");
        QTest::newRow("customer deletion") << "customer" << lacks("void", "Customer (right 0)");
        QTest::newRow("code deletion") << "term" << lacks("void", "Term Code Setup (right 10)");
        // The deletion from terms is tied to the Term Code Setup right, while the same call with a
        // statement on userinfo is left to administrators.
        QTest::newRow("other statement")
            << "statement" << PostingRights::adminOnly("run this statement");
        QTest::newRow("grid widths") << "grid" << lacks("edit", "Program Options (right 49)");
        QTest::newRow("days to close") << "closing" << lacks("edit", "Close System (right 48)");
        QTest::newRow("override password")
            << "override" << PostingRights::adminOnly("change the override password");
    }
    void everyKindOfPosting() {
        QFETCH(QString, posting);
        QFETCH(QString, refusal);
        exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor')"));
        // Takes all rows of the tables that these postings could change. Comparing the whole lists
        // before and after catches a change in any of them, whichever posting ran.
        const auto contents = [&] {
            return stored::allRows(db(), {"customer", "terms", "userinfo", "set_gridwidth",
                                          "glinfo", "overridepassword"});
        };
        // Taken after the customer is inserted, so that C1 belongs to the expected state and its
        // deletion would show.
        const QStringList before = contents();
        signIn(QStringLiteral("MARY"));
        QString answer;
        // No payment 501 has been posted here, yet the expected answer is the missing right:
        // rights are asked before the document is looked up.
        if (posting == u"void")
            answer = m_server->Update_PaymentVoid(QStringLiteral("501"), QStringLiteral("memo"),
                                                  QStringLiteral("MARY"));
        else if (posting == u"customer")
            answer = m_server->Delete_Customer_Record(QStringLiteral("C1"));
        else if (posting == u"term")
            answer = m_server->Delete_A_Record(QStringLiteral("DELETE FROM terms WHERE uid = ?"),
                                               {QStringLiteral("NET30")});
        else if (posting == u"statement")
            answer = m_server->Delete_A_Record(QStringLiteral("DELETE FROM userinfo WHERE uid = ?"),
                                               {QStringLiteral("ANN")});
        else if (posting == u"grid")
            answer = m_server->Update_GridColWidth(
                QStringLiteral("fGridSo"), record("set_gridwidth", {{QStringLiteral("form_name"),
                                                                     QStringLiteral("fGridSo")}}));
        else if (posting == u"closing")
            answer = m_server->Update_DaysToClose(
                record("glinfo", {{QStringLiteral("daystoclose"), 45},
                                  {QStringLiteral("userid"), QStringLiteral("MARY")}}));
        else
            // The signed-in user counts, not the user the caller names.
            answer = m_server->Update_OverridePassword(QStringLiteral("ANN"),
                                                       QStringLiteral("new-pass"));
        QCOMPARE(answer, refusal);
        QCOMPARE(contents(), before);
    }

    // An edit the level may make only when confirmed: refused until a user whose level may
    // edit there confirms it with the password; the clerk cannot confirm it herself; it lets
    // through edits only, and ends when another user signs in.
    void confirmedEdit() {
        // MARY and TOM both get a password, so that each failed confirmation below has one cause:
        // the right, the password or the screen.
        setPassword(QStringLiteral("MARY"), QStringLiteral("harbor-sal"));
        setPassword(QStringLiteral("TOM"), QStringLiteral("harbor-stk"));
        signIn(QStringLiteral("MARY"));
        const QString unconfirmed = denied(
            "MARY (security level SALES) has no edit right for Term Code Setup (right "
            "10), and no user who may edit there has confirmed the edit");
        QCOMPARE(editTerm(QStringLiteral("Net thirty")), unconfirmed);

        const QString noRight =
            QStringLiteral("This User doesn't have the right for this transaction !");
        // MARY's password is correct, so what stops her is that she has the confirmed edit and not
        // the edit right on screen 10.
        QCOMPARE(m_server->Confirm_EditOverride(QStringLiteral("MARY"),
                                                QStringLiteral("harbor-sal"), QStringLiteral("10")),
                 noRight);
        // TOM may edit there, but a wrong password gives the sign-on refusal instead of the text
        // about rights.
        QCOMPARE(m_server->Confirm_EditOverride(QStringLiteral("TOM"), QStringLiteral("wrong"),
                                                QStringLiteral("10")),
                 Passwords::kSignOnRefused);
        // A level that may only ask for a confirmation on a screen gives none there.
        QCOMPARE(m_server->Confirm_EditOverride(QStringLiteral("TOM"), QStringLiteral("harbor-stk"),
                                                QStringLiteral("2")),
                 noRight);
        // None of the three failed attempts may leave a confirmation behind, so the edit gets the
        // same answer as at first.
        QCOMPARE(editTerm(QStringLiteral("Net thirty")), unconfirmed);

        // The name in small letters and the password in capitals are accepted: neither depends on
        // case here.
        QCOMPARE(m_server->Confirm_EditOverride(QStringLiteral("tom"), QStringLiteral("HARBOR-STK"),
                                                QStringLiteral("10")),
                 QString());
        QCOMPARE(editTerm(QStringLiteral("Net thirty")), QString());
        QCOMPARE(rows(QStringLiteral("SELECT uname FROM terms WHERE uid = 'NET30'")).text(u"uname"),
                 QStringLiteral("Net thirty"));
        // An add is no edit.
        QString added = QStringLiteral("NET60");
        // The confirmation is still in force at this point, yet the answer is the plain one about
        // the missing add right, without the words about confirming.
        QCOMPARE(m_server->Update_Term(added, 1, termRecord(QStringLiteral("Net 60"))),
                 denied("MARY (security level SALES) has no add right for Term Code Setup (right "
                        "10)"));

        // MARY is signed in again at the end, so the user is the same as when the edit passed.
        // What has gone is the confirmation, which ended with the change of user.
        signIn(QStringLiteral("TOM"));
        signIn(QStringLiteral("MARY"));
        QCOMPARE(editTerm(QStringLiteral("Net 30 days")), unconfirmed);
    }

    // Nobody, or somebody the company does not know, posts nothing.
    void unknownSession_data() {
        // An empty user name and an unknown one get different texts, and neither of them mentions
        // a right or a level.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nobody signed in") << QString() << denied("Nobody is signed in");
        QTest::newRow("no such user") << "EVE" << denied("EVE is not a user of this company");
    }
    void unknownSession() {
        QFETCH(QString, user);
        QFETCH(QString, refusal);
        signIn(user);
        QCOMPARE(editTerm(QStringLiteral("Net thirty")), refusal);
        // EVE is offered as a new administrator. If the session could add her, the unknown user
        // would have let herself in.
        QString key = QStringLiteral("EVE");
        QCOMPARE(m_server->Update_UserID(key, 1,
                                         userRecord(QStringLiteral("Eve"), QStringLiteral("ADMIN"),
                                                    QStringLiteral("eve-pass"))),
                 refusal);
        // The three are ANN, MARY and TOM; a fourth would be EVE.
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo")), 3);
    }

    // A new company: its session sets up levels and a first user of level ADMIN, and posts
    // nothing else; once that user exists the session passes nothing.
    void firstUser() {
        // Drops what init prepared and opens a database without users. The server is then started
        // without a sign-in, and SETUP is a name that no user record has.
        closeAll();
        openDatabase();
        startServerNotSignedIn();
        signIn(QStringLiteral("SETUP"));
        const QString noUsers = denied(
            "This company has no users yet: set up its first user in Company > 2. User "
            "Setup and sign on as that user");
        // The edit is refused because there are no users, before it could matter that init's NET30
        // is not in this database.
        QCOMPARE(editTerm(QStringLiteral("Net thirty")), noUsers);

        // This local hides the helper of the same name for the rest of the test. The level is
        // posted with an empty set of rights lines, which is accepted.
        QString level = QStringLiteral("CLERK");
        Recordset lines = Recordset::inMemory(schema::findTable(u"userright")->fields());
        QCOMPARE(
            m_server->Update_UserRight(
                level, 1,
                record("usersecuritytable", {{QStringLiteral("uid"), level},
                                             {QStringLiteral("uname"), QStringLiteral("Clerk")}}),
                lines),
            QString());
        QString key = QStringLiteral("BOSS");
        // The first user must be an administrator, otherwise nobody could set up the rest. The
        // refused try writes nothing, and the same key is then accepted with level ADMIN.
        QCOMPARE(m_server->Update_UserID(key, 1,
                                         userRecord(QStringLiteral("Boss"), QStringLiteral("CLERK"),
                                                    QStringLiteral("boss-pass"))),
                 clsServer::kFirstUserAdmin);
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo")), 0);
        QCOMPARE(m_server->Update_UserID(key, 1,
                                         userRecord(QStringLiteral("Boss"), QStringLiteral("ADMIN"),
                                                    QStringLiteral("boss-pass"))),
                 QString());

        // The same SETUP session could add a user a moment ago. Now that BOSS exists it is treated
        // as an unknown user, with the same text that EVE gets.
        key = QStringLiteral("CLERK1");
        QCOMPARE(
            m_server->Update_UserID(key, 1,
                                    userRecord(QStringLiteral("Clerk"), QStringLiteral("CLERK"),
                                               QStringLiteral("clerk-pass"))),
            denied("SETUP is not a user of this company"));
        QCOMPARE(m_tdb->count(QStringLiteral("userinfo")), 1);
        // The add that was just refused passes unchanged once BOSS is signed in, so the session
        // was the only obstacle.
        signIn(QStringLiteral("BOSS"));
        QCOMPARE(
            m_server->Update_UserID(key, 1,
                                    userRecord(QStringLiteral("Clerk"), QStringLiteral("CLERK"),
                                               QStringLiteral("clerk-pass"))),
            QString());
    }
};

// Runs under a QCoreApplication, without a GUI. The moc include must follow because the test class
// with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPostingRights)
#include "tst_postingrights.moc"
