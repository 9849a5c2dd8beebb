/*
 * Feeds payment, invoice and G/L records to the check layout through a fixture and reads the drawn
 * page back as text runs, comparing wording, place and font. A test adds its records, calls draw()
 * and then searches page 1 with the finders below. Where a payment is refused or a read fails, the
 * scripted dialogs are told beforehand to acknowledge the box, and the writer must be left without
 * a document. Fixture and script are rebuilt for each test and data row, so check numbers can be
 * reused.
 */
#include <QTest>

#include "base/Money.h"
#include "docprint/checkprint/AmountWords.h"
#include "docprint/checkprint/CheckLayout.h"
#include "docprint/common/CodeColumns.h"
#include "tests/docprint/CheckFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using checkprint::CheckOutcome;

namespace {

// Compares the whole text, so leading and trailing blanks count. A text that stands on both stubs
// gives the first match; runsOf is for checking both.
std::optional<page::TextRun> run(const page::Document& d, const QString& text) {
    for (const page::TextRun& r : d.textRuns(1))
        if (r.text == text)
            return r;
    return std::nullopt;
}

// fromY skips the same text higher on the page. The payee's name stands at y 2160 and again at
// 3312 in the address block, so a search from 3312 gets the address.
std::optional<page::TextRun> runStarting(const page::Document& d, const QString& start,
                                         int fromY = 0) {
    for (const page::TextRun& r : d.textRuns(1))
        if (r.text.startsWith(start) && r.box.y() >= fromY)
            return r;
    return std::nullopt;
}

// Keeps the order of textRuns, on which the tests rely when they take index 0 for the first stub
// and index 1 for the second.
QList<page::TextRun> runsOf(const page::Document& d, const QString& text) {
    QList<page::TextRun> out;
    for (const page::TextRun& r : d.textRuns(1))
        if (r.text == text)
            out << r;
    return out;
}

// Width of a text in the check face's font.
int faceWidth(const QString& text) {
    // Measured on a writer of its own, so the document under test is untouched. Name and size must
    // match the amount line's font for comparisons with kStarWidthLimit to hold.
    page::PageWriter w;
    w.setFontName(u"Times New Roman"_s);
    w.setFontSize(12);
    return w.textWidth(text);
}

}  // namespace

