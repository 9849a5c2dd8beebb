#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <vector>

#include "tests/docprint/AwkwardCompany.h"
#include "tests/docprint/EveryDocumentStyle.h"
#include "tests/docprint/PageChecks.h"
#include "tests/docprint/PageRender.h"
#include "tests/reports/PageGeometry.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

using everystyle::Row;

// The awkward company's documents of one line, one of each kind; then those of 140 lines, their
// tags "long-" and the style's.
QList<Row> rows() {
    using namespace awkward;
    QList<Row> out;
    for (const Documents* d : {&kOneLine, &kLong}) {
        everystyle::Numbers n;
        n.invoice = d->invoice;
        n.order = d->order;
        n.purchaseOrder = d->purchaseOrder;
        n.receipt = d->receipt;
        n.creditMemo = d->creditMemo;
        n.arInvoice = d->arInvoice;
        n.debitMemo = d->debitMemo;
        n.check = d->check;
        n.refund = d->refund;
        QList<Row> some = everystyle::rows(n, {kItem, kSalesperson, kVendor, d->vendorInvoice});
        if (d == &kLong)
            for (Row& r : some)
                r.tag.prepend("long-");
        out += some;
    }
    return out;
}

// Texts that print over a code or document number (one of ten letters W and M): the code
// reaches into the next cell, or a row into the next. Runs of one line that touch by a twip
// or two (their widths rounded) are not over each other.
QStringList textsOverCodes(const page::Document& d) {
    static const QRegularExpression code(u"(?<![A-Za-z0-9/])[WM]{10}(?![A-Za-z0-9/])"_s);
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const std::vector<page::TextRun> runs = d.textRuns(p);
        for (std::size_t i = 0; i < runs.size(); ++i)
            for (std::size_t j = i + 1; j < runs.size(); ++j) {
                const QRect both = runs[i].box.intersected(runs[j].box);
                if (both.width() > 2 && both.height() > 2 &&
                    (code.match(runs[i].text).hasMatch() || code.match(runs[j].text).hasMatch()))
                    found << u"page %1: %2 over %3"_s.arg(p).arg(pagegeometry::describe(runs[i]),
                                                                 pagegeometry::describe(runs[j]));
            }
    }
    return found;
}

// Texts whose letters (their trailing blanks apart: the check's fields are padded) reach nearer
// than a quarter inch to the right edge of their sheet.
QStringList lettersPastTheRightEdge(const page::Document& d) {
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const int limit = d.page(p).sizeTwips.width() - 360;
        for (const page::TextRun& r : d.textRuns(p)) {
            QString letters = r.text;
            while (letters.endsWith(u' '))
                letters.chop(1);
            const int right = r.box.left() + qCeil(metrics.width(r.font, letters));
            if (right > limit)
                found << u"page %1: %2 reaches x %3"_s.arg(p)
                             .arg(pagegeometry::describe(r))
                             .arg(right);
        }
    }
    return found;
}

// Words of W and M that are neither a whole ten-letter code nor the whole terms code: a code
// cut or wrapped.
QStringList codesCut(const page::Document& d) {
    static const QRegularExpression word(u"(?<![A-Za-z0-9/])[WM]+(?![A-Za-z0-9/])"_s);
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const page::TextRun& r : d.textRuns(p))
            for (auto it = word.globalMatch(r.text); it.hasNext();) {
                const QString part = it.next().captured();
                if (part.size() != 10 && part != awkward::kTerms)
                    found << u"page %1: %2 holds \"%3\""_s.arg(p).arg(pagegeometry::describe(r),
                                                                      part);
            }
    return found;
}

// The texts of a document that the test holds, named by page.
QStringList textsWhere(const page::Document& d, const std::function<bool(const QString&)>& test) {
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const page::TextRun& r : d.textRuns(p))
            if (test(r.text))
                found << u"page %1: %2"_s.arg(p).arg(pagegeometry::describe(r));
    return found;
}

