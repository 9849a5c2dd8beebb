/*
 * Checks what a caller gets back from clsServer and modServer when a call works, finds nothing or
 * fails. Each test gets its database and server from the base fixture, puts in the few rows it
 * needs, calls the server and compares the answer, the rows left behind and the messages a
 * ScriptedNotifier logged. Failures reach the caller in different forms, and the tests pin which
 * call uses which: a returned text beginning with "Error", a blank record set, or a thrown
 * DbError. An empty returned text means success.
 */
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "server/modServer.h"

class TestServerCore : public QObject, private ServerFixture {
    Q_OBJECT

    void addCustomer(const QString& uid, const QVariant& name) {
        // The values are bound, not pasted into the SQL, so O'Neil needs no doubled quote and an
        // empty QVariant is stored as NULL.
        db().execute(QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, ?)"),
                     {uid, name});
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so description()
    // can insert the same two customers for every row. The row counts below rely on customer
    // starting empty.
    void init() {
        openDatabase();
        startServer();
    }

    void cleanup() { closeAll(); }

    void connStatusWithoutDataSource() {
        // No data source has been set on this instance, so it has nothing to open.
        clsServer fresh;
        const QString status = fresh.Get_ConnStatus(false);
        const QStringList parts = status.split(u'|');
        // A failure comes back as "number|text". Exactly two parts means that the text itself
        // holds no bar, so callers can split on it.
        QCOMPARE(parts.size(), 2);
        QVERIFY(parts[0].toInt() != 0);
        QVERIFY(!parts[1].isEmpty());
        // Every query then shows nothing and answers the blank record set.
        ScriptedNotifier user;
        const Recordset rs = fresh.Get_sqlResult(QStringLiteral("SELECT * FROM customer"));
        QCOMPARE(rs.field(0).name, QStringLiteral("blankfield"));
        QVERIFY(user.log().isEmpty());
    }

