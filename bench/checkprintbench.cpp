// Measures the check print layout: the check of a payment of 500 paid invoices and two G/L lines
// drawn on a company database of 1,000,000 payables lines (2,000 payments of 500 lines, 100,000
// vendor invoices), from the payment's read to the ended document, beside the same check drawn
// on a company a tenth that size (200 payments, 10,000 vendor invoices) in the same run: the
// database's size adds little, the median at most three times the tenth's. Checks: the check
// is drawn with its lists kept inside the stubs. A failed check or a ratio over its limit makes
// the program exit non-zero.
// Run by hand: build/bench/checkprintbench [runs] [--memory]

#include <QApplication>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "base/Connection.h"
#include "common/DirectTable.h"
#include "docprint/checkprint/CheckLayout.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace {

constexpr int kPayments = 2000;
constexpr int kLines = 500;
constexpr int kInvoices = 100000;

void fill(Connection& c, int payments, int invoices) {
    Transaction tx(c);
    c.execute(
        "INSERT INTO vendor (uid, uname, address1, city, st, zip) VALUES "
        "('V100', 'Delta Paper Mills', '40 Mill Road', 'Dayton', 'OH', '45402')");
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO poinv (invno, type, custno, custpo) SELECT 'I' || i, 'INV', "
                  "'V100', 'VI' || i FROM n")
                  .arg(invoices - 1));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO apcheck (transnum, type, vendno, custno, custname, paymentdate, "
                  "amount, cardno, memo) SELECT printf('CK%05d', i), 'PAY', 'V100', 'V100', "
                  "'Delta Paper Mills', '2025-06-01', 12345.67, printf('%06d', i), 'June' FROM n")
                  .arg(payments - 1));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, amount) "
                  "SELECT printf('CK%05d', i / %2), printf('%04d', i % %2), 'PAY', 'V100', "
                  "'I' || (i % %3), '2025-05-01', 24.69 FROM n")
                  .arg(payments * kLines - 1)
                  .arg(kLines)
                  .arg(invoices));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO glckdetail (autonum, invno, linenum, itemno, description, amount) "
                  "SELECT printf('CK%05d-%d', i / 2, i % 2), printf('CK%05d', i / 2), i % 2, "
                  "'610' || (i % 2), 'Expense', 5 FROM n")
                  .arg(2 * payments - 1));
    tx.commit();
}

// The runs of the check of payment number drawn on db: its median in milliseconds, and the
// last run's document through writer.
struct Drawing {
    bench::Samples ms;
    bool drawn = true;
    page::PageWriter writer;
};

void draw(DirectTable& db, const QString& number, int runs, Drawing& d) {
    for (int i = 0; i < runs; ++i) {
        const double s = bench::timed([&] {
            d.drawn =
                checkprint::CheckPrint({db, d.writer, QDateTime(QDate(2025, 6, 10), QTime(14, 5)),
                                        QStringLiteral("JANE")},
                                       number) == checkprint::CheckOutcome::Drawn &&
                d.drawn;
        });
        d.ms.add(s * 1000);
    }
}

int leftOutNotes(const page::PageWriter& writer) {
    int notes = 0;
    if (writer.document())
        for (const page::TextRun& r : writer.document()->textRuns(1))
            if (r.text.startsWith(u"*** ") && r.text.endsWith(u" more lines not shown ***")) {
                std::printf("%s\n", qPrintable(r.text));
                ++notes;
            }
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int runs = options.count(1, 11);
    bench::ScratchCompany company(options);
    const QString tenthPath = company.create("tenth.tdb");
    {
        auto c = Connection::sqliteFile(company.path());
        fill(*c, kPayments, kInvoices);
        auto t = Connection::sqliteFile(tenthPath);
        fill(*t, kPayments / 10, kInvoices / 10);
    }
    auto db = DirectTable::openFile(company.path());
    auto tenthDb = DirectTable::openFile(tenthPath);
    const int lines = db->connection().queryValue("SELECT COUNT(*) FROM appay")->toInt();
    const int tenthLines = tenthDb->connection().queryValue("SELECT COUNT(*) FROM appay")->toInt();
    std::printf("appay rows: %d, in the tenth: %d\n", lines, tenthLines);

    // Failures would show their messages: a script logs them instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Drawing full, tenth;
    // A payment in the middle of each company's numbers.
    draw(*tenthDb, QStringLiteral("CK00100"), runs, tenth);
    draw(*db, QStringLiteral("CK01000"), runs, full);
    std::printf("check of %d lines: %s\n", kLines, bench::spread(full.ms).c_str());
    std::printf("the same on the tenth: %s\n", bench::spread(tenth.ms).c_str());

    bench::Report report;
    report.equal("1,000,000 payables lines", lines, kPayments * kLines);
    report.equal("100,000 payables lines in the tenth", tenthLines, kPayments / 10 * kLines);
    for (Drawing* d : {&full, &tenth})
        report.check(d == &full ? "the check drawn on one sheet, each stub's lists inside it"
                                : "the tenth's check drawn the same",
                     d->drawn && d->writer.document() && d->writer.document()->pageCount() == 1 &&
                         leftOutNotes(d->writer) == 2);
    report.check("no message", script.messages().isEmpty());
    report.comparison(bench::format("check of %d lines, median", kLines),
                      bench::format("%7.1f ms", full.ms.median()),
                      bench::format("%7.1f ms", tenth.ms.median()),
                      full.ms.median() / tenth.ms.median(), "1,000,000 lines",
                      "a tenth the company (100,000 lines)");
    report.within(3);
    return report.finish();
}
