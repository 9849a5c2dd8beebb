#include <QRegularExpression>
#include <QTest>

#include "docprint/common/HeadFit.h"
#include "ui/page/PageWriter.h"

using namespace Qt::StringLiterals;

namespace {

// A writer on a letter page in Courier New 12, the face of the heads' blocks.
struct Sheet {
    page::PageWriter w;
    Sheet() {
        w.startDoc();
        w.setFontName(u"Courier New"_s);
        w.setFontSize(12);
        w.setTextAlign(6);
    }
    std::vector<page::TextRun> runs() {
        w.endDoc();
        return w.document()->textRuns(1);
    }
};

QString words(int letters) {
    QString s;
    while (s.size() < letters)
        s += u"Westwood Wharf "_s;
    return s.left(letters).trimmed();
}

int lineOf(double points) {
    page::PageWriter w;
    w.setFontName(u"Courier New"_s);
    w.setFontSize(points);
    return w.textHeight(QString());
}

}  // namespace

// The blocks of a page head in their room: as they are where they fit, smaller where they do
// not, each line cut at the least size, and the lines past the room's bottom left out; table
// rows the same; figures whole, taking the empty cells beside them first.
class TestHeadFit : public QObject {
    Q_OBJECT

private slots:
    // What a block of lines prints as in a room of the width and lines given.
    void block_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");  // of 12 points
        QTest::addColumn<double>("points");
        QTest::addColumn<QStringList>("printed");
        const QString two = u"Harbor Supply Co\r12 Dock Street"_s;
        QTest::newRow("fits as it is") << two << 5000 << 2 << 12.0 << two.split(u'\r');
        // 50 letters take two lines of 12 points in 5000 twips, one of 10 and a half points.
        const QString long50 = words(50);
        QTest::newRow("smaller, on one line") << long50 << 5000 << 1 << 10.0 << QStringList{long50};
        // A text longer than the room holds at the least size: its lines cut there.
        const QString long1000 = words(1000);
        QTest::newRow("cut at the least size")
            << long1000 << 5000 << 1 << headfit::kLeastPoints << QStringList{u"..."_s};
        // As many as two lines of 12 points hold at the least size.
        QStringList many;
        for (int i = 1; i <= 30; ++i)
            many << u"line %1"_s.arg(i);
        QTest::newRow("lines past the bottom left out")
            << many.join(u'\r') << 5000 << 2 << headfit::kLeastPoints
            << many.mid(0, 2 * lineOf(12) / lineOf(headfit::kLeastPoints));
    }
    void block() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, lines);
        QFETCH(double, points);
        QFETCH(QStringList, printed);
        Sheet s;
        const QRect room(720, 1000, width, lines * lineOf(12));
        const int bottom = headfit::block(s.w, {{text, 12}}, room);
        QVERIFY(bottom <= room.bottom() + 1);
        QCOMPARE(s.w.fontSize(), 12.0);  // the writer's face as before
        const std::vector<page::TextRun> runs = s.runs();
        QCOMPARE(qsizetype(runs.size()), printed.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const page::TextRun& r = runs[i];
            QVERIFY2(r.font.size <= points + 0.01 && r.font.size >= headfit::kLeastPoints,
                     qPrintable(QString::number(r.font.size)));
            if (printed[qsizetype(i)] == u"...")
                QVERIFY2(r.text.endsWith(u"..."_s), qPrintable(r.text));
            else
                QCOMPARE(r.text, printed[qsizetype(i)]);
            QVERIFY(room.contains(r.box.adjusted(0, 0, -1, -1)));
        }
    }

    // A block of parts keeps their proportions while it shrinks: the name stays larger.
    void partsShrinkTogether() {
        Sheet s;
        const QRect room(720, 1000, 4000, 3 * lineOf(12));
        headfit::block(s.w, {{words(40), 14, true}, {words(40) + u"\r"_s + words(30), 12}}, room);
        const std::vector<page::TextRun> runs = s.runs();
        QVERIFY(runs.size() >= 3);
        QVERIFY(runs.front().font.bold);
        QVERIFY(runs.front().font.size < 14);
        QVERIFY(runs.front().font.size > runs.back().font.size);
        for (const page::TextRun& r : runs)
            QVERIFY(r.box.bottom() < room.bottom() + 1);
    }

    // An address row over a bar at a fixed place ends above it, whatever its cells hold.
    void rowEndsAboveItsBottom_data() {
        QTest::addColumn<int>("cellLines");
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("short address") << 4 << 20 << false;
        QTest::newRow("50-letter lines") << 4 << 50 << true;
        QTest::newRow("100-letter lines") << 4 << 100 << true;
        QTest::newRow("ten lines") << 10 << 20 << true;
    }
    void rowEndsAboveItsBottom() {
        QFETCH(int, cellLines);
        QFETCH(int, letters);
        QFETCH(bool, smaller);
        Sheet s;
        QStringList lines;
        for (int i = 0; i < cellLines; ++i)
            lines << words(letters);
        const QString cell = lines.join(u'\r');
        s.w.setCurrentY(2000);
        const int bottom = 2000 + 5 * lineOf(12);
        headfit::row(s.w, u"<5760|<5040;", {cell, cell}, bottom);
        QVERIFY(s.w.currentY() <= bottom);
        QCOMPARE(s.w.fontSize(), 12.0);
        for (const page::TextRun& r : s.runs()) {
            QVERIFY(r.box.bottom() < bottom);
            QCOMPARE(r.font.size < 12, smaller);
            QVERIFY(r.box.right() < r.cellRight);
        }
    }

    // A total wider than its cell takes the empty cell beside it at its own size, and prints
    // smaller where there is none: never as "#" marks.
    void figuresWhole_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("smaller");
        const QString total = u"1,399,930.00"_s;
        QTest::newRow("fits") << QStringList{u"Sub Total"_s, u"930.00"_s} << false;
        QTest::newRow("the empty cell beside it")
            << QStringList{u"TOTAL"_s, QString(), total} << false;
        QTest::newRow("no room beside it") << QStringList{u"TOTAL"_s, u"7000"_s, total} << true;
    }
    void figuresWhole() {
        QFETCH(QStringList, cells);
        QFETCH(bool, smaller);
        Sheet s;
        s.w.setCurrentY(2000);
        const QString format = cells.size() == 2 ? u">1600|>1200;"_s : u">1600|>1200|>1200;"_s;
        headfit::figures(s.w, format, cells);
        const int y = s.w.currentY();
        const std::vector<page::TextRun> runs = s.runs();
        QVERIFY(!runs.empty());
        QCOMPARE(y, 2000 + lineOf(runs.back().font.size));  // one line
        static const QRegularExpression marks(u"#"_s);
        QStringList printed;
        for (const page::TextRun& r : runs) {
            QVERIFY2(!marks.match(r.text).hasMatch(), qPrintable(r.text));
            QCOMPARE(r.font.size < 12, smaller);
            printed << r.text;
        }
        cells.removeAll(QString());
        QCOMPARE(printed, cells);
    }
};

QTEST_MAIN(TestHeadFit)
#include "tst_headfit.moc"
