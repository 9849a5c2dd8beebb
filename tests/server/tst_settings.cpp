/*
 * Tests saving grid widths, option groups and the item usage choice, which changes lookups, grid
 * widths and an option row together. Helpers build in-memory records from the schema's fields, the
 * tests hand them to the server, and rows() turns the stored table into text to compare with an
 * expected list. As rows() reads the whole table, a row too many fails a test just like a wrong
 * value. Where a save breaks on a missing column, the test also checks that no transaction stays
 * open.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/schema/Schema.h"

namespace {

// A grid's record: column i holds base + i.
Recordset gridRecord(const QString& grid, int base) {
    Recordset r = Recordset::inMemory(schema::findTable(u"set_gridwidth")->fields());
    r.addNew();
    r.setValue(u"form_name", grid);
    // The number is padded to two digits, so i = 3 fills col_width03; with base 28500 it gets
    // 28503.
    for (int i = 1; i <= 20; ++i)
        r.setValue(QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0')),
                   QString::number(base + i));
    r.update();
    return r;
}

// Each of the five settings ends in its own number, so swapped columns would show: value "old"
// gives setting01 = old1 up to setting05 = old5.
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
            // Column 0 is skipped because form_name is already the prefix.
            for (int i = 1; i < rs.fieldCount(); ++i)
                values << rs.value(i).toString();
            out << rs.text(u"form_name") + u':' + values.join(u',');
        }
        return out;
    }

    // The text rows() gives for a record from gridRecord with the same base, so the two must
    // change together. Base 100 gives the values 101 to 120.
    static QString gridRow(const QString& grid, int base) {
        QStringList values;
        for (int i = 1; i <= 20; ++i)
            values << QString::number(base + i);
        return grid + u':' + values.join(u',');
    }

private slots:
    void init() {
        openDatabase();
        // Both tables are emptied so that the expected lists name only rows a test saves itself.
        // set_lookup keeps its rows, which itemLookupDefaults reads.
        db().execute(QStringLiteral("DELETE FROM set_gridwidth"));
        db().execute(QStringLiteral("DELETE FROM set_default"));
        startServer();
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
        // The second save must find the first row despite the different case and replace its name
        // too: one row is left, spelled fGridTabSoinv, with the values 3 to 22.
        QTest::newRow("the name is found without regard to case")
            << QStringList{"fgridTabSoinv=1", "fGridTabSoinv=2"}
            << QStringList{gridRow("fGridTabSoinv", 2)};
    }

    void gridWidths() {
        QFETCH(QStringList, saves);
        QFETCH(QStringList, stored);
        for (const QString& save : saves) {
            // An entry such as fGridSo=100 splits into grid name and base. The saves run in order,
            // so the last one for a grid decides what is stored.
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
        // Only this group is saved again; its neighbours must keep their old values. The bars are
        // stored as they are, so setting01 becomes Y|N|1.
        QCOMPARE(m_server->Update_DefaultSetting(
                     QStringLiteral("sodefault"),
                     groupRecord(QStringLiteral("sodefault"), QStringLiteral("Y|N|"))),
                 QString());
        QCOMPARE(rows(QStringLiteral("set_default")),
                 (QStringList{"itemdefault:old1,old2,old3,old4,old5",
                              "podefault:old1,old2,old3,old4,old5",
                              "sodefault:Y|N|1,Y|N|2,Y|N|3,Y|N|4,Y|N|5"}));
    }

    // "lookup uid:variant" of every default row of the two item lookups.
    QStringList itemLookupDefaults() {
        // Rows are picked by defaultflag, so a new default set without clearing the previous one
        // would show up as an extra entry. Lower-casing uid makes the comparison independent of
        // its stored spelling.
        Recordset rs = db().query(
            QStringLiteral(
                "SELECT uid, uname FROM set_lookup WHERE defaultflag = 1 AND (uid = ? OR uid = ?) "
                "ORDER BY uid"),
            {QStringLiteral("item_lookupbydesc-001"), QStringLiteral("item_lookupbyitemno-001")});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(u"uid").toLower() + u':' + rs.text(u"uname");
        return out;
    }

    // Width rows 1 to 20 for seven of the eight document grids: fGridPoinv has none.
    void addDocumentGridRows() {
        // Base 0 makes column i hold i, so a column that the usage change must not touch is easy
        // to recognise.
        for (const char* grid : {"fGridGroupPo", "fGridGroupSo", "fGridPo", "fGridSo", "fGridSoinv",
                                 "fGridPocrd", "fGridSocrd"})
            QCOMPARE(m_server->Update_GridColWidth(QString::fromLatin1(grid),
                                                   gridRecord(QString::fromLatin1(grid), 0)),
                     QString());
    }

    // Expected line for a grid from addDocumentGridRows once columns 2 to 4 have changed. cols2to4
    // needs three entries: 15000, 0 and 5500 give 1,15000,0,5500,5 and so on to 20.
    static QString widthRow(const QString& grid, const QStringList& cols2to4) {
        QStringList values;
        for (int i = 1; i <= 20; ++i)
            values << (i >= 2 && i <= 4 ? cols2to4.at(i - 2) : QString::number(i));
        return grid + u':' + values.join(u',');
    }

    void itemUsage_data() {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QStringList>("credit");
        // The three widths keep a fixed total, 20500 for document and 28500 for credit. With usage
        // 1 that is 10000 + 5500 + 5000 and 18000 + 5500 + 5000, so column 2 takes up whatever the
        // other two leave.
        QTest::newRow("none") << "0"
                              << "Item Lookup Standard" << QStringList{"20500", "0", "0"}
                              << QStringList{"28500", "0", "0"};
        QTest::newRow("row and column")
            << "1"
            << "Item Lookup with Item Row & Col" << QStringList{"10000", "5500", "5000"}
            << QStringList{"18000", "5500", "5000"};
        QTest::newRow("column only")
            << "2"
            << "Item Lookup with Item Col" << QStringList{"15000", "0", "5500"}
            << QStringList{"23000", "0", "5500"};
    }

    void itemUsage() {
        QFETCH(QString, usage);
        QFETCH(QString, lookup);
        QFETCH(QStringList, document);
        QFETCH(QStringList, credit);
        addDocumentGridRows();
        // The usage is passed on its own and also opens each setting. For usage 1, setting01 is
        // 1|||0|01, where the last 1 comes from groupRecord.
        QCOMPARE(m_server->Update_ItemDefault(
                     usage, groupRecord(QStringLiteral("itemdefault"), usage + "|||0|0")),
                 QString());
        QCOMPARE(itemLookupDefaults(), (QStringList{"item_lookupbydesc-001:" + lookup,
                                                    "item_lookupbyitemno-001:" + lookup}));
        // The two grids ending in crd take the credit widths, the other five the document widths.
        // Seven rows in all means that none was created for fGridPoinv.
        QCOMPARE(rows(QStringLiteral("set_gridwidth")),
                 (QStringList{widthRow("fGridGroupPo", document),
                              widthRow("fGridGroupSo", document), widthRow("fGridPo", document),
                              widthRow("fGridPocrd", credit), widthRow("fGridSo", document),
                              widthRow("fGridSocrd", credit), widthRow("fGridSoinv", document)}));
        const QString f = usage + "|||0|0";
        QCOMPARE(rows(QStringLiteral("set_default")),
                 QStringList{"itemdefault:" + f + "1," + f + "2," + f + "3," + f + "4," + f + "5"});
    }

    // A failing width update leaves the lookups, the widths and the item row as they were.
    void itemUsageFailingHalfWayChangesNothing() {
        addDocumentGridRows();
        QCOMPARE(m_server->Update_DefaultSetting(QStringLiteral("itemdefault"),
                                                 groupRecord(QStringLiteral("itemdefault"), "0")),
                 QString());
        // Dropping a column that the usage change writes makes it fail at the widths. The grid
        // rows are saved beforehand because they fill all twenty columns.
        exec(QStringLiteral("ALTER TABLE set_gridwidth DROP COLUMN col_width04"));
        // Read after the drop, since rows() lists every column and the table now has one fewer.
        const QStringList widths = rows(QStringLiteral("set_gridwidth"));
        const QString answer = m_server->Update_ItemDefault(
            QStringLiteral("2"), groupRecord(QStringLiteral("itemdefault"), "2|||0|0"));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(itemLookupDefaults(),
                 (QStringList{"item_lookupbydesc-001:Item Lookup Standard",
                              "item_lookupbyitemno-001:Item Lookup Standard"}));
        QCOMPARE(rows(QStringLiteral("set_gridwidth")), widths);
        QCOMPARE(rows(QStringLiteral("set_default")), QStringList{"itemdefault:01,02,03,04,05"});
        // The failed call must have ended its transaction, or later calls on this connection would
        // run inside it.
        QVERIFY(!m_server->connection().inTransaction());
    }

    void itemUsageOfAnotherValueIsRefused() {
        // 3 lies outside the usages 0 to 2 that itemUsage covers. The option row must not be
        // stored either, and init left the table empty.
        const QString answer = m_server->Update_ItemDefault(
            QStringLiteral("3"), groupRecord(QStringLiteral("itemdefault"), "3"));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(rows(QStringLiteral("set_default")), QStringList{});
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
        // 999 differs from the stored 11, so a save that wrote some columns before failing would
        // be seen, as would a row deleted ahead of the failed write.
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
