/*
 * Draws the head of a sheet with a PageWriter and then reads the recorded drawing operations back
 * from the finished document. Nothing is compared as a picture: the tests look for text runs and
 * for full-width horizontal lines among the operations of a page. One test stamps the head and the
 * company block over a page that is already printed, the other draws the head in the running text
 * of two pages. The positions that draw returns tie the steps together, because the company block
 * and the second head are both placed from them.
 */
#include <QTest>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/SheetOverlayHead.h"
#include "ui/page/PageWriter.h"

using namespace Qt::StringLiterals;

// The head of the grouped sheets: stamped at its fixed heights over a printed page whose body
// starts at 6400, and drawn in the flow of a preview page; with the company block over it.
class TestSheetHead : public QObject {
    Q_OBJECT

    static sheethead::Texts texts() {
        // The carriage return inside an address separates its lines. The second address begins
        // with one, so its first line is empty and "2 SIDE ST" has to come out as a run of its
        // own.
        return {u"PICKING SHEET"_s,
                {u"DATE"_s, u"ORDER NO"_s},
                {u"03/10/24"_s, u"S100"_s},
                {u"BILL TO :"_s, u"SHIP TO :"_s},
                {u"ANN SHOP\r1 MAIN ST"_s, u"\r2 SIDE ST"_s},
                {u"Acct. No."_s, u"TERMS"_s, u"REP"_s, u"SHIP"_s, u"VIA"_s, u"PO. No."_s,
                 u"ORD DATE"_s},
                {u"C1"_s, u"NET 30"_s, u"JO"_s, u"03/01/24"_s, u"UPS"_s, u"PO7"_s, u"03/02/24"_s,
                 u""_s},
                u"QTY||DESCRIPTION|||;"_s};
    }

    // Finds the first run whose whole text equals the given one, so part of a longer run does not
    // match. Null means not found; the pointer goes into the page's own list and is good only
    // while the page lives.
    static const page::TextRun* run(const page::Page& p, const QString& text) {
        for (const page::Op& op : p.ops) {
            if (const auto* t = std::get_if<page::TextRun>(&op.what); t && t->text == text)
                return t;
        }
        return nullptr;
    }

    // Only a level line over the full width counts, from x 720 to x 11520 at exactly this height.
    // Shorter lines and frame sides are passed over.
    static bool ruleAt(const page::Page& p, int y) {
        for (const page::Op& op : p.ops) {
            if (const auto* l = std::get_if<page::Line>(&op.what);
                l && l->from.y() == y && l->to.y() == y && l->from.x() == 720 && l->to.x() == 11520)
                return true;
        }
        return false;
    }

private slots:
    void fixedOverlay() {
        page::PageWriter w;
        w.setMarginTop(6400);
        w.setMarginBottom(2260);
        w.startDoc();
        w.paragraph(u"body"_s);
        w.endDoc();
        // The overlay opens after endDoc, on a page that already holds its body. Pages count from
        // 1 here, while the document's list counts from 0, hence pages.at(0) below.
        w.startOverlay(1);
        const sheethead::Places at = sheethead::draw(w, texts(), sheethead::Mode::Fixed);
        // The block takes its place from the positions the head returned, so the head has to be
        // drawn first.
        sheethead::companyBlock(w, CompanyHeader{u"TOVAN CO"_s, u"A1"_s, u"A2"_s, u"T"_s, u"F"_s},
                                at.top, 24, at.companyRight, at.companyBottom);
        w.endOverlay();
        const page::Page& p = w.document()->pages.at(0);
        QCOMPARE(at.top, 720);
        const page::TextRun* title = run(p, u"PICKING SHEET"_s);
        QVERIFY(title);
        QCOMPARE(title->box.top(), 720);
        QVERIFY(title->font.bold);
        // The rules at their fixed heights, or below the letters of a taller row.
        QVERIFY(ruleAt(p, 4320));
        QList<int> rules;
        for (const page::Op& op : p.ops) {
            if (const auto* l = std::get_if<page::Line>(&op.what);
                l && l->from.y() == l->to.y() && l->from.x() == 720 && l->to.x() == 11520)
                rules << l->from.y();
        }
        QCOMPARE(rules.size(), 5);  // bar top and bottom, frame top, captions, frame bottom
        // The heights follow the order in which the lines were drawn, so a new full-width line in
        // the head would shift these indexes. Each lower bound is the fixed height, and the room
        // above it allows for a taller row.
        QVERIFY(rules[1] >= 4947 && rules[1] < 5100);
        QVERIFY(rules[2] >= 5544 && rules[2] < 5700);
        QVERIFY(rules[4] >= 6221 && rules[4] < 6400);
        QVERIFY(run(p, u"S100"_s));
        QVERIFY(run(p, u"2 SIDE ST"_s));
        const page::TextRun* company = run(p, u"TOVAN CO"_s);
        QVERIFY(company);
        QCOMPARE(company->font.size, 24.0);
        QVERIFY(company->font.bold);
        QCOMPARE(run(p, u"A1"_s)->font.size, 10.0);
        // The body stays below the head.
        QVERIFY(run(p, u"body"_s)->box.top() >= 6400);
        // The font and alignment left in the writer are checked after the overlay closes, since
        // text written next would start from them.
        QCOMPARE(w.fontName(), u"Courier New"_s);
        QCOMPARE(w.textAlign(), 6);
    }

    void flowHead() {
        page::PageWriter w;
        w.startDoc();
        w.setCurrentY(1000);
        const sheethead::Places first = sheethead::draw(w, texts(), sheethead::Mode::Flow);
        QCOMPARE(first.top, 1000);
        const int below = w.currentY();
        QVERIFY(below > 4320);
        w.newPage();
        // The height of the first head is handed in, because a new page moves the writing
        // position. The same top must give the same label position and the same end of the head.
        const sheethead::Places again =
            sheethead::draw(w, texts(), sheethead::Mode::Flow, first.top);
        QCOMPARE(again.top, 1000);
        QCOMPARE(again.pageLabel, first.pageLabel);
        QCOMPARE(w.currentY(), below);
        w.endDoc();
        QCOMPARE(run(w.document()->pages.at(1), u"PICKING SHEET"_s)->box.top(), 1000);
    }
};

QTEST_MAIN(TestSheetHead)
#include "tst_sheethead.moc"
