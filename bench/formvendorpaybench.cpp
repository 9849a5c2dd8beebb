// Times the vendor payment window on a vendor with 5,000 open invoices: the listing of the
// invoices when the vendor is left, and the save of a check paying all of them, each beside the
// same for a vendor with a tenth of the invoices (in a company of its own).
// Run by hand: build/bench/formvendorpaybench [invoices] [samples (7)] [--memory]
//
// Each takes at most 15 times its time for the small vendor (medians): it grows no more than
// linearly with the invoices, or the benchmark says so and fails. Every sample checks the rows
// listed, the amount of the ticked rows, and the lines saved.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ap/ap_frmApPay.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 15.0;

// Vendor V1 with its open invoices of 10.00, the bank's next check number and the numbering.
void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec(
        "INSERT INTO vendor (uid, uname, ckmemo, defglacct) VALUES ('V1', 'Vend One', 'Thanks', "
        "'6100')");
    raw.exec("DELETE FROM glacct");
    raw.exec(
        "INSERT INTO glacct (uid, uname, accttype, nextno) VALUES ('BK1', 'First Bank', 'Bank', "
        "'001234'), ('6100', 'Freight', 'Expense', NULL)");
    raw.exec("DELETE FROM apcheckdefault WHERE paysubtype = 'CHECK'");
    raw.exec(
        "INSERT INTO apcheckdefault (uid, uname, paysubtype) VALUES ('BK1', 'First Bank', "
        "'CHECK')");
    const QDate today = QDate::currentDate();
    const std::string invdate = today.addDays(-1).toString(Qt::ISODate).toStdString();
    const std::string due = today.addDays(30).toString(Qt::ISODate).toStdString();
    raw.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
             std::to_string(invoices) +
             ") INSERT INTO poinv (invno, type, custno, invdate, duedate, dcdate, total, balance, "
             "cm, payflag) SELECT 'Q' || substr('00000' || i, -5), 'INV', 'V1', '" +
             invdate + "', '" + due + "', '" + due + "', 10, 10, 0, 0 FROM n");
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_appayment'");
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_appayment', 'no_appayment', 1, 'K', 5, '1')");
    raw.exec("COMMIT");
}

QString money(double amount) {
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 5000);
    const int samples = options.count(2, 7);
    ScratchCompany company(options, "vendorpay.tdb");
    const QString small = company.create("vendorpay-small.tdb");

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Report report;
    Samples listMs[2], saveMs[2];
    int listed[2] = {0, 0}, saved[2] = {0, 0};
    const int opens[2] = {invoices, std::max(1, invoices / 10)};
    // The two vendors take turns sample by sample, so that both meet the machine alike.
    alternate(samples, samples, [&](int side, int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const int open = opens[side];
            const QString& path = side == 0 ? company.path() : small;
            // Each sample pays the vendor's invoices again: a company made anew, not timed.
            QFile::remove(path);
            company.create(side == 0 ? "vendorpay.tdb" : "vendorpay-small.tdb");
            build(path, open);
            desk::gServer = std::make_unique<clsServer>();
            connectServer(*desk::gServer, path);
            {
                ap_frmApPay form;
                form.show();
                form.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
                form.findChild<QLineEdit*>(QStringLiteral("txtVendNo"))
                    ->setText(QStringLiteral("V1"));
                listMs[side].add(timed([&] { form.txtCustNo_LostFocus(); }) * 1000.0);
                PaymentGrid* grid = form.paymentGrid();
                listed[side] += grid->rows() == open;
                for (int r = 1; r <= grid->rows(); ++r)
                    grid->setTicked(r, true);
                const bool ticked =
                    form.findChild<QLineEdit*>(QStringLiteral("txtAmount"))->text() ==
                    money(10.0 * open);
                saveMs[side].add(
                    timed(
                        [&] { form.findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }) *
                    1000.0);
                saved[side] += ticked && form.mode() == 0 &&
                               desk::gServer->connection()
                                       .query(QStringLiteral("SELECT COUNT(*) AS n FROM appay"))
                                       .toInt(u"n") == open;
            }
            desk::gServer.reset();
        }
    });
    for (int side = 0; side < 2; ++side) {
        std::printf("%d open invoices listed: %s\n", opens[side], spread(listMs[side]).c_str());
        std::printf("check of %d lines saved: %s\n", opens[side], spread(saveMs[side]).c_str());
        report.equal(format("listings of the %d open invoices", opens[side]), listed[side],
                     samples);
        report.equal(format("checks of %d ticked lines saved", opens[side]), saved[side], samples);
    }
    const auto ms = [](double v) { return format("%8.1f ms", v); };
    report.comparison(format("%d open invoices listed (median):", invoices), ms(listMs[0].median()),
                      ms(listMs[1].median()), listMs[0].median() / listMs[1].median(), "form",
                      "a tenth of the invoices");
    report.within(kGrowthRatio);
    report.comparison(format("check of %d lines saved (median):", invoices), ms(saveMs[0].median()),
                      ms(saveMs[1].median()), saveMs[0].median() / saveMs[1].median(), "form",
                      "a tenth of the invoices");
    report.within(kGrowthRatio);
    return report.finish();
}
