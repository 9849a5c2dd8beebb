// Times Auto Apply in the deposit application window over a customer's 5,000 open invoices,
// the deposit large enough to take every one, beside the same over a customer of a tenth of the
// invoices (in a company of its own).
// Run by hand: build/bench/formprepaybench [invoices] [samples] [--memory]
//
// Auto Apply takes at most 20 times its time over the small customer (medians): it grows no more
// than linearly with the rows, or the benchmark says so and fails. Every sample checks the
// amount applied.

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 20.0;

// Customer C1's open invoices of 10.00 and its deposit D1 of more than they come to.
void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Name C1')");
    raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(invoices) +
             ") INSERT INTO soinv (invno, type, custno, invdate, duedate, total, balance, "
             "arinvflag) SELECT 'B' || substr('00000' || i, -5), 'INV', 'C1', date('2026-01-01', "
             "'+' || (i % 300) || ' days'), date('2026-01-01', '+' || (i % 300) || ' days'), 10, "
             "10, 0 FROM n");
    raw.exec(
        "INSERT INTO arpayheader (transnum, type, custno, paymentdate, amount, unappliedamount) "
        "VALUES ('D1', 'PRE', 'C1', '2026-01-03', " +
        std::to_string(invoices * 12) + ", " + std::to_string(invoices * 12) + ")");
    raw.exec("COMMIT");
}

// The window the deposit window opens on deposit D1, in edit mode once its events have run.
std::unique_ptr<MemoApplyForm> openDeposit() {
    auto form = std::make_unique<MemoApplyForm>(true, MemoApplyForm::Source::Deposit);
    form->setLinkTopic(QStringLiteral("PREPAY"));
    form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"))->setText(QStringLiteral("D1"));
    form->findChild<QLineEdit*>(QStringLiteral("txtInvNo"))->clear();
    desk::gDialogOK = false;
    form->show();
    QElapsedTimer deadline;
    deadline.start();
    while (form->mode() != int(MasterForm::Edit) && deadline.elapsed() < 30000)
        QApplication::processEvents();
    return form;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 5000);
    const int samples = options.count(2, 9);
    ScratchCompany company(options, "prepay.tdb");
    const QString small = company.create("prepay-small.tdb");
    build(company.path(), invoices);
    build(small, std::max(1, invoices / 10));
    std::printf("built customers of %d and %d open invoices\n", invoices,
                std::max(1, invoices / 10));

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Report report;
    Samples applyMs[2];
    const int opens[2] = {invoices, std::max(1, invoices / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectServer(*desk::gServer, side == 0 ? company.path() : small);
    }
    // The two customers take turns sample by sample, so that both meet the machine alike.
    int applied[2] = {0, 0};
    alternate(samples, samples, [&](int side, int begin, int end) {
        servers.use(side);
        const int open = opens[side];
        for (int i = begin; i < end; ++i) {
            auto form = openDeposit();
            MemoApplyGrid& grid = *form->applyGrid();
            const bool listed = form->mode() == int(MasterForm::Edit) && grid.rows() == open;
            applyMs[side].add(timed([&] { grid.core()->btnAutoApply_Click(); }) * 1000.0);
            applied[side] +=
                listed && form->findChild<QLabel*>(QStringLiteral("lblAppliedAmount"))->text() ==
                              QLocale(QLocale::English).toString(10.0 * open, 'f', 2);
            // Left without saving: the next sample applies the same invoices again.
            script.answer(MsgAnswer::Yes);
            form->btnCancel_Click();
        }
    });
    for (int side = 0; side < 2; ++side) {
        std::printf("auto apply over %d invoices: %s\n", opens[side],
                    spread(applyMs[side]).c_str());
        report.equal(format("applications of all %d invoices", opens[side]), applied[side],
                     samples);
    }
    int unanswered = 0;
    for (const Dialogs::Call& c : script.log())
        unanswered += c.kind != Dialogs::CallKind::Beep && !c.answered &&
                      !(c.kind == Dialogs::CallKind::Message && c.buttons == MsgButtons::Ok);
    report.equal("cancels' questions answered, none left over", script.pending(), 0);
    report.equal("dialogs without an answer", unanswered, 0);
    report.comparison(format("auto apply over %d invoices (median):", invoices),
                      format("%8.1f ms", applyMs[0].median()),
                      format("%8.1f ms", applyMs[1].median()),
                      applyMs[0].median() / applyMs[1].median(), "form", "a tenth of the invoices");
    report.within(kGrowthRatio);
    return report.finish();
}
