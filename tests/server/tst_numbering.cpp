#include <QProcess>
#include <QSet>
#include <QTest>

#include "ServerFixture.h"
#include "server/NumberSource.h"

class TestNumbering : public QObject, private ServerFixture {
    Q_OBJECT

    void setSource(const QString& name, int method, const QString& prefix, int digits,
                   const QVariant& next) {
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {name});
        db().execute(QStringLiteral("INSERT INTO no_setup (sourcename, description, "
                                    "nmethod, nprefix, ndigit, nnextno) VALUES (?, ?, ?, "
                                    "?, ?, ?)"),
                     {name, name, method, prefix, digits, next});
    }

    QString nextNo(const QString& name) { return m_tdb->nextNumber(name); }

private slots:
    void init() {
        openDatabase();
        startServer();
    }

    void cleanup() { closeAll(); }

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
        QTest::newRow("longer than digits") << "SO" << 5 << QVariant("1234567") << "SO1234567"
                                            << "1234568";
        QTest::newRow("no digits") << "PT" << 0 << QVariant("7") << "PT7"
                                   << "8";
        QTest::newRow("no prefix") << "" << 4 << QVariant("9") << "0009"
                                   << "10";
        QTest::newRow("empty counter") << "SO" << 3 << QVariant("") << "SO000"
                                       << "1";
        QTest::newRow("null counter") << "SO" << 3 << QVariant() << "SO000"
                                      << "1";
        QTest::newRow("not numeric") << "SO" << 3 << QVariant("abc") << "SO000"
                                     << "1";
        QTest::newRow("leading number") << "SO" << 3 << QVariant("12abc") << "SO012"
                                        << "13";
    }

    void numberFormat() {
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QVariant, next);
        QFETCH(QString, number);
        QFETCH(QString, after);
        setSource(QStringLiteral("no_test"), 1, prefix, digits, next);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_test")), number);
        QCOMPARE(nextNo(QStringLiteral("no_test")), after);
        setSource(QStringLiteral("no_test"), 0, prefix, digits, next);
        QCOMPARE(m_server->Gets_NextNoWhenSaved(QStringLiteral("no_test")), number);
        QCOMPARE(nextNo(QStringLiteral("no_test")), after);
    }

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
        QTest::newRow("unknown") << 7 << ""
                                 << "00000"
                                 << "7";
    }

    void methods() {
        QFETCH(int, method);
        QFETCH(QString, opening);
        QFETCH(QString, digits);
        QFETCH(QString, methodText);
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

    void noDigitsAnswersZero() {
        setSource(QStringLiteral("no_pickticket"), 1, QStringLiteral("PT"), 0, QStringLiteral("5"));
        QCOMPARE(m_server->Gets_NoOfDigit(QStringLiteral("no_pickticket")), QStringLiteral("0"));
    }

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

    void sourceNameIgnoresCase() {
        setSource(QStringLiteral("no_refund"), 1, QStringLiteral("RF"), 4, QStringLiteral("3"));
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_Refund")), QStringLiteral("RF0003"));
    }

    void giveBack() {
        setSource(QStringLiteral("no_salesinvoice1"), 1, QStringLiteral("INV"), 6,
                  QStringLiteral("41"));
        QString n = m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        QCOMPARE(n, QStringLiteral("INV000041"));
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("42"));
        QCOMPARE(m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), n), QString());
        QCOMPARE(n, QStringLiteral("000041"));
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("41"));
        // A second give-back of the same number changes nothing.
        n = QStringLiteral("INV000041");
        m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), n);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("41"));

        // Two drawn, the first given back: it stays unused.
        QString first = m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        m_server->Gets_NextNo(QStringLiteral("no_salesinvoice1"));
        m_server->Cancels_NextNo(QStringLiteral("no_salesinvoice1"), first);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("43"));
    }

    void giveBackCases_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("givenAfter");
        QTest::newRow("longer counter never goes back") << 1 << "SO" << 5 << "1234568"
                                                        << "SO1234567"
                                                        << "1234568"
                                                        << "34567";
        QTest::newRow("no digits: counter after the prefix") << 1 << "PT" << 0 << "13"
                                                             << "PT12"
                                                             << "12"
                                                             << "12";
        QTest::newRow("no digits, other number") << 1 << "PT" << 0 << "13"
                                                 << "PT11"
                                                 << "13"
                                                 << "11";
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

    void drawRolledBackWithThePosting() {
        setSource(QStringLiteral("no_salesorder"), 0, QStringLiteral("SO"), 5,
                  QStringLiteral("10"));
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
        const int before = m_tdb->count(QStringLiteral("no_setup"));
        QCOMPARE(m_server->Update_NextNoSetup(QStringLiteral("no_salesorder"), rec), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("no_setup")), before);
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")), QStringLiteral("ORD0500"));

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
        db().execute(
            QStringLiteral("UPDATE no_setup SET description = 'Sales Order' WHERE "
                           "sourcename = 'no_salesorder'"));
        Recordset rec = Recordset::inMemory({{QStringLiteral("sourcename"), FieldType::Text, 20},
                                             {QStringLiteral("nmethod"), FieldType::Double, 0},
                                             {QStringLiteral("nprefix"), FieldType::Text, 10},
                                             {QStringLiteral("ndigit"), FieldType::Double, 0},
                                             {QStringLiteral("nnextno"), FieldType::Text, 10}});
        rec.addNew();
        rec.setValue(u"sourcename", QStringLiteral("no_salesorder"));
        rec.setValue(u"nmethod", 1);
        rec.setValue(u"nprefix", QStringLiteral("SO"));
        rec.setValue(u"ndigit", 5);
        rec.setValue(u"nnextno", QStringLiteral("9"));
        rec.update();
        const std::optional<QString> loaded = QStringLiteral("9");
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
        QVERIFY(!m_server->connection().inTransaction());

        // Loaded again, it saves.
        rec.setValue(u"nnextno", QStringLiteral("10"));
        rec.update();
        QCOMPARE(m_server->Update_NextNoSetup(QStringLiteral("no_salesorder"), rec,
                                              QStringLiteral("10")),
                 QString());
        QCOMPARE(m_server->Gets_NextNo(QStringLiteral("no_salesorder")), QStringLiteral("SO00010"));
    }

    // A database of the earlier release has no mark for sources numbered automatically only.
    void automaticOnlyMarkAdded() {
        exec(QStringLiteral("ALTER TABLE no_setup DROP COLUMN optionflag"));
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        const Recordset row = rows(QStringLiteral("SELECT optionflag FROM no_setup"));
        QVERIFY(row.hasField(u"optionflag"));
        QVERIFY(!row.eof());
    }

    void twoWorkstationsNeverShareANumber() {
        setSource(QStringLiteral("no_salesorder"), 1, QStringLiteral("SO"), 6, QStringLiteral("1"));
        QProcess a, b;
        const QStringList args{QStringLiteral("draw"), m_tdb->dataSource(),
                               QStringLiteral("no_salesorder"), QStringLiteral("200")};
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
                if (n.isEmpty())
                    continue;
                QVERIFY2(n.startsWith(QLatin1String("SO")), qPrintable(n));
                numbers.insert(n);
                ++drawn;
            }
        }
        QCOMPARE(drawn, 400);
        QCOMPARE(numbers.size(), 400);
        QCOMPARE(nextNo(QStringLiteral("no_salesorder")), QStringLiteral("401"));
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
