// Times the desktop's start-up to its login window on a company database of many customers and
// items (with a few report programs beside it): from the main window's creation until the login
// form opens. Run by hand: build/bench/desktopbench [rows] [runs]
#include <sqlite3.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/IniFile.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"

namespace {

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void fill(const QString& path, int rows) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* cust = nullptr;
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO customer (uid, uname) VALUES (?, ?)", -1, &cust,
                             nullptr),
          db);
    check(sqlite3_prepare_v2(
              db, "INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)", -1,
              &item, nullptr),
          db);
    for (int i = 0; i < rows; ++i) {
        const QByteArray key = QByteArray::number(100000000 + i);
        const QByteArray name = "Name " + key;
        for (sqlite3_stmt* s : {cust, item}) {
            sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(s), db);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(cust);
    sqlite3_finalize(item);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close_v2(db);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("tovandata.tdb"));
    schema::createCompanyDatabase(db);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db, rows);
    std::printf("company database: %d customers and %d items (%lld ms to fill)\n", rows, rows,
                fillTime.elapsed());
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    const QString stage = QCoreApplication::applicationDirPath() + QStringLiteral("/../stage");
    QFile::copy(stage + QStringLiteral("/ledger-install.ini"),
                dir.filePath(QStringLiteral("ledger-install.ini")));

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        desk::resetState();
        desk::setProgramFolder(dir.path());
        QFile::remove(dir.filePath(QStringLiteral("veskacc.INI")));
        IniFile::write(dir.filePath(QStringLiteral("veskacc.INI")), QStringLiteral("Access"),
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
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "start-up to the login window, %d runs: best %.1f ms, median %.1f ms, worst %.1f ms\n",
        runs, times.front(), times[times.size() / 2], times.back());
    const bool ok = times[times.size() / 2] < 1000.0;
    std::printf("%s: under 1 second\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
