#pragma once

// A copy of the staged program folder and its company beside it, as a workstation has them:
// the sample company with ADMIN signed in at this computer, veskacc.INI naming it, and the
// report hand-off file as the desktop writes it at its start. The staged folder is the one
// LEDGER_STAGE_DIR names.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include "base/Connection.h"
#include "base/IniFile.h"
#include "base/Workstation.h"

namespace staged {

inline QString stage() {
    return QDir::cleanPath(qEnvironmentVariable("LEDGER_STAGE_DIR"));
}

inline bool isElf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray(
                                                           "\x7f"
                                                           "ELF",
                                                           4);
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

struct Installation {
    QString root;
    QString program;
    QString company;

    Installation() = default;
    explicit Installation(const QString& where)
        : root(where),
          program(where + QStringLiteral("/program")),
          company(where + QStringLiteral("/data/tovandata.tdb")) {}

    QString reports() const { return program + QStringLiteral("/Reports"); }
    QString rptIni() const { return reports() + QStringLiteral("/veskRpt.ini"); }

    // The copy made; the reason when it could not be.
    QString make() const {
        constexpr int kHangMs = 120000;
        // Without the staged folder "/." would be the whole file system.
        if (stage().isEmpty() || stage() == QStringLiteral(".") ||
            !QFileInfo::exists(stage() + QStringLiteral("/ledgerdesk")))
            return QStringLiteral("LEDGER_STAGE_DIR names no staged program folder");
        if (!QDir().mkpath(program) || !QDir().mkpath(root + QStringLiteral("/data")))
            return QStringLiteral("no folders");
        QProcess cp;
        cp.start(QStringLiteral("cp"),
                 {QStringLiteral("-a"), stage() + QStringLiteral("/."), program});
        if (!cp.waitForFinished(kHangMs) || cp.exitCode() != 0)
            return QStringLiteral("cp -a: ") + QString::fromLocal8Bit(cp.readAllStandardError());
        if (!QFile::copy(stage() + QStringLiteral("/sample.tdb"), company))
            return QStringLiteral("no sample company");
        {
            const auto db = Connection::forDataSource(company);
            db->execute(
                QStringLiteral("INSERT INTO loginuser (computername, userid) VALUES (?, ?)"),
                {Workstation::name(), QStringLiteral("ADMIN")});
        }
        IniFile::write(program + QStringLiteral("/veskacc.INI"), QStringLiteral("Access"),
                       QStringLiteral("DBType"), QStringLiteral("0"));
        IniFile::write(program + QStringLiteral("/veskacc.INI"), QStringLiteral("Access"),
                       QStringLiteral("DBName"), company);
        return resetHandOff() ? QString() : QStringLiteral("no hand-off file");
    }

    // Every report's Running key empty, as a desktop's start leaves them.
    bool resetHandOff() const {
        QByteArray text = "[Running]\n";
        for (const QString& f : QDir(reports()).entryList(QDir::Files))
            if (isElf(reports() + u'/' + f))
                text += f.toUtf8() + "=\n";
        text += "\n[WindowState]\nNormal=\n";
        return writeFile(rptIni(), text);
    }
};

}  // namespace staged
