/*
 * Turns report filter rows into SQL terms and judges them by the rows they select from a real
 * database. The fixture is inserted once into a shared connection, and the tests after it only
 * read from it. A case goes from a FilterRow through FilterTerm::of, which picks the column and
 * condition from a descriptor, to appendTo, which adds text and bound values to a statement that
 * is then run. Other cases check the rows that give no term, the date that throws, and the
 * criteria text for report headers.
 */
#include <QLocale>
#include <QTest>

#include "common/report/FieldCatalogues.h"
#include "common/report/FilterTerm.h"
#include "tests/support/TestDatabase.h"

using report::FilterRow;
using report::FilterTerm;

// Filter rows applied to a fixture of items and customers on the database under test: what
// each row selects, not the statement text.
class TestFilterTerm : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the expected lists below depend on exactly these seven
    // items and four customers. Adding a row here can change several of them.
    void initTestCase() {
        Connection& c = m_db.db();
        // "AB%" and "A_%" hold LIKE wildcards as plain data. If a typed "A_%" were taken as a
        // pattern, it would also match AB-10 and AX1.
        for (const char* uid : {"AB-10", "XAB", "A_%", "AB%", "AX1", "X'Y", "ab-20"})
            c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                      {QString::fromLatin1(uid), QStringLiteral("Item ") + uid});
        // The names differ mainly in their leading blanks (none, one or two), which shows whether
        // a typed blank was kept or trimmed.
        const QList<std::tuple<const char*, const char*, QDate>> customers{
            {"C1", " BOSTON", QDate(2023, 3, 15)},
            {"C2", "BOSTON", QDate(2023, 3, 16)},
            {"C3", " BOS", QDate(2022, 12, 31)},
            {"C4", "  BOSTON", QDate(2023, 11, 2)},
        };
        for (const auto& [uid, name, since] : customers)
            c.execute("INSERT INTO customer (uid, uname, since) VALUES (?, ?, ?)",
                      {QString::fromLatin1(uid), QString::fromLatin1(name), since});
    }

    void selects_data() {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("value1");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("german");

        // The same cases run again under a German default locale with the same expected uids, so
        // dates typed month first must not depend on the locale. The tag keeps the two sets of row
        // names apart.
        for (const bool german : {false, true}) {
            const char* tag = german ? "de_DE " : "";
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromLatin1(tag) + name));
            };
            row("begin with trims and ignores case")
                << "stock" << 0 << 0 << " ab "
                << "" << QStringList{"AB%", "AB-10", "ab-20"} << german;
            row("wildcards typed match literally") << "stock" << 0 << 0 << "A_%"
                                                   << "" << QStringList{"A_%"} << german;
            row("percent typed after a letter") << "stock" << 0 << 0 << "ab%"
                                                << "" << QStringList{"AB%"} << german;
            row("equals") << "stock" << 0 << 1 << " xab"
                          << "" << QStringList{"XAB"} << german;
            row("not equal to with an apostrophe")
                << "stock" << 0 << 3 << "X'Y"
                << "" << QStringList{"A_%", "AB%", "AB-10", "AX1", "XAB", "ab-20"} << german;
            row("between with an empty upper end selects nothing") << "stock" << 0 << 2 << "A"
                                                                   << "" << QStringList{} << german;
            // "XAB" and "X'Y" sort after "X" and fall outside, while AX1 equals the lower end and
            // is included.
            row("between both ends included") << "stock" << 0 << 2 << "AX1"
                                              << "X" << QStringList{"AX1"} << german;
            // " BOS" matches " BOSTON" and " BOS", but not "BOSTON" without the blank, nor "
            // BOSTON" with two.
            row("typed length keeps the leading blank") << "aging" << 1 << 0 << " BOS"
                                                        << "" << QStringList{"C1", "C3"} << german;
            row("trimmed dialect drops it") << "profit" << 1 << 0 << " BOS"
                                            << "" << QStringList{"C2"} << german;
            row("trailing trim keeps the leading blank") << "trailing" << 1 << 0 << " BOS  "
                                                         << "" << QStringList{"C1", "C3"} << german;
            row("trailing trim equals") << "trailing" << 1 << 1 << " BOS "
                                        << "" << QStringList{"C3"} << german;
            // Condition 0 on this date field means equality: C2, registered one day later, is not
            // selected.
            row("register date begin with is that day") << "aging" << 15 << 0 << "03/15/2023"
                                                        << "" << QStringList{"C1"} << german;
            // The lower end has a two-digit year, read as 2023. C3, registered on 12/31/2022,
            // falls one day outside.
            row("register date between is the range")
                << "aging" << 15 << 2 << "01/01/23"
                << "12/31/2023" << QStringList{"C1", "C2", "C4"} << german;
            row("register date equals") << "aging" << 15 << 1 << "12/31/2022"
                                        << "" << QStringList{"C3"} << german;
        }
    }

    void selects() {
        QFETCH(QString, entity);
        QFETCH(int, field);
        QFETCH(int, condition);
        QFETCH(QString, value1);
        QFETCH(QString, value2);
        QFETCH(QStringList, expected);
        QFETCH(bool, german);
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Set for both locales and run on every way out, because a failing QCOMPARE returns from
        // the function early. Without it a German default would leak into the next row.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });

        const bool items = entity == u"stock";
        // Any other entity gets the profit descriptor. "trailing" is among them and has its trim
        // replaced just below.
        report::FilterDescriptor d = items                ? report::catalogue::stockItems()
                                     : entity == u"aging" ? report::catalogue::agingCustomers()
                                                          : report::catalogue::profitCustomers();
        if (entity == u"trailing")
            d.trim = report::ValueTrim::Trailing;
        Connection& c = m_db.db();
        const std::optional<FilterTerm> term =
            FilterTerm::of(d, FilterRow{field, condition, value1, value2}, c.engine());
        QVERIFY(term);
        // The condition that is true for every row gives the statement a WHERE clause for the term
        // to be appended to.
        QString sql = items ? QStringLiteral("SELECT uid FROM item WHERE 1 = 1")
                            : QStringLiteral("SELECT customer.uid FROM customer WHERE 1 = 1");
        QVariantList params;
        term->appendTo(sql, params);
        // Every value is bound: one placeholder each.
        QCOMPARE(int(sql.count(u'?')), int(params.size()));
        Recordset rs = c.query(sql, params);
        QStringList found;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            found << rs.value(0).toString();
        // Sorted here, not by the engine, whose collations differ on punctuation.
        std::sort(found.begin(), found.end());
        // Put in the same QString order as the found uids, so the order in the data table does not
        // matter. "A_%", listed first there, sorts after "AX1" here.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    void noTermOutsideTheLists_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("condition");
        QTest::newRow("field -1") << -1 << 0;
        QTest::newRow("field past the list") << 6 << 0;
        QTest::newRow("no condition") << 0 << -1;
        // Condition 3 does give a term for the stock descriptor in selects(). This descriptor does
        // not offer it, so the valid range depends on the descriptor.
        QTest::newRow("condition the program does not offer") << 0 << 3;
    }

    void noTermOutsideTheLists() {
        QFETCH(int, field);
        QFETCH(int, condition);
        // An index outside the lists is answered with an empty optional, not an exception. The
        // engine is passed as a constant because nothing is run here.
        QVERIFY(!FilterTerm::of(report::catalogue::itemcopyItems(),
                                FilterRow{field, condition, QStringLiteral("A"), {}},
                                Connection::Engine::Sqlite));
    }

    // A well-formed date that is not in the calendar raises FilterValueError when the term is
    // built, before any statement exists. This differs from a bad index, which gives an empty
    // optional.
    void dateThatIsNoDateThrows() {
        QVERIFY_THROWS_EXCEPTION(report::FilterValueError,
                                 FilterTerm::of(report::catalogue::agingCustomers(),
                                                FilterRow{15, 0, QStringLiteral("02/30/2023"), {}},
                                                Connection::Engine::Sqlite));
    }

    // The field is an expression, not a column. In SQLite a function's result does not carry the
    // collation of its argument, so ignoring case has to come from the term itself.
    void functionResultKeepsCaseIgnored() {
        report::FilterDescriptor d;
        d.fields = {{QStringLiteral("Name"), QStringLiteral("substr(uid, 1, 2)"),
                     report::FilterField::Kind::Text, true}};
        Connection& c = m_db.db();
        const auto term = FilterTerm::of(d, FilterRow{0, 1, QStringLiteral("ab"), {}}, c.engine());
        QVERIFY(term);
        QString sql = QStringLiteral("SELECT uid FROM item WHERE 1 = 1");
        QVariantList params;
        term->appendTo(sql, params);
        QCOMPARE(c.query(sql, params).recordCount(), 3);  // AB-10, AB% and ab-20
    }

    // The text starts with a blank, so it can follow other header text, and names the field and
    // condition by their titles. A field index of 9 gives an empty text.
    void headerText() {
        const auto d = report::catalogue::stockItems();
        QCOMPARE(report::criteriaText(d, FilterRow{3, 2, QStringLiteral("A"), QStringLiteral("M")}),
                 QStringLiteral(" Group Name Between A M"));
        QVERIFY(report::criteriaText(d, FilterRow{9, 0, QStringLiteral("A"), {}}).isEmpty());
    }

private:
    TestDatabase m_db;
};

// Runs with a QCoreApplication, so no widget may be created in this test.
QTEST_GUILESS_MAIN(TestFilterTerm)
#include "tst_filterterm.moc"
