// reportbench: the report builders run headless on a company database (a file, or a server
// database by its ODBC text) into the recording print sink: the build time of each, a digest
// of the pages drawn, the program's peak memory, and every statement whose query plan scans a
// document table (SQLite; a scan of a partial index, which holds only the rows read, is none).
//
//   reportbench <database or ODBC text> [part of a benchmark's name: runs only those]
//               [--digest: the pages' digests, whose time counts in the build times]
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingPageHeader.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/DetailPages.h"
#include "reports/aging/ExportFile.h"
#include "reports/aging/PayablesModel.h"
#include "reports/aging/PayablesPages.h"
#include "reports/aging/SummaryPages.h"
#include "reports/common/LabelSheet.h"
#include "reports/custlist/CustomerList.h"
#include "reports/deliveryrpt/DeliveryLists.h"
#include "reports/itemlist/ItemList.h"
#include "reports/vendlist/VendorList.h"
#include "reports/voidrpt/VoidList.h"
#include "server/schema/Schema.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

// Gives the peak resident memory in kilobytes from the "VmHWM:" line that the Linux kernel keeps
// for the process. Returns -1 where the file cannot be opened, as on a system without /proc, or
// has no such line; main() then prints 0 MB, since -1 / 1024 is 0 in integer division.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line "VmHWM:   204800 kB", mid(6) drops the label, trimmed() the blanks around it, and
    // the first part of the split is "204800".
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The document tables: the headers and lines of documents and their archives.
bool isDocumentTable(const QString& name) {
    // The comparison is case sensitive, so the names stand here in lower case, as the query plans
    // are expected to give them.
    static const QStringList documents{
        "so",          "sodetail",    "soinv", "soinvdetail", "po",    "podetail", "poinv",
        "poinvdetail", "arpayheader", "arpay", "apcheck",     "appay", "itemaj",   "itemajdetail"};
    // The archives need no entry in the list: a name that ends in "void" counts as a document
    // table.
    return documents.contains(name) || name.endsWith(QLatin1String("void"));
}

// Plan steps that scan a document table, added up by checkPlans() over the benchmarks that ran;
// main() makes its exit status of it.
int scans = 0;
// The part of a name that measure() looks for. Without that argument it stays empty, and
// contains() then finds it in every name.
QString only;
bool withDigest = false;
// A digest of every drawing of the document (boxes, texts, fonts, lines, call numbers): a
// change to the page layer shows it still draws the same pages when the digests agree.
QString digest(const page::PageWriter& w) {
    // The empty text leaves the result lines as they are, so callers can append digest(w) without
    // asking for the option themselves.
    if (!withDigest)
        return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    const auto doc = w.document();
    // Pages are numbered from 1, so the loop runs up to and including pageCount(). Pages and
    // drawings are hashed in their order: the same drawings made in another order give another
    // digest.
    for (int n = 1; n <= doc->pageCount(); ++n) {
        for (const page::Op& op : doc->page(n).ops) {
            QString t;
            if (const auto* r = std::get_if<page::TextRun>(&op.what))
                t = QStringLiteral("T%1,%2,%3,%4|%5|%6|%7|%8|%9")
                        .arg(r->box.x())
                        .arg(r->box.y())
                        .arg(r->box.width())
                        .arg(r->box.height())
                        .arg(r->text, r->font.name)
                        .arg(r->font.size)
                        .arg(r->font.bold)
                        .arg(int(r->align));
            else if (const auto* l = std::get_if<page::Line>(&op.what))
                t = QStringLiteral("L%1,%2,%3,%4,%5,%6")
                        .arg(l->from.x())
                        .arg(l->from.y())
                        .arg(l->to.x())
                        .arg(l->to.y())
                        .arg(l->widthTwips)
                        .arg(int(l->style));
            else
                t = QStringLiteral("F");
            // The call number ends the record, so an "F" drawing of call 12 is hashed as "F12".
            t += QString::number(op.call);
            h.addData(t.toUtf8());
        }
    }
    // The first 12 hex digits, 48 of the hash's 128 bits, are enough to compare two runs by eye.
    // The leading blank parts them from the text the digest is appended to.
    return u' ' + QString::fromLatin1(h.result().toHex().left(12));
}

