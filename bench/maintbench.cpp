// Times the maintenance programs' work: the integrity check and the compaction of a company
// database of a million invoices, each with one line, and the verified install of an update
// of 60 program files of 1 MB.
// Run by hand: build/bench/maintbench [invoices] [--memory]
//
// The check and the compaction each finish in under 2 minutes and the update in under 2 s, or
// the benchmark says so and fails.

#include <sodium.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/DatabaseMaintenance.h"
#include "utilities/dbshrink/Compaction.h"
#include "utilities/patchrun/ProgramUpdate.h"
#include "utilities/patchrun/UpdateManifest.h"

namespace {

using namespace bench;

constexpr double kDatabaseLimitS = 120.0;
constexpr double kUpdateLimitS = 2.0;
constexpr int kUpdateFiles = 60;

void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, dc, arinvflag,"
        " sadressname, sono, srcpickno) VALUES (?, ?, 'INV', '2026-01-05', '2026-02-04', 100, "
        "40, 0, 0, 'Dock', 'S1', 'K1')");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, description) VALUES (?, ?, 1, "
        "?, "
        "'A line of the invoice')");
    for (int i = 0; i < invoices; ++i) {
        const std::string invno = "I" + std::to_string(10000000 + i);
        bindAll(inv, invno, "C" + std::to_string(1000 + i % 1000));
        raw.step(inv);
        bindAll(line, "L" + std::to_string(10000000 + i), invno, "ITEM" + std::to_string(i % 5000));
        raw.step(line);
    }
    raw.exec("COMMIT");
    // A tenth deleted, so that the compaction has space to gain.
    raw.exec("DELETE FROM soinvdetail WHERE rowid % 10 = 0");
}

double seconds(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int invoices = options.count(1, 1000000);
    ScratchCompany company(options, "maint.tdb");
    const double built = seconds([&] { build(company.path(), invoices); });
    std::printf(
        "built %d invoices with a line each in %.1f s (%.0f MB)\n", invoices, built,
        double(QFileInfo(company.path()).size() + QFileInfo(company.path() + "-wal").size()) / 1e6);
    bool failed = false;

    QList<DbError> errors;
    const double check = seconds([&] { errors = DatabaseMaintenance::check(company.path()); });
    std::printf("integrity check: %.1f s, %s\n", check, errors.isEmpty() ? "ok" : "errors");
    failed |= check > kDatabaseLimitS || !errors.isEmpty();

    QString label;
    const double compaction = seconds([&] { label = Compaction::run(company.path()); });
    std::printf("compaction: %.1f s, %.0f MB after\n", compaction,
                double(QFileInfo(company.path()).size()) / 1e6);
    failed |= compaction > kDatabaseLimitS || !label.startsWith("Please restart");

    // The update: 60 report programs of 1 MB in the update folder, signed.
    if (sodium_init() < 0)
        return 1;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const QString program = company.filePath("program");
    const QString update = company.filePath("tovanupd");
    QDir().mkpath(program + "/Reports");
    QDir().mkpath(update);
    UpdateManifest manifest{"1.0.0", {}};
    ProgramUpdate::Settings settings;
    settings.programFolder = program;
    settings.dbName = company.path();
    settings.publicKey = QByteArray(reinterpret_cast<char*>(pk), sizeof pk);
    QByteArray content(1 << 20, 'x');
    for (int i = 0; i < kUpdateFiles; ++i) {
        const QString name = QStringLiteral("report%1").arg(i);
        content[0] = char(i);
        QFile file(update + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(content);
        manifest.entries.append(
            {name, QCryptographicHash::hash(content, QCryptographicHash::Sha256)});
        settings.reportIds << name;
    }
    {
        QFile m(update + "/manifest");
        m.open(QIODevice::WriteOnly);
        m.write(manifest.text());
        QFile s(update + "/manifest.sig");
        s.open(QIODevice::WriteOnly);
        s.write(UpdateSignature::sign(manifest.text(),
                                      QByteArray(reinterpret_cast<char*>(sk), sizeof sk)));
    }
    ProgramUpdate::Outcome outcome;
    const double install = seconds([&] { outcome = ProgramUpdate::run(settings); });
    std::printf("update of %d files: %.2f s, %s\n", kUpdateFiles, install,
                qPrintable(outcome.message));
    failed |= install > kUpdateLimitS || !outcome.ok;
    if (failed)
        std::printf("FAILED: a limit was passed or a step did not succeed\n");
    return failed ? 1 : 0;
}
