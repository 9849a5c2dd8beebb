#include <QHash>
#include <QTest>
#include <algorithm>

#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/custlist/CustomerList.h"
#include "reports/vendlist/VendorList.h"
#include "tests/reports/CustomerRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/reports/VendorRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/PageWriter.h"

using namespace Qt::StringLiterals;

namespace {

enum class List { Customers, ShipTo, Vendors };

constexpr int kMarginTop = 1900;
constexpr int kMarginLeft = 480;
constexpr int kEntries = 90;
// The entry whose comment is longer than a page, and the lines of that comment.
constexpr int kLong = 25;
constexpr int kCommentLines = 150;

// A code of ten characters, nearly all W, the widest letter.
QString code(int n) {
    return u"WWWWWWW"_s + QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

// A name of 50 letters without a blank, told apart by its last letters, for every other entry;
// a short one for the others, so that the entries differ in height and the page breaks fall
// in all their places.
QString name(int n) {
    if (n % 2 == 0)
        return QStringLiteral("Entry %1").arg(n);
    return QString(47, u'W') + QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

QString telephone(int n) {
    return QStringLiteral("555-%1").arg(n, 4, 10, QChar(u'0'));
}

QString street(int n) {
    return QStringLiteral("%1 Dock Rd").arg(n);
}

QString commentLine(int i) {
    return QStringLiteral("Comment line %1 of %2").arg(i, 3, 10, QChar(u'0')).arg(kCommentLines);
}

// The body runs of a page, below the header, top to bottom and left to right.
std::vector<page::TextRun> bodyRuns(const page::Document& doc, int p) {
    std::vector<page::TextRun> runs;
    for (const page::TextRun& run : doc.textRuns(p))
        if (run.box.top() >= kMarginTop && !run.text.trimmed().isEmpty())
            runs.push_back(run);
    return runs;
}

// The pages a text stands on, once for each time it stands there; with `prefix`, the texts
// that start with it.
QList<int> pagesOf(const page::Document& doc, const QString& text, bool prefix = false) {
    QList<int> pages;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (prefix ? run.text.startsWith(text) : run.text == text)
                pages.append(p);
    return pages;
}

}  // namespace

// The entries of the customer list, its ship-to variant and the vendor list over pages, on
// long data (codes of ten W, names of 50 letters without a blank, a comment of 150 lines): an
// entry that would be split by a page break moves whole to the next page, an entry taller than
// a page names itself at the top of each further page marked "(continued)" inside the cells of
// its first line; on the database under test.
class TestListEntries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        page::PageWriter::setLaidLinesKept(true);
        Connection& c = m_db.db();
        c.begin();
        for (int n = 1; n <= kEntries; ++n) {
            records::Customer k;
            k.uid = code(n);
            k.uname = name(n);
            k.tel = telephone(n);
            k.address1 = street(n);
            records::customer(c, k);
            QStringList comment;
            if (n == kLong)
                for (int i = 1; i <= kCommentLines; ++i)
                    comment << commentLine(i);
            else
                for (int i = 0; i <= n % 4; ++i)
                    comment << u"Pays on time"_s;
            records::comment(c, k.uid, comment.join(u"\r\n"_s));
            // Every third customer has a ship-to address, an entry of its own in that list.
            if (n % 3 == 0) {
                records::ShipTo s;
                s.uid = QStringLiteral("S%1").arg(n);
                s.custno = k.uid;
                s.shiptoname = name(n);
                s.tel = telephone(1000 + n);
                s.address1 = street(1000 + n);
                records::shipTo(c, s);
            }
            records::Vendor v;
            v.uid = code(n);
            v.uname = name(n);
            v.tel = telephone(n);
            v.address1 = street(n);
            // Addresses and fields of one and of two lines.
            if (n % 3 == 0)
                v.address2 = QString(40, u'W');
            if (n % 8 == 5)
                v.custom2 = QString(20, u'W');
            records::vendor(c, v);
        }
        c.commit();
    }
    void cleanupTestCase() { page::PageWriter::setLaidLinesKept(false); }