// Processor time of the whole process, all of its threads together, so a benchmark that works in
// several threads can show more processor time than wall time.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Whether the plan's scan walks a partial index, which holds only the rows it reads (the open
// documents' index of the aging summaries and exports): no scan of the table.
bool scansPartialIndex(Connection& c, const QString& detail) {
    // Takes the index name from both forms of a plan step: "SCAN so USING INDEX x" and "SCAN so
    // USING COVERING INDEX x" both capture "x".
    static const QRegularExpression usingIndex(QStringLiteral("USING (?:COVERING )?INDEX (\\w+)"));
    const QRegularExpressionMatch m = usingIndex.match(detail);
    // A step that names no index reads the table itself.
    if (!m.hasMatch())
        return false;
    // SQLite keeps the CREATE INDEX text in sqlite_master, and a partial index is known by the
    // WHERE in it. An index SQLite made itself for a UNIQUE or PRIMARY KEY constraint has a NULL
    // there and so is not taken for a partial one.
    const auto sql = c.queryValue(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
        {m.captured(1)});
    // The text is stored as it was written, so the WHERE of a partial index has to stand between
    // two blanks to be found here; after a line break it would not be, and the scan would count.
    return sql && sql->toString().contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
}

// Asks SQLite for the plan of each statement the reader has on record, with the parameters it ran
// with, and prints and counts the steps that scan a document table.
void checkPlans(Connection& c, const report::ReportReader& reader) {
    // EXPLAIN QUERY PLAN is SQLite's own. On a server database nothing is checked, so the scan
    // count stays 0 and the exit status with it.
    if (c.engine() != Connection::Engine::Sqlite)
        return;
    for (const auto& s : reader.statements()) {
        Recordset plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        // The plan has one row for each step, so a join or a subquery gives several rows to look
        // at.
        for (plan.moveFirst(); !plan.eof(); plan.moveNext()) {
            const QString detail = plan.value(u"detail").toString();
            // The other steps, such as "SEARCH ... USING INDEX" or "USE TEMP B-TREE", do not walk
            // a whole table.
            if (!detail.startsWith(QLatin1String("SCAN ")))
                continue;
            // From "SCAN soinv USING INDEX x", mid(5) leaves "soinv USING INDEX x", and the first
            // part up to a blank is "soinv".
            const QString table = detail.mid(5).section(u' ', 0, 0);
            if (isDocumentTable(table) && !scansPartialIndex(c, detail)) {
                ++scans;
                std::printf("  SCAN of %s in: %s\n", qPrintable(table), qPrintable(s.sql));
            }
        }
    }
}

// Runs one benchmark: the body gets a reader, does its report and returns the text for the end of
// the result line. A benchmark has to read through that reader, because checkPlans() goes by the
// statements recorded there.
template <class Body>
void measure(const char* name, Connection& c, Body body) {
    // A case-sensitive part of the name: "payables" runs the two payables benchmarks, "aging
    // detail" the four whose names contain it.
    if (!QString::fromLatin1(name).contains(only))
        return;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    report::ReportReader reader(c);
    const QString result = body(reader);
    // Ended before the clocks are read, so that its cost is in both times.
    reader.end();
    // The processor time too: on a machine shared with other work the wall time wanders.
    std::printf("%-34s %8.3f s  (cpu %.3f s)  %s\n", name, t.nsecsElapsed() / 1e9,
                cpuSeconds() - cpu0, qPrintable(result));
    // Comes after the times are printed, so the plan queries do not count in them.
    checkPlans(c, reader);
}

}  // namespace

