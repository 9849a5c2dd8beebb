// Times the purchase order, receipt and debit memo entry on 100,000 items: each form's opening
// (its settings and item list read) beside the item list read alone, and the line entry's answer
// to each key of the item number's type-ahead and of the stepping through the items with the
// arrow keys beside the same keys typed into a bare Qt line edit.
// Run by hand: build/bench/purchaseformbench [items] [samples] [--memory]
//
// Each form opens in at most 2 times the list read (medians) and a key of the item box takes at
// most 10 times a key of the bare line edit (means), or the benchmark says so and fails. Each
// round checks that the keys completed the item and stepped to the next ones.

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <tuple>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "ItemBoxKeys.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/ItemNameList.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kOpenRatio = 2.0;
constexpr double kKeyRatio = 10.0;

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

// Dialogs the script met without an answer queued for them.
int unanswered(const Dialogs::Script& script) {
    int n = 0;
    for (const Dialogs::Call& c : script.log())
        n += c.kind != Dialogs::CallKind::Beep && !c.answered;
    return n;
}

std::string ms(double value) {
    return format("%8.3f ms", value);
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

    bench::openDesktop(company);
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    Report report;

    // The references: the item list read alone, and the same keys into a bare line edit.
    Samples listMs;
    ItemNameList list;
    for (int i = 0; i < samples; ++i)
        listMs.add(timed([&] { list.load(*desk::gServer); }) * 1000.0);
    report.equal("items in the list read alone", list.size(), items);
    Samples bareMs;
    {
        BareBox bare;
        for (int round = 0; round < samples; ++round)
            typeRound(bare.box, bareMs);
        report.check("the bare line edit took the keys", bare.box->text() == u"I105",
                     qPrintable(bare.box->text()));
    }
    // The item the type-ahead completes and the one the arrows end on: down, down, up.
    const auto [completed, next] = roundTargets(list);

    for (purchase::Kind kind :
         {purchase::Kind::Order, purchase::Kind::Receipt, purchase::Kind::DebitMemo}) {
        const std::string name = purchase::policy(kind).formName.toStdString();
        Samples openMs;
        std::unique_ptr<PurchaseForm> form;
        for (int i = 0; i < samples; ++i) {
            form.reset();
            openMs.add(timed([&] { form = std::make_unique<PurchaseForm>(kind); }) * 1000.0);
        }
        std::printf("%s opened: %s\n", name.c_str(), spread(openMs).c_str());
        report.equal(name + ": items listed", form->itemList().size(), items);

        form->show();
        // The receipt's Add asks the receiving case: invoice and items, without an order.
        if (kind == purchase::Kind::Receipt)
            script.onForm(QStringLiteral("po_frmpoinvHeader"), [](QDialog& d) {
                auto& header = static_cast<po_frmpoinvHeader&>(d);
                header.findChild<QLineEdit*>(QStringLiteral("txtInvoiceNo1"))
                    ->setText(QStringLiteral("INV1"));
                header.btnOK_Click();
            });
        form->doadd();
        report.equal(name + ": in add mode", form->mode(), 1);
        form->findChild<QTabWidget*>(QStringLiteral("bkTab"))->setCurrentIndex(1);
        auto* item = form->findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
        item->setFocus();
        Samples keyMs;
        int rightRounds = 0;
        QString typed, stepped;
        for (int round = 0; round < samples; ++round) {
            std::tie(typed, stepped) = typeRound(item, keyMs);
            rightRounds += typed == completed && stepped == next;
        }
        std::printf("  a key of the item box: %s (completed %s, stepped to %s)\n",
                    spread(keyMs).c_str(), qPrintable(typed), qPrintable(stepped));
        report.check(name + ": every round completed " + completed.toStdString() +
                         " and stepped to " + next.toStdString(),
                     !completed.isEmpty() && rightRounds == samples,
                     format("%d of %d rounds, last %s then %s", rightRounds, samples,
                            qPrintable(typed), qPrintable(stepped)));
        item->clear();
        script.answer(MsgAnswer::Yes);
        form->btnCancel_Click();
        report.equal(name + ": cancelled", form->mode(), 0);
        report.equal(name + ": answers left", script.pending(), 0);
        report.equal(name + ": dialogs without an answer", unanswered(script), 0);

        report.comparison(format("%s opening (median of %d):", name.c_str(), samples),
                          ms(openMs.median()), ms(listMs.median()),
                          openMs.median() / listMs.median(), "form", "item list read alone");
        report.within(kOpenRatio);
        report.comparison(
            format("%s a key of the item box (mean of %d):", name.c_str(), int(keyMs.size())),
            ms(keyMs.mean()), ms(bareMs.mean()), keyMs.mean() / bareMs.mean(), "form",
            "bare Qt line edit");
        report.within(kKeyRatio);
    }
    desk::gServer.reset();
    return report.finish();
}
