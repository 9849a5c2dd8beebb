#include <QScopeGuard>
#include <QTest>

#include "common/report/PageFlow.h"
#include "tests/reports/PageGeometry.h"
#include "ui/page/PageWriter.h"

// The keep-together rule of the paged reports on a page that has a few lines left: what moves
// to the next page with what, read back as the last line of the first page and the first line
// of the second; and the flow check of the page tests, which finds the same body drawn without
// the rule broken, and their check for words cut inside a cell.
namespace {

// One piece of a body as a test writes it: its role and its label, the text of its line.
// "H1" heading, "R1" row, "A1" row that starts a page it runs onto with the heading "H1"
// again, "D1" heading row inside the group of "H1" (a document over its items), "N1" heading
// whose rows' pages do not name it, "B1" block of three lines (B1, B1b, B1c), "C1" closing
// line.
void submit(report::PageFlow& flow, const QString& label) {
    const auto line = [](const QString& text) {
        return [text](page::PageWriter& w) { w.paragraph(text); };
    };
    switch (label.at(0).toLatin1()) {
        case 'H':
            flow.heading(line(label));
            break;
        case 'D':
            flow.heading(line(label), line(QStringLiteral("H1")));
            break;
        case 'N':
            flow.heading(line(label), {}, report::PageFlow::Again::Never);
            break;
        case 'R':
            flow.row(line(label));
            break;
        case 'A':
            flow.row(line(label), line(QStringLiteral("H1")));
            break;
        case 'B':
            flow.block([label](page::PageWriter& w) {
                w.paragraph(label);
                w.paragraph(label + u'b');
                w.paragraph(label + u'c');
            });
            break;
        default:
            flow.closing(line(label));
            break;
    }
}

// A writer whose first page has `linesLeft` lines of room after its filler lines.
void fill(page::PageWriter& w, int linesLeft) {
    w.setMarginTop(1000);
    w.setMarginBottom(1000);
    w.startDoc();
    const int line = w.textHeight(QString());
    const int bottom = w.pageHeight() - w.marginBottom();
    while ((bottom - w.currentY()) / line > linesLeft)
        w.paragraph(QStringLiteral("filler"));
}

struct Drawn {
    page::Document doc;
    QString lastOfFirstPage;
    QString firstOfSecondPage;
};

Drawn draw(int linesLeft, const QStringList& body, bool withFlow) {
    page::PageWriter w;
    fill(w, linesLeft);
    report::PageFlow flow(w);
    for (const QString& label : body) {
        if (withFlow) {
            submit(flow, label);
            continue;
        }
        // The same lines as a builder draws them without the rule.
        const int lines = label.startsWith(u'B') ? 3 : 1;
        for (int i = 0; i < lines; ++i)
            w.paragraph(i == 0 ? label : label + QChar(u'a' + i));
    }
    flow.flush();
    w.endDoc();
    Drawn d;
    d.doc = *w.document();
    const QStringList first = d.doc.textLines(1);
    d.lastOfFirstPage = first.isEmpty() ? QString() : first.last();
    d.firstOfSecondPage = d.doc.pageCount() > 1 ? d.doc.textLines(2).value(0) : QString();
    return d;
}

pagegeometry::FlowParts parts() {
    pagegeometry::FlowParts p;
    p.heading = QRegularExpression(QStringLiteral("^[HDN]"));
    p.closing = QRegularExpression(QStringLiteral("^C"));
    return p;
}

}  // namespace

class TestPageFlow : public QObject {
    Q_OBJECT

private slots:
    void rule_data() {
        QTest::addColumn<int>("linesLeft");
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QString>("lastOfFirstPage");
        QTest::addColumn<QString>("firstOfSecondPage");
        QTest::addColumn<bool>("brokenWithout");
        QTest::newRow("a heading never ends a page")
            << 1 << QStringList{"H1", "R1", "R2", "C1"} << "filler"
            << "H1" << true;
        QTest::newRow("nested headings go over with the first row")
            << 2 << QStringList{"H1", "H2", "R1", "R2", "C1"} << "filler"
            << "H1" << true;
        // The last row goes over with the closing lines, under its heading again.
        QTest::newRow("a closing line takes the last row along")
            << 3 << QStringList{"H1", "R1", "R2", "C1"} << "R1"
            << "H1" << true;
        QTest::newRow("closing lines and totals take the last row along")
            << 3 << QStringList{"H1", "R1", "R2", "C1", "C2"} << "R1"
            << "H1" << true;
        QTest::newRow("a group of one row goes over whole")
            << 2 << QStringList{"H1", "R1", "C1", "C2"} << "filler"
            << "H1" << true;
        QTest::newRow("rows between flow as the page breaks them, named by their heading")
            << 2 << QStringList{"H1", "R1", "R2", "R3", "C1"} << "R1"
            << "H1" << false;
        QTest::newRow("a page the rows run onto starts with the heading again")
            << 2 << QStringList{"H1", "A1", "A2", "A3", "C1"} << "A1"
            << "H1" << false;
        QTest::newRow("a heading row goes with its first row, under its group's heading")
            << 3 << QStringList{"H1", "R1", "D1", "R2", "R3", "C1"} << "R1"
            << "H1" << true;
        QTest::newRow("rows after a closing are named by no heading")
            << 4 << QStringList{"H1", "R1", "C1", "R2", "R3"} << "R2"
            << "R3" << false;
        QTest::newRow("a heading the page header repeats is not drawn again")
            << 2 << QStringList{"N1", "R1", "R2", "R3"} << "R1"
            << "R2" << false;
        QTest::newRow("a block prints whole") << 2 << QStringList{"R1", "B1", "R2"} << "R1"
                                              << "B1" << false;
        QTest::newRow("what fits stays")
            << 5 << QStringList{"H1", "R1", "R2", "C1"} << "C1" << QString() << false;
    }
    void rule() {
        QFETCH(int, linesLeft);
        QFETCH(QStringList, body);
        QFETCH(QString, lastOfFirstPage);
        QFETCH(QString, firstOfSecondPage);
        QFETCH(bool, brokenWithout);
        const Drawn kept = draw(linesLeft, body, true);
        QCOMPARE(kept.lastOfFirstPage, lastOfFirstPage);
        QCOMPARE(kept.firstOfSecondPage, firstOfSecondPage);
        QCOMPARE(pagegeometry::flowBreaks(kept.doc, parts()), QStringList());
        // Drawn as the page control breaks it, the same body breaks the rule where it says.
        const Drawn plain = draw(linesLeft, body, false);
        QCOMPARE(!pagegeometry::flowBreaks(plain.doc, parts()).isEmpty(), brokenWithout);
    }