int main(int argc, char** argv) {
    // Made before the arguments are looked at, because Qt takes its own options out of argc and
    // argv: "-platform offscreen", needed where there is no display, is gone before the loop below
    // could take it for a name part.
    QApplication app(argc, argv);
    // Status 2 stands for a wrong call, apart from the 1 that main() returns when scans were
    // found.
    if (argc < 2) {
        std::fprintf(stderr, "usage: reportbench <database or ODBC text> [name part] [--digest]\n");
        return 2;
    }
    // The option and the name part may come in either order. Of several name parts the last one
    // holds, so a part with blanks in it has to be quoted as one argument.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--digest"))
            withDigest = true;
        else
            only = QString::fromLocal8Bit(argv[i]);
    }
    // The connection is made before everything that reads through it and lives to the end of
    // main(); the bodies below use it by way of their readers.
    auto conn = Connection::forDataSource(QString::fromLocal8Bit(argv[1]));
    Connection& c = *conn;
    // Loaded outside measure(), so its time is in no result and its statements are not checked. It
    // is loaded even when the name part leaves out the delivery lists.
    const deliveryrpt::CodeTables codes = deliveryrpt::CodeTables::load(c);

    // Makes the body for one delivery benchmark. The body runs after this lambda has returned, so
    // it holds copies of the four parameters; a reference to them would dangle. The code tables
    // belong to main() and can be taken by reference.
    const auto sheetOf = [&](bool ups, QDate from, QDate to, bool byRoute) {
        return [&, ups, from, to, byRoute](report::ReportReader& reader) {
            grid::SheetModel sheet;
            // The route order applies to the delivery list alone, so byRoute is ignored for the
            // parcel carrier list.
            if (ups)
                deliveryrpt::buildUpsList(reader, codes, from, to, sheet);
            else
                deliveryrpt::buildDeliveryList(reader, codes, from, to, byRoute, sheet);
            return QStringLiteral("%1 rows").arg(sheet.maxRows());
        };
    };
    measure("delivery list, one month", c,
            sheetOf(false, QDate(2023, 5, 1), QDate(2023, 5, 31), false));
    measure("delivery list by route, one month", c,
            sheetOf(false, QDate(2023, 5, 1), QDate(2023, 5, 31), true));
    measure("delivery list, one day", c,
            sheetOf(false, QDate(2023, 5, 9), QDate(2023, 5, 9), false));
    measure("parcel carrier list, one month", c,
            sheetOf(true, QDate(2023, 5, 1), QDate(2023, 5, 31), false));
    measure("void list, every void", c, [](report::ReportReader& reader) {
        page::PageWriter w;
        page::RecordingPrintSink sink;
        // Set before startDoc(), so that the sink is in place for the whole document.
        w.setPrintSink(&sink);
        w.setMarginTop(1700);
        w.startDoc();
        // The dates are wide enough to stand for no limit at all.
        voidrpt::printVoidList(w, reader, QDate(1990, 1, 1), QDate(2100, 12, 31));
        w.endDoc();
        // No digest is taken here, so --digest leaves this line unchanged.
        return QStringLiteral("%1 pages").arg(w.pageCount());
    });
    // The aging reports as of the generator's last day, with the form's lists read once.
    const aging::AgingLists lists = aging::AgingLists::load(c, true);
    // withHeaders: the page headers drawn over the ended document too, as the program's
    // preview has it.
    const auto agingRun = [&](bool landscape, bool exportFile, const QString& from,
                              const QString& to, bool withHeaders = false) {
        // Holds its own copies of the texts and flags, since the parameters of agingRun are gone
        // by the time measure() calls the body.
        return [&, landscape, exportFile, from, to, withHeaders](report::ReportReader& reader) {
            aging::AgingRequest r;
            // A fixed day instead of the current one, so that runs on different days age the
            // documents alike and their digests can be compared.
            r.today = QDate(2024, 12, 31);
            r.prepayments = !exportFile;
            // An empty start leaves the request's default criteria, which the benchmarks over all
            // customers use.
            if (!from.isEmpty()) {
                r.criteria.choice = aging::CustomerChoice::Range;
                r.criteria.from = from;
                r.criteria.to = to;
            }
            // The summary and the export go by due date and ask for no document lines; the
            // portrait detail keeps the request's defaults for these three.
            if (landscape || exportFile) {
                r.basis = aging::AgingBasis::DueDate;
                r.applyPeriod = false;
                r.documentLines = false;
            }
            // A clock of its own beside the one in measure(), so that the building of the model
            // can be told from the laying out of pages.
            QElapsedTimer built;
            built.start();
            const aging::AgingModel model = aging::AgingModel::build(reader, lists, r);
            const double buildSeconds = built.nsecsElapsed() / 1e9;
            // The export has no pages: the body ends here and reports the number of lines. Making
            // them counts in the benchmark's time.
            if (exportFile)
                return QStringLiteral("%1 lines").arg(aging::agingExportLines(model, lists).size());
            page::PageWriter w;
            // When page 1 is laid out, from the start of the reads: what the preview shows
            // first, while the rest of the pages are laid out.
            double firstPageSeconds = 0;
            // Set before startDoc(), so that page 1 cannot end unseen. The time includes the
            // model's: with the model at 1.200 s and page 1 at 1.250 s, the layout of that page
            // took 0.050 s. It stays 0 if no page is finished.
            w.setPageFinished([&](const page::Page&, int number) {
                if (number == 1)
                    firstPageSeconds = built.nsecsElapsed() / 1e9;
            });
            w.setMarginTop(1900);
            w.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            w.startDoc();
            if (landscape)
                aging::drawSummaryPages(w, model, lists, {});
            else
                aging::drawDetailPages(w, model, lists, {});
            w.endDoc();
            // The header is the one of the detail report, so withHeaders belongs with a portrait
            // run, as in the one benchmark that sets it. This time is in the total but in neither
            // of the two times inside the result text.
            if (withHeaders) {
                aging::HeaderInput in;
                in.title = QStringLiteral("Accounts Receivable Aging Report");
                in.userId = QStringLiteral("ANN");
                report::PagedReport(&w).drawHeaders(
                    aging::detailHeader(in, aging::AgingVariant::fiveColumns()));
            }
            // The digest is taken last, after the page headers. Its %5 needs an argument even
            // without --digest, or the marker itself would be printed.
            return QStringLiteral("%1 customers, %2 pages (model %3 s, page 1 at %4 s)%5")
                .arg(model.customers.size())
                .arg(w.pageCount())
                .arg(buildSeconds, 0, 'f', 3)
                .arg(firstPageSeconds, 0, 'f', 3)
                .arg(digest(w));
        };
    };
    measure("aging detail, all customers", c, agingRun(false, false, {}, {}));
    measure("aging detail with page headers, all customers", c,
            agingRun(false, false, {}, {}, true));
    measure("aging landscape summary", c, agingRun(true, false, {}, {}));
    measure("aging export", c, agingRun(false, true, {}, {}));
    measure("aging detail, ten customers", c,
            agingRun(false, false, QStringLiteral("C001000"), QStringLiteral("C001009")));

    // As of 90 days before that day: the lines paid since are taken back.
    const QDate asOf = QDate(2024, 12, 31).addDays(-90);
    // The as-of twin of agingRun, for 2 October 2024: 90 days back from 31 December, by way of 1
    // December and 1 November. The model comes from buildAsOf(), which gets no lists; those serve
    // only the export and the drawing.
    const auto asOfRun = [&](bool landscape, bool exportFile) {
        return [&, landscape, exportFile](report::ReportReader& reader) {
            QElapsedTimer built;
            built.start();
            const aging::AgingModel model =
                aging::buildAsOf(reader, {{}, asOf, landscape || exportFile});
            const double buildSeconds = built.nsecsElapsed() / 1e9;
            if (exportFile)
                return QStringLiteral("%1 lines")
                    .arg(aging::agingExportLines(model, lists, true).size());
            page::PageWriter w;
            w.setMarginTop(1900);
            w.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            w.startDoc();
            // The drawing calls get the address of this variant, so it has to stay valid until
            // they return.
            const aging::AgingVariant& v = aging::AgingVariant::asOfDate();
            if (landscape)
                aging::drawSummaryPages(w, model, lists, {&v, 8});
            else
                aging::drawDetailPages(w, model, lists, {&v, false, 8});
            w.endDoc();
            return QStringLiteral("%1 customers, %2 pages (model %3 s)%4")
                .arg(model.customers.size())
                .arg(w.pageCount())
                .arg(buildSeconds, 0, 'f', 3)
                .arg(digest(w));
        };
    };
    measure("aging detail as of 90 days back", c, asOfRun(false, false));
    measure("aging summary as of 90 days back", c, asOfRun(true, false));
    measure("aging export as of 90 days back", c, asOfRun(false, true));
    const aging::AgingLists vendors = aging::AgingLists::loadVendors(c);
    // Both ways fill the same AgingModel, so one drawing call serves them. The flag goes to the
    // drawing as well, and has to agree with the way the model was built.
    const auto payablesRun = [&](bool pastDate) {
        return [&, pastDate](report::ReportReader& reader) {
            aging::AgingModel model;
            if (pastDate) {
                aging::AsOfRequest r;
                r.asOf = asOf;
                r.ledger = aging::Ledger::Payables;
                model = aging::buildAsOf(reader, r);
            } else {
                // The same day as in agingRun, so receivables and payables are aged to one date.
                model = aging::buildPayables(reader, vendors, {}, QDate(2024, 12, 31));
            }
            page::PageWriter w;
            w.setMarginTop(1900);
            w.startDoc();
            aging::drawPayablesPages(w, model, vendors, {false, pastDate});
            w.endDoc();
            // In a payables model the customers member holds the vendors.
            return QStringLiteral("%1 vendors, %2 pages%3")
                .arg(model.customers.size())
                .arg(w.pageCount())
                .arg(digest(w));
        };
    };
    measure("payables aging", c, payablesRun(false));
    measure("payables aging as of 90 days back", c, payablesRun(true));

    // The vendor list of every vendor, and laser labels of every vendor by number and by city.
    measure("vendor list, all vendors", c, [](report::ReportReader& reader) {
        page::PageWriter w;
        w.setMarginTop(1900);
        w.startDoc();
        vendlist::VendorSelection all;
        all.orderBy = vendlist::sortClause(0);
        const std::int64_t count = vendlist::printVendorList(w, reader, all);
        w.endDoc();
        // Drawn on the finished pages and before the digest below, which therefore covers the
        // headers too.
        report::PagedReport(&w).drawHeaders(
            vendlist::vendorListHeader(QStringLiteral("Vender List"), {}, QStringLiteral("ANN")));
        return QStringLiteral("%1 vendors, %2 pages%3")
            .arg(count)
            .arg(w.pageCount())
            .arg(digest(w));
    });
    // The order is a string literal in both calls, so keeping the bare pointer in the body is
    // enough.
    const auto labelRun = [](const char* order) {
        return [order](report::ReportReader& reader) {
            page::PageWriter w;
            labels::LabelJob job;
            job.geometry = labels::laserSheet();
            labels::LabelSheet sheet(&w);
            // The query is handed over as a function and goes through the reader, so it is
            // recorded for checkPlans(). It reads the whole vendor table, but that is no document
            // table and adds nothing to the scans.
            sheet.run(job, true, [&] {
                // A column name cannot be a bound parameter, so the order is joined into the
                // statement; it must be a fixed text of the program, as "uid" and "city" are.
                return reader.query(QStringLiteral("SELECT * FROM vendor ORDER BY ") +
                                    QString::fromLatin1(order));
            });
            return QStringLiteral("%1 labels, %2 pages%3")
                .arg(sheet.labelCount())
                .arg(w.pageCount())
                .arg(digest(w));
        };
    };
    measure("laser labels, every vendor by number", c, labelRun("uid"));
    measure("laser labels, every vendor by city", c, labelRun("city"));

    // The customer list of every customer, without and with the ship-to addresses, the item
    // list and detail of every item, and the laser labels of every customer.
    const auto customerList = [](bool withShipTo, int sort) {
        return [withShipTo, sort](report::ReportReader& reader) {
            page::PageWriter w;
            w.setMarginTop(1900);
            w.startDoc();
            customers::CustomerSelection all;
            all.sort = sort;
            const std::int64_t count = withShipTo
                                           ? custlist::printCustomerListWithShipTo(w, reader, all)
                                           : custlist::printCustomerList(w, reader, all);
            w.endDoc();
            report::PagedReport(&w).drawHeaders(custlist::customerListHeader(
                QStringLiteral("Customer List"), {}, QStringLiteral("ANN"), withShipTo));
            return QStringLiteral("%1 entries, %2 pages%3")
                .arg(count)
                .arg(w.pageCount())
                .arg(digest(w));
        };
    };
    measure("customer list, all customers", c, customerList(false, 0));
    measure("customer list by register date", c, customerList(false, 15));
    measure("customer list with ship-tos", c, customerList(true, 0));
    measure("customer list with ship-tos by status", c, customerList(true, 10));
    const auto itemList = [](bool detail, int sort) {
        return [detail, sort](report::ReportReader& reader) {
            page::PageWriter w;
            // The top margin, the print function and the header all follow the detail flag; a
            // change to one form has to touch all three.
            w.setMarginTop(detail ? 1900 : 1700);
            w.startDoc();
            itemlist::ItemSelection all;
            all.sort = sort;
            const std::int64_t count = detail ? itemlist::printItemDetail(w, reader, all)
                                              : itemlist::printItemList(w, reader, all);
            w.endDoc();
            report::PagedReport(&w).drawHeaders(itemlist::itemListHeader(
                QStringLiteral("Item List"), {}, QStringLiteral("ANN"), detail));
            return QStringLiteral("%1 items, %2 pages%3")
                .arg(count)
                .arg(w.pageCount())
                .arg(digest(w));
        };
    };
    measure("item list, all items", c, itemList(false, 0));
    measure("item list by price", c, itemList(false, 4));
    measure("item detail, all items", c, itemList(true, 0));
    measure("laser labels, every customer by number", c, [](report::ReportReader& reader) {
        page::PageWriter w;
        labels::LabelJob job;
        job.geometry = labels::laserSheet();
        labels::LabelSheet sheet(&w);
        sheet.run(job, true, [&] {
            // Nothing is put between the table name and the clause, so the text from orderBy() has
            // to bring its own leading blank and its ORDER BY, unlike the vendor query above.
            return reader.query(QStringLiteral("SELECT * FROM customer") +
                                customers::orderBy(0, QStringLiteral("customer.")));
        });
        return QStringLiteral("%1 labels, %2 pages%3")
            .arg(sheet.labelCount())
            .arg(w.pageCount())
            .arg(digest(w));
    });

    // The peak covers the whole run up to here, so the figure for a single benchmark takes a run
    // with its name as the name part.
    std::printf("peak memory %ld MB\n", peakKilobytes() / 1024);
    std::printf("%d statements scan a document table\n", scans);
    // A script can go by the status: 0 without a counted scan, 1 otherwise. It is also 0 when the
    // name part matched no benchmark.
    return scans == 0 ? 0 : 1;
}
