#include <QMap>
#include <QTest>

#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/Document.h"

using namespace Qt::StringLiterals;
using grid::RowKeep;
using grid::SheetModel;

// Rows of a sheet and the hold each is given.
using Keeps = QMap<int, int>;

namespace {

// A sheet of rows "row 1" ... in column 1, each 1440 twips tall: with no header, no headings
// and the default margins ten rows fill a page.
SheetModel* tallRows(int rows) {
    auto* s = new SheetModel;
    s->setMaxCols(1);
    s->setMaxRows(rows);
    s->print.colHeaders = false;
    s->print.rowHeaders = false;
    for (int r = 1; r <= rows; ++r) {
        s->setText(1, r, u"row %1"_s.arg(r));
        s->setRowHeight(r, 1440);
    }
    return s;
}

// The first row of each printed page, as "row n" texts joined by ",".
QString pageStarts(const page::Document& doc, int frozen) {
    QStringList starts;
    for (int p = 1; p <= doc.pageCount(); ++p)
        starts << doc.textLines(p).value(frozen).mid(4);
    return starts.join(u',');
}

// A sheet far wider than a page: columns of ten characters, row r's cell of column c
// "r.c", the first columns' "key r.c".
void fillWide(SheetModel& s, int cols, int rows) {
    s.setMaxCols(cols);
    s.setMaxRows(rows);
    s.print.rowHeaders = false;
    for (int c = 1; c <= cols; ++c) {
        s.setColWidth(c, 10);
        for (int r = 1; r <= rows; ++r)
            s.setText(c, r, u"%1.%2"_s.arg(r).arg(c));
    }
}

// A customer's block of two bands of an item, in four columns 14 characters wide, each row
// 1440 twips tall (ten rows a page): row 1 the customer (its number and name), row 2 the first
// band's heading (the item and its size "S1"), one row under it, its total, the later band's
// heading at row `laterBand` (the size "S2" alone, named by the item), rows under it up to row
// `rows` - 2, its total and the customer's.
SheetModel* bandedBlock(int laterBand, int rows) {
    auto* s = new SheetModel;
    s->setMaxCols(4);
    s->setMaxRows(rows);
    s->print.colHeaders = false;
    s->print.rowHeaders = false;
    for (int c = 1; c <= 4; ++c)
        s->setColWidth(c, 14);
    for (int r = 1; r <= rows; ++r)
        s->setRowHeight(r, 1440);
    const auto heading = [s](int r, int level) {
        s->setRowKeep(r, RowKeep::WithNext);
        s->setRowGroupHeading(r, level);
    };
    const auto total = [s](int r, int level, const QString& label) {
        s->setText(1, r, label);
        s->setRowKeep(r, RowKeep::WithPrevious);
        s->setRowGroupEnd(r, level);
    };
    s->setText(1, 1, u"C1"_s);
    s->setText(2, 1, u"Customer one"_s);
    heading(1, 1);
    s->setText(1, 2, u"ITEM"_s);
    s->setText(3, 2, u"S1"_s);
    heading(2, 2);
    for (int r = 3; r < laterBand - 1; ++r)
        s->setText(2, r, u"RED %1"_s.arg(r));
    total(laterBand - 1, 2, u"Ord Tot"_s);
    s->setText(3, laterBand, u"S2"_s);
    heading(laterBand, 2);
    s->setRowGroupName(laterBand, u"ITEM"_s);
    for (int r = laterBand + 1; r < rows - 1; ++r)
        s->setText(2, r, u"RED %1"_s.arg(r));
    total(rows - 1, 2, u"Ord Tot"_s);
    total(rows, 1, u"Customer Total"_s);
    return s;
}

// A page's texts top to bottom, those drawn again marked with "+".
QStringList markedTexts(const page::Document& doc, int number) {
    std::vector<page::Op> ops;
    for (const page::Op& op : doc.page(number).ops)
        if (std::holds_alternative<page::TextRun>(op.what))
            ops.push_back(op);
    std::stable_sort(ops.begin(), ops.end(), [](const page::Op& a, const page::Op& b) {
        const QRect& x = std::get<page::TextRun>(a.what).box;
        const QRect& y = std::get<page::TextRun>(b.what).box;
        return x.top() != y.top() ? x.top() < y.top() : x.left() < y.left();
    });
    QStringList texts;
    for (const page::Op& op : ops)
        texts << (op.repeat ? u"+"_s : QString()) + std::get<page::TextRun>(op.what).text;
    return texts;
}

}  // namespace

