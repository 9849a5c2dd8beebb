// Times the maintenance programs' work: the integrity check and the compaction of a company
// database of 100,000 invoices, each with one line, and the verified install of an update
// of 60 program files of 1 MB.
// Beside each, the same work done plainly in the same run: the check and the compaction's
// statements through the SQLite C API on the same file, and the update's files copied, hashed
// and synced one by one.
// Run by hand: build/bench/maintbench [invoices] [--memory]
//
// Each takes at most twice its plain counterpart (the update three times), or the benchmark
// fails.

#include <sodium.h>
#include <unistd.h>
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

// The integrity check's rows through the C API: true when the only one is "ok".
bool rawCheck(const QString& path) {
    RawSqlite raw(path, false);
    sqlite3_stmt* pragma = raw.prepare("PRAGMA integrity_check");
    bool ok = true;
    int rows = 0;
    while (sqlite3_step(pragma) == SQLITE_ROW) {
        ++rows;
        ok = ok && columnText(pragma, 0) == "ok";
    }
    return ok && rows == 1;
}

// The compaction's statements through the C API: the check, the log folded in, the copy
// written and checked; the copy is then removed, so that the database stays as it was.
bool rawCompaction(const QString& path, const QString& copy) {
    bool ok = rawCheck(path);
    {
        RawSqlite raw(path, false);
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_stmt* vacuum = raw.prepare("VACUUM INTO ?");
        bindAll(vacuum, copy.toStdString());
        ok = ok && sqlite3_step(vacuum) == SQLITE_DONE;
    }
    ok = ok && rawCheck(copy);
    return QFile::remove(copy) && ok;
}

// The update's files done plainly: each read, hashed, written beside its target, synced and
// renamed over it.
bool plainCopies(const QString& from, const QString& to, const QStringList& names) {
    for (const QString& name : names) {
        QFile in(from + u'/' + name);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = in.readAll();
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        QFile out(to + u'/' + name + QStringLiteral(".new"));
        if (digest.isEmpty() || !out.open(QIODevice::WriteOnly) ||
            out.write(bytes) != bytes.size() || !out.flush() || ::fsync(out.handle()) != 0)
            return false;
        out.close();
        QFile::remove(to + u'/' + name);
        if (!out.rename(to + u'/' + name))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int invoices = options.count(1, 100000);
    ScratchCompany company(options, "maint.tdb");
    const double built = seconds([&] { build(company.path(), invoices); });
    std::printf(
        "built %d invoices with a line each in %.1f s (%.0f MB)\n", invoices, built,
        double(QFileInfo(company.path()).size() + QFileInfo(company.path() + "-wal").size()) / 1e6);
    Report report;

    bool plainOk = false;
    const double plainCheck = seconds([&] { plainOk = rawCheck(company.path()); });
    QList<DbError> errors;
    const double check = seconds([&] { errors = DatabaseMaintenance::check(company.path()); });
    std::printf("integrity check: %.1f s, %s\n", check, errors.isEmpty() ? "ok" : "errors");
    report.check("integrity check through the C API finds the file whole", plainOk);
    report.check("integrity check finds the file whole", errors.isEmpty());

    const double sizeBefore = double(QFileInfo(company.path()).size());
    const double plainCompaction = seconds(
        [&] { plainOk = rawCompaction(company.path(), company.filePath("plain-copy.tdb")); });
    report.check("compaction's statements through the C API", plainOk);
    QString label;
    const double compaction = seconds([&] { label = Compaction::run(company.path()); });
    const double sizeAfter = double(QFileInfo(company.path()).size());
    std::printf("compaction: %.1f s, %.0f MB after\n", compaction, sizeAfter / 1e6);
    report.check("compaction done", label.startsWith("Please restart"), label.toStdString());
    report.check("compaction made the file smaller", sizeAfter < sizeBefore);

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
    const QString plain = company.filePath("plain");
    QDir().mkpath(plain);
    const double plainInstall =
        seconds([&] { plainOk = plainCopies(update, plain, settings.reportIds); });
    report.check("update's files copied plainly", plainOk);
    ProgramUpdate::Outcome outcome;
    const double install = seconds([&] { outcome = ProgramUpdate::run(settings); });
    std::printf("update of %d files: %.2f s, %s\n", kUpdateFiles, install,
                qPrintable(outcome.message));
    report.check("update installed", outcome.ok, outcome.message.toStdString());
    int installed = 0;
    for (const QString& name : std::as_const(settings.reportIds))
        installed += QFileInfo::exists(program + "/Reports/" + name) ||
                     QFileInfo::exists(program + u'/' + name);
    report.equal("update's files in the program folder", installed, kUpdateFiles);

    const auto line = [&](const char* what, double ours, double raw, const char* ourName,
                          const char* rawName, double limit) {
        report.comparison(what, format("%8.2f s", ours), format("%8.2f s", raw), ours / raw,
                          ourName, rawName);
        report.within(limit);
    };
    line("integrity check:", check, plainCheck, "library", "raw SQLite", 2.0);
    line("compaction:     ", compaction, plainCompaction, "library", "raw SQLite", 2.0);
    line(format("update of %d files:", kUpdateFiles).c_str(), install, plainInstall,
         "program update", "plain copy, hash and sync", 3.0);
    return report.finish();
}
