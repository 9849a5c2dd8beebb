// Times the purchase order, receipt and debit memo entry on 100,000 items: each form's opening
// beside its opening on a company of 100 items (the two companies taking turns), the first key
// of the item box on a new form beside the same key in a bare line edit that completes it by an
// indexed prefix lookup through the SQLite C API, and the line entry's answer to each key of the
// item number's type-ahead and of the stepping through the items with the arrow keys beside the
// same keys typed into a bare Qt line edit.
// Run by hand: build/bench/purchaseformbench [items] [samples] [--memory]
//
// Each form opens in at most 2 times the opening on 100 items (medians), its first key takes at
// most 2 times the completing bare line edit's (medians), and a key of the item box takes at
// most 10 times a key of the bare line edit (means), or the benchmark says so and fails. Each
// round checks that the keys completed the item and stepped to the next ones, as the item list
// read whole gives them.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <tuple>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "CompletingBareBox.h"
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
constexpr double kFirstKeyRatio = 2.0;
constexpr double kKeyRatio = 10.0;
constexpr int kSmallItems = 100;  // as the comparison names it

void build(const QString& path, int items) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, cost, lastcost) VALUES (?, '', '', ?, "
        "2.5, 0)");
    // Numbers not in key order, computed in 64 bits at any item count.
    for (std::int64_t i = 0; i < items; ++i) {
        const std::string key = "I" + std::to_string(1000000 + (i * 7919) % items);
        bindText(item, 1, key);
        bindText(item, 2, "Item " + key);
        raw.step(item);
    }
    raw.exec("COMMIT");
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

// A new form of the kind in add mode on its line page, the focus in the item number box.
std::unique_ptr<PurchaseForm> formInAddMode(purchase::Kind kind, Dialogs::Script& script) {
    auto form = std::make_unique<PurchaseForm>(kind);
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
    itemBoxOnItemTab(*form);
    return form;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 100000);
    const int samples = options.count(2, 8);
    ScratchCompany company(options, "purchaseform.tdb");
    const QString smallCompany = company.create("purchaseform-small.tdb");
    build(company.path(), items);
    build(smallCompany, kSmallItems);
    std::printf("built %d items, and %d items\n", items, kSmallItems);

    bench::openDesktop(company);
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::move(desk::gServer),
                                                 std::make_unique<clsServer>());
    servers.use(1);
    connectDesktop(*desk::gServer, smallCompany);
    servers.use(0);
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    Report report;

    // The items the keys must reach, as the item list read whole gives them; the same keys into a
    // bare line edit.
    ItemNameList list;
    list.load(*desk::gServer);
    report.equal("items in the list read whole", list.size(), items);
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

    FirstItemLookup lookup(company.path());
    for (purchase::Kind kind :
         {purchase::Kind::Order, purchase::Kind::Receipt, purchase::Kind::DebitMemo}) {
        const std::string name = purchase::policy(kind).formName.toStdString();
        Samples openMs[2];
        std::unique_ptr<PurchaseForm> form;
        alternate(samples, 4, [&](int side, int begin, int end) {
            servers.use(side);
            for (int i = begin; i < end; ++i) {
                form.reset();
                openMs[side].add(timed([&] { form = std::make_unique<PurchaseForm>(kind); }) *
                                 1000.0);
            }
        });
        form.reset();
        servers.use(0);
        std::printf("%s opened on %d items: %s\n", name.c_str(), items, spread(openMs[0]).c_str());
        std::printf("%s opened on %d items: %s\n", name.c_str(), kSmallItems,
                    spread(openMs[1]).c_str());

        // The first key on a new form and in a new completing bare line edit, in turns.
        FirstKeys first = firstKeysInTurns(
            samples, lookup, list.at(0).uid,
            [&] {
                form = formInAddMode(kind, script);
                return form->findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
            },
            [&] {
                script.answer(MsgAnswer::Yes);
                form->btnCancel_Click();
                form.reset();
            });
        report.equal(name + ": first keys completed to the first item",
                     first.formRight + first.bareRight, 2 * samples);

        form = formInAddMode(kind, script);
        report.equal(name + ": in add mode", form->mode(), 1);
        auto* item = form->findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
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

        report.comparison(
            format("%s opening on %d items (median of %d):", name.c_str(), items, samples),
            ms(openMs[0].median()), ms(openMs[1].median()), openMs[0].median() / openMs[1].median(),
            "form", "on 100 items");
        report.within(kOpenRatio);
        report.comparison(
            format("%s first key on %d items (median of %d):", name.c_str(), items, samples),
            ms(first.form.median()), ms(first.bare.median()),
            first.form.median() / first.bare.median(), "form", "bare line edit, indexed lookup");
        report.within(kFirstKeyRatio);
        report.comparison(
            format("%s a key of the item box (mean of %d):", name.c_str(), int(keyMs.size())),
            ms(keyMs.mean()), ms(bareMs.mean()), keyMs.mean() / bareMs.mean(), "form",
            "bare Qt line edit");
        report.within(kKeyRatio);
    }
    desk::gServer.reset();
    return report.finish();
}