// How a sheet breaks into pages: a group's heading stays with its first row, its closing and
// total rows with its last, and the key columns lead every page of columns.
class TestSheetPages : public QObject {
    Q_OBJECT

private slots:
    void groupRowsKeepTogether_data() {
        QTest::addColumn<Keeps>("keeps");  // row: RowKeep
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("starts");
        const int next = int(RowKeep::WithNext);
        const int previous = int(RowKeep::WithPrevious);
        QTest::newRow("free rows fill their pages") << Keeps{} << 25 << "1,11,21";
        QTest::newRow("a heading does not end a page") << Keeps{{10, next}} << 25 << "1,10,20";
        QTest::newRow("a heading opens its group of several")
            << Keeps{{9, next}, {10, next}} << 25 << "1,9,19";
        QTest::newRow("a total takes its last row along")
            << Keeps{{11, previous}} << 25 << "1,10,20";
        QTest::newRow("grand total, group total and the last row together")
            << Keeps{{11, previous}, {12, previous}} << 12 << "1,10";
        QTest::newRow("a group of one row between its heading and its total")
            << Keeps{{9, next}, {11, previous}} << 25 << "1,9,19";
        QTest::newRow("a group taller than a page breaks where the page is full") << [previous] {
            Keeps all;
            for (int r = 2; r <= 25; ++r)
                all.insert(r, previous);
            return all;
        }() << 25 << "1,11,21";
    }
    void groupRowsKeepTogether() {
        QFETCH(Keeps, keeps);
        QFETCH(int, rows);
        QFETCH(QString, starts);
        std::unique_ptr<SheetModel> s(tallRows(rows));
        for (auto it = keeps.begin(); it != keeps.end(); ++it)
            s->setRowKeep(it.key(), RowKeep(it.value()));
        const auto doc = grid::renderSheet(*s);
        QCOMPARE(pageStarts(*doc, 0), starts);
        QCOMPARE(grid::printPageCount(*s), doc->pageCount());
        // Every row prints once.
        QStringList printed;
        for (int p = 1; p <= doc->pageCount(); ++p)
            printed += doc->textLines(p);
        QCOMPARE(printed.size(), rows);
    }

    // A page that goes on with a later band of an item names the item at its top, in the band
    // heading's empty first cell, marked continued: the heading drawn again where the page
    // starts inside the band, the heading itself where the page starts with it. The name
    // stands on no other page and in no cell.
    void laterBandNamesItsItemAtThePageTop_data() {
        QTest::addColumn<int>("laterBand");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("top");  // page 2's first texts
        const QString mark = page::continuedMark();
        QTest::newRow("a page inside the later band")
            << 5 << 16 << QStringList{u"+C1"_s, u"+Customer one"_s, u"+"_s + mark, u"+ITEM"_s,
                                      u"+S2"_s, u"+"_s + mark,      u"RED 11"_s};
        QTest::newRow("a page that starts with the later band")
            << 11 << 14 << QStringList{u"+C1"_s, u"+Customer one"_s, u"+"_s + mark, u"+ITEM"_s,
                                       u"S2"_s,  u"+"_s + mark,      u"RED 12"_s};
        QTest::newRow("a page inside the first band")
            << 13 << 16 << QStringList{u"+C1"_s, u"+Customer one"_s, u"+"_s + mark, u"+ITEM"_s,
                                       u"+S1"_s, u"+"_s + mark,      u"RED 11"_s};
    }
    void laterBandNamesItsItemAtThePageTop() {
        QFETCH(int, laterBand);
        QFETCH(int, rows);
        QFETCH(QStringList, top);
        std::unique_ptr<SheetModel> s(bandedBlock(laterBand, rows));
        const auto doc = grid::renderSheet(*s);
        QCOMPARE(doc->pageCount(), 2);
        QCOMPARE(markedTexts(*doc, 2).mid(0, top.size()), top);
        int named = 0;
        for (int p = 1; p <= doc->pageCount(); ++p)
            named += int(doc->textLines(p).count(u"ITEM"_s));
        QCOMPARE(named, 2);  // the first band's heading, and page 2's top
        QVERIFY(s->text(1, laterBand).isEmpty());
        QCOMPARE(s->rowGroupName(laterBand), u"ITEM"_s);
    }

    // The rows repeated at the top of every page are no group's: the body below them keeps.
    void keepsBelowFrozenRows() {
        std::unique_ptr<SheetModel> s(tallRows(25));
        s->setFrozenRows(1);
        s->setRowKeep(10, RowKeep::WithNext);
        const auto doc = grid::renderSheet(*s);
        // Nine body rows a page under the repeated row 1; row 10 opens page 2 all the same.
        QCOMPARE(pageStarts(*doc, 1), u"2,10,19"_s);
        QCOMPARE(doc->textLines(2).value(0), u"row 1"_s);
    }

