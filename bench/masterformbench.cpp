// Times the entry-form frame on a salesperson table of a million rows: a browse arrow (Next
// from a shown record, by key and by name), the key box's exact key test and its short-number
// completion by trailing digits, each through the salesperson form as a user drives it.
// Run by hand: build/bench/masterformbench [rows] [samples]
//
// Browsing by name needs an index on employee (uname, uid); when the schema has none, the
// benchmark creates one and says so.
//
// Every answer is checked (the next salesperson shown, the key typed shown, the completion
// shown). A browse arrow takes at most 3 times the showing of a typed key, and the short-number
// completion at most 2 times the same statements through the SQLite C API (the exact probe and
// the scan of the keys for the suffix), medians; or the benchmark says so and fails.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/ar_frmSalesRep.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

QString keyOf(int i) {
    return u'S' + QString::number(i).rightJustified(7, u'0');
}

void build(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO employee (uid, uname) VALUES (?, ?)");
    static const char* const names[] = {"Smith", "Jones", "O'Neil", "Brown", "Lee", "Garcia"};
    for (int i = 0; i < rows; ++i) {
        const int n = int(qint64(i) * 7919 % rows);
        const QByteArray uid = keyOf(n).toUtf8();
        const QByteArray name =
            (QString::fromLatin1(names[n % 6]) + QStringLiteral(" %1").arg(n % 5000)).toUtf8();
        sqlite3_bind_text(insert, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        raw.step(insert);
    }
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_salesperson'");
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_salesperson', 'Salesperson', 1, 'S', 7, '1')");
    raw.exec("COMMIT");
    // Browsing by name seeks an index on (uname, uid); the schema may not have one yet.
    bool byName = false;
    for (const schema::Index& index : schema::findTable(u"employee")->indexes)
        byName = byName ||
                 (!index.columns.isEmpty() &&
                  index.columns.first().compare(QLatin1String("uname"), Qt::CaseInsensitive) == 0);
    if (!byName) {
        std::printf(
            "the schema has no index on employee(uname): created employee_unamebench on "
            "(uname, uid) for this run\n");
        raw.exec("CREATE INDEX employee_unamebench ON employee (uname, uid)");
    }
}

constexpr double kBrowseRatio = 3.0;
constexpr double kCompletionRatio = 2.0;

void print(const char* what, Samples& ms) {
    std::printf("%-34s samples %4zu  %s\n", what, ms.size(), spread(ms).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argument(argc, argv, 1, 1000000);
    const int samples = argument(argc, argv, 2, 200);
    QElapsedTimer t;
    t.start();
    ScratchCompany company("masterform.tdb");
    build(company.path(), rows);
    std::printf("built %d salespersons in %.1f s\n", rows, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectDesktop(*desk::gServer, company.path());
    Dialogs::Script script;  // beeps and boxes are logged, nothing is shown
    script.acknowledgeOkBoxes();
    ar_frmSalesRep form;
    auto* key = form.findChild<QLineEdit*>(QStringLiteral("txtUid"));
    auto* browseBy = form.findChild<QLabel*>(QStringLiteral("lblBrowseBy"));
    std::mt19937 rng(20261219);
    const auto randomKey = [&] { return keyOf(int(rng() % unsigned(rows - 1))); };

    Report report;
    const auto ms = [](double v) { return format("%8.3f ms", v); };
    Samples exact;
    int exactShown = 0;
    for (int i = 0; i < samples; ++i) {
        form.clearscreen();
        const QString typed = randomKey();
        key->setText(typed);
        exact.add(timed([&] { form.txtUid_LostFocus(); }) * 1000.0);
        exactShown += form.recordShown() && key->text() == typed;
    }
    print("key box: exact key", exact);
    report.equal("exact keys shown", exactShown, samples);

    for (const char* by : {"Salesperson", "Name"}) {
        browseBy->setText(QString::fromLatin1(by));
        Samples next;
        int moved = 0;
        for (int i = 0; i < samples; ++i) {
            const QString from = randomKey();
            form.showscreen(from);
            next.add(timed([&] { form.btnarrow_Click(2); }) * 1000.0);
            moved += form.recordShown() && key->text() != from;
        }
        const bool byKey = by[0] == 'S';
        print(byKey ? "browse Next by key" : "browse Next by name", next);
        report.equal(format("browse steps by %s to another salesperson", byKey ? "key" : "name"),
                     moved, samples);
        report.comparison(format("browse Next by %s (median):", byKey ? "key" : "name"),
                          ms(next.median()), ms(exact.median()), next.median() / exact.median(),
                          "form", "showing a typed key");
        report.within(kBrowseRatio);
    }

    Samples completion, statements;
    int completed = 0, rawCompleted = 0;
    {
        RawSqlite raw(company.path(), false);
        sqlite3_stmt* exactKey = raw.prepare("SELECT uid FROM employee WHERE uid = ?");
        sqlite3_stmt* suffix = raw.prepare(
            "SELECT uid FROM employee WHERE uid LIKE ? ESCAPE '!' ORDER BY uid LIMIT 2");
        for (int i = 0; i < samples / 10 + 1; ++i) {
            form.clearscreen();
            const int n = int(rng() % 99999 + 1);
            key->setText(QString::number(n));
            completion.add(timed([&] { form.txtUid_LostFocus(); }) * 1000.0);
            completed += form.recordShown() && key->text() == keyOf(n);
            const std::string tail = keyOf(n).mid(1).toStdString();
            statements.add(timed([&] {
                               bindText(exactKey, 1, std::to_string(n));
                               raw.run(exactKey);
                               bindText(suffix, 1, "%" + tail);
                               int rows = 0;
                               while (sqlite3_step(suffix) == SQLITE_ROW)
                                   ++rows;
                               rawCompleted += rows == 1;
                               sqlite3_reset(suffix);
                           }) *
                           1000.0);
        }
    }
    print("key box: short number completed", completion);
    print("the statements alone", statements);
    report.equal("short numbers completed to their salesperson", completed, samples / 10 + 1);
    report.equal("short numbers the statements alone found once", rawCompleted, samples / 10 + 1);
    report.comparison(format("short number completed among %d (median):", rows),
                      ms(completion.median()), ms(statements.median()),
                      completion.median() / statements.median(), "form", "raw SQLite");
    report.within(kCompletionRatio);
    desk::gServer.reset();
    return report.finish();
}
