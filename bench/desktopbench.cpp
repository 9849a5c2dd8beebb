// Times the desktop's start-up to its login window on a company database of many customers and
// items (with a few report programs beside it): from the main window's creation until the login
// form opens. Run by hand: build/bench/desktopbench [--memory] [rows] [runs]

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/IniFile.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

void fill(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("BEGIN");
    sqlite3_stmt* cust = raw.prepare("INSERT INTO customer (uid, uname) VALUES (?, ?)");
    sqlite3_stmt* item =
        raw.prepare("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)");
    for (int i = 0; i < rows; ++i) {
        const QByteArray key = QByteArray::number(100000000 + i);
        const QByteArray name = "Name " + key;
        for (sqlite3_stmt* s : {cust, item}) {
            sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            raw.step(s);
        }
    }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int rows = std::max(1, options.count(1, 100000));
    const int runs = std::max(1, options.count(2, 5));

    ScratchCompany company(options, "tovandata.tdb");
    const QString& db = company.path();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db, rows);
    std::printf("company database: %d customers and %d items (%lld ms to fill)\n", rows, rows,
                fillTime.elapsed());
    QDir().mkpath(company.filePath(QStringLiteral("Reports")));
    const QString stage = QCoreApplication::applicationDirPath() + QStringLiteral("/../stage");
    QFile::copy(stage + QStringLiteral("/ledger-install.ini"),
                company.filePath(QStringLiteral("ledger-install.ini")));

    Samples times;
    for (int run = 0; run < runs; ++run) {
        desk::resetState();
        desk::setProgramFolder(company.folder());
        QFile::remove(company.filePath(QStringLiteral("veskacc.INI")));
        IniFile::write(company.filePath(QStringLiteral("veskacc.INI")), QStringLiteral("Access"),
                       QStringLiteral("DBName"), db);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        double ms = -1;
        QElapsedTimer t;
        // The login window is the end of the measured start; the user then quits there.
        script.onForm(QStringLiteral("password"),
                      [&](QDialog&) { ms = double(t.nsecsElapsed()) / 1e6; });
        script.answer(MsgAnswer::Yes);
        t.start();
        {
            mm_frmmain window;
            window.startUp();
        }
        times.add(ms);
    }
    std::printf(
        "start-up to the login window, %d runs: best %.1f ms, median %.1f ms, worst %.1f ms\n",
        runs, times.best(), times.median(), times.worst());
    Report report;
    // A start that never reached the login window left its time at -1.
    report.check("every start reached the login window", times.best() >= 0);
    report.check("median start-up under 1 second", times.median() < 1000.0,
                 format("%.1f ms", times.median()));
    return report.finish();
}
