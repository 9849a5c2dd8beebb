// Times loading a customer into a sales order: the customer read with its ship-to list and
// the credit limit and past-due sums over 10,000 open invoices and 10,000 open order lines of
// the customer, among 100,000 invoices of other customers, beside a customer with a tenth of
// those documents.
// Run by hand: build/bench/orderheaderbench [invoices] [others] [samples] [--memory]
//
// The customer loads in at most 15 times the small customer (medians): the sums grow no more
// than linearly with the customer's documents, or the benchmark says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "base/Money.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/so_frmso.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kLoadRatio = 15.0;

void build(const QString& path, int invoices, int others) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec(
        "INSERT INTO customer (uid, uname, address1, city, st, zip, creditlimit) VALUES "
        "('C1', 'Acme', '1 Main St', 'Dover', 'DE', '19901', 100000000), "
        "('S1', 'Small Acme', '1 Main St', 'Dover', 'DE', '19901', 100000000)");
    raw.exec(
        "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1) VALUES "
        "(1, '1', 'C1', 'Warehouse', '9 Dock Rd'), (2, '2', 'S1', 'Warehouse', '9 Dock Rd')");
    sqlite3_stmt* invoice = raw.prepare(
        "INSERT INTO soinv (invno, custno, balance, payflag, duedate) VALUES (?, ?, 10, 0, ?)");
    // Due within the last 60 days: summed by the past-due query, none of them past due.
    const QDate today = QDate::currentDate();
    auto addInvoice = [&](const std::string& invno, const std::string& custno, int day) {
        bindText(invoice, 1, invno);
        bindText(invoice, 2, custno);
        bindText(invoice, 3, today.addDays(-(day % 60)).toString(Qt::ISODate).toStdString());
        raw.step(invoice);
    };
    for (int i = 0; i < invoices; ++i)
        addInvoice("IN" + std::to_string(1000000 + i), "C1", i);
    for (int i = 0; i < invoices / 10; ++i)
        addInvoice("SM" + std::to_string(1000000 + i), "S1", i);
    for (int i = 0; i < others; ++i)
        addInvoice("OT" + std::to_string(1000000 + i), "C" + std::to_string(2 + i % 5000), i);
    sqlite3_stmt* order = raw.prepare("INSERT INTO so (invno, custno) VALUES (?, ?)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qshp, unit) VALUES "
        "(?, ?, ?, 'IT', 3, 1, 2.5)");
    // As many order lines as open invoices, a hundred to an order.
    auto addLines = [&](const std::string& prefix, const std::string& custno, int lines) {
        for (int l = 0; l < lines; ++l) {
            const std::string invno = prefix + std::to_string(100000 + l / 100);
            if (l % 100 == 0) {
                bindText(order, 1, invno);
                bindText(order, 2, custno);
                raw.step(order);
            }
            bindText(line, 1, invno + std::to_string(1000 + l % 100));
            bindText(line, 2, invno);
            bindValue(line, 3, l % 100);
            raw.step(line);
        }
    };
    addLines("SO", "C1", invoices);
    addLines("SS", "S1", invoices / 10);
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 10000);
    const int others = options.count(2, 100000);
    const int samples = options.count(3, 20);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "orderheader.tdb");
    build(company.path(), invoices, others);
    std::printf("built %d open invoices and order lines of the customer, %d of others in %.1f s\n",
                invoices, others, double(t.elapsed()) / 1000.0);

    bench::openDesktop(company);
    desk::gOverDueDays = 90;
    Dialogs::Script script;
    Report report;

    auto form = std::make_unique<so_frmso>();
    form->doadd();
    OrderCustomerEntry& header = form->headerEntry();
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtCustName"));
    // The large and the small customer in turns.
    Samples loadMs, smallMs;
    int loaded = 0;
    for (int i = 0; i < samples; ++i) {
        for (bool large : {true, false}) {
            header.ClearCustomer();
            bool accepted = false;
            (large ? loadMs : smallMs)
                .add(timed([&] {
                         accepted = header.LoadCustomer(large ? QStringLiteral("C1")
                                                              : QStringLiteral("S1"));
                     }) *
                     1000.0);
            loaded += accepted && name->text() == (large ? u"Acme" : u"Small Acme");
        }
    }
    std::printf("customer of %d documents loaded: %s\n", invoices, spread(loadMs).c_str());
    std::printf("customer of %d documents loaded: %s\n", invoices / 10, spread(smallMs).c_str());
    report.equal("customers accepted and shown by name", loaded, 2 * samples);
    report.equal("messages", script.messages().size(), 0);
    form.reset();
    desk::gServer.reset();
    report.comparison(format("customer with %d open invoices and order lines (median):", invoices),
                      format("%8.3f ms", loadMs.median()), format("%8.3f ms", smallMs.median()),
                      loadMs.median() / smallMs.median(), "form", "a tenth of the documents");
    report.within(kLoadRatio);
    return report.finish();
}