// The voucher check layout: the face, both stubs with their lists kept inside them, the three
// kinds of payment, and what is refused or fails.
class TestCheckLayout : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fx = std::make_unique<CheckFixture>();
        m_script = std::make_unique<Dialogs::Script>();
    }
    void cleanup() {
        m_script.reset();
        m_fx.reset();
    }

    void amountInFigures_data() {
        QTest::addColumn<double>("amount");
        // The face pads the figures with stars on the left to 13 characters: 1,234.50 has 8 and
        // gets 5 stars, .50 has 3 and gets 10, and 10,000,000.00 fills all 13 and gets none.
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("stub");
        QTest::newRow("five stars") << 1234.5 << "*****1,234.50"
                                    << "1,234.50";
        QTest::newRow("below 1") << 0.5 << "**********.50"
                                 << ".50";
        QTest::newRow("no star") << 10000000.0 << "10,000,000.00"
                                 << "10,000,000.00";
    }
    void amountInFigures() {
        QFETCH(double, amount);
        QFETCH(QString, face);
        QFETCH(QString, stub);
        m_fx->addPayment("CK1", {{"amount", amount}});
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const auto figures = run(m_fx->document(), face);
        QVERIFY(figures);
        QCOMPARE(figures->box.topLeft(), QPoint(10080, 2200));
        QVERIFY(run(m_fx->document(),
                    u"         PAY TO : Delta Paper Mills         CK AMOUNT : "_s + stub));
    }

    void amountInWords_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("stars");
        QTest::newRow("filled") << 1234.56 << true;
        QTest::newRow("too wide for a star") << 777777777.77 << false;
    }
    void amountInWords() {
        QFETCH(double, amount);
        QFETCH(bool, stars);
        m_fx->addPayment("CK1", {{"amount", amount}});
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        // The expected words come from saydollar itself: this test covers where they stand and how
        // they are filled, not their wording. The blank after them is there even when no star
        // follows.
        const QString words = checkprint::saydollar(Money::fromDouble(amount)) + u' ';
        const auto line = runStarting(m_fx->document(), words);
        QVERIFY(line);
        // The second column of "<700|<~11500" (inside its cell's padding) at the face's y.
        QCOMPARE(line->box.y(), 2810);
        QVERIFY(line->box.x() >= 700 && line->box.x() < 800);
        const QString fill = line->text.mid(words.size());
        QCOMPARE(fill, QString(fill.size(), u'*'));
        QCOMPARE(fill.isEmpty(), !stars);
        if (stars) {
            // The filling ends with the first star that takes the line over the limit: without its
            // last star the line still fits, with it the line is wider. Stopping one star earlier
            // or later fails one of the two checks.
            QVERIFY(faceWidth(line->text.chopped(1)) <= checkprint::kStarWidthLimit);
            QVERIFY(faceWidth(line->text) > checkprint::kStarWidthLimit);
        } else {
            QVERIFY(faceWidth(words) > checkprint::kStarWidthLimit);
        }
    }

    void face() {
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", 2);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const page::Document& d = m_fx->document();
        QCOMPARE(d.pageCount(), 1);
        QCOMPARE(d.progress.caption, u"Printing ..."_s);
        QCOMPARE(d.progress.pageText, u"Now printing page %d"_s);
        QCOMPARE(d.progress.deviceText, u"on the %s on %s"_s);

        // The blanks after the date belong to the run: the text is right-aligned to the page edge,
        // and they hold the visible date off it.
        const auto date = run(d, u"06/01/25       "_s);
        QVERIFY(date);
        QCOMPARE(date->box.y(), 1000);
        QCOMPARE(date->align, page::HAlign::Right);
        // QRect::right() is x + width - 1, so a box at 0 with width 100 has right() 99; adding 1
        // gives the edge. One unit of rounding is let through.
        QVERIFY(qAbs(date->box.right() + 1 - page::kLetterWidth) <= 1);
        const auto payee = run(d, u"Delta Paper Mills"_s);
        QVERIFY(payee);
        QCOMPARE(payee->box.topLeft(), QPoint(1728, 2160));
        QCOMPARE(payee->font.size, 12.0);

        // Name and address: each line at x 1400 from y 3312, 10 point.
        const QStringList address{"Delta Paper Mills", "40 Mill Road", "Suite 5",
                                  "Dayton , OH  45402"};
        int y = 3312;
        for (const QString& text : address) {
            const auto r = runStarting(d, text, 3312);
            QVERIFY2(r, qPrintable(text));
            QCOMPARE(r->box.topLeft(), QPoint(1400, y));
            QCOMPARE(r->font.size, 10.0);
            // bottom() is the last row inside the box, so the next address line must start right
            // below it, without a gap.
            y = r->box.bottom() + 1;
        }
        const auto memo = run(d, u"June deliveries"_s);
        QVERIFY(memo);
        QCOMPARE(memo->box.topLeft(), QPoint(1000, 4464));
        QCOMPARE(memo->font.size, 12.0);

        // The check number on both stubs, right-aligned, the second one bold.
        const QList<page::TextRun> numbers = runsOf(d, u"004711"_s + QString(20, u' '));
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(numbers[0].box.y(), 5528);
        // The second stub repeats the first 5040 lower: 5528 + 5040 = 10568. The same distance
        // lies between the stub tops 5328 and 10368 used in longLists.
        QCOMPARE(numbers[1].box.y(), 10568);
        QVERIFY(!numbers[0].font.bold);
        QVERIFY(numbers[1].font.bold);
        renderCheckPages(d, u"check-face"_s);
    }

    void blankAddressLines() {
        // One address line holds blanks and the other is NULL; both must drop out without a gap,
        // so that the city stands directly under the name.
        m_fx->db.db().execute("UPDATE vendor SET address1 = '  ', address2 = NULL");
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", 1);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const auto name = runStarting(m_fx->document(), u"Delta Paper Mills"_s, 3312);
        const auto city = run(m_fx->document(), u"Dayton , OH  45402"_s);
        QVERIFY(name && city);
        QCOMPARE(city->box.y(), name->box.bottom() + 1);
    }

    // custno is a customer number for RFN and a vendor number for the other types. When it is
    // empty, its label, the tab and the twenty blanks go with it, and the line is just the leading
    // blanks and the tail.
    void kinds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("custno");
        QTest::addColumn<QString>("payeeLine");
        QTest::addColumn<QString>("firstInvoice");  // empty: no invoice list
        QTest::addColumn<QString>("nameLine");      // empty: no name block
        const QString tail =
            u"CK DATE : 06/01/25         TRANS DATE : 06/10/25    14:05    USER ID : JANE"_s;
        const QString twenty(20, u' ');
        QTest::newRow("refund") << "RFN"
                                << "C200"
                                << u"         (Refund)  CUSTOMER NO : C200\t"_s + twenty + tail
                                << "S5001"
                                << "Acme Stores";
        QTest::newRow("prepayment")
            << "PRE"
            << "V100" << u"         (Prepay)  VENDOR NO : V100\t"_s + twenty + tail << ""
            << "";
        QTest::newRow("vendor payment")
            << "PAY"
            << "V100" << u"         VENDOR NO : V100\t"_s + twenty + tail << "VI1"
            << "Delta Paper Mills";
        QTest::newRow("no vendor") << "PAY"
                                   << "" << u"         "_s + tail << "VI1"
                                   << "Delta Paper Mills";
    }
    void kinds() {
        QFETCH(QString, type);
        QFETCH(QString, custno);
        QFETCH(QString, payeeLine);
        QFETCH(QString, firstInvoice);
        QFETCH(QString, nameLine);
        m_fx->addPayment("CK1", {{"type", type}, {"custno", custno}});
        // Lines of both sorts are on file for the same check, so the type alone decides which list
        // appears: RFN shows S5001 from the customer's lines, PAY shows VI1 from the vendor's, and
        // PRE shows neither.
        m_fx->addApLines("CK1", 2);
        m_fx->addArLines("CK1", 2);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const page::Document& d = m_fx->document();
        const auto payee = run(d, payeeLine);
        QVERIFY2(payee, qPrintable(d.textLines(1).join(u'\n')));
        QCOMPARE(payee->font.size, 10.0);
        QCOMPARE(payee->box.x(), 0);
        const QList<page::TextRun> invoices = runsOf(d, firstInvoice);
        QCOMPARE(invoices.size(), firstInvoice.isEmpty() ? 0 : 2);
        QCOMPARE(bool(run(d, u"          ** List of Invoices **"_s)), !firstInvoice.isEmpty());
        if (!firstInvoice.isEmpty()) {
            QCOMPARE(invoices[0].box.x(), 900);
            QVERIFY(invoices[0].box.y() < checkprint::kSecondStubTop);
            QVERIFY(invoices[1].box.y() > checkprint::kSecondStubTop);
        }
        // startsWith is true for an empty string, so an empty name would match the first run from
        // 3312 down. The control character is a text that the layout is not expected to draw.
        const auto name = runStarting(d, nameLine.isEmpty() ? u"\x01"_s : nameLine, 3312);
        QCOMPARE(bool(name && name->box.y() == 3312), !nameLine.isEmpty());
        renderCheckPages(d, u"check-"_s + QTest::currentDataTag());
    }

    // The refund's lines: their amounts and dates with the customer's invoice numbers, the
    // dates after a column that holds a ten-letter number whole in the list's font.
    void refundLines() {
        m_fx->addPayment("RF1", {{"type", "RFN"}, {"custno", "C200"}});
        m_fx->addArLines("RF1", 1);
        QCOMPARE(m_fx->draw("RF1"), CheckOutcome::Drawn);
        const auto invoice = run(m_fx->document(), u"S5001"_s);
        QVERIFY(invoice);
        const auto date = run(m_fx->document(), u"04/02/25"_s);
        const auto amount = run(m_fx->document(), u"5.00"_s);
        QVERIFY(date && amount);
        const int dateX = 900 + codecols::width(invoice->font.name, invoice->font.size);
        QCOMPARE(date->box.topLeft(), QPoint(dateX, invoice->box.y()));
        QCOMPARE(amount->box.topLeft(), QPoint(dateX + 1500, invoice->box.y()));
    }

    void columns_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("15 rows") << 15;
        QTest::newRow("16 rows") << 16;
    }
    void columns() {
        QFETCH(int, rows);
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", rows);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const page::Document& d = m_fx->document();
        const QList<page::TextRun> headings = runsOf(d, u"Invoice #"_s);
        // Fifteen rows fill a stub's left column and the sixteenth opens the right one, 4800
        // further: row numbers move from x 500 to 5300, and the right heading stands at 5700 where
        // the left column's invoices stand at 900. Both headings are drawn even when 15 rows leave
        // the right column empty.
        QCOMPARE(headings.size(), 4);  // both columns on both stubs
        QCOMPARE(headings[0].box.y(), headings[1].box.y());
        QCOMPARE(headings[1].box.x(), 5700);
        const QList<page::TextRun> first = runsOf(d, u" 1."_s);
        const QList<page::TextRun> sixteenth = runsOf(d, u" 16."_s);
        QCOMPARE(sixteenth.size(), rows == 16 ? 2 : 0);
        for (int i = 0; i < sixteenth.size(); ++i)
            QCOMPARE(sixteenth[i].box.topLeft(), QPoint(5300, first[i].box.y()));
        QCOMPARE(runsOf(d, u" 15."_s).at(0).box.x(), 500);
    }

    void glNumbering_data() {
        QTest::addColumn<int>("invoices");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("after 3 invoices") << 3 << QStringList{" 4.", " 5."};
        QTest::newRow("alone") << 0 << QStringList{" 1.", " 2."};
    }
    void glNumbering() {
        QFETCH(int, invoices);
        QFETCH(QStringList, numbers);
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", invoices);
        m_fx->addGlLines("CK1", 2);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const page::Document& d = m_fx->document();
        const QList<page::TextRun> accounts = runsOf(d, u"611"_s);
        // Account 611 belongs to the first of the two G/L lines, so it appears once per stub and
        // must stand level with numbers[0].
        QCOMPARE(accounts.size(), 2);
        for (int stub = 0; stub < 2; ++stub) {
            for (int g = 0; g < 2; ++g) {
                const QList<page::TextRun> n = runsOf(d, numbers[g]);
                QCOMPARE(n.size(), 2);
                QCOMPARE(n[stub].box.x(), 500);
            }
            const auto account = accounts[stub];
            QCOMPARE(account.box.x(), 900);
            QCOMPARE(runsOf(d, numbers[0])[stub].box.y(), account.box.y());
        }
        QCOMPARE(runsOf(d, u"GL Account #"_s).size(), 2);
        QCOMPARE(bool(run(d, u"          ** List of Invoices **"_s)), invoices > 0);
        if (invoices == 0) {
            // Without invoices the list starts two lines under the first stub's check number.
            QVERIFY(runsOf(d, u"GL Account #"_s)[0].box.y() > 5528);
            renderCheckPages(d, u"check-gl"_s);
        }
    }

    // Lists longer than a stub's two columns stay inside the stub: the last row that fits says
    // how many were left out, the G/L lines below included.
    void longLists_data() {
        QTest::addColumn<int>("invoices");
        QTest::addColumn<int>("gl");
        QTest::newRow("40 invoices") << 40 << 0;
        QTest::newRow("40 invoices and G/L lines") << 40 << 3;
        QTest::newRow("25 invoices and many G/L lines") << 25 << 30;
    }
    void longLists() {
        QFETCH(int, invoices);
        QFETCH(int, gl);
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", invoices);
        m_fx->addGlLines("CK1", gl);
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Drawn);
        const page::Document& d = m_fx->document();
        QCOMPARE(d.pageCount(), 1);
        int messages = 0;
        QString firstMessage;
        int shownFirst = 0;
        int lowestFirst = 0;
        for (const page::TextRun& r : d.textRuns(1)) {
            QVERIFY(r.box.bottom() < page::kLetterHeight);
            // The first stub runs from 200 above its own check number (5528) to 200 above the
            // second stub's (10568).
            const bool firstStub = r.box.y() >= 5328 && r.box.y() < 10368;
            if (firstStub) {
                lowestFirst = qMax(lowestFirst, r.box.bottom());
                // A row number looks like " 7." and sits at x 500 in the left column or 5300 in
                // the right; both leave 500 when divided by 4800. The count takes in invoices and
                // G/L lines alike and leaves out the message row, which starts with stars.
                if (r.text.startsWith(u' ') && r.text.endsWith(u'.') && r.box.x() % 4800 == 500)
                    ++shownFirst;
            }
            if (r.text.startsWith(u"*** ")) {
                ++messages;
                if (firstStub)
                    firstMessage = r.text;
            }
        }
        // Rows shown and rows reported must add up to the whole list. With 40 invoices and 3 G/L
        // lines, 29 numbered rows would call for "*** 14 more lines not shown ***".
        QCOMPARE(firstMessage,
                 u"*** %1 more lines not shown ***"_s.arg(invoices + gl - shownFirst));
        QVERIFY(lowestFirst < checkprint::kSecondStubTop);
        QCOMPARE(messages, 2);
        // The G/L list never stands over the invoices' left column.
        if (const auto heading = run(d, u"GL Account #"_s))
            QVERIFY(heading->box.y() > runsOf(d, u" 15."_s).at(0).box.y());
        renderCheckPages(d, u"check-long-"_s + QString::number(invoices + gl));
    }

    void unknownNumber() {
        m_fx->addPayment("CK1");
        // A number without a payment is reported by the outcome alone: the layout shows no box,
        // and telling the user is left to the caller, as outcomes() in tst_checkprint.cpp shows.
        QCOMPARE(m_fx->draw("CK9"), CheckOutcome::NoPayment);
        QVERIFY(!m_fx->writer.document());
        QVERIFY(!m_fx->writer.documentOpen());
        QCOMPARE(m_script->log().size(), 0);
    }

    // The number is bound, never part of the statement.
    void numberWithQuote() {
        m_fx->addPayment("CK'1");
        QCOMPARE(m_fx->draw("CK'1"), CheckOutcome::Drawn);
    }

    void refusedAmounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // A billion is on the refused side of the upper limit, while amountInWords still draws
        // 777,777,777.77. The box must name the amount as formatted, with its commas or its sign.
        QTest::newRow("a billion") << 1000000000.0 << "1,000,000,000.00";
        QTest::newRow("negative") << -25.0 << "-25.00";
    }
    void refusedAmounts() {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        m_fx->addPayment("CK1", {{"amount", amount}});
        m_script->acknowledgeOkBoxes();
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Refused);
        QVERIFY(!m_fx->writer.document());
        QCOMPARE(m_script->messages().size(), 1);
        QVERIFY(m_script->messages().at(0).contains(shown));
    }

    // A read that fails: its message, and no document to preview or print.
    void failures_data() {
        QTest::addColumn<QString>("dropped");
        QTest::newRow("the G/L lines") << "glckdetail";
        QTest::newRow("the paid lines") << "appay";
        QTest::newRow("the names") << "vendor";
        QTest::newRow("the payment") << "apcheck";
    }
    void failures() {
        QFETCH(QString, dropped);
        m_fx->addPayment("CK1");
        m_fx->addApLines("CK1", 2);
        // Dropped after the records are stored, since they need the table, and before draw(). Each
        // row breaks a different read.
        m_fx->db.db().execute(u"DROP TABLE "_s + dropped);
        m_script->acknowledgeOkBoxes();
        QCOMPARE(m_fx->draw("CK1"), CheckOutcome::Failed);
        QVERIFY(!m_fx->writer.document());
        // Neither a finished document nor a half-drawn one may remain, or a caller could preview
        // or print a check with parts missing.
        QVERIFY(!m_fx->writer.documentOpen());
        QCOMPARE(m_script->messages().size(), 1);
        QVERIFY(m_script->messages().at(0).startsWith(u"Error ! "_s));
        QCOMPARE(m_script->calls(Dialogs::CallKind::Message).at(0).icon, MsgIcon::Warning);
    }

private:
    std::unique_ptr<CheckFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
};

QTEST_MAIN(TestCheckLayout)
#include "tst_checklayout.moc"
