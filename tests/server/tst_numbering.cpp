/*
 * Exercises the server's document numbering from end to end: how a source's counter becomes a
 * number, when it is drawn, when it can be given back, and who may do either. Most tests write a
 * source's row straight into no_setup, call the server, then read the stored counter to see
 * whether it moved. Others walk the declared number sources and check that the schema, the indexes
 * and the search for held numbers agree with each other. The last test runs two separate processes
 * against one database to show that concurrent draws do not collide. Several tests depend on call
 * order, because a draw or a give-back leaves the counter changed for the next step.
 */
#include <algorithm>

#include <QProcess>
#include <QSet>
#include <QTest>

#include "CashFixture.h"
#include "OpenItemRecords.h"
#include "ServerFixture.h"
#include "server/HeldNumbers.h"
#include "server/NumberSource.h"
#include "server/NumberSourceRights.h"
#include "server/NumberWidths.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/schema/Schema.h"

// Qt Test runs the private slots as tests and takes rows from a slot of the same name ending in
// _data. The helpers above that section are plain private members, so they are not run as tests.
// The fixture is a private base that supplies the database and the server.
class TestNumbering : public QObject, private ServerFixture {
    Q_OBJECT

    void setSource(const QString& name, int method, const QString& prefix, int digits,
                   const QVariant& next) {
        // Clears the source's row first, so that one row per source remains however often a test
        // sets it. Tests use this to put the counter back between steps. The write bypasses the
        // server, so none of the checks made by Update_NextNoSetup apply here; setUp goes through
        // them.
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {name});
        db().execute(QStringLiteral("INSERT INTO no_setup (sourcename, description, "
                                    "nmethod, nprefix, ndigit, nnextno) VALUES (?, ?, ?, "
                                    "?, ?, ?)"),
                     {name, name, method, prefix, digits, next});
    }

    // Reads the stored counter as text without drawing. The methods test reads it between two
    // draws and still expects the second to follow directly on the first.
    QString nextNo(const QString& name) { return m_tdb->nextNumber(name); }

    // A level's row for a right id: view, add, edit, void, confirmed edit.
    void grant(const QString& level, int right, const char* flags) {
        // The values must follow the column order of the statement below: right id, level, then
        // one number per flag character. The statement has seven placeholders, so flags needs
        // exactly five characters; "11000" gives view and add only.
        QVariantList v{QString::number(right), level};
        for (const char* f = flags; *f; ++f)
            v << (*f == '1' ? 1 : 0);
        exec(QStringLiteral("INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             v);
    }

    // The number setup as its screen saves it.
    QString setUp(const QString& name, int method, const QString& prefix, int digits,
                  const QString& next) {
        // Builds the record in memory instead of reading it from no_setup, so the server sees only
        // what a screen would send. The next number is a text field, like the counter that the
        // tests compare.
        Recordset rec = Recordset::inMemory({{QStringLiteral("sourcename"), FieldType::Text, 20},
                                             {QStringLiteral("nmethod"), FieldType::Integer, 0},
                                             {QStringLiteral("nprefix"), FieldType::Text, 10},
                                             {QStringLiteral("ndigit"), FieldType::Integer, 0},
                                             {QStringLiteral("nnextno"), FieldType::Text, 10}});
        rec.addNew();
        rec.setValue(u"sourcename", name);
        rec.setValue(u"nmethod", method);
        rec.setValue(u"nprefix", prefix);
        rec.setValue(u"ndigit", digits);
        rec.setValue(u"nnextno", next);
        rec.update();
        // Passes no previously loaded number, so the server does not compare the counter with what
        // the caller last saw. That lets a test move the counter backwards, for instance from 3 to
        // 1.
        return m_server->Update_NextNoSetup(name, rec);
    }

    // Saves a new document of the source under the number (a customer payment of invoice I1,
    // or a receivables invoice), as its screen does.
    QString saveDocument(const QString& source, QString& number) {
        // The number is passed by reference: when it comes in as "Auto No.", the posting replaces
        // it with the number it drew, and callers read it afterwards. The payment pays 10 on
        // invoice I1, so a test has to insert I1 first. The 1 saves a new document.
        if (source == u"no_payment") {
            cash::Header h;
            h.amount = 10;
            return m_server->Update_Payment(
                number, 1, cash::header(CashPosting::HeaderLayout::Payment, h),
                cash::lines(CashPosting::LineLayout::Payment, {{QStringLiteral("I1"), 10}}, h), 0);
        }
        // Any source other than no_payment lands here, so a further source in a data table needs
        // its own branch, or it would be saved as a receivables invoice.
        return m_server->Update_ArInvoice(number, 1, openitems::docHeader(true),
                                          openitems::glLines({{100, {}, 1}}), 0);
    }
    // Picks the posting by the same test as saveDocument, so a document is voided by the
    // counterpart of the call that saved it.
    QString voidDocument(const QString& source, const QString& number) {
        const QString memo = QStringLiteral("typo");
        const QString user = QStringLiteral("ANN");
        return source == u"no_payment" ? m_server->Update_PaymentVoid(number, memo, user)
                                       : m_server->Update_ArInvoiceVoid(number, memo, user);
    }

private slots:
    // Runs before each test and before each data row, so rows do not see each other's counters or
    // documents. The database is opened first because the server works on it.
    void init() {
        openDatabase();
        startServer();
    }

    // Qt Test calls this also after a failed check has returned early from a test, so the tests
    // need no closing code of their own.
    void cleanup() { closeAll(); }

    // The digits column is the least width of the numeric part, filled with zeros on the left.
    // Counter 123 with five digits and prefix SO gives SO00123, and the stored counter becomes
    // 124, without padding.
    void numberFormat_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QVariant>("next");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("after");
        QTest::newRow("padded") << "SO" << 5 << QVariant("123") << "SO00123"
                                << "124";
        QTest::newRow("six digits") << "INV" << 6 << QVariant("41") << "INV000041"
                                    << "42";
        // A counter wider than the digits is not cut: seven figures with a width of five come out
        // whole.
        QTest::newRow("longer than digits") << "SO" << 5 << QVariant("1234567") << "SO1234567"
                                            << "1234568";
        QTest::newRow("no digits") << "PT" << 0 << QVariant("7") << "PT7"
                                   << "8";
        QTest::newRow("no prefix") << "" << 4 << QVariant("9") << "0009"
                                   << "10";
        // An empty, null or non-numeric counter counts as zero, so the first number is SO000 and
        // the counter then holds 1. The three rows keep these cases apart because each reaches the
        // server as a different stored value.
        QTest::newRow("empty counter") << "SO" << 3 << QVariant("") << "SO000"
                                       << "1";
        QTest::newRow("null counter") << "SO" << 3 << QVariant() << "SO000"
                                      << "1";
        QTest::newRow("not numeric") << "SO" << 3 << QVariant("abc") << "SO000"
                                     << "1";
        // Only the leading figures of the counter count: "12abc" is read as 12, giving SO012, and
        // is then replaced by 13, which drops the letters.
        QTest::newRow("leading number") << "SO" << 3 << QVariant("12abc") << "SO012"
                                        << "13";
    }

    void numberFormat() {
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QVariant, next);
        QFETCH(QString, number);
        QFETCH(QString, after);
        // Method 1 draws when a document opens, which is the first path to the formatter.
        setSource(QStringLiteral("no_test"), 1, prefix, digits, next);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_test")), number);
        QCOMPARE(nextNo(QStringLiteral("no_test")), after);
        // The first draw has moved the counter, so the row is written again before the second path
        // is tried. Method 0 is used here, and drawing at save must give the same number and leave
        // the same counter as drawing on opening.
        setSource(QStringLiteral("no_test"), 0, prefix, digits, next);
        QCOMPARE(m_server->Gets_NextNoWhenSaved(QStringLiteral("no_test")), number);
        QCOMPARE(nextNo(QStringLiteral("no_test")), after);
    }

    // For one source with prefix SO, width 5 and counter 10, the columns give the answer on
    // opening, the answer about the digits and the method as text. The digits answer is a run of
    // zeros as long as the width, or empty when the user types the number.
    void methods_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("methodText");
        QTest::newRow("automatic") << 0 << "Auto No."
                                   << "00000"
                                   << "0";
        QTest::newRow("next number") << 1 << "SO00010"
                                     << "00000"
                                     << "1";
        QTest::newRow("typed") << 2 << ""
                               << ""
                               << "2";
        // A method outside the known ones is still reported as stored and still has its digits,
        // but opening a document yields an empty number and leaves the counter alone.
        QTest::newRow("unknown") << 7 << ""
                                 << "00000"
                                 << "7";
    }

    void methods() {
        QFETCH(int, method);
        QFETCH(QString, opening);
        QFETCH(QString, digits);
        QFETCH(QString, methodText);
        // The order of the checks matters: the first two calls only read, Gets_NextNo may move the
        // counter, and the draw at save comes last because it moves it for each method. With
        // method 1 the opening already took SO00010, so the save gets SO00011.
        setSource(QStringLiteral("no_salesorder"), method, QStringLiteral("SO"), 5,
                  QStringLiteral("10"));
        QCOMPARE(m_server->Gets_NoOfDigit(QStringLiteral("no_salesorder")), digits);
        QCOMPARE(m_server->Gets_NextNoMethod(QStringLiteral("no_salesorder")), methodText);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")), opening);
        // Only method 1 draws when the document is opened.
        QCOMPARE(nextNo(QStringLiteral("no_salesorder")), method == 1 ? "11" : "10");
        // At save, a posting that still holds "Auto No." draws whatever the method.
        QCOMPARE(m_server->Gets_NextNoWhenSaved(QStringLiteral("no_salesorder")),
                 method == 1 ? QStringLiteral("SO00011") : QStringLiteral("SO00010"));
    }

    // A width of zero answers "0" and not an empty text, since empty is what a typed or an unknown
    // source answers.
    void noDigitsAnswersZero() {
        setSource(QStringLiteral("no_pickticket"), 1, QStringLiteral("PT"), 0, QStringLiteral("5"));
        QCOMPARE(m_server->Gets_NoOfDigit(QStringLiteral("no_pickticket")), QStringLiteral("0"));
    }

    // For a source without a row, the calls a screen makes on opening answer empty, and giving a
    // number back reports no error. The draw at save differs: its answer would be used as the
    // document's number, so it has to be a recognisable error that names the source.
    void missingSource() {
        const QString source = QStringLiteral("no_nosuch");
        QCOMPARE(m_server->Gets_NextNo(source), QString());
        QCOMPARE(m_server->Gets_NoOfDigit(source), QString());
        QCOMPARE(m_server->Gets_NextNoMethod(source), QString());
        QString n = QStringLiteral("X1");
        QCOMPARE(m_server->Cancels_NextNo(source, n), QString());
        // A posting must not save a document under an empty number.
        const QString drawn = m_server->Gets_NextNoWhenSaved(source);
        QVERIFY2(drawn.startsWith(QStringLiteral("Error")), qPrintable(drawn));
        QVERIFY(drawn.contains(source));
    }

    // The row is stored as no_refund and asked for as no_Refund; the lookup has to find it
    // whatever the case, or callers that spell a source differently would be left without a
    // number.
    void sourceNameIgnoresCase() {
        setSource(QStringLiteral("no_refund"), 1, QStringLiteral("RF"), 4, QStringLiteral("3"));
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_Refund")), QStringLiteral("RF0003"));
    }

    // A give-back lowers the counter only if the number is the last one drawn, that is, one below
    // the counter. With counter 42, number 41 goes back and the counter becomes 41 again.
    void giveBack() {
        setSource(QStringLiteral("no_salesinvoice1"), 1, QStringLiteral("INV"), 6,
                  QStringLiteral("41"));
        QString n = m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        QCOMPARE(n, QStringLiteral("INV000041"));
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("42"));
        QCOMPARE(m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), n), QString());
        // The call also rewrites the number passed in, leaving its last six characters, the width
        // of this source, without the prefix. A caller that needs the full number later must keep
        // a copy.
        QCOMPARE(n, QStringLiteral("000041"));
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("41"));
        // A second give-back of the same number changes nothing.
        n = QStringLiteral("INV000041");
        // The counter is 41 now, so only 40 would count as the last number drawn; 41 no longer
        // qualifies and nothing moves.
        m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), n);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("41"));

        // Two drawn, the first given back: it stays unused.
        QString first = m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        // This draws 42 and leaves the counter at 43. Lowering it for 41 would hand 42 out a
        // second time, so the first number is left as a gap.
        m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), first);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("43"));
    }

    // The column "given" is the number handed back, "after" the counter expected then, and
    // "givenAfter" what the call leaves in its argument.
    void giveBackCases_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("givenAfter");
        // The numeric part is taken as the last five characters, so SO1234567 is read as 34567.
        // That is not one below 1234568, and the counter stays, although the number was in fact
        // the last one drawn.
        QTest::newRow("longer counter never goes back") << 1 << "SO" << 5 << "1234568"
                                                        << "SO1234567"
                                                        << "1234568"
                                                        << "34567";
        // With no width there is nothing to count from the right, so the text after the prefix is
        // used: PT12 gives 12, one below 13, and the counter goes back to 12.
        QTest::newRow("no digits: counter after the prefix") << 1 << "PT" << 0 << "13"
                                                             << "PT12"
                                                             << "12"
                                                             << "12";
        QTest::newRow("no digits, other number") << 1 << "PT" << 0 << "13"
                                                 << "PT11"
                                                 << "13"
                                                 << "11";
        // For methods 0 and 2 the call does nothing: the counter stays, and the number keeps its
        // prefix, unlike the rows above.
        QTest::newRow("typed numbers are not counted") << 2 << "SO" << 5 << "13"
                                                       << "SO00012"
                                                       << "13"
                                                       << "SO00012";
        QTest::newRow("automatic numbers are not counted") << 0 << "SO" << 5 << "13"
                                                           << "SO00012"
                                                           << "13"
                                                           << "SO00012";
    }

    void giveBackCases() {
        QFETCH(int, method);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, next);
        QFETCH(QString, given);
        QFETCH(QString, after);
        QFETCH(QString, givenAfter);
        setSource(QStringLiteral("no_test"), method, prefix, digits, next);
        QCOMPARE(m_server->Cancels_NextNo(QStringLiteral("no_test"), given), QString());
        QCOMPARE(given, givenAfter);
        QCOMPARE(nextNo(QStringLiteral("no_test")), after);
    }

    // Drawing a number when a document opens, giving it back, and drawing one at save by a
    // call of its own or inside a posting, need the add right of a screen that saves with the
    // source; a refusal draws and gives back nothing.
    void rightsOfTheOpeningCalls_data() {
        QTest::addColumn<QString>("user");  // empty: nobody signed in
        QTest::addColumn<bool>("noUsersYet");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("allowed");
        // The posting in progress at the draw at save (its own right passed); empty: none.
        QTest::addColumn<QString>("posting");
        const QString payment = QStringLiteral("no_payment");
        // Without a screen there is no add right to look up, so the rows below expect such a
        // source to be open to an administrator alone.
        const QString none = QStringLiteral("no_test");  // no screen saves with it
        QTest::newRow("nobody signed in") << "" << false << payment << false << "";
        QTest::newRow("level without rights") << "CLERK" << false << payment << false << "";
        QTest::newRow("view and edit rights only") << "EDITOR" << false << payment << false << "";
        QTest::newRow("add right of another screen") << "BILLER" << false << payment << false << "";
        QTest::newRow("add right of the screen") << "CASHIER" << false << payment << true << "";
        // BILLER holds rights 5 and 6, and no_salescm is saved by more than one screen. The add
        // right of one of them is enough to draw.
        QTest::newRow("add right of the source's second screen")
            << "BILLER" << false << "no_salescm" << true << "";
        QTest::newRow("administrator") << "ANN" << false << payment << true << "";
        QTest::newRow("no screen: a level's rights") << "CASHIER" << false << none << false << "";
        QTest::newRow("no screen: administrator") << "ANN" << false << none << true << "";
        QTest::newRow("no screen: nobody signed in") << "" << false << none << false << "";
        // While userinfo is empty, somebody has to be able to set up the first user and level, so
        // these two sources can be drawn from. The rows after them show that the exception does
        // not reach payments or a source without a screen.
        QTest::newRow("no users yet: users") << "FIRST" << true << "no_userinfo" << true << "";
        QTest::newRow("no users yet: levels") << "FIRST" << true << "no_userright" << true << "";
        QTest::newRow("no users yet: payments") << "FIRST" << true << payment << false << "";
        QTest::newRow("no users yet: no screen") << "FIRST" << true << none << false << "";
        QTest::newRow("in the posting of the screen")
            << "CASHIER" << false << payment << true << "Update_Payment";
        QTest::newRow("in the posting of another screen")
            << "BILLER" << false << payment << false << "Update_ArInvoice";
        // The " edit" ending is a convention of this table, split off again in the test. An edit
        // right does not cover drawing a new number, even while the screen's own posting is
        // running.
        QTest::newRow("in an edit of the screen")
            << "EDITOR" << false << payment << false << "Update_Payment edit";
    }

    // Tries one user on one source in three steps: draw on opening, give back, draw at save. The
    // counter is put back between the steps where needed, so that each starts from a known value
    // whether or not the step before was allowed.
    void rightsOfTheOpeningCalls() {
        QFETCH(QString, user);
        QFETCH(bool, noUsersYet);
        QFETCH(QString, source);
        QFETCH(bool, allowed);
        QFETCH(QString, posting);
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERKS"));
        addUser(QStringLiteral("EDITOR"), QStringLiteral("EDITORS"));
        addUser(QStringLiteral("BILLER"), QStringLiteral("BILLING"));
        addUser(QStringLiteral("CASHIER"), QStringLiteral("CASH"));
        // View, edit and confirmed edit, but neither add nor void, so this level shows that edit
        // rights do not stand in for the add right.
        grant(QStringLiteral("EDITORS"), 2, "10101");
        // The receivables invoice and credit memo screens, not the payments'.
        grant(QStringLiteral("BILLING"), 5, "11110");
        grant(QStringLiteral("BILLING"), 6, "11110");
        grant(QStringLiteral("CASH"), 2, "11000");
        setSource(source, 1, QStringLiteral("R"), 4, QStringLiteral("8"));
        // Has to come after the users were added and before the workstation is opened, so that the
        // session starts with an empty user table.
        if (noUsersYet)
            exec(QStringLiteral("DELETE FROM userinfo"));
        const auto ws = user.isEmpty() ? workstation() : workstation(QStringLiteral("PC2"), user);

        const QString drawn = ws->Gets_NextNo(source);
        if (allowed) {
            QCOMPARE(drawn, QStringLiteral("R0008"));
            QCOMPARE(nextNo(source), QStringLiteral("9"));
        } else {
            QVERIFY2(drawn.startsWith(PostingRights::kDenied), qPrintable(drawn));
            // The refusal comes back in the place of a number, so callers have to tell the two
            // apart by the text. That is why isFailure is checked on it as well.
            QVERIFY2(drawn.endsWith(QStringLiteral(": no number was drawn.")), qPrintable(drawn));
            QVERIFY(NumberSource::isFailure(drawn));
            QCOMPARE(nextNo(source), QStringLiteral("8"));
            // Drawn by someone who may, for the give-back below.
            setSource(source, 1, QStringLiteral("R"), 4, QStringLiteral("9"));
        }

        // Both branches arrive here with the counter at 9, so R0008 is the last number drawn and
        // only the right decides whether it can go back.
        QString given = QStringLiteral("R0008");
        const QString answer = ws->Cancels_NextNo(source, given);
        if (allowed) {
            QCOMPARE(answer, QString());
            QCOMPARE(nextNo(source), QStringLiteral("8"));
        } else {
            QVERIFY2(answer.startsWith(PostingRights::kDenied), qPrintable(answer));
            QVERIFY2(answer.endsWith(QStringLiteral(": no number was given back.")),
                     qPrintable(answer));
            // A refused call leaves its argument as it was, prefix included, whereas an accepted
            // one cuts it down to the digits.
            QCOMPARE(given, QStringLiteral("R0008"));
            QCOMPARE(nextNo(source), QStringLiteral("9"));
        }

        // After the give-back the counter is 8 if allowed and 9 if refused; writing the row again
        // gives the draw at save the same start in both cases.
        setSource(source, 1, QStringLiteral("R"), 4, QStringLiteral("8"));
        QString atSave;
        if (posting.isEmpty()) {
            atSave = ws->Gets_NextNoWhenSaved(source);
        } else {
            const bool edit = posting.endsWith(QLatin1String(" edit"));
            // Declares which posting is running and whether it adds (1) or edits (2). It is a
            // named object so that it lives through the transaction below; a temporary would be
            // destroyed at the end of this statement, before the draw.
            const PostingRights::Operation operation(*ws, posting.section(u' ', 0, 0),
                                                     edit ? 2 : 1);
            // The draw's answer is only kept, not turned into a failure of the posting, so the
            // transaction ends without error even when the number was refused. The checks after it
            // then look at the answer and the counter separately.
            const QString answer = Posting::transact(*ws, QStringLiteral("Test"), [&](Connection&) {
                atSave = ws->Gets_NextNoWhenSaved(source);
            });
            QCOMPARE(answer, QString());
        }
        if (allowed) {
            QCOMPARE(atSave, QStringLiteral("R0008"));
            QCOMPARE(nextNo(source), QStringLiteral("9"));
        } else {
            QVERIFY2(atSave.startsWith(PostingRights::kDenied), qPrintable(atSave));
            QVERIFY2(atSave.endsWith(QStringLiteral(": no number was drawn.")), qPrintable(atSave));
            QCOMPARE(nextNo(source), QStringLiteral("8"));
        }
    }

    // "Auto No." hands nothing out: the posting that draws at save checks its own right.
    void automaticNumberingNeedsNoRight() {
        // The default workstation has nobody signed in, which is the strictest case: it still gets
        // "Auto No.", and the counter stays at 8.
        setSource(QStringLiteral("no_payment"), 0, QStringLiteral("R"), 4, QStringLiteral("8"));
        QCOMPARE(workstation()->Gets_NextNo(QStringLiteral("no_payment")), Posting::kAutoNo);
        QCOMPARE(nextNo(QStringLiteral("no_payment")), QStringLiteral("8"));
    }

    // Every number source is guarded: screens that save with it, named as the rights of the
    // postings name them, and stored places where its numbers are looked for.
    void everySourceHasScreensAndPlaces() {
        // Walks the declared sources instead of a list kept here, so a new source is covered as
        // soon as it is declared. The operation names are looked up as well, because a misspelt
        // one would match no posting and its right could not be found.
        for (const NumberWidths::Source& s : NumberWidths::sources()) {
            const QString name = QString::fromLatin1(s.name);
            const QStringList operations = NumberSourceRights::operations(name);
            QVERIFY2(!operations.isEmpty(), s.name);
            for (const QString& o : operations)
                QVERIFY2(PostingRights::isOperation(o), qPrintable(name + u' ' + o));
            QVERIFY2(!HeldNumbers::places(name).isEmpty(), s.name);
        }
    }

    // Each column that stores a source's numbers is searched at every draw, by an index led by
    // it, so that the draw stays one index lookup per column; a line key (the number and a
    // counter) is not, as its row holds the number in a column of its own.
    void everyStoredPlaceIsSearchedByAnIndex() {
        for (const NumberWidths::Source& s : NumberWidths::sources()) {
            const QString name = QString::fromLatin1(s.name);
            // Keys have the form holder.field with the field in lower case, since the two lists
            // may spell a column differently. The holder is compared as written.
            QSet<QString> searched;
            for (const NumberWidths::Place& p : HeldNumbers::places(name))
                searched.insert(QString::fromLatin1(p.holder) + u'.' +
                                QString::fromLatin1(p.field).toLower());
            for (const NumberWidths::Place& p : s.places) {
                const QString holder = QString::fromLatin1(p.holder);
                const QString field = QString::fromLatin1(p.field);
                // Holders with this beginning are not looked up as tables of the schema, so
                // neither the search nor an index is asked of them.
                if (holder.startsWith(QLatin1String("record ")))
                    continue;
                const QString at = name + u' ' + holder + u'.' + field;
                // A line key is accepted if some other column of the same holder is searched,
                // because the number itself is found there.
                if (p.beside != 0) {
                    QVERIFY2(
                        std::any_of(searched.cbegin(), searched.cend(),
                                    [&](const QString& k) { return k.startsWith(holder + u'.'); }),
                        qPrintable(at));
                    continue;
                }
                QVERIFY2(searched.contains(holder + u'.' + field.toLower()), qPrintable(at));
                const schema::Table* table = schema::findTable(holder);
                QVERIFY2(table, qPrintable(at));
                // Only the first column of an index counts: one on columns (a, b) finds a value of
                // a directly, but not a value of b alone.
                const auto leads = [&](const QStringList& columns) {
                    return !columns.isEmpty() &&
                           columns.first().compare(field, Qt::CaseInsensitive) == 0;
                };
                // An index of every row, or of the rows with a number as the search states it.
                const QString withNumber = field + QStringLiteral(" > ''");
                // The primary key is an index too, so a table whose key starts with the number
                // needs no further one.
                bool indexed = leads(table->key);
                for (const schema::Index& i : table->indexes)
                    indexed = indexed || ((i.where.isEmpty() ||
                                           i.where.compare(withNumber, Qt::CaseInsensitive) == 0) &&
                                          leads(i.columns));
                QVERIFY2(indexed, qPrintable(at));
            }
        }
    }

    // On the company file, the engine plans each source's search as an index lookup per
    // column: no table is read through.
    void heldNumberSearchReadsIndexesOnly() {
        // The text of a plan and the statement that asks for it are particular to SQLite, so the
        // test is skipped on another engine instead of failing there.
        if (db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        for (const NumberWidths::Source& s : NumberWidths::sources()) {
            const QString source = QString::fromLatin1(s.name);
            const QString sql = HeldNumbers::statement(db(), source);
            QVERIFY2(!sql.isEmpty(), s.name);
            // The statement takes the number once per searched place, so the list repeats it that
            // many times. The value itself does not matter, as the plan is read and the search is
            // not run.
            const QVariantList params(HeldNumbers::places(source).size(), QStringLiteral("Y1"));
            QStringList plan;
            for (Recordset r = rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params); !r.eof();
                 r.moveNext())
                plan << r.text(u"detail");
            // SQLite starts a plan step with SCAN when it walks a whole table or index, and with
            // SEARCH when it looks rows up. One SCAN fails the source, and the whole plan is
            // printed to show which column caused it.
            for (const QString& step : plan)
                QVERIFY2(!step.startsWith(QLatin1String("SCAN")),
                         qPrintable(source + u'\n' + plan.join(u'\n')));
        }
    }

    // A number that any stored row holds in any column of its source (the source's own table,
    // a void archive, a staged copy, a column that refers to it) is passed over by the next
    // draw, whichever column it is.
    void numberAnyStoredRowHoldsIsPassedOver() {
        // Makes up a value of the right type for the other key columns, so that a row can be
        // inserted with nothing of interest but the number. Types not named here are taken as
        // numeric and get 1.
        const auto valueOf = [](const schema::Column& c) -> QVariant {
            switch (c.type) {
                case FieldType::Text:
                case FieldType::LongText:
                    return QStringLiteral("K1");
                case FieldType::Date:
                    return QDate(2025, 3, 1);
                case FieldType::DateTime:
                    return QDateTime(QDate(2025, 3, 1), QTime(9, 0));
                case FieldType::Time:
                    return QTime(9, 0);
                case FieldType::Boolean:
                    return true;
                default:
                    return 1;
            }
        };
        int checked = 0;
        for (const NumberWidths::Source& s : NumberWidths::sources()) {
            const QString source = QString::fromLatin1(s.name);
            // Starts empty for each source: a place listed twice for one source is tried once, but
            // a column shared by two sources is tried for both.
            QSet<QString> done;
            for (const NumberWidths::Place& p : s.places) {
                const QString holder = QString::fromLatin1(p.holder);
                const QString field = QString::fromLatin1(p.field);
                const schema::Table* table = schema::findTable(holder);
                // Leaves out line keys, holders that are not tables, and views, as none of these
                // can take the plain row inserted below.
                if (p.beside != 0 || !table || table->isView() ||
                    done.contains(holder + u'.' + field.toLower()))
                    continue;
                done.insert(holder + u'.' + field.toLower());
                const QString at = source + u' ' + holder + u'.' + field;
                // The number in that column alone, the row's key made up around it.
                QStringList columns{field};
                QVariantList values{QStringLiteral("Y0001")};
                for (const QString& k : table->key) {
                    const schema::Column* c = table->column(k);
                    // The tested column is already in the list, and naming it twice would make the
                    // statement invalid. Counter columns are left for the database to fill.
                    if (k.compare(field, Qt::CaseInsensitive) == 0 || c->counter)
                        continue;
                    columns << k;
                    values << valueOf(*c);
                }
                const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u',');
                exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(holder, columns.join(u','), marks),
                     values);
                // The counter starts at 1, so the first candidate is Y0001, exactly the number the
                // row holds. A draw that misses this column would answer Y0001 instead of Y0002.
                setSource(source, 1, QStringLiteral("Y"), 4, QStringLiteral("1"));
                // The place is added to both sides because QCOMPARE takes no message of its own; a
                // failure then names the source, table and column.
                QCOMPARE(m_server->Gets_NextNo(source) + u' ' + at, QStringLiteral("Y0002 ") + at);
                // Removes the row before the next place is tried. If it stayed, it would keep
                // Y0001 held, and a later column that is not searched would pass unnoticed.
                exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'Y0001'").arg(holder, field));
                ++checked;
            }
        }
        // The loop skips places without a word, so a change that made it skip nearly everything
        // would look like success. This floor on the number of columns tried catches that.
        QVERIFY(checked > 200);
    }

    // A document saved under a number drawn when it was opened keeps it: giving the number
    // back afterwards leaves the counter, and the next document gets the next number.
    void savedNumberNotGivenBack_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("customer payment") << "no_payment";
        QTest::newRow("receivables invoice") << "no_arinvoice";
    }

    void savedNumberNotGivenBack() {
        QFETCH(QString, source);
        // Needed by the payment row, whose document pays I1; the receivables invoice does not
        // refer to it.
        cash::insertInvoice(db(), QStringLiteral("I1"), 100);
        setSource(source, 1, QStringLiteral("Y"), 4, QStringLiteral("1"));
        QString number = m_server->Gets_NextNo(source);
        QCOMPARE(number, QStringLiteral("Y0001"));
        QCOMPARE(saveDocument(source, number), QString());
        // Works on a copy, because giving back rewrites its argument. The counter is 2 here, so by
        // arithmetic alone 1 could go back; it is the saved document that prevents it.
        QString given = number;
        QCOMPARE(m_server->Cancels_NextNo(source, given), QString());
        QCOMPARE(nextNo(source), QStringLiteral("2"));
        QCOMPARE(m_server->Gets_NextNo(source), QStringLiteral("Y0002"));

        // Nor a saved number below a counter set back by hand.
        QString second = QStringLiteral("Y0002");
        // Saves under the number drawn just above. With the counter at 3, Y0002 is again one below
        // it, and again only the stored document keeps the counter from moving.
        QCOMPARE(saveDocument(source, second), QString());
        setSource(source, 1, QStringLiteral("Y"), 4, QStringLiteral("3"));
        given = QStringLiteral("Y0002");
        QCOMPARE(m_server->Cancels_NextNo(source, given), QString());
        QCOMPARE(nextNo(source), QStringLiteral("3"));
    }

    // A counter set back below saved (or voided) documents in the number setup: the next draw,
    // when a document opens or inside the posting, passes over their numbers.
    void counterSetBackPassesSavedNumbers_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("atSave");
        QTest::addColumn<bool>("voidFirst");
        // Gives eight rows: two sources, each drawn on opening or at save, with and without a
        // voided document.
        for (const char* source : {"no_payment", "no_arinvoice"}) {
            const QString s = QString::fromLatin1(source);
            QTest::addRow("%s, drawn when opened", source) << s << false << false;
            QTest::addRow("%s, drawn at save", source) << s << true << false;
            QTest::addRow("%s voided, drawn when opened", source) << s << false << true;
            QTest::addRow("%s voided, drawn at save", source) << s << true << true;
        }
    }

    void counterSetBackPassesSavedNumbers() {
        QFETCH(QString, source);
        QFETCH(bool, atSave);
        QFETCH(bool, voidFirst);
        cash::insertInvoice(db(), QStringLiteral("I1"), 100);
        // Method 0 makes both documents draw inside their posting. Each goes in as "Auto No." and
        // comes back as Y0001 and then Y0002, which leaves the counter at 3.
        setSource(source, 0, QStringLiteral("Y"), 4, QStringLiteral("1"));
        for (const char* expected : {"Y0001", "Y0002"}) {
            QString number = Posting::kAutoNo;
            QCOMPARE(saveDocument(source, number), QString());
            QCOMPARE(number, QString::fromLatin1(expected));
        }
        // Voids only the first document, so the next draw has to pass over one voided and one live
        // number.
        if (voidFirst)
            QCOMPARE(voidDocument(source, QStringLiteral("Y0001")), QString());
        // Sets the counter back to 1 through the server, as the setup screen would. The method
        // follows the row: 0 leaves the draw to the posting, 1 draws when the document opens.
        QCOMPARE(setUp(source, atSave ? 0 : 1, QStringLiteral("Y"), 4, QStringLiteral("1")),
                 QString());

        QString number = atSave ? Posting::kAutoNo : m_server->Gets_NextNo(source);
        if (atSave)
            QCOMPARE(saveDocument(source, number), QString());
        // Candidates 1 and 2 are held, so 3 is taken. The counter continues from the number found
        // and becomes 4, not 2, so the next draw need not step over the same numbers again.
        QCOMPARE(number, QStringLiteral("Y0003"));
        QCOMPARE(nextNo(source), QStringLiteral("4"));
    }

    // The draw gives up after a bounded run of held numbers, drawing nothing; one free number
    // at the end of the run is found.
    void drawGivesUpAfterManyHeldNumbers() {
        const QString source = QStringLiteral("no_remark");
        setSource(source, 1, QStringLiteral("R"), 4, QStringLiteral("1"));
        {
            // One transaction around the inserts avoids a commit per row. It is closed by its own
            // block before the server draws.
            Transaction t(db());
            for (int i = 1; i <= NumberSource::kMostHeld; ++i)
                exec(QStringLiteral("INSERT INTO soremark (uid) VALUES (?)"),
                     {NumberSource::format(QStringLiteral("R"), 4, i)});
            t.commit();
        }
        const QString refused = m_server->Gets_NextNo(source);
        QVERIFY2(NumberSource::isFailure(refused), qPrintable(refused));
        // The refusal has to name the first held number, which tells the user where the run
        // begins. The counter still stands at 1 afterwards, so trying again starts from the same
        // place.
        QVERIFY2(refused.contains(QStringLiteral("R0001")), qPrintable(refused));
        QCOMPARE(nextNo(source), QStringLiteral("1"));

        // Frees the last number of the run, which pins the limit from the other side: with one
        // fewer held, the draw still reaches that number and leaves the counter one above it.
        const QString last = NumberSource::format(QStringLiteral("R"), 4, NumberSource::kMostHeld);
        exec(QStringLiteral("DELETE FROM soremark WHERE uid = ?"), {last});
        QCOMPARE(m_server->Gets_NextNo(source), last);
        QCOMPARE(nextNo(source), QString::number(NumberSource::kMostHeld + 1));
    }

    void drawRolledBackWithThePosting() {
        setSource(QStringLiteral("no_salesorder"), 0, QStringLiteral("SO"), 5,
                  QStringLiteral("10"));
        // Uses the server's own connection, so that the draw becomes part of the transaction
        // opened here. A rollback then takes the counter back from 11 to 10, and a failed posting
        // leaves no gap.
        Connection& c = m_server->connection();
        c.begin();
        QCOMPARE(m_server->Gets_NextNoWhenSaved(QStringLiteral("no_salesorder")),
                 QStringLiteral("SO00010"));
        c.rollback();
        QCOMPARE(nextNo(QStringLiteral("no_salesorder")), QStringLiteral("10"));
    }

    void setupSavesAndAdds() {
        Recordset rec = Recordset::inMemory({{QStringLiteral("sourcename"), FieldType::Text, 20},
                                             {QStringLiteral("nmethod"), FieldType::Integer, 0},
                                             {QStringLiteral("nprefix"), FieldType::Text, 10},
                                             {QStringLiteral("ndigit"), FieldType::Integer, 0},
                                             {QStringLiteral("nnextno"), FieldType::Text, 10}});
        rec.addNew();
        rec.setValue(u"sourcename", QStringLiteral("no_salesorder"));
        rec.setValue(u"nmethod", 1);
        rec.setValue(u"nprefix", QStringLiteral("ORD"));
        rec.setValue(u"ndigit", 4);
        rec.setValue(u"nnextno", QStringLiteral("500"));
        rec.update();
        // Counts the rows before saving, to tell an update from an insert: the new database
        // already has a row for no_salesorder, so the count must not change.
        const int before = m_tdb->count(QStringLiteral("no_setup"));
        QCOMPARE(m_server->Update_NextNoSetup(QStringLiteral("no_salesorder"), rec), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("no_setup")), before);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")), QStringLiteral("ORD0500"));

        // Reuses the same record under a name that has no row yet, so the save has to add one. Its
        // counter is still 500, as the draw above moved only the counter of no_salesorder.
        rec.setValue(u"sourcename", QStringLiteral("no_new"));
        rec.update();
        QCOMPARE(m_server->Update_NextNoSetup(QStringLiteral("no_new"), rec), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("no_setup")), before + 1);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_new")), QStringLiteral("ORD0500"));
    }

    // The setting saved with the next number the form showed: refused, naming the source,
    // when a number was drawn since, so that the drawn number is not handed out again.
    void setupRefusedAfterADraw() {
        setSource(QStringLiteral("no_salesorder"), 1, QStringLiteral("SO"), 6, QStringLiteral("9"));
        // setSource writes the source name as the description too. A different text here makes it
        // possible to check that the refusal quotes the description and not the name.
        db().execute(
            QStringLiteral("UPDATE no_setup SET description = 'Sales Order' WHERE "
                           "sourcename = 'no_salesorder'"));
        // The method and the digits are doubles here, where the other setup records use integers,
        // so the save has to accept both.
        Recordset rec = Recordset::inMemory({{QStringLiteral("sourcename"), FieldType::Text, 20},
                                             {QStringLiteral("nmethod"), FieldType::Double, 0},
                                             {QStringLiteral("nprefix"), FieldType::Text, 10},
                                             {QStringLiteral("ndigit"), FieldType::Double, 0},
                                             {QStringLiteral("nnextno"), FieldType::Text, 10}});
        rec.addNew();
        rec.setValue(u"sourcename", QStringLiteral("no_salesorder"));
        rec.setValue(u"nmethod", 1);
        rec.setValue(u"nprefix", QStringLiteral("SO"));
        // The stored width is 6 and the record says 5, so the later count of rows with ndigit = 6
        // shows that the refused save wrote nothing at all.
        rec.setValue(u"ndigit", 5);
        rec.setValue(u"nnextno", QStringLiteral("9"));
        rec.update();
        const std::optional<QString> loaded = QStringLiteral("9");
        // The draw between loading and saving: it hands out 9 and moves the counter to 10. Saving
        // the record now would put 9 back.
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")),
                 QStringLiteral("SO000009"));
        const QString refused =
            m_server->Update_NextNoSetup(QStringLiteral("no_salesorder"), rec, loaded);
        QVERIFY2(refused.startsWith(QStringLiteral("Error :")), qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("'Sales Order'")), qPrintable(refused));
        QCOMPARE(nextNo(QStringLiteral("no_salesorder")), QStringLiteral("10"));
        QCOMPARE(m_tdb->count(QStringLiteral("no_setup"),
                              QStringLiteral("sourcename = 'no_salesorder' AND ndigit = 6")),
                 1);
        // A refusal has to end its transaction as well; one left open would take in whatever the
        // connection does next.
        QVERIFY(!m_server->connection().inTransaction());

        // Loaded again, it saves.
        rec.setValue(u"nnextno", QStringLiteral("10"));
        rec.update();
        QCOMPARE(m_server->Update_NextNoSetup(QStringLiteral("no_salesorder"), rec,
                                              QStringLiteral("10")),
                 QString());
        // Padded to five digits, the number shows that the new width is in force, and it follows
        // on the 9 drawn before.
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")), QStringLiteral("SO00010"));
    }

    // A database of the earlier release has no mark for sources numbered automatically only.
    void automaticOnlyMarkAdded() {
        // Dropping the column makes the table look like the older one. It has to be there again by
        // the time a second workstation has reported its connection status, with the existing rows
        // kept.
        exec(QStringLiteral("ALTER TABLE no_setup DROP COLUMN optionflag"));
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        const Recordset row = rows(QStringLiteral("SELECT optionflag FROM no_setup"));
        QVERIFY(row.hasField(u"optionflag"));
        QVERIFY(!row.eof());
    }

    void twoWorkstationsNeverShareANumber() {
        setSource(QStringLiteral("no_salesorder"), 1, QStringLiteral("SO"), 6, QStringLiteral("1"));
        // Separate processes share nothing but the database, so only the draw's own locking there
        // keeps them apart. Threads or two sessions in this process would be a weaker test.
        QProcess a, b;
        const QStringList args{QStringLiteral("draw"), m_tdb->dataSource(),
                               QStringLiteral("no_salesorder"), QStringLiteral("200")};
        // Both are started before either is waited for, so that their draws overlap. Each is asked
        // for 200 numbers from the same source.
        a.start(QStringLiteral(WORKSTATION_PATH), args);
        b.start(QStringLiteral(WORKSTATION_PATH), args);
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<QString> numbers;
        int drawn = 0;
        for (QProcess* p : {&a, &b}) {
            for (const QString& n : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
                // The text after the last line break is an empty piece and not a number.
                if (n.isEmpty())
                    continue;
                // A refusal would be printed in the place of a number, so the prefix is checked
                // before the line is counted.
                QVERIFY2(n.startsWith(QLatin1String("SO")), qPrintable(n));
                numbers.insert(n);
                ++drawn;
            }
        }
        // The three checks cover different faults: 400 lines show that no draw was lost, 400
        // distinct values that none was given twice, and a counter of 401, from a start of 1, that
        // none was skipped.
        QCOMPARE(drawn, 400);
        QCOMPARE(numbers.size(), 400);
        QCOMPARE(nextNo(QStringLiteral("no_salesorder")), QStringLiteral("401"));
    }
};

// Runs the tests without a graphical application. As the class is declared in a source file and
// not in a header, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