    void connStatusClearsLocksOnlyWhenItOpens() {
        // The rows go in through the test database's own connection, which leaves both server
        // objects unopened until their first Get_ConnStatus.
        Connection& db = m_tdb->db();
        db.execute(
            QStringLiteral("INSERT INTO locktable (lockid, tablename, uidvalue) "
                           "VALUES ('soX', 'so', 'X')"));
        db.execute(
            QStringLiteral("INSERT INTO loginuser (computername, userid) VALUES "
                           "('PC2', 'ANN')"));
        const auto second = workstation();
        // This call opens the second instance with the flag off, so the lock row must survive it.
        // The order of the three calls matters: the next one needs an instance that is already
        // open, and the last needs m_server still closed.
        QCOMPARE(second->Get_ConnStatus(false), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        // Already open: the flag does nothing.
        QCOMPARE(second->Get_ConnStatus(true), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        // Opened by this call: both tables are emptied.
        QCOMPARE(m_server->Get_ConnStatus(true), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 0);
    }

    void setDataSourceOnOpenConnectionFails() {
        // The connection has to be open first, since it is the open state that makes setDataSource
        // throw.
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QVERIFY_THROWS_EXCEPTION(DbError, m_server->setDataSource(m_tdb->dataSource()));
    }

    void sqlResult() {
        addCustomer(QStringLiteral("ONEIL"), QStringLiteral("O'Neil"));
        ScriptedNotifier user;
        // A plain variable, not a literal, so that the test can check afterwards that the call
        // left the caller's value unchanged.
        QString name = QStringLiteral("O'Neil");
        Recordset rs = m_server->Get_sqlResult(
            QStringLiteral("SELECT uid FROM customer WHERE uname = ?"), {name});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(u"uid"), QStringLiteral("ONEIL"));
        QCOMPARE(name, QStringLiteral("O'Neil"));

        // A failed query neither throws nor shows a message. It gives one field named blankfield,
        // no rows and eof already true, so a caller that looks only at the row count takes it for
        // an empty result.
        const Recordset failed = m_server->Get_sqlResult(QStringLiteral("SELECT * FROM nosuch"));
        QCOMPARE(failed.fieldCount(), 1);
        QCOMPARE(failed.field(0).name, QStringLiteral("blankfield"));
        QCOMPARE(failed.recordCount(), 0);
        QVERIFY(failed.eof());
        QVERIFY(user.log().isEmpty());

        QCOMPARE(m_server->Get_Table_Recordset(QStringLiteral("customer")).recordCount(), 1);
        // Unlike Get_sqlResult, this call lets the error out as an exception. The argument is
        // taken as a table name, so text carrying a second statement is refused.
        QVERIFY_THROWS_EXCEPTION(
            DbError, m_server->Get_Table_Recordset(QStringLiteral("customer; DELETE FROM so")));
        QCOMPARE(m_server->Get_Blank_Recordset().recordCount(), 0);
    }

    void findRecord() {
        addCustomer(QStringLiteral("A"), QStringLiteral("Ann"));
        const QString sql = QStringLiteral("SELECT uid FROM customer WHERE uid = ?");
        // Lower-case "a" finds the customer stored as "A", so the match ignores case. Found is the
        // empty text; "Not Found" lacks the error prefix, so callers have three outcomes to tell
        // apart.
        QCOMPARE(m_server->Gets_FindRecord(sql, {QStringLiteral("a")}), QString());
        QCOMPARE(m_server->Gets_FindRecord(sql, {QStringLiteral("B")}),
                 QStringLiteral("Not Found"));
        QVERIFY(m_server->Gets_FindRecord(QStringLiteral("SELECT x FROM nosuch"))
                    .startsWith(QStringLiteral("Error :")));
    }

    // In these rows, result is the text the call must return and description is what the output
    // argument must hold afterwards. A result of just "Error :" stands for any text with that
    // beginning.
    void description_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("uniqueField");
        QTest::addColumn<QString>("descField");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("description");
        QTest::newRow("found") << "customer"
                               << "uid"
                               << "uname"
                               << "ONEIL"
                               << ""
                               << "O'Neil";
        QTest::newRow("other case") << "customer"
                                    << "uid"
                                    << "uname"
                                    << "oneil"
                                    << ""
                                    << "O'Neil";
        // The value appears in the message as typed, with its single quote undoubled and a space
        // on either side.
        QTest::newRow("not found") << "customer"
                                   << "uid"
                                   << "uname"
                                   << "O'X"
                                   << "Customer No. ' O'X ' Not Found !"
                                   << "";
        // The customer exists but its uname is NULL, which is reported as an error and not as an
        // empty description.
        QTest::newRow("null description") << "customer"
                                          << "uid"
                                          << "uname"
                                          << "NONAME"
                                          << "Error :94 Invalid use of Null"
                                          << "";
        // The column argument carries SQL of its own that would form a working query if it were
        // pasted in, so an error here shows that names are checked as names.
        QTest::newRow("column not in schema") << "customer"
                                              << "uid"
                                              << "uname FROM customer --"
                                              << "ONEIL"
                                              << "Error :"
                                              << "";
        QTest::newRow("table not in schema") << "nosuch"
                                             << "uid"
                                             << "uname"
                                             << "ONEIL"
                                             << "Error :"
                                             << "";
    }

    void description() {
        QFETCH(QString, table);
        QFETCH(QString, uniqueField);
        QFETCH(QString, descField);
        QFETCH(QString, value);
        QFETCH(QString, result);
        QFETCH(QString, description);
        addCustomer(QStringLiteral("ONEIL"), QStringLiteral("O'Neil"));
        addCustomer(QStringLiteral("NONAME"), QVariant());
        // Starts as "old" so that the not-found row proves the call empties the description
        // instead of leaving the earlier one in place.
        QString desc = QStringLiteral("old");
        const QString answer = m_server->Gets_Description(table, uniqueField, descField, value,
                                                          desc, QStringLiteral("Customer No."));
        // Only the bare prefix is matched loosely. The null row expects "Error :94 Invalid use of
        // Null", which is not equal to "Error :", so it is compared in full.
        if (result == QLatin1String("Error :"))
            QVERIFY2(answer.startsWith(result), qPrintable(answer));
        else
            QCOMPARE(answer, result);
        // After an error the description is left unchecked. The not-found text does not begin with
        // "Error", so that row is checked and must give an empty description.
        if (answer.isEmpty() || !answer.startsWith(QLatin1String("Error")))
            QCOMPARE(desc, description);
    }

