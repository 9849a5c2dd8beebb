#pragma once

#include "base/Passwords.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include "base/IniFile.h"
#include "base/Workstation.h"
#include "tests/support/StagedLibraries.h"
#include "tests/support/TestDatabase.h"

// The installation a report program sees: a program folder with veskacc.ini pointing at a
// fresh company database, and its Reports folder for the report programs and veskRpt.ini.
class ReportFixture {
public:
    ReportFixture() : reportsFolder(db.folder() + QStringLiteral("/Reports")) {
        QDir().mkpath(reportsFolder);
        setConfig(QStringLiteral("0"), db.dataSource());
    }

    void setConfig(const QString& dbType, const QString& dbName) {
        QFile::remove(configPath());
        IniFile::write(configPath(), "Access", "DBName", dbName);
        if (!dbType.isNull())
            IniFile::write(configPath(), "Access", "DBType", dbType);
    }

    QString configPath() const { return db.folder() + QStringLiteral("/veskacc.ini"); }

    // A built program copied into the Reports folder under name, in place of what is there,
    // with the staged libraries of the program folder beside it where it looks for them; false
    // when one of these failed.
    bool installReport(const QString& built, const QString& name,
                       const QString& stage = qEnvironmentVariable("LEDGER_STAGE_DIR")) {
        const QString path = reportsFolder + u'/' + name;
        QFile::remove(path);
        return QFile::copy(built, path) &&
               QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner) &&
               linkStagedLibraries(db.folder(), stage);
    }
    QString rptIniPath() const { return reportsFolder + QStringLiteral("/veskRpt.ini"); }

    // The hand-off file as the desktop writes it at start: every key of Running empty.
    void writeHandOffFile(const QStringList& programs) {
        QFile f(rptIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "[Running]\n";
        for (const QString& p : programs)
            text += p.toUtf8() + "=\n";
        text += "\n[WindowState]\nNormal=\n";
        f.write(text);
    }

    // userId logged in at this computer, with a level; level empty: no userinfo row.
    void logIn(const QString& userId, const QString& level, const QString& password = {}) {
        db.db().execute("INSERT INTO loginuser (computername, userid) VALUES (?, ?)",
                        {Workstation::name(), userId});
        if (!level.isEmpty())
            addUser(userId, level, password);
    }

    void addUser(const QString& userId, const QString& level, const QVariant& password) {
        // Stored as the posting library stores it: a hash of the password, never the text.
        const QVariant stored =
            password.isValid()
                ? QVariant(Passwords::hash(password.toString(), Passwords::Case::Ignore))
                : QVariant();
        db.db().execute("INSERT INTO userinfo (uid, uname, slevel, password) VALUES (?, ?, ?, ?)",
                        {userId, userId, level, stored});
    }

    void addRight(const QString& level, const QString& programId, int view, int power) {
        db.db().execute("INSERT INTO userright (uid, slevel, vwr, pwr) VALUES (?, ?, ?, ?)",
                        {programId, level, view, power});
    }

    TestDatabase db;
    QString reportsFolder;
};