    void entriesStayWhole_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("entries");
        QTest::newRow("customer list") << int(List::Customers) << kEntries;
        QTest::newRow("customer list with ship-to addresses")
            << int(List::ShipTo) << kEntries + kEntries / 3;
        QTest::newRow("vendor list") << int(List::Vendors) << kEntries;
    }
    // Every entry's telephone and address stand on one page (the long one's first page holds
    // its first line and address), every page after the first starts with an entry's first
    // line, and nothing prints over anything else or twice.
    void entriesStayWhole() {
        QFETCH(int, list);
        QFETCH(int, entries);
        const page::Document doc = printed(List(list));
        QVERIFY(doc.pageCount() > 2);
        picture::savePage(doc, 2, u"list-entries-%1-2.png"_s.arg(list));
        QStringList found = pagegeometry::defects(doc);
        for (int n = 1; n <= kEntries; ++n) {
            for (int k : List(list) == List::ShipTo && n % 3 == 0 ? QList<int>{n, 1000 + n}
                                                                  : QList<int>{n}) {
                const QList<int> tel = pagesOf(doc, telephone(k));
                const QList<int> address = pagesOf(doc, street(k) + u' ', true);
                if (tel.isEmpty() || tel.front() != address.value(0) || address.size() != 1)
                    found << u"entry %1: telephone on pages %2, address on pages %3"_s.arg(k).arg(
                        QString::number(tel.value(0)), QString::number(address.value(0)));
            }
        }
        for (int p = 2; p <= doc.pageCount(); ++p) {
            const std::vector<page::TextRun> runs = bodyRuns(doc, p);
            if (runs.empty())
                continue;
            // The first line of an entry: its number in the first column, its telephone beside it.
            const int top = runs.front().box.top();
            bool number = false, tel = false;
            for (const page::TextRun& run : runs) {
                if (run.box.top() != top)
                    continue;
                number = number || (run.box.left() < kMarginLeft + 100 &&
                                    (run.text.startsWith(u"WWW") || run.text.startsWith(u'(')));
                tel = tel || run.text.startsWith(u"555-");
            }
            const bool total = runs.front().text.contains(u"Total No of Selected Record");
            if (!total && !(number && tel))
                found << u"page %1 starts with \"%2\""_s.arg(p).arg(runs.front().text);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 12).join(u'\n')));
        QVERIFY(
            doc.contains(doc.pageCount(), u" Total No of Selected Record :  %1"_s.arg(entries)));
    }

    // The customer whose comment is longer than a page: its first line, address and first
    // comment lines on one page, each further page opening with its number marked continued,
    // its name and telephone, each inside its cell of the first line; every comment line once
    // and in order, the address only on the first page.
    void longEntryNamesItselfOnEveryPage() {
        const page::Document doc = printed(List::Customers);
        const QList<int> pages =
            pagesOf(doc, commentLine(1)) + pagesOf(doc, commentLine(kCommentLines));
        QCOMPARE(pages.size(), 2);
        const int first = pages.front(), last = pages.back();
        QVERIFY(last > first);
        QCOMPARE(pagesOf(doc, street(kLong) + u' ', true), QList<int>{first});
        const QList<int> tel = pagesOf(doc, telephone(kLong));
        QCOMPARE(tel.size(), last - first + 1);
        QCOMPARE(tel.front(), first);
        for (int p = first + 1; p <= last; ++p) {
            const std::vector<page::TextRun> runs = bodyRuns(doc, p);
            QVERIFY(!runs.empty());
            // The entry's first line again, drawn as a repetition, every run inside its cell.
            QStringList again;
            for (const page::Op& op : doc.page(p).ops) {
                const auto* run = std::get_if<page::TextRun>(&op.what);
                if (!run || !op.repeat || run->box.top() < kMarginTop)
                    continue;
                again << run->text;
                // The cells as the line lays them out in its font, the code columns widened.
                const auto cells =
                    pagegeometry::formatCells(custlist::kFirstLine, kMarginLeft, run->font);
                QVERIFY2(pagegeometry::insideOneCell(run->box, cells),
                         qPrintable(u"page %1: %2"_s.arg(p).arg(pagegeometry::describe(*run))));
            }
            QVERIFY2(again.join(u' ').contains(page::continuedMark()),
                     qPrintable(again.join(u'|')));
            QVERIFY2(again.contains(telephone(kLong)), qPrintable(again.join(u'|')));
            const int top = runs.front().box.top();
            // The page opens with it.
            for (const page::TextRun& run : runs)
                if (run.box.top() == top)
                    QVERIFY2(again.contains(run.text), qPrintable(run.text));
        }
        picture::savePage(doc, first + 1, u"list-entries-continued.png"_s);
        // Every line of the comment once, in order.
        QStringList comment;
        for (int p = first; p <= last; ++p)
            for (const page::TextRun& run : bodyRuns(doc, p))
                if (run.text.startsWith(u"Comment line"))
                    comment << run.text;
        QStringList expected;
        for (int i = 1; i <= kCommentLines; ++i)
            expected << commentLine(i);
        QCOMPARE(comment, expected);
    }

private:
    page::Document printed(List list) {
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        setup.marginTop = kMarginTop;
        const report::PageHeader header =
            list == List::Vendors ? vendlist::vendorListHeader(u"Vendor List"_s, {}, u"ANN"_s)
                                  : custlist::customerListHeader(u"Customer List"_s, {}, u"ANN"_s,
                                                                 list == List::ShipTo);
        const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
            report::ReportReader reader(m_db.db());
            if (list == List::Vendors)
                vendlist::printVendorList(writer, reader, vendlist::VendorSelection{});
            else if (list == List::ShipTo)
                custlist::printCustomerListWithShipTo(writer, reader, {});
            else
                custlist::printCustomerList(writer, reader, {});
        });
        if (!ok || !w.document())
            return {};
        return *w.document();
    }

    TestDatabase m_db;
};

QTEST_MAIN(TestListEntries)
#include "tst_listentries.moc"
