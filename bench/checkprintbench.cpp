// Measures the check print layout: the check of a payment of 500 paid invoices and two G/L lines
// drawn on a company database of 1,000,000 payables lines (2,000 payments of 500 lines, 100,000
// vendor invoices), from the payment's read to the ended document. Checks: the check is drawn
// with its lists kept inside the stubs, and its median time is under 200 ms. A failed check
// makes the program exit non-zero.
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

bool check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    return ok;
}

void fill(Connection& c) {
    Transaction tx(c);
    c.execute(
        "INSERT INTO vendor (uid, uname, address1, city, st, zip) VALUES "
        "('V100', 'Delta Paper Mills', '40 Mill Road', 'Dayton', 'OH', '45402')");
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO poinv (invno, type, custno, custpo) SELECT 'I' || i, 'INV', "
                  "'V100', 'VI' || i FROM n")
                  .arg(kInvoices - 1));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO apcheck (transnum, type, vendno, custno, custname, paymentdate, "
                  "amount, cardno, memo) SELECT printf('CK%05d', i), 'PAY', 'V100', 'V100', "
                  "'Delta Paper Mills', '2025-06-01', 12345.67, printf('%06d', i), 'June' FROM n")
                  .arg(kPayments - 1));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, amount) "
                  "SELECT printf('CK%05d', i / %2), printf('%04d', i % %2), 'PAY', 'V100', "
                  "'I' || (i % %3), '2025-05-01', 24.69 FROM n")
                  .arg(kPayments * kLines - 1)
                  .arg(kLines)
                  .arg(kInvoices));
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO glckdetail (autonum, invno, linenum, itemno, description, amount) "
                  "SELECT printf('CK%05d-%d', i / 2, i % 2), printf('CK%05d', i / 2), i % 2, "
                  "'610' || (i % 2), 'Expense', 5 FROM n")
                  .arg(2 * kPayments - 1));
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int runs = options.count(1, 11);
    bench::ScratchCompany company(options);
    {
        auto c = Connection::sqliteFile(company.path());
        fill(*c);
    }
    auto db = DirectTable::openFile(company.path());
    const int lines = db->connection().queryValue("SELECT COUNT(*) FROM appay")->toInt();
    std::printf("appay rows: %d\n", lines);

    // Failures would show their messages: a script logs them instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    page::PageWriter writer;
    bench::Samples ms;
    bool drawn = true;
    for (int i = 0; i < runs; ++i) {
        const double s = bench::timed([&] {
            drawn = checkprint::CheckPrint(
                        {*db, writer, QDateTime(QDate(2025, 6, 10), QTime(14, 5)),
                         QStringLiteral("JANE")},
                        QStringLiteral("CK01000")) == checkprint::CheckOutcome::Drawn &&
                    drawn;
        });
        ms.add(s * 1000);
    }
    std::printf("check of %d lines: %s\n", kLines, bench::spread(ms).c_str());
    bool ok = check(lines == kPayments * kLines, "1,000,000 payables lines");
    int leftOutNotes = 0;
    if (writer.document())
        for (const page::TextRun& r : writer.document()->textRuns(1))
            if (r.text.startsWith(u"*** ") && r.text.endsWith(u" more lines not shown ***")) {
                std::printf("%s\n", qPrintable(r.text));
                ++leftOutNotes;
            }
    ok = check(
             drawn && writer.document() && writer.document()->pageCount() == 1 && leftOutNotes == 2,
             "the check drawn on one sheet, each stub's lists inside it") &&
         ok;
    ok = check(script.messages().isEmpty(), "no message") && ok;
    ok = check(ms.median() < 200, "median under 200 ms") && ok;
    return ok ? 0 : 1;
}
