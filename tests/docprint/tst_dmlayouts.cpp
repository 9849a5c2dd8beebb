/*
 * Prints or previews one debit memo at a time and compares the texts, lines and boxes of the
 * finished pages with fixed expectations. A test puts its rows into poinv and poinvdetail through
 * addMemo and addLine, then calls print or preview. Both hand the same selection to memo::run and
 * differ in its last argument. A printed document is read from the fixture's sink, a previewed one
 * from its fake preview. The memos belong to vendor V1, which init inserts, unless a test names
 * another vendor.
 */
#include <QTest>

#include "docprint/common/FrameRules.h"
#include "docprint/dmprint/DebitMemoLayout.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using namespace memopages;

// The debit memo layout on a company database, printing to a recording sink and previewing into
// a fake preview window.
class TestDmLayouts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so kind alone gets
    // three new fixtures.
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        f->insert("vendor", {{"uid", "V1"},
                             {"uname", "Valley Mills"},
                             {"address1", "4 Mill Rd"},
                             {"address2", QVariant()},
                             {"city", "Salem"},
                             {"st", "OR"},
                             {"zip", "97301"},
                             {"country", "USA"}});
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    // An empty title falls back to DEBIT MEMO in capitals. A typed one keeps its letters and loses
    // the blanks around it.
    void title_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << ""
                               << "DEBIT MEMO";
        QTest::newRow("initial") << "Debit Memo"
                                 << "Debit Memo";
        QTest::newRow("blanks") << "  RETURN  "
                                << "RETURN";
    }
    void title() {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        addMemo("DM1");
        dm::Shipping s = shipping();
        s.title = typed;
        preview("DM1", s);
        QCOMPARE(texts(*f->preview.shown, 1).first(), title);
    }

    void cells() {
        addMemo("DM1");
        // The two lines extend to 1,234.50 and 25.00, together 1,259.50, while the memo row holds
        // 25. The Sub Total expected below is therefore the memo's own amount, not a sum over its
        // lines.
        addLine("DM1", 1, {{"extended", 1234.5}});
        addLine("DM1", 2, {{"unit", 0}, {"itype", "m"}, {"rowtext", "RED"}, {"coltext", "XL"}});
        preview("DM1", shipping());
        const page::Document& d = *f->preview.shown;
        const QStringList t = texts(d, 1);
        QVERIFY2(t.contains(u"Vendor # :V1"_s), qPrintable(t.join('/')));
        QVERIFY(t.contains(u"Salem, OR, 97301"_s));
        QVERIFY(t.contains(u"Oceanic Traders"_s));
        QVERIFY(t.contains(u"Pier 9"_s));
        QVERIFY(t.contains(u" SHIPPER/EXPORTER : "_s));
        QVERIFY(t.contains(u" Harbor Supply Co"_s));
        QVERIFY(t.contains(u"USD 1,234.50"_s));
        QVERIFY(t.contains(u"USD .00"_s));
        QVERIFY(t.contains(u"RED     XL"_s));
        QVERIFY(t.contains(u"Signed by:  __________________"_s));
        // Sailing On as typed (the empty box's text), Final Destination the vendor's country.
        const qsizetype ref = t.indexOf(u"PO-9"_s);
        QVERIFY(ref >= 0);
        // Five neighbouring texts are compared, starting at the reference, so the order of the
        // cells is checked and not just their presence.
        QCOMPARE(t.mid(ref, 5).join('|'), u"PO-9|  /  /    |SEA|BUSAN|USA"_s);
        // The stored total is -25. It is printed without its sign, with (-) after the figure.
        QCOMPARE(valueOf(d, 1, "Total"), u"USD 25.00(-)"_s);
        QCOMPARE(valueOf(d, 1, "Sub Total"), u"USD 25.00"_s);
    }

    // The last total's letters, their descent counted, end clear over the frame's bottom
    // rule; the rule under the remarks ends at the column rule that closes them.
    void footClearsTheFrame() {
        addMemo("DM1");
        addLine("DM1", 1);
        preview("DM1", shipping());
        const page::Document& d = *f->preview.shown;
        QVERIFY2(descentOverFrame(d, 1, u"Total"_s) >= framerule::kClearance,
                 qPrintable(QString::number(descentOverFrame(d, 1, u"Total"_s))));
        const int totalsRule = 720 + 6800;
        const page::TextRun signature = *run(d, 1, u"Signed by:  __________________"_s);
        // Checks the right end of each horizontal line less than 300 above the signature; std::max
        // allows for a line drawn in either direction. The flag keeps the test from passing when
        // there is no such line.
        bool found = false;
        for (const page::Op& op : d.page(1).ops)
            if (const auto* l = std::get_if<page::Line>(&op.what);
                l && l->from.y() == l->to.y() && l->from.y() < signature.box.top() &&
                l->from.y() > signature.box.top() - 300) {
                QCOMPARE(std::max(l->from.x(), l->to.x()), totalsRule);
                found = true;
            }
        QVERIFY(found);
    }

    // Only the purchase debit memo of the number: a payables one or a purchase invoice of the
    // same number prints nothing and says so.
    void kind_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("apinvflag");
        QTest::addColumn<int>("jobs");
        QTest::newRow("purchase debit memo") << "D/M" << 0 << 1;
        QTest::newRow("payables debit memo") << "D/M" << 1 << 0;
        QTest::newRow("purchase invoice") << "INV" << 0 << 0;
    }
    void kind() {
        QFETCH(QString, type);
        QFETCH(int, apinvflag);
        QFETCH(int, jobs);
        addMemo("DM1", {{"type", type}, {"apinvflag", apinvflag}});
        script->acknowledgeOkBoxes();
        // The number is passed with blanks around it and is still found; the message of the other
        // two rows names it without them.
        QCOMPARE(print(" DM1 ", shipping()), jobs > 0);
        QCOMPARE(int(f->sink.jobs().size()), jobs);
        QCOMPARE(script->messages(),
                 jobs > 0
                     ? QStringList()
                     : QStringList{u"Debit Memo No : DM1 not found! No debit memo selected."_s});
    }

    // Print: "Page: i/N" alone, 100 over the date box; the preview without numbers.
    void pages() {
        addMemo("DM1");
        for (int i = 1; i <= 60; ++i)
            addLine("DM1", i);
        QVERIFY(print("DM1", shipping()));
        QCOMPARE(f->sink.jobs().size(), std::size_t(1));
        const page::Document& d = f->sink.jobs().at(0).document;
        QCOMPARE(d.pageCount(), 3);
        for (int p = 1; p <= 3; ++p)
            QVERIFY(texts(d, p).contains(QStringLiteral("Page: %1/3").arg(p)));
        // On a string list, contains compares whole texts. The shipper's " Harbor Supply Co", with
        // its leading blank, is no match; a run of the bare name would be.
        QVERIFY(!allTexts(d).contains(u"Harbor Supply Co"_s));
        const auto number = run(d, 1, "Page: 1/3");
        const auto date = run(d, 1, "DATE");
        QVERIFY(number->box.top() < date->box.top());
        renderPages(d, "dm");

        preview("DM1", shipping());
        // Joined into one string, so that "Page: " is found as part of a longer text too.
        QVERIFY(!allTexts(*f->preview.shown).join(u'/').contains(u"Page: "));
        QCOMPARE(f->preview.printableShows, 0);
    }

    void markedTexts_data() { markedTextRows(); }
    // A "|" or ";" in the vendor's name, the reference and a line's description stays in its
    // cell.
    void markedTexts() {
        QFETCH(QString, text);
        f->insert("vendor", {{"uid", "V9"}, {"uname", text}, {"city", "Salem"}, {"country", text}});
        addMemo("DM1", {{"custno", "V9"}, {"custpo", text}});
        addLine("DM1", 1, {{"description", text}});
        preview("DM1", shipping());
        const QStringList t = texts(*f->preview.shown, 1);
        // The four are the vendor's name, the reference, the country as final destination and the
        // description. A text cut at its mark would lower the count.
        QVERIFY2(t.count(text) == 4, qPrintable(t.join('/')));
        QVERIFY(t.contains(u"USD 25.00"_s));
    }

