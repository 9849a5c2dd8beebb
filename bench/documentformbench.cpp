// Times the document form frame's number box on a million sales orders: an exact number, a
// short number completed by its trailing digits to one order, and one that matches two orders
// and opens the near list of exactly those two, each through a document form as a user
// drives it (the box left, the order shown or the list filled and picked).
// Run by hand: build/bench/documentformbench [rows] [samples] [data source]
// With an ODBC data source ("DSN=...") the orders are those already in that server database,
// numbered as this benchmark numbers them (SO and XX series of seven digits).
//
// Each answer should come in under half a second; the benchmark says when one does not.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "tests/desktop/SampleOrderForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr int kDigits = 7;
// Every thousandth order has a twin of another series ending in the same digits.
constexpr int kTwinEvery = 1000;

QString orderOf(const char* prefix, int i) {
    return QString::fromLatin1(prefix) + QString::number(i).rightJustified(kDigits, u'0');
}

void build(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* insert = raw.prepare(
        "INSERT INTO so (invno, custno, badressname, invdate, total, amount) VALUES (?, ?, ?, "
        "'2026-12-01', 100, 100)");
    auto add = [&](const QString& invno, int i) {
        const QByteArray number = invno.toUtf8();
        const QByteArray cust = QStringLiteral("C%1").arg(i % 20000).toUtf8();
        const QByteArray name = QStringLiteral("Customer %1").arg(i % 20000).toUtf8();
        sqlite3_bind_text(insert, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, cust.constData(), int(cust.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        raw.step(insert);
    };
    for (int i = 1; i <= rows; ++i) {
        add(orderOf("SO", i), i);
        if (i % kTwinEvery == 0)
            add(orderOf("XX", i), i);
    }
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_salesorder'");
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_salesorder', 'Sales Order', 1, 'SO', 7, '1')");
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

void report(const char* what, Samples& ms) {
    std::printf("%-40s samples %4zu  %s%s\n", what, ms.size(), spread(ms).c_str(),
                ms.worst() < 500.0 ? "" : "  OVER 0.5 s");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argument(argc, argv, 1, 1000000);
    const int samples = argument(argc, argv, 2, 20);
    const QString server = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QElapsedTimer t;
    t.start();
    ScratchCompany company("documentform.tdb");
    desk::gServer = std::make_unique<clsServer>();
    if (server.isEmpty()) {
        build(company.path(), rows);
        std::printf("built %d sales orders (and %d twins) in %.1f s\n", rows, rows / kTwinEvery,
                    double(t.elapsed()) / 1000.0);
        connectServer(*desk::gServer, company.path());
    } else {
        connectServer(*desk::gServer, server);
        Connection& db = desk::gServer->connection();
        db.execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_salesorder'"));
        db.execute(QStringLiteral(
            "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
            "VALUES ('no_salesorder', 'Sales Order', 1, 'SO', 7, '1')"));
        std::printf("the server database's %d sales orders\n",
                    db.query(QStringLiteral("SELECT COUNT(*) AS n FROM so")).toInt(u"n"));
    }
    desk::gIniPath = company.path() + QStringLiteral(".ini");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;  // beeps and boxes are logged, nothing is shown
    script.acknowledgeOkBoxes();
    SampleOrderForm form;
    auto* key = form.findChild<QLineEdit*>(QStringLiteral("txtTransnum"));
    std::mt19937 rng(20261219);
    const auto leave = [&](const QString& typed) {
        form.clearscreen();
        key->setText(typed);
        return timed([&] { form.txtUid_LostFocus(); }) * 1000.0;
    };

    Samples exact, one, two;
    int listed = 0;
    int missed = 0;
    for (int i = 0; i < samples; ++i) {
        const int n = int(rng() % unsigned(rows)) + 1;
        exact.add(leave(orderOf("SO", n)));
        missed += form.recordShown() ? 0 : 1;
        // A short number without a twin: one order.
        const int single = n % kTwinEvery == 0 ? n - 1 : n;
        one.add(leave(QString::number(single)));
        missed += form.recordShown() ? 0 : 1;
        // A short number with a twin: the near list of the two, the second picked.
        const int twinned = std::max(1, n / kTwinEvery) * kTwinEvery;
        script.onForm(QStringLiteral("mm_lookup"), [&](QDialog& d) {
            auto& l = static_cast<lookup::mm_lookup&>(d);
            l.Form_Activate();
            listed = l.grid()->maxRows();
            l.grid()->setActiveCell(1, 2);
            l.pick();
        });
        two.add(leave(QString::number(twinned)));
        missed += form.recordShown() && listed == 2 ? 0 : 1;
    }
    report("number box: exact number", exact);
    report("number box: short number, one order", one);
    report("number box: short number, near list of two", two);
    if (missed > 0)
        std::printf("%d answers were not the order or list expected\n", missed);
    desk::gServer.reset();
    return missed > 0 ? 1 : 0;
}