    void deleteRecord() {
        addCustomer(QStringLiteral("A"), QStringLiteral("Ann"));
        addCustomer(QStringLiteral("B"), QStringLiteral("Bob"));
        QCOMPARE(m_server->Delete_A_Record(QStringLiteral("DELETE FROM customer WHERE uid = ?"),
                                           {QStringLiteral("A")}),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
        QVERIFY(m_server->Delete_A_Record(QStringLiteral("DELETE FROM nosuch"))
                    .startsWith(QStringLiteral("Error :")));
        // Only one statement runs: a second one after a semicolon is refused.
        QVERIFY(m_server
                    ->Delete_A_Record(QStringLiteral("DELETE FROM customer WHERE uid = 'X'; "
                                                     "DELETE FROM customer"))
                    .startsWith(QStringLiteral("Error :")));
        // Bob is still there. The first statement matches no customer, so had the second one run,
        // the count would be 0.
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
    }

    // A statement that fails is named in no message: the engine's words alone.
    void failureTextNamesNoStatement() {
        for (const QString& answer :
             {m_server->Gets_FindRecord(QStringLiteral("SELECT nosuchcolumn FROM customer")),
              m_server->Delete_A_Record(QStringLiteral("DELETE FROM customer WHERE nosuchcolumn "
                                                       "= ?"),
                                        {QStringLiteral("A")})}) {
            QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
            // Both statements contain "FROM customer", so a message quoting either of them would
            // be caught here.
            QVERIFY2(!answer.contains(QStringLiteral("FROM customer")), qPrintable(answer));
        }
    }

    // The kind travels as an int and is turned back into DbError::Kind in the test, which spares
    // registering the enum with Qt's meta-type system.
    void errorTexts_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("duplicate, no caption")
            << "" << int(DbError::Kind::DuplicateKey)
            << "Error :1555 (Duplicate Entry) If you are using Auto No. or Next No option then "
               "change 'Next No.' in the corresponding Next Number Setup Screen. If you typed in a "
               "number then change to the other number then try again.";
        // The caption replaces the general wording in three places. For a duplicate key the
        // engine's own text, "something failed", is dropped and only its number 1555 is kept.
        QTest::newRow("duplicate, caption")
            << "Sales Order No." << int(DbError::Kind::DuplicateKey)
            << "Error :1555 (Duplicate Entry) If you are using Auto No. or Next No option then "
               "change 'Next No.' in the Sales Order No. Setup Screen. If you typed in the Sales "
               "Order No. field then change the Sales Order No. then try again.";
        // For other errors the caption is ignored, and the text is the number followed by the
        // engine's words.
        QTest::newRow("other error")
            << "Sales Order No." << int(DbError::Kind::Other) << "Error :1555 something failed";
    }

    void errorTexts() {
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const DbError e(DbError::Kind(kind), 1555, QStringLiteral("something failed"));
        QCOMPARE(clsServer::Gets_ErrorText(caption, e), text);
    }

    void showMessage() {
        ScriptedNotifier user;
        // The error's text is set between fixed words, and its code, 1, does not appear in the
        // message.
        modServer::Show_Message(6, DbError(DbError::Kind::Other, 1, QStringLiteral("disk gone")));
        QCOMPARE(user.beeps(), 1);
        QCOMPARE(user.log().size(), 1);
        QCOMPARE(user.log()[0].title, QStringLiteral("Quillory"));
        QCOMPARE(user.log()[0].icon, MsgIcon::Warning);
        QCOMPARE(user.log()[0].text,
                 QStringLiteral("Error ! disk gone Check the connection with the database and "
                                "try again ..."));
        QCOMPARE(modServer::Fix_Quote(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
    }

    void serverCursorSwitchIsSharedOnTheThread() {
        // The switch is on once any instance on the thread has been pointed at a database.
        QVERIFY(modServer::gUseServerCursor);
        // This instance is given an identity but no data source, so its query fails even though
        // the switch is already on for the thread.
        clsServer other;
        other.setIdentity(QStringLiteral("PC1"), QString());
        QVERIFY(other.Gets_FindRecord(QStringLiteral("SELECT 1")).startsWith(u"Error"));
        const auto pointed = workstation();
        pointed->Gets_FindRecord(QStringLiteral("SELECT 1"));
        // The answer follows the instance's latest call: true after Gets_FindRecord, false after
        // Get_sqlResult, so it has to be read before the next query.
        QVERIFY(pointed->usesServerCursor());
        pointed->Get_sqlResult(QStringLiteral("SELECT 1"));
        QVERIFY(!pointed->usesServerCursor());
    }
};

// Runs on a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestServerCore)
#include "tst_servercore.moc"