private:
    static dm::Shipping shipping() {
        dm::Shipping s;
        s.title = QStringLiteral("Debit Memo");
        s.messrs[0] = QStringLiteral("Oceanic Traders");
        s.messrs[1] = QStringLiteral("Pier 9");
        s.sailingOn = QStringLiteral("  /  /    ");
        return s;
    }
    // Inserts a purchase debit memo, with the given fields laid over the defaults: a key that is
    // already there gets the new value. Nothing is recalculated, so a test that changes amount has
    // to give a matching total itself.
    void addMemo(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"invno", invno},
                        {"type", "D/M"},
                        {"apinvflag", 0},
                        {"custno", "V1"},
                        {"invdate", QDate(2024, 4, 2)},
                        {"custpo", "PO-9"},
                        {"shipvia", "SEA"},
                        {"fob", "BUSAN"},
                        {"amount", 25},
                        {"freight", 0},
                        {"dc", 0},
                        {"total", -25},
                        {"remark", "Damaged"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("poinv", row);
    }
    void addLine(const QString& invno, int n, const QVariantMap& fields = {}) {
        QVariantMap row{{"autonum", QStringLiteral("%1-%2").arg(invno).arg(n, 4, 10, QChar('0'))},
                        {"invno", invno},
                        {"linenum", n},
                        {"itemno", QStringLiteral("B%1").arg(n)},
                        {"itype", "I"},
                        {"description", "Bolt"},
                        {"qord", 1},
                        {"unit", 25},
                        {"extended", 25}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("poinvdetail", row);
    }
    bool print(const QString& number, const dm::Shipping& s) {
        const LayoutContext ctx = f->context(PrintFixture::range(number, number));
        return memo::run(ctx, dm::style(s), dm::debitMemoSelection(ctx.db, number), false);
    }
    // memo::run returns false for a preview even when the memo is shown, so success is read from
    // the fake preview's document.
    void preview(const QString& number, const dm::Shipping& s) {
        const LayoutContext ctx = f->context(PrintFixture::range(number, number));
        QVERIFY(!memo::run(ctx, dm::style(s), dm::debitMemoSelection(ctx.db, number), true));
        QVERIFY(f->preview.shown);
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestDmLayouts)
#include "tst_dmlayouts.moc"
