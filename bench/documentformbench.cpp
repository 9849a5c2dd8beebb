// Times the document form frame's number box on a million sales orders: an exact number, a
// short number completed by its trailing digits to one order, and one that matches two orders
// and opens the near list of exactly those two, each through a document form as a user
// drives it (the box left, the order shown or the list filled and picked).
// Run by hand: build/bench/documentformbench [rows] [samples] [data source]
// With an ODBC data source ("DSN=...") the orders are those already in that server database,
// numbered as this benchmark numbers them (SO and XX series of seven digits).
//
// Every answer is checked (the order shown, the list of two). The short number of one order is
// timed beside the same statements through the SQLite C API (the exact probe and the scan for
// the suffix) and takes at most 2 times them; the near list of two at most 3 times the short
// number of one (medians); or the benchmark says so and fails. On a server data source the
// statements are not run and only the near list's ratio is checked.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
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
}

constexpr double kShortRatio = 2.0;
constexpr double kListRatio = 3.0;

void print(const char* what, Samples& ms) {
    std::printf("%-40s samples %4zu  %s\n", what, ms.size(), spread(ms).c_str());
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
        connectDesktop(*desk::gServer, company.path());
    } else {
        connectDesktop(*desk::gServer, server);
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

    std::unique_ptr<RawSqlite> raw;
    sqlite3_stmt* exactStatement = nullptr;
    sqlite3_stmt* suffixStatement = nullptr;
    if (server.isEmpty()) {
        raw = std::make_unique<RawSqlite>(company.path(), false);
        exactStatement = raw->prepare("SELECT invno FROM so WHERE invno = ?");
        suffixStatement = raw->prepare(
            "SELECT invno FROM so WHERE invno LIKE ? ESCAPE '!' ORDER BY invno LIMIT 2");
    }
    Samples exact, one, two, statements;
    int listed = 0;
    int missed = 0;
    int rawMissed = 0;
    for (int i = 0; i < samples; ++i) {
        const int n = int(rng() % unsigned(rows)) + 1;
        exact.add(leave(orderOf("SO", n)));
        missed += form.recordShown() && key->text() == orderOf("SO", n) ? 0 : 1;
        // A short number without a twin: one order.
        const int single = n % kTwinEvery == 0 ? n - 1 : n;
        one.add(leave(QString::number(single)));
        missed += form.recordShown() && key->text() == orderOf("SO", single) ? 0 : 1;
        if (raw) {
            const std::string typed = std::to_string(single);
            const std::string tail = orderOf("SO", single).mid(2).toStdString();
            statements.add(timed([&] {
                               bindText(exactStatement, 1, typed);
                               raw->run(exactStatement);
                               bindText(suffixStatement, 1, "%" + tail);
                               int rows = 0;
                               while (sqlite3_step(suffixStatement) == SQLITE_ROW)
                                   ++rows;
                               rawMissed += rows == 1 ? 0 : 1;
                               sqlite3_reset(suffixStatement);
                           }) *
                           1000.0);
        }
        // A short number with a twin: the near list of the two, the second picked.
        const int twinned = std::max(1, n / kTwinEvery) * kTwinEvery;
        listed = 0;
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
    raw.reset();
    print("number box: exact number", exact);
    print("number box: short number, one order", one);
    print("number box: short number, near list of two", two);
    if (statements.size() > 0)
        print("the statements alone, one order", statements);
    desk::gServer.reset();
    Report report;
    report.equal("answers that were not the order or list expected", missed, 0);
    const auto ms = [](double v) { return format("%8.2f ms", v); };
    if (statements.size() > 0) {
        report.equal("short numbers the statements alone did not find once", rawMissed, 0);
        report.comparison(format("short number of one order among %d (median):", rows),
                          ms(one.median()), ms(statements.median()),
                          one.median() / statements.median(), "form", "raw SQLite");
        report.within(kShortRatio);
    }
    report.comparison("short number, near list of two (median):", ms(two.median()),
                      ms(one.median()), two.median() / one.median(), "form",
                      "short number of one order");
    report.within(kListRatio);
    return report.finish();
}
