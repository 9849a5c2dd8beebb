// Measures the first sign-on check a program makes for an unknown user id against a check of a
// known user's wrong password in the same process: neither may take much longer than the other
// (a decoy hash made on the first unknown id, or nothing verified), so that not even the first
// answer's time tells which user ids exist.
// Run by hand: build/bench/coresignonbench [--memory] [programs]
// Each program is a fresh process of this benchmark ("child <database> <user>"), which times
// its first check, of an unknown id, and then one of the user given; the times are summed over
// the programs.

#include <QCoreApplication>
#include <QProcess>
#include <cstring>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Passwords.h"

namespace {

using namespace bench;

const char* const kUser = "ANN";

// The child: both checks with a wrong password, their microseconds and answers on one line.
int child(const QString& database, const QString& user) {
    clsServer server;
    server.setDataSource(database);
    if (!server.Get_ConnStatus(false).isEmpty())
        return 3;
    const QString guess = QStringLiteral("guess");
    bool unknownPassed = false, knownPassed = false;
    const double unknown =
        timed([&] { unknownPassed = server.Verify_UserPassword(QStringLiteral("NOBODY"), guess); });
    const double known = timed([&] { knownPassed = server.Verify_UserPassword(user, guess); });
    std::printf("%.0f %.0f %d %d\n", unknown * 1e6, known * 1e6, int(unknownPassed),
                int(knownPassed));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const Options options(argc, argv);
    const int programs = options.count(1, 8);
    ScratchCompany company(options);
    {
        RawSqlite raw(company.path());
        sqlite3_stmt* user = raw.prepare(
            "INSERT INTO userinfo (uid, uname, slevel, password) VALUES (?, 'Ann', 'CLERK', ?)");
        bindAll(user, kUser,
                Passwords::hash(QStringLiteral("Secret"), Passwords::Case::Ignore).toStdString());
        raw.step(user);
    }

    Report report;
    {
        clsServer server;
        connectServer(server, company.path());
        report.check(
            "the user's own password passes",
            server.Verify_UserPassword(QString::fromLatin1(kUser), QStringLiteral("secret")));
    }

    Turns sum;  // library: the unknown id's first check; raw: the known user's
    int answered = 0, refusedBoth = 0;
    for (int p = 0; p < programs; ++p) {
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("child"), company.path(), QString::fromLatin1(kUser)});
        if (!program.waitForFinished(60000) || program.exitCode() != 0)
            continue;
        const QStringList figures =
            QString::fromLatin1(program.readAllStandardOutput()).simplified().split(u' ');
        if (figures.size() != 4)
            continue;
        ++answered;
        sum.library += figures[0].toDouble() / 1e6;
        sum.raw += figures[1].toDouble() / 1e6;
        if (figures[2] == u"0" && figures[3] == u"0")
            ++refusedBoth;
    }
    report.equal("programs that timed both checks", answered, programs);
    report.equal("programs that refused both wrong sign-ons", refusedBoth, programs);
    if (answered == 0)
        return report.finish();

    report.perOne(format("first check of an unknown user id (%d programs):", answered), answered,
                  sum, "%8.1f ms", 1e3, "unknown id", "known user");
    report.within(1.6);
    report.comparison(format("first check of a known user (%d programs):        ", answered),
                      format("%8.1f ms", sum.raw / answered * 1e3),
                      format("%8.1f ms", sum.library / answered * 1e3), sum.raw / sum.library,
                      "known user", "unknown id");
    report.within(1.7);
    return report.finish();
}