    // Rows keep their hold when rows are inserted above them (the print layout's title rows),
    // deleted or sorted; a sheet emptied and filled anew starts free.
    void keepMovesWithItsRow() {
        SheetModel s;
        s.setMaxCols(1);
        s.setMaxRows(4);
        for (int r = 1; r <= 4; ++r)
            s.setText(1, r, QString::number(5 - r));
        s.setRowKeep(2, RowKeep::WithNext);
        s.setRowGroupName(2, u"ITEM"_s);
        s.setRowKeep(4, RowKeep::WithPrevious);
        s.insertRowsAt(1, 2);
        QCOMPARE(s.rowKeep(4), RowKeep::WithNext);
        QCOMPARE(s.rowGroupName(4), u"ITEM"_s);
        QVERIFY(s.rowGroupName(2).isEmpty());
        QCOMPARE(s.rowKeep(6), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(2), RowKeep::Free);
        s.deleteRowsAt(1, 2);
        s.sortRows(grid::Block::rows(1, 4), {grid::SortKey{1, true}});
        QCOMPARE(s.text(1, 1), u"1"_s);
        QCOMPARE(s.rowKeep(1), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(3), RowKeep::WithNext);
        QCOMPARE(s.rowGroupName(3), u"ITEM"_s);
        QCOMPARE(s.rowKeep(0), RowKeep::Free);
        s.setMaxRows(0);
        s.setMaxRows(4);
        QCOMPARE(s.rowKeep(1), RowKeep::Free);
        QVERIFY(s.rowGroupName(3).isEmpty());
    }

    void keyColumnsLeadEveryPage_data() {
        QTest::addColumn<int>("keyCols");
        QTest::addColumn<bool>("secondHidden");
        QTest::addColumn<QStringList>("keyHeadings");
        QTest::newRow("none") << 0 << false << QStringList{};
        QTest::newRow("number") << 1 << false << QStringList{u"A"_s};
        QTest::newRow("number and name") << 2 << false << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("name hidden") << 2 << true << QStringList{u"A"_s};
    }
    void keyColumnsLeadEveryPage() {
        QFETCH(int, keyCols);
        QFETCH(bool, secondHidden);
        QFETCH(QStringList, keyHeadings);
        SheetModel s;
        fillWide(s, 40, 3);
        s.print.keyCols = keyCols;
        if (secondHidden)
            s.setColWidth(2, 0);
        const auto doc = grid::renderSheet(s);
        QVERIFY(doc->pageCount() > 2);
        QCOMPARE(grid::printPageCount(s), doc->pageCount());
        QMap<QString, int> seen;
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const std::vector<page::TextRun> runs = doc->textRuns(p);
            QStringList texts;
            for (const page::TextRun& run : runs)
                texts << run.text;
            for (const QString& t : texts)
                ++seen[t];
            // The headings row, then each row: its key texts lead, from the left margin.
            QCOMPARE(texts.mid(0, keyHeadings.size()), keyHeadings);
            const qsizetype perRow = texts.size() / 4;
            for (int r = 1; r <= 3; ++r) {
                const qsizetype at = r * perRow;
                int key = 0;
                for (int c = 1; c <= keyCols; ++c) {
                    if (s.isColHidden(c))
                        continue;
                    QCOMPARE(texts.value(at + key), u"%1.%2"_s.arg(r).arg(c));
                    ++key;
                }
                if (keyCols > 0)
                    QVERIFY(runs[std::size_t(at)].box.left() < 720 + 100);
            }
        }
        // Every other cell prints once, the keys once a page.
        for (int c = 1; c <= 40; ++c) {
            const bool key = c <= keyCols;
            const int expected = s.isColHidden(c) ? 0 : key ? doc->pageCount() : 1;
            QCOMPARE(seen.value(u"2.%1"_s.arg(c)), expected);
        }
    }

    // Key columns as wide as the page would leave no room for the figures: they print once.
    void keyColumnsWiderThanThePagePrintOnce() {
        SheetModel s;
        fillWide(s, 4, 1);
        s.setColWidth(1, 1000);
        s.print.keyCols = 1;
        const auto doc = grid::renderSheet(s);
        int keys = 0;
        for (int p = 1; p <= doc->pageCount(); ++p)
            keys += int(doc->textLines(p).count(u"1.1"_s));
        QCOMPARE(keys, 1);
        QVERIFY(doc->pageCount() >= 2);
    }
};

QTEST_MAIN(TestSheetPages)
#include "tst_sheetpages.moc"
