/*
 * Runs page::fitWords() over a table of texts and box widths with a made-up measure, so no font is
 * involved. The data function gives text, width and expected result; the test compares them and
 * then measures the result again against the width.
 */
#include <QTest>

#include "ui/page/CellText.h"

using namespace Qt::StringLiterals;

namespace {

// Every character 100 twips wide: the widths of the cases read off their lengths.
double measure(QStringView text) {
    return 100.0 * double(text.size());
}

}  // namespace

// A text in a box of one line: cut after its last whole word that fits, with "...".
class TestCellText : public QObject {
    Q_OBJECT

private slots:
    void fitWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("printed");
        // 17 characters make 1700, so a text exactly as wide as the box is left whole.
        QTest::newRow("fits") << u"Beginning Balance"_s << 1700.0 << u"Beginning Balance"_s;
        // The whole text needs 2500. Two words and the mark need 20 characters, exactly 2000; the
        // next case has 100 less and falls back to one word.
        QTest::newRow("a word is missing")
            << u"Beginning Balance Invoice"_s << 2000.0 << u"Beginning Balance..."_s;
        QTest::newRow("no room for the mark after the second word")
            << u"Beginning Balance Invoice"_s << 1900.0 << u"Beginning..."_s;
        QTest::newRow("several blanks between words")
            << u"Beginning   Balance Invoice"_s << 2300.0 << u"Beginning   Balance..."_s;
        // No whole word fits beside the mark, so five letters and three dots fill the 800.
        QTest::newRow("a first word too long is cut within")
            << u"Supercalifragilistic order"_s << 800.0 << u"Super..."_s;
        QTest::newRow("a further line is cut off")
            << u"rush order\r\nback door"_s << 3000.0 << u"rush order..."_s;
        // "rush order..." would need 1300, so the second word goes too.
        QTest::newRow("a further line, the first cut by words")
            << u"rush order today\nback door"_s << 1000.0 << u"rush..."_s;
        QTest::newRow("an empty line after it is no further line")
            << u"rush order\r\n  "_s << 3000.0 << u"rush order"_s;
        QTest::newRow("line breaks before the text")
            << u"\r\nrush order"_s << 3000.0 << u"rush order"_s;
        QTest::newRow("room for the mark only") << u"Beginning Balance"_s << 300.0 << u"..."_s;
        QTest::newRow("not even the mark") << u"Beginning Balance"_s << 200.0 << u".."_s;
        // The number needs 1200. Cut digits would read as another amount, so the box is filled
        // with six marks instead.
        QTest::newRow("a number prints as marks") << u"1,234,567.89"_s << 600.0 << u"######"_s;
        QTest::newRow("empty") << QString() << 500.0 << QString();
    }
    void fitWords() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, printed);
        const QString got = page::fitWords(text, width, measure);
        QCOMPARE(got, printed);
        // Holds for the shortened results too: the mark counts towards the width.
        QVERIFY(measure(got) <= width);
    }
};

QTEST_MAIN(TestCellText)
#include "tst_celltext.moc"
