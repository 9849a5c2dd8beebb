#include <QTest>

#include "ServerFixture.h"
#include "server/schema/Schema.h"

namespace {

// A grid's record: column i holds base + i.
Recordset gridRecord(const QString& grid, int base) {
    Recordset r = Recordset::inMemory(schema::findTable(u"set_gridwidth")->fields());
    r.addNew();
    r.setValue(u"form_name", grid);
    for (int i = 1; i <= 20; ++i)
        r.setValue(QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0')),
                   QString::number(base + i));
    r.update();
    return r;
}

Recordset groupRecord(const QString& group, const QString& value) {
    Recordset r = Recordset::inMemory(schema::findTable(u"set_default")->fields());
    r.addNew();
    r.setValue(u"form_name", group);
    for (int i = 1; i <= 5; ++i)
        r.setValue(QStringLiteral("setting%1").arg(i, 2, 10, QLatin1Char('0')),
                   value + QString::number(i));
    r.update();
    return r;
}

}  // namespace

class TestSettings : public QObject, private ServerFixture {
    Q_OBJECT

    // Every stored row of a setting table, "name:value,value,..." in name order.
    QStringList rows(const QString& table) {
        Recordset rs = db().query(QStringLiteral("SELECT * FROM ") + table +
                                  QStringLiteral(" ORDER BY form_name"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int i = 1; i < rs.fieldCount(); ++i)
                values << rs.value(i).toString();
            out << rs.text(u"form_name") + u':' + values.join(u',');
        }
        return out;
    }

    static QString gridRow(const QString& grid, int base) {
        QStringList values;
        for (int i = 1; i <= 20; ++i)
            values << QString::number(base + i);
        return grid + u':' + values.join(u',');
    }

private slots:
    void init() {
        openDatabase();
        db().execute(QStringLiteral("DELETE FROM set_gridwidth"));
        db().execute(QStringLiteral("DELETE FROM set_default"));
        startServerNotSignedIn();
    }

    void cleanup() { closeAll(); }

    void gridWidths_data() {
        QTest::addColumn<QStringList>("saves");  // "grid=base" in order
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("a grid without a row gets one")
            << QStringList{"fGridSo=28500"} << QStringList{gridRow("fGridSo", 28500)};
        QTest::newRow("saving again replaces all twenty values")
            << QStringList{"fGridSo=28500", "fGridSo=100"} << QStringList{gridRow("fGridSo", 100)};
        QTest::newRow("another grid's row stays")
            << QStringList{"fGridPo=5", "fGridSo=28500", "fGridSo=0"}
            << QStringList{gridRow("fGridPo", 5), gridRow("fGridSo", 0)};
        QTest::newRow("the name is found without regard to case")
            << QStringList{"fgridTabSoinv=1", "fGridTabSoinv=2"}
            << QStringList{gridRow("fGridTabSoinv", 2)};
    }

    void gridWidths() {
        QFETCH(QStringList, saves);
        QFETCH(QStringList, stored);
        for (const QString& save : saves) {
            const QString grid = save.section(u'=', 0, 0);
            QCOMPARE(m_server->Update_GridColWidth(grid,
                                                   gridRecord(grid, save.section(u'=', 1).toInt())),
                     QString());
        }
        QCOMPARE(rows(QStringLiteral("set_gridwidth")), stored);
    }

    void optionGroupReplacesOnlyItsOwnRow() {
        for (const char* group : {"itemdefault", "sodefault", "podefault"})
            QCOMPARE(m_server->Update_DefaultSetting(
                         QString::fromLatin1(group),
                         groupRecord(QString::fromLatin1(group), QStringLiteral("old"))),
                     QString());
        QCOMPARE(m_server->Update_DefaultSetting(
                     QStringLiteral("sodefault"),
                     groupRecord(QStringLiteral("sodefault"), QStringLiteral("Y|N|"))),
                 QString());
        QCOMPARE(rows(QStringLiteral("set_default")),
                 (QStringList{"itemdefault:old1,old2,old3,old4,old5",
                              "podefault:old1,old2,old3,old4,old5",
                              "sodefault:Y|N|1,Y|N|2,Y|N|3,Y|N|4,Y|N|5"}));
    }

    void failedSaveLeavesTheRow() {
        QCOMPARE(m_server->Update_GridColWidth(QStringLiteral("fGridSo"),
                                               gridRecord(QStringLiteral("fGridSo"), 10)),
                 QString());
        // A record without the twentieth column.
        FieldList fields = schema::findTable(u"set_gridwidth")->fields();
        fields.removeLast();
        Recordset partial = Recordset::inMemory(fields);
        partial.addNew();
        partial.setValue(u"form_name", QStringLiteral("fGridSo"));
        partial.setValue(u"col_width01", QStringLiteral("999"));
        partial.update();
        const QString answer = m_server->Update_GridColWidth(QStringLiteral("fGridSo"), partial);
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(rows(QStringLiteral("set_gridwidth")), QStringList{gridRow("fGridSo", 10)});
        QVERIFY(!m_server->connection().inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
