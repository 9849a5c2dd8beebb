// Times the purchase order, receipt and debit memo entry on 100,000 items: each form's opening
// (its settings and item list read) and the line entry's answer to each key of the item
// number's type-ahead and of the stepping through the items with the arrow keys.
// Run by hand: build/bench/purchaseformbench [items] [samples] [--memory]
//
// Each form opens in under 1 s and every key is answered in under 5 ms, or the benchmark says
// so and fails.

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/po/PurchaseForm.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kOpenLimitMs = 1000.0;
constexpr double kKeyLimitMs = 5.0;

void build(const QString& path, int items) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, cost, lastcost) VALUES (?, '', '', ?, "
        "2.5, 0)");
    for (int i = 0; i < items; ++i) {
        const std::string key = "I" + std::to_string(1000000 + (i * 7919) % items);
        bindText(item, 1, key);
        bindText(item, 2, "Item " + key);
        raw.step(item);
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 100000);
    const int samples = options.count(2, 8);
    ScratchCompany company(options, "purchaseform.tdb");
    build(company.path(), items);
    std::printf("built %d items\n", items);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    bool failed = false;

    for (purchase::Kind kind :
         {purchase::Kind::Order, purchase::Kind::Receipt, purchase::Kind::DebitMemo}) {
        const QString name = purchase::policy(kind).formName;
        Samples openMs;
        std::unique_ptr<PurchaseForm> form;
        for (int i = 0; i < samples; ++i) {
            form.reset();
            openMs.add(timed([&] { form = std::make_unique<PurchaseForm>(kind); }) * 1000.0);
        }
        std::printf("%s opened: %s (%d items listed)\n", qPrintable(name), spread(openMs).c_str(),
                    form->itemList().size());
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
    desk::gServer.reset();
    return failed ? 1 : 0;
}