// Texts that hold the two-word ship-via code cut ("UPS..."): it prints whole, on one line or
// wrapped inside its cell.
QStringList shipViaCut(const page::Document& d) {
    return textsWhere(d, [](const QString& t) {
        return t.contains(u"UPS") && t.contains(u"...") && !t.contains(awkward::kShipVia);
    });
}

// Figures printed as "#" marks, too wide for their cell: a total the reader cannot read.
QStringList figuresAsMarks(const page::Document& d) {
    static const QRegularExpression marks(u"^\\s*#+\\s*$"_s);
    return textsWhere(d, [](const QString& t) { return marks.match(t).hasMatch(); });
}

// The words of the texts of a document, each a code when it is made of W and M only.
QStringList printedCodes(const page::Document& d) {
    static const QRegularExpression code(u"(?<![A-Za-z0-9/])[WM]{10}(?![A-Za-z0-9/])"_s);
    QStringList out;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const page::TextRun& r : d.textRuns(p))
            for (auto it = code.globalMatch(r.text); it.hasNext();)
                out << it.next().captured();
    return out;
}

}  // namespace

// Every document print program in each of its styles over the company of awkward data: every
// code and document number (ten letters W and M) stands whole on one line inside its box,
// none cut or wrapped; no text is wider than its box, none prints over another, and none
// reaches off the sheet.
class TestAwkwardPages : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        script->acknowledgeOkBoxes();
        awkward::addCompany(*f);
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void codesPrintWhole_data() {
        QTest::addColumn<int>("row");
        const QList<Row> all = rows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].tag.constData()) << i;
    }
    void codesPrintWhole() {
        QFETCH(int, row);
        const Row r = rows().at(row);
        everystyle::Target target{*f->table, [this](const PrintWindow& w) { return f->context(w); },
                                  f->sink};
        const std::vector<page::Document> docs = r.run(target);
        QVERIFY2(script->messages().isEmpty(), qPrintable(script->messages().join(u'\n')));
        QVERIFY(!docs.empty());
        QStringList found, codes;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const page::Document& doc = docs[j];
            renderPages(doc, u"awkward-%1-%2"_s.arg(QString::fromLatin1(r.tag)).arg(j + 1));
            codes += printedCodes(doc);
            for (const QString& d : pagegeometry::codesNotWhole(doc, 10, {awkward::kTerms}) +
                                        pagegeometry::textsWiderThanTheirBox(doc) +
                                        textsOverCodes(doc) + lettersPastTheRightEdge(doc))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        for (const QString& code : r.codes)
            if (!codes.contains(code))
                found << u"%1 is not printed"_s.arg(code);
        QVERIFY2(found.isEmpty(), qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) +
                                             found.mid(0, 400).join(u'\n')));
    }

    // The same pages as a reader checks them: no text over another, no rule through letters,
    // none in the sheet's margins, and the terms code of six letters whole like every code. The
    // check forms print on their sheet's own places, to a quarter inch of its edges.
    void nothingOverAnything_data() { codesPrintWhole_data(); }
    void nothingOverAnything() {
        QFETCH(int, row);
        const Row r = rows().at(row);
        everystyle::Target target{*f->table, [this](const PrintWindow& w) { return f->context(w); },
                                  f->sink};
        const std::vector<page::Document> docs = r.run(target);
        QVERIFY2(script->messages().isEmpty(), qPrintable(script->messages().join(u'\n')));
        QVERIFY(!docs.empty());
        const bool form = r.tag.startsWith("check-");
        QStringList found;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const page::Document& doc = docs[j];
            QStringList own = pagechecks::textsOverTexts(doc) + codesCut(doc) + shipViaCut(doc) +
                              figuresAsMarks(doc) + pagegeometry::textsWiderThanTheirBox(doc);
            if (form)
                own += lettersPastTheRightEdge(doc);
            else
                own += pagechecks::lettersInTheMargins(doc) + pagechecks::rulesThroughLetters(doc);
            for (const QString& d : own)
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        QVERIFY2(found.isEmpty(), qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) +
                                             found.mid(0, 400).join(u'\n')));
    }

private:
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestAwkwardPages)
#include "tst_awkwardpages.moc"
