// Times the sales invoice and credit memo entry on 100,000 items: each form's opening (its
// settings and item list read), the line entry's answer to each key of the item number's
// completion and of the stepping through the items, and the save of an invoice of 500 lines
// from the form (checks, totals, record sets, the posting under the stock update lock, the
// invoice shown again) beside the posting call alone on the same record sets.
// Run by hand: build/bench/invoiceformbench [items] [lines] [samples] [--memory]
//
// Each form opens in under 1 s, every key is answered in under 5 ms, and the save takes at most
// 1.5 times the posting call (medians), or the benchmark says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kOpenLimitMs = 1000.0;
constexpr double kKeyLimitMs = 5.0;
constexpr double kSaveRatio = 1.5;

std::string itemNo(int i) {
    return "I" + std::to_string(1000000 + i);
}

void build(const QString& path, int items) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Tools')");
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_salesinvoice1'");
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_salesinvoice1', 'Sales Invoice', 0, 'IN', 6, '1')");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, stock) VALUES (?, '', '', ?, "
        "2.5, 100000)");
    // Numbers not in key order, so the list's order is the query's, not the insertion's.
    for (int i = 0; i < items; ++i) {
        const std::string key = itemNo((i * 7919) % items);
        bindText(item, 1, key);
        bindText(item, 2, "Item " + key);
        raw.step(item);
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

// A new invoice of the form with its lines in the grid, on the totals page.
void enterInvoice(SalesInvoiceForm& form, int lines, int items) {
    form.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    form.findChild<QLineEdit*>(QStringLiteral("txtCustNo"))->setText(QStringLiteral("C1"));
    form.findChild<QLineEdit*>(QStringLiteral("txtCustName"))
        ->setText(QStringLiteral("Harbor Tools"));
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("bkTab"));
    tabs->setCurrentIndex(1);
    auto* grid = form.findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    grid->setMaxRows(lines);
    for (int r = 1; r <= lines; ++r) {
        const QStringList cells = {QString::fromStdString(itemNo(r % items)),
                                   QStringLiteral("Item"),
                                   {},
                                   {},
                                   {},
                                   QStringLiteral("4"),
                                   QStringLiteral("4"),
                                   QStringLiteral("0"),
                                   QStringLiteral("EA"),
                                   QStringLiteral("2.50"),
                                   QStringLiteral("10.00"),
                                   QStringLiteral("Y"),
                                   {},
                                   {},
                                   QStringLiteral("N"),
                                   QStringLiteral("Y"),
                                   {},
                                   QStringLiteral("nm"),
                                   QStringLiteral("1")};
        for (int c = 0; c < cells.size(); ++c)
            grid->setText(c + 1, r, cells[c]);
    }
    tabs->setCurrentIndex(2);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 100000);
    const int lines = options.count(2, 500);
    const int samples = options.count(3, 12);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "invoiceform.tdb");
    build(company.path(), items);
    std::printf("built %d items in %.1f s\n", items, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gReportsDir = company.folder() + QStringLiteral("/");
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    // The print that follows a new invoice finds no print program here; it says so.
    script.acknowledgeOkBoxes();
    bool failed = false;

    for (bool creditMemo : {false, true}) {
        const SalesInvoicePolicy policy =
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice();
        Samples openMs;
        std::unique_ptr<SalesInvoiceForm> form;
        for (int i = 0; i < samples; ++i) {
            form.reset();
            openMs.add(timed([&] { form = std::make_unique<SalesInvoiceForm>(policy); }) * 1000.0);
        }
        std::printf("%s opened: %s (%d items listed)\n", qPrintable(policy.descriptor.formName),
                    spread(openMs).c_str(), form->itemList().size());
        if (form->itemList().size() != items) {
            std::printf("  FAILED: the item list holds %d items\n", form->itemList().size());
            failed = true;
        }
        if (openMs.median() >= kOpenLimitMs) {
            std::printf("  FAILED: opening's median above %.0f ms\n", kOpenLimitMs);
            failed = true;
        }

        form->show();
        form->doadd();
        form->findChild<QTabWidget*>(QStringLiteral("bkTab"))->setCurrentIndex(1);
        auto* item = form->findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
        item->setFocus();
        Samples keyMs;
        for (int round = 0; round < samples; ++round) {
            item->clear();
            for (const char* key : {"I", "1", "0", "5"})
                keyMs.add(timed([&] { QTest::keyClicks(item, QString::fromLatin1(key)); }) *
                          1000.0);
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
                keyMs.add(timed([&] { QTest::keyClick(item, key); }) * 1000.0);
        }
        std::printf("  a key of the item box: %s (last %s)\n", spread(keyMs).c_str(),
                    qPrintable(item->text()));
        if (keyMs.worst() >= kKeyLimitMs) {
            std::printf("  FAILED: a key answered in more than %.0f ms\n", kKeyLimitMs);
            failed = true;
        }
        item->clear();
        script.answer(MsgAnswer::Yes);
        form->btnCancel_Click();
    }

    // The save from the form beside the posting call alone, each on a new invoice.
    auto form = std::make_unique<SalesInvoiceForm>(SalesInvoicePolicy::invoice());
    form->show();
    auto* number = form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"));
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    Samples saveMs, postMs;
    for (int i = 0; i < samples && !failed; ++i) {
        enterInvoice(*form, lines, items);
        saveMs.add(
            timed([&] { form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }) *
            1000.0);
        if (form->mode() != 0 || grid->maxRows() != lines) {
            std::printf("  FAILED: invoice %s not saved and shown (%d lines): %s\n",
                        qPrintable(number->text()), grid->maxRows(),
                        qPrintable(script.messages().join(u" | ")));
            failed = true;
            break;
        }
        enterInvoice(*form, lines, items);
        if (!form->RecalcDocumentTotals()) {
            failed = true;
            break;
        }
        Recordset header = Recordset::inMemory(form->headerLayout());
        Recordset detail = Recordset::inMemory(form->lineLayout());
        if (!form->FillDocumentHeader(header) || !form->FillDocumentLines(detail)) {
            failed = true;
            break;
        }
        const Recordset boxes = form->freightBoxes();
        QString key = number->text();
        QString answer;
        postMs.add(timed([&] {
                       answer =
                           desk::gServer->Update_SalesInvoice(key, 1, header, detail, boxes, 0);
                   }) *
                   1000.0);
        if (!answer.isEmpty()) {
            std::printf("  FAILED: the posting refused: %s\n", qPrintable(answer));
            failed = true;
            break;
        }
        script.answer(MsgAnswer::Yes);
        form->btnCancel_Click();
    }
    std::printf("invoice of %d lines saved from the form: %s\n", lines, spread(saveMs).c_str());
    std::printf("  the posting call alone:        %s\n", spread(postMs).c_str());
    if (!failed && saveMs.median() > kSaveRatio * postMs.median()) {
        std::printf("  FAILED: the save takes %.2f times the posting call\n",
                    saveMs.median() / postMs.median());
        failed = true;
    }
    form.reset();
    desk::gServer.reset();
    return failed ? 1 : 0;
}
