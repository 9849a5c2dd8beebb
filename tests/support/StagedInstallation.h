#pragma once

// A copy of the staged program folder and its company beside it, as a workstation has them:
// the sample company with ADMIN signed in at this computer, veskacc.INI naming it, and the
// report hand-off file as the desktop writes it at its start. The staged folder is the one
// LEDGER_STAGE_DIR names. What the programs write into their folder at work (a developer's run
// of the staged desktop leaves its workstation configuration there) stays out of the copy: its
// veskacc.INI names the company and holds nothing else.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// The files the programs write into a program folder as they work, relative to it (the
// programs find each under any spelling of its letters): the workstation configuration, the
// report hand-off, the add-on table and the order terminal's print list.
inline const QStringList& workstationFiles() {
    static const QStringList files = {
        QStringLiteral("veskacc.ini"), QStringLiteral("Reports/veskRpt.ini"),
        QStringLiteral("admodule/veskApp.ini"), QStringLiteral("admodule/terminal/veskprt.ini")};
    return files;
}
// The order terminal's queue folders, which hold the orders it was given.
inline const QStringList& queueFolders() {
    static const QStringList folders = {QStringLiteral("admodule/terminal/ordqueue"),
                                        QStringLiteral("admodule/terminal/ordsaved"),
                                        QStringLiteral("admodule/terminal/ordvoid")};
    return folders;
}

// Whether a file of a program folder, by its path there, is one the programs wrote at work (a
// workstation file under any spelling, or an order in a queue folder), not one the build staged.
inline bool isWorkstationFile(const QString& relative) {
    for (const QString& file : workstationFiles())
        if (relative.compare(file, Qt::CaseInsensitive) == 0)
            return true;
    for (const QString& queue : queueFolders())
        if (relative.startsWith(queue + u'/'))
            return true;
    return false;
}

// Removes from a copied program folder what the programs wrote into it at work; the reason when
// something could not be removed.
inline QString removeWorkstationFiles(const QString& program) {
    for (const QString& file : workstationFiles()) {
        const QFileInfo named(program + u'/' + file);
        const QDir folder = named.dir();
        const QStringList spellings =
            folder.entryList({named.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& spelling : spellings)
            if (!QFile::remove(folder.filePath(spelling)))
                return QStringLiteral("cannot remove ") + folder.filePath(spelling);
    }
    for (const QString& queue : queueFolders()) {
        QDir folder(program + u'/' + queue);
        for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot))
            if (!QFile::remove(folder.filePath(entry)) &&
                !QDir(folder.filePath(entry)).removeRecursively())
                return QStringLiteral("cannot remove ") + folder.filePath(entry);
    }
    return {};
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
        if (const QString left = removeWorkstationFiles(program); !left.isEmpty())
            return left;
        const QString config = program + QStringLiteral("/veskacc.INI");
        if (!QFile::copy(stage() + QStringLiteral("/sample.tdb"), company))
            return QStringLiteral("no sample company");
        {
            const auto db = Connection::forDataSource(company);
            db->execute(
                QStringLiteral("INSERT INTO loginuser (computername, userid) VALUES (?, ?)"),
                {Workstation::name(), QStringLiteral("ADMIN")});
        }
        IniFile::write(config, QStringLiteral("Access"), QStringLiteral("DBType"),
                       QStringLiteral("0"));
        IniFile::write(config, QStringLiteral("Access"), QStringLiteral("DBName"), company);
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
