#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/report/CriteriaPanel.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/KeyBlocks.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

// What the report forms and pages share: a criteria panel's choice as terms of a WHERE
// clause, and a result's rows in runs of one master key.
namespace {

struct Block {
    QString key;
    QString name;
    int first = -1;
    int last = -1;
};

QString text(const QList<Block>& blocks) {
    QStringList parts;
    for (const Block& b : blocks)
        parts << QStringLiteral("%1/%2 [%3,%4)").arg(b.key, b.name).arg(b.first).arg(b.last);
    return parts.join(QStringLiteral("; "));
}

void choose(report::CriteriaPanel& panel, int option) {
    panel.option(option)->setChecked(true);
    panel.Option_Click(option);
}

}  // namespace

class TestReportParts : public QObject {
    Q_OBJECT

private slots:
    // All adds nothing; a range adds the column between both boxes as they stand, after what the
    // clause held.
    void criteriaTerms_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("all") << 0 << " AND x = ?" << QVariantList{1};
        QTest::newRow("range") << 1 << " AND x = ? AND t.uid BETWEEN ? AND ?"
                               << QVariantList{1, QStringLiteral("A100"), QStringLiteral("B 200")};
    }
    void criteriaTerms() {
        QFETCH(int, option);
        QFETCH(QString, where);
        QFETCH(QVariantList, params);
        report::CriteriaPanel panel(report::stockItemCriteria(QStringLiteral("1. Criteria ")));
        choose(panel, option);
        panel.rangeBox(0)->setText(QStringLiteral("A100"));
        panel.rangeBox(1)->setText(QStringLiteral("B 200"));
        QString gotWhere = QStringLiteral(" AND x = ?");
        QVariantList gotParams{1};
        QVERIFY(report::appendCriteriaTerms(panel, QStringLiteral("t.uid"), gotWhere, gotParams,
                                            Connection::Engine::Sqlite));
        QCOMPARE(gotWhere, where);
        QCOMPARE(gotParams, params);
    }

    // Under "Filter By" an empty first row is refused with its message and nothing is added; a
    // complete one adds the rows' own terms after what the clause held.
    void filterTerms() {
        report::CriteriaPanel panel(report::stockItemCriteria(QStringLiteral("1. Criteria ")));
        choose(panel, 2);
        QString where = QStringLiteral(" AND x = ?");
        QVariantList params{1};
        {
            Dialogs::Script script;
            script.answer(MsgAnswer::Ok);
            QVERIFY(!report::appendCriteriaTerms(panel, QStringLiteral("t.uid"), where, params,
                                                 Connection::Engine::Sqlite));
            QCOMPARE(script.messages(), QStringList{report::CriteriaPanel::blankMessage()});
        }
        QCOMPARE(where, QStringLiteral(" AND x = ?"));
        QCOMPARE(params, QVariantList{1});

        panel.valueBox(0)->setText(QStringLiteral("A"));
        QString rowsWhere;
        QVariantList rowsParams;
        QVERIFY(panel.appendFilterTerms(rowsWhere, rowsParams, Connection::Engine::Sqlite));
        QVERIFY(!rowsWhere.isEmpty());
        QVERIFY(report::appendCriteriaTerms(panel, QStringLiteral("t.uid"), where, params,
                                            Connection::Engine::Sqlite));
        QCOMPARE(where, QStringLiteral(" AND x = ?") + rowsWhere);
        QCOMPARE(params, QVariantList{1} + rowsParams);
    }

    // A block per run of one key, Null and empty keys alike; a key met again after another
    // starts a block of its own; the rest of a block comes from its run's first row.
    void keyBlocks_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("none") << "SELECT 'A' AS mkey, 'a' AS name WHERE 0"
                              << "";
        QTest::newRow("one row") << "SELECT 'A' AS mkey, 'a' AS name"
                                 << "A/a [0,1)";
        QTest::newRow("runs") << "SELECT 'A' AS mkey, 'a1' AS name UNION ALL SELECT 'A', 'a2' "
                                 "UNION ALL SELECT 'B', 'b' UNION ALL SELECT NULL, 'n' "
                                 "UNION ALL SELECT '', 'e' UNION ALL SELECT 'A', 'a3'"
                              << "A/a1 [0,2); B/b [2,3); /n [3,5); A/a3 [5,6)";
    }
    void keyBlocks() {
        QFETCH(QString, rows);
        QFETCH(QString, blocks);
        if (TestDatabase::onServer())
            QSKIP("The rows are written in SQLite's own select.");
        TestDatabase db;
        Recordset rs = db.db().query(rows);
        const QList<Block> got = report::keyBlocks<Block>(
            rs, [](Block& b, const Recordset& row) { b.name = row.value(u"name").toString(); });
        QCOMPARE(text(got), blocks);
        QVERIFY(rs.eof());
    }
};

QTEST_MAIN(TestReportParts)
#include "tst_reportparts.moc"