    // A row taller than a page starts where it stands, below its heading: the page writer
    // splits it between its lines, each page it goes on to under the group's heading and the
    // row's key marked continued; its last lines stay with the closing line after it, whatever
    // room the last page has; every line prints once and none below the bottom margin.
    void tallRowGoesOnUnderItsHeading_data() {
        QTest::addColumn<int>("lines");
        for (int n = 100; n <= 160; n += 3)
            QTest::addRow("%d lines", n) << n;
    }
    void tallRowGoesOnUnderItsHeading() {
        QFETCH(int, lines);
        page::PageWriter::setLaidLinesKept(true);
        const auto keep = qScopeGuard([] { page::PageWriter::setLaidLinesKept(false); });
        page::PageWriter w;
        fill(w, 10);
        report::PageFlow flow(w);
        QStringList cell;
        for (int i = 1; i <= lines; ++i)
            cell << QStringLiteral("L%1").arg(i);
        flow.heading([](page::PageWriter& on) { on.paragraph(QStringLiteral("H1")); });
        flow.row([row = u"K1|"_qs + cell.join(QChar(13))](page::PageWriter& on) {
            on.addTable(u"<2500|<3000", {}, row);
        });
        flow.closing([](page::PageWriter& on) { on.paragraph(QStringLiteral("C1")); });
        flow.flush();
        w.endDoc();
        const page::Document& doc = *w.document();
        QVERIFY(doc.pageCount() >= 3);
        QCOMPARE(pagegeometry::textsBelowTheBody(doc), QStringList());
        QCOMPARE(pagegeometry::linesNotPrintedOnce(doc), QStringList());
        // The heading and the row start where they stand, below the filler.
        const QStringList first = doc.textLines(1);
        QCOMPARE(first.mid(first.indexOf(u"H1"_qs), 3),
                 (QStringList{u"H1"_qs, u"K1"_qs, u"L1"_qs}));
        for (int p = 2; p <= doc.pageCount(); ++p)
            QCOMPARE(doc.textLines(p).mid(0, 2), (QStringList{u"H1"_qs, u"K1 (continued)"_qs}));
        const QStringList last = doc.textLines(doc.pageCount());
        QCOMPARE(last.last(), u"C1"_qs);
        QCOMPARE(last.at(last.size() - 2), QStringLiteral("L%1").arg(lines));
    }

