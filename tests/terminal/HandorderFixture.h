#pragma once

// An installation of the remote order program for its window in this process: the company of
// PostingFixture, veskacc.ini in Apps/ above the program folder Apps/AdModule/Host with its
// three queue folders, two printers, and queued orders written as the terminal host writes
// them.
#include <QDir>
#include <QFile>
#include <QWidget>
#include <optional>

#include "PostingFixture.h"
#include "base/IniFile.h"
#include "base/Workstation.h"
#include "terminal/common/QueueFiles.h"
#include "tests/support/StagedLibraries.h"
#include "ui/page/PrinterCatalog.h"

struct HandorderFixture : PostingFixture {
    QString apps;
    QString program;

    HandorderFixture() {
        apps = db.folder() + QStringLiteral("/Apps");
        program = apps + QStringLiteral("/AdModule/Host");
        for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
            QDir().mkpath(program + u'/' + QLatin1String(f));
        setAccess(QStringLiteral("DBName"), db.dataSource());
        setAccess(QStringLiteral("DBType"), QStringLiteral("0"));
        // The done rows show the bare number.
        db.db().execute(
            QStringLiteral("UPDATE no_setup SET nprefix = '' WHERE sourcename = 'no_salesorder'"));
        page::PrinterCatalog::setForTesting(QStringList{"Alpha", "Beta"});
    }
    ~HandorderFixture() {
        page::PrinterCatalog::setForTesting(std::nullopt);
        if (m_runOdbcIni)
            qputenv("ODBCINI", *m_runOdbcIni);
    }

    // On the database server of the test run, the installation reaches the fixture's database
    // as an office network's does: through the data source vk2002sql (a copy of the run's own
    // with the fixture's database) of an odbc.ini of the fixture's, which names the run's data
    // source too, and the login of the installation's settings. On the file engine it stays
    // on the database file.
    void installForTheEngine() {
        if (!TestDatabase::onServer())
            return;
        QString dsn, user, database;
        for (const auto& [key, value] : Connection::splitConnectionText(db.dataSource())) {
            if (key == u"DSN")
                dsn = value;
            else if (key == u"UID")
                user = value;
            else if (key == u"DATABASE")
                database = value;
        }
        const QByteArray runIni = qgetenv("ODBCINI");
        const QString run = QString::fromLocal8Bit(runIni);
        QString text;
        for (const QString& section :
             QStringList{dsn, QLatin1String(Connection::kServerDataSourceName)}) {
            text += u'[' + section + QStringLiteral("]\n");
            for (const QString& key : IniFile(run).keys(dsn))
                if (section == dsn || key.compare(u"Database", Qt::CaseInsensitive) != 0)
                    text += key + u'=' + IniFile::read(run, dsn, key) + u'\n';
            if (section != dsn)
                text += QStringLiteral("Database=") + database + u'\n';
            text += u'\n';
        }
        // A file of its own: the driver manager keeps what it read of a file for a while.
        const QString ini = db.folder() + QStringLiteral("/odbc.ini");
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(ini));
        f.close();
        m_runOdbcIni = runIni;
        qputenv("ODBCINI", QFile::encodeName(ini));
        setAccess(QStringLiteral("DBType"), QStringLiteral("1"));
        setAccess(QStringLiteral("DBName"), QString());
        IniFile::write(apps + QStringLiteral("/ledger-install.ini"), QStringLiteral("Database"),
                       QStringLiteral("User"), user);
    }

    QString configPath() const { return apps + QStringLiteral("/veskacc.ini"); }
    void setAccess(const QString& key, const QString& value) {
        IniFile::write(configPath(), QStringLiteral("Access"), key, value);
    }
    QString config(const QString& section, const QString& key) const {
        return IniFile::read(configPath(), section, key);
    }
    QString queueFolder() const { return program + QStringLiteral("/ordqueue"); }

    // A queued order of terminal n saved at 14:25:<second> on 15 March 2024; customer empty:
    // no customer file.
    QString queueOrder(int terminal, int second, const QByteArray& lines,
                       const QString& customer = QStringLiteral("C1")) {
        const QString stamp = QStringLiteral("20240315_1425%1").arg(second, 2, 10, QChar(u'0'));
        const QString stem = queue::stem(stamp, terminal);
        if (!customer.isEmpty())
            queue::writeCustomer(QDir(queueFolder()).filePath(queue::queuedCustomerName(stem)),
                                 {customer, QStringLiteral("Harbor Supply")});
        orderFileIn(queueFolder(), queue::queuedOrderName(stem), lines);
        return queue::queuedOrderName(stem);
    }
    static void orderFileIn(const QString& folder, const QString& name, const QByteArray& lines) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        f.write(lines);
    }
    QStringList files(const QString& folder) const {
        return QDir(program + u'/' + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The built program in the program folder, so that it starts as a process of its own (ANN
    // is signed on at this computer).
    QString installProgram(const QString& built) {
        const QString target = program + QStringLiteral("/handorder");
        if (!QFile::exists(target) && !QFile::copy(built, target))
            qFatal("cannot copy %s", qPrintable(built));
        // The program folder's libraries where the copy looks for them: two folders up.
        if (!linkStagedLibraries(apps))
            qFatal("cannot link the staged libraries into %s", qPrintable(apps));
        return target;
    }

    // A picture of a window when LEDGER_RENDER_DIR names a folder, to look at it.
    static void render(QWidget& w, const QString& name) {
        const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR");
        if (!dir.isEmpty())
            w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

private:
    std::optional<QByteArray> m_runOdbcIni;  // the run's, while the fixture's stands
};
