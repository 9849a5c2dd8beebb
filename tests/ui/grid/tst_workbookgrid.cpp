/*
 * Drives a WorkbookGrid through its public calls and checks what its cells hold afterwards. Each
 * test builds its own grid and sizes it with fill(), so nothing passes from one test to the next.
 * Addresses come in two orders: textRC() and setTextRC() take the row first, while setActiveCell()
 * and getText() take the column first. Both count from 1, and getText() with row 0 reads the
 * heading. save() and load() answer an empty string on success and a message on failure.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "ui/grid/WorkbookGrid.h"

using grid::WorkbookGrid;

// The worksheet grid: row-first cells, edits refused at their start and end, the selected rows
// deleted, and the sheet saved and read back.
class TestWorkbookGrid : public QObject {
    Q_OBJECT

    static void fill(WorkbookGrid& g, const QList<QStringList>& rows) {
        // The first row sets the column count, so the list must hold at least one row, and no
        // later row should be longer than the first.
        g.setMaxCols(int(rows.first().size()));
        g.setMaxRows(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                g.setTextRC(r + 1, c + 1, rows.at(r).at(c));
    }

private slots:
    void saveAndLoad() {
        QTemporaryDir dir;
        WorkbookGrid g;
        // Tabs part the cells and line breaks the rows in the saved file, so texts holding these
        // characters, or a backslash, come back whole only if save() escapes them and load()
        // undoes it.
        fill(g, {{"X", "A\tB", "back\\slash", ""}, {"", "two\nlines", "Ünïcode", "5"}});
        g.setColHeading(1, "Pick?");
        const QString path = dir.filePath("list.pks");
        QCOMPARE(g.save(path), QString());
        WorkbookGrid back;
        QCOMPARE(back.load(path), QString());
        QCOMPARE(back.maxRows(), 2);
        QCOMPARE(back.maxCols(), 4);
        QCOMPARE(back.getText(1, 0), QString("Pick?"));
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 4; ++c)
                QCOMPARE(back.textRC(r, c), g.textRC(r, c));
    }

    void malformedFileRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no signature") << QByteArray("X\tA\n");
        // The first row has two cells, the second only one.
        QTest::newRow("short row") << QByteArray("Ledger workbook 1\t2\na\tb\nc\n");
    }
    void malformedFileRefused() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath("bad"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        WorkbookGrid g;
        // A cell with known text shows that a refused load leaves the grid as it was.
        fill(g, {{"keep"}});
        QVERIFY(!g.load(f.fileName()).isEmpty());
        QCOMPARE(g.textRC(1, 1), QString("keep"));
    }

    void deleteSelectedRows() {
        WorkbookGrid g;
        fill(g, {{"1"}, {"2"}, {"3"}, {"4"}});
        g.setActiveCell(1, 2);
        // index() counts from 0, so 2 is row 3. With row 2 active the selection spans rows 2 to 3,
        // and after the deletion the old row 4 is row 2.
        g.selectionModel()->select(g.sheet().index(2, 0), QItemSelectionModel::Select);
        QCOMPARE(g.selStartRow(), 2);
        QCOMPARE(g.selEndRow(), 3);
        g.deleteSelectedRows();
        QCOMPARE(g.maxRows(), 2);
        QCOMPARE(g.textRC(2, 1), QString("4"));
    }

    void editsRefused() {
        WorkbookGrid g;
        fill(g, {{"a", "1"}});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList starts;
        connect(&g, &WorkbookGrid::startEdit,
                [&](int row, int col, const QString& text, bool* cancel) {
                    // Noted before the refusal is decided, so a refused start is listed as well.
                    starts << QString("%1,%2:%3").arg(row).arg(col).arg(text);
                    *cancel = col == 1;
                });
        connect(&g, &WorkbookGrid::endEditing,
                [&](int, int, const QString& text, bool* cancel) { *cancel = text == "bad"; });
        g.setFocus();
        g.setActiveCell(1, 1);
        QTest::keyClicks(&g, "z");
        QVERIFY(!g.isEditing());
        QCOMPARE(g.textRC(1, 1), QString("a"));
        g.setActiveCell(2, 1);
        QTest::keyClicks(&g, "b");
        QVERIFY(g.isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->setText("bad");
        // The refusal keeps the old "1" in the cell although the editor held "bad".
        QVERIFY(!g.endEdit());
        QCOMPARE(g.textRC(1, 2), QString("1"));
        g.setActiveCell(2, 1);
        QTest::keyClicks(&g, "7");
        QVERIFY(g.endEdit());
        QCOMPARE(g.textRC(1, 2), QString("7"));
        // The third entry shows that typing "7" began a new edit instead of going on with the
        // refused one.
        QCOMPARE(starts, (QStringList{"1,1:z", "1,2:b", "1,2:7"}));
    }
};

QTEST_MAIN(TestWorkbookGrid)
#include "tst_workbookgrid.moc"