    // The key of a row taller than a page, drawn again on each page the row goes on to, keeps
    // its whole code inside its cell, the mark "(continued)" following it on the same line
    // where the cell has the room and on the line below where not; in every font size the
    // reports print in. The check of the page tests finds a text that does not keep to its
    // cell, and only that.
    void continuedKeyKeepsItsCell_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<bool>("markOnItsLine");
        for (int size : {8, 10, 12, 14}) {
            QTest::addRow("code column, %d pt", size)
                << u"=800|<4000"_qs << QString(10, u'W') << size << false;
            QTest::addRow("wide key column, %d pt", size)
                << u"<4500|<4000"_qs << u"C00011"_qs << size << true;
        }
    }
    void continuedKeyKeepsItsCell() {
        QFETCH(QString, format);
        QFETCH(QString, key);
        QFETCH(int, fontSize);
        QFETCH(bool, markOnItsLine);
        page::PageWriter w;
        w.setFontSize(fontSize);
        fill(w, 10);
        QStringList cell;
        for (int i = 1; i <= 120; ++i)
            cell << QStringLiteral("L%1").arg(i);
        w.addTable(format, {}, key + u'|' + cell.join(QChar(13)));
        w.endDoc();
        const page::Document& doc = *w.document();
        QVERIFY(doc.pageCount() >= 3);
        for (int p = 2; p <= doc.pageCount(); ++p) {
            const QStringList lines = doc.textLines(p);
            if (markOnItsLine)
                QCOMPARE(lines.value(0), key + u" (continued)"_qs);
            else  // the key and the row's first line there, the mark under the key
                QCOMPARE((QStringList{lines.value(0), lines.value(2)}),
                         (QStringList{key, u"(continued)"_qs}));
        }
        QCOMPARE(pagegeometry::textsPastTheirCells(doc), QStringList());
        QCOMPARE(pagegeometry::textsWiderThanTheirBox(doc), QStringList());
        QCOMPARE(pagegeometry::overlappingTexts(doc), QStringList());
        // The same key in a cell that does not wrap and is too narrow for it even in the
        // smallest size, beside a cell its text fills (the row leaves it no room), is found.
        page::PageWriter narrow;
        narrow.setFontSize(fontSize);
        narrow.startDoc();
        narrow.addTable(u"<~100|<4000", {}, key + u'|' + u"Line of text "_qs.repeated(40));
        narrow.endDoc();
        const QStringList found = pagegeometry::textsPastTheirCells(*narrow.document());
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().contains(key), qPrintable(found.first()));
        QCOMPARE(pagegeometry::textsWiderThanTheirBox(*narrow.document()), found);
    }

    // A measured piece is drawn once on the page writer: measuring draws on a writer of the
    // flow's own, which tells itself apart.
    void piecesAreMeasuredApart() {
        page::PageWriter w;
        fill(w, 1);
        report::PageFlow flow(w);
        int onPage = 0;
        int measured = 0;
        const auto counted = [&](const QString& text) {
            return [&, text](page::PageWriter& on) {
                ++(report::PageFlow::measuring(on) ? measured : onPage);
                QVERIFY(report::PageFlow::measuring(on) != (&on == &w));
                on.paragraph(text);
            };
        };
        flow.heading(counted(QStringLiteral("H1")));
        flow.row(counted(QStringLiteral("R1")));
        flow.closing(counted(QStringLiteral("C1")));
        flow.flush();
        QCOMPARE(onPage, 3);
        QCOMPARE(measured, 3);
        QVERIFY(!report::PageFlow::measuring(w));
        w.endDoc();
        QCOMPARE(w.document()->textLines(2), (QStringList{"H1", "R1", "C1"}));
    }

    // The page check for words cut inside a cell reads the lines of each cell against the words
    // the layouts gave: a word whose parts stand on the cell's lines one under the other, or
    // whose beginning ends a line alone, is cut; lines broken between words, a word that stands
    // whole, and a rule of dashes are not.
    void wordsCutInsideTheirCell_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("cellLines");
        QTest::addColumn<QString>("cut");
        QTest::newRow("a caption cut over three lines")
            << "Ship To" << QStringList{"Shi", "p", "To"} << "Ship";
        QTest::newRow("a telephone number cut")
            << "(503) 555-0100" << QStringList{"(503) 555-", "0100"} << "555-0100";
        QTest::newRow("a word cut at the cell's edge")
            << "Dock office" << QStringList{"Doc"} << "Doc";
        QTest::newRow("a caption wrapped between its words")
            << "Ship To" << QStringList{"Ship", "To"} << QString();
        QTest::newRow("a telephone number wrapped at its blank")
            << "(503) 555-0100" << QStringList{"(503)", "555-0100"} << QString();
        QTest::newRow("a contact whole")
            << "Dock office" << QStringList{"Dock office"} << QString();
        QTest::newRow("a rule") << "Total" << QStringList{"-----"} << QString();
    }
    void wordsCutInsideTheirCell() {
        QFETCH(QString, given);
        QFETCH(QStringList, cellLines);
        QFETCH(QString, cut);
        page::Document doc;
        doc.pages.push_back({});
        doc.pages.back().sizeTwips = QSize(12240, 15840);
        for (const QString& word : given.split(u' '))
            doc.givenWords.insert(word);
        // The cell's lines one under the other, and a word of another cell beside them.
        for (qsizetype i = 0; i < cellLines.size(); ++i) {
            page::TextRun run;
            run.box = QRect(1000, 2000 + int(i) * 240, 600, 240);
            run.text = cellLines.at(i);
            run.cellLeft = 1000;
            run.cellRight = 1600;
            doc.pages.back().ops.push_back({run});
        }
        page::TextRun other;
        other.box = QRect(1700, 2000, 500, 240);
        other.text = QStringLiteral("Total");
        other.cellLeft = 1700;
        other.cellRight = 2300;
        doc.givenWords.insert(other.text);
        doc.pages.back().ops.push_back({other});
        const QStringList found = pagegeometry::wordsCutInside(doc);
        if (cut.isEmpty()) {
            QCOMPARE(found, QStringList());
        } else {
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().contains(cut), qPrintable(found.first()));
        }
    }
};

QTEST_MAIN(TestPageFlow)
#include "tst_pageflow.moc"
