/*
 * Runs the grouped credit memo layout on memos written to a fixture database and reads back the
 * texts of the resulting pages. The private helpers add memos and lines, then print() runs the
 * layout over CM1 to CM9: with true the pages reach the fixture's preview, with false its sink, as
 * jobs. A preview makes print() return false even when it succeeds, so those tests negate the
 * result and look at preview.shown. Fixture and dialog script are built anew around each test, so
 * rows, jobs and messages do not carry over.
 */
#include <QTest>

#include "base/Connection.h"

#include "docprint/cmprint/CreditMemoGrouped.h"
#include "docprint/common/DocumentRun.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using namespace memopages;

// The grouped credit memo on a company database: preview and print, the totals once, the
// overlay pass of a print run and the printed mark.
class TestCmGrouped : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        f->setDunMessage("No returns after 30 days");
    }
    // Torn down in the reverse order of init: the script goes while the fixture still exists.
    void cleanup() {
        script.reset();
        f.reset();
    }

    void example() {
        addMemo("CM1");
        addLine("CM1", 1, "A100-RED", "SHIRT", 5, 2);
        addLine("CM1", 2, "A100-RED", "SHIRT", 5.001, 3);
        addLine("CM1", 3, "A100-BLU", "SHIRT", 5, 1);
        addLine("CM1", 4, "B200", "PANTS", 7.5, 4);
        QVERIFY(!print(true));
        const QStringList t = texts(*f->preview.shown, 1);
        // The quantity is the text just before the description, so the slice starts at at - 1; the
        // check for at > 0 keeps that index valid.
        const qsizetype at = t.indexOf(u"SHIRT"_s);
        QVERIFY2(at > 0, qPrintable(t.join('/')));
        QCOMPARE(t.mid(at - 1, 4).join('|'), u"6|SHIRT|5.00|30.00"_s);
        QVERIFY(t.contains(u"RED-(5)  BLU-(1)"_s));
        QCOMPARE(t.mid(t.indexOf(u"PANTS"_s) - 1, 4).join('|'), u"4|PANTS|7.50|30.00"_s);
        QVERIFY(t.contains(u".-(4)"_s));
        QVERIFY(t.contains(u"Total Pcs.:10"_s));
        QVERIFY(t.contains(u"No returns after 30 days"_s));
        QVERIFY(t.contains(u"Page:     "_s));
        QVERIFY(t.contains(u"Harbor Supply Co"_s));
        QCOMPARE(f->ordstatus("CM1"), 0);  // a preview writes nothing
    }

    // A memo without lines still gets its page. The piece count is 0, while the total keeps its
    // amount because it comes from the memo's own record and not from the lines.
    void noLines() {
        addMemo("CM1");
        QVERIFY(!print(true));
        const QStringList t = texts(*f->preview.shown, 1);
        QVERIFY(t.contains(u"Total Pcs.:0"_s));
        QCOMPARE(valueOf(*f->preview.shown, 1, "TOTAL"), u"1,244.50"_s);
    }

    // Preview over several pages: the labels alone at the foot of the continuation pages, the
    // amounts once on the last; print: one document with the totals on its last page and every
    // page stamped.
    void pages() {
        // Each line has a description of its own, so the 40 lines form 40 groups and run past one
        // page.
        addMemo("CM1");
        for (int i = 1; i <= 40; ++i)
            addLine("CM1", i, QStringLiteral("I%1").arg(i), QStringLiteral("ITEM %1").arg(i), 1, 1);
        QVERIFY(!print(true));
        const page::Document& d = *f->preview.shown;
        QVERIFY(d.pageCount() >= 2);
        // On a continuation page the label stands without an amount, so its value reads as empty;
        // the last page carries the amount.
        QCOMPARE(valueOf(d, 1, "Total"), QString());
        QCOMPARE(valueOf(d, d.pageCount(), "TOTAL"), u"1,244.50"_s);
        // Each page has one column heading that also reads TOTAL. Taking the page count off leaves
        // the one label of the totals block.
        QCOMPARE(allTexts(d).count(u"TOTAL"_s) - d.pageCount(), 1);  // column headings aside
        QCOMPARE(allTexts(d).count(u"ITEM 40"_s), 1);

        QVERIFY(print(false));
        QCOMPARE(f->sink.jobs().size(), std::size_t(1));
        const page::Document& p = f->sink.jobs().at(0).document;
        const int n = p.pageCount();
        QVERIFY(n >= 2);
        // The page count belongs to the stamp, for example 1/2 and 2/2 on two pages, so every page
        // has to agree on the final n.
        for (int i = 1; i <= n; ++i)
            QVERIFY(texts(p, i).contains(QStringLiteral("%1/%2").arg(i).arg(n)));
        QCOMPARE(allTexts(p).count(u"Total Pcs.:40"_s), 1);
        QVERIFY(texts(p, n).contains(u"Total Pcs.:40"_s));
        QVERIFY(texts(p, 1).contains(u"No returns after 30 days"_s));
        QCOMPARE(memopages::run(p, 1, "Harbor Supply Co")->font.size, 24.0);
        QVERIFY(memopages::run(p, 1, "ITEM 1")->box.top() >= 6400);
        renderPages(p, "cm-grouped");
        QCOMPARE(f->ordstatus("CM1"), 1);
    }

    // An ordstatus of 0 becomes 1, 1 stays 1 and Null stays Null. The Null row fails if the mark
    // is ever written without regard to the old value.
    void mark_data() {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("new") << QVariant(0) << QVariant(1);
        QTest::newRow("printed") << QVariant(1) << QVariant(1);
        QTest::newRow("Null") << QVariant() << QVariant();
    }
    void mark() {
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        addMemo("CM1", {{"ordstatus", before}});
        QVERIFY(print(false));
        const std::optional<QVariant> v =
            f->db.db().queryValue("SELECT ordstatus FROM soinv WHERE invno = 'CM1'");
        // Null is compared first because toInt() gives 0 for a Null value, which would look like
        // an unmarked memo.
        QCOMPARE(v->isNull(), after.isNull());
        if (!after.isNull())
            QCOMPARE(v->toInt(), after.toInt());
    }

    // A memo the printer does not take is neither printed nor left marked.
    void notPrintedNotMarked() {
        // The mark depends on the sink taking the job: after the refusal ordstatus is still 0, one
        // message has been shown and the writer has no document open.
        addMemo("CM1");
        f->sink.setFailing(true);
        script->acknowledgeOkBoxes();
        QVERIFY(!print(false));
        QCOMPARE(f->ordstatus("CM1"), 0);
        QCOMPARE(script->messages().size(), 1);
        QVERIFY(!f->preview.writer().documentOpen());
    }

    // A memo row another workstation holds: the print-job message after one attempt, the memo
    // neither marked nor printed, the document discarded.
    void heldRow() {
        addMemo("CM1");
        std::unique_ptr<Connection> other = f->db.connect();
        // The second connection keeps its transaction open after the update, so the row stays held
        // while print() tries to mark it. The rollback comes before the checks, so that ordstatus
        // is read with the row free again.
        other->begin();
        other->execute("UPDATE soinv SET memo = 'editing' WHERE invno = 'CM1'");
        script->acknowledgeOkBoxes();
        QVERIFY(!print(false));
        other->rollback();
        // One attempt is the limit here; a retry loop around the mark would raise this count.
        QCOMPARE(docrun::PrintMarks::lastAttempts(), 1);
        QVERIFY(f->sink.jobs().empty());
        QCOMPARE(f->ordstatus("CM1"), 0);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, u"Tovan"_s);
        QVERIFY2(boxes[0].text.endsWith(
                     u" Couldn't complete print job ! Please try again after few seconds ..."_s),
                 qPrintable(boxes[0].text));
        QVERIFY(!f->preview.writer().documentOpen());
    }

    void markedTexts_data() { markedTextRows(); }
    // A "|" or ";" in the customer's name, the reference, a line's description and an item
    // suffix stays in its cell.
    void markedTexts() {
        QFETCH(QString, text);
        f->addCustomer("C9", text, "5 Elm St", QVariant(), "Dayton", "OH", "45402");
        addMemo("CM1", {{"custno", "C9"}, {"custpo", text}});
        // The item number is built so that everything after its first dash is the text under test,
        // which carries it into the suffix entry as well.
        addLine("CM1", 1, u"A100-"_s + text, text, 5, 2);
        QVERIFY(!print(true));
        const QStringList t = texts(*f->preview.shown, 1);
        // The three are the customer's name, the reference and the description. count() matches
        // whole texts, so the suffix entry, which ends in -(2), is not among them and is checked
        // on its own.
        QVERIFY2(t.count(text) == 3, qPrintable(t.join('/')));
        QVERIFY(t.contains(text + u"-(2)"_s));
        QVERIFY(t.contains(u"10.00"_s));
    }

private:
    // The caller's fields are put in last and replace a default of the same key, so a test can
    // override type or remark. The remark is Null unless given.
    void addMemo(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"type", "C/M"}, {"remark", QVariant()}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->addInvoice(invno, row);
    }
    void addLine(const QString& invno, int n, const QString& item, const QString& description,
                 double unit, double qshp) {
        f->addLine(invno, n, item, qshp, {{"description", description}, {"unit", unit}});
    }
    // The range covers CM1 to CM9 as text, so memo numbers used in these tests have to lie within
    // it.
    bool print(bool preview) {
        return cm::printCreditMemoGrpByDesc(f->context(PrintFixture::range("CM1", "CM9")), preview);
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its meta-object to be built.
QTEST_MAIN(TestCmGrouped)
#include "tst_cmgrouped.moc"
