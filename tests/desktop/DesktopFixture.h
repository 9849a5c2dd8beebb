#pragma once

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "base/CompanyFile.h"
#include "base/Connection.h"
#include "base/IniFile.h"
#include "base/Passwords.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

// An installation of the desktop in a folder of its own: the program folder with the template
// configuration, the installation settings, the empty company database veskdata.org and a
// Reports folder, beside a company database (tovandata.tdb) that veskacc.ini may name.
class DesktopFixture {
public:
    // Its folders made in base where given (elsewhere than the test's temporary folder).
    explicit DesktopFixture(const QString& base = {}) : db(base) {
        desk::resetState();
        desk::setProgramFolder(folder());
        QDir().mkpath(reportsFolder());
        // A template that names nothing, so the start-up writes every option it reads back.
        IniFile::write(folder() + "/veskorg.INI", "Access", "DBName", "");
        IniFile::write(folder() + "/ledger-install.ini", "Installation", "BootstrapUser", "SETUP");
        QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/veskdata.org",
                    folder() + "/veskdata.org");
    }
    ~DesktopFixture() {
        window.reset();
        desk::resetState();
        desk::setProgramFolder({});
    }

    QString folder() const { return db.folder(); }
    QString configPath() const { return folder() + "/veskacc.INI"; }
    QString reportsFolder() const { return folder() + "/Reports"; }
    QString ini(const QString& section, const QString& key) const {
        return IniFile::read(configPath(), section, key);
    }

    // veskacc.ini naming the fixture's company database, as after an earlier start.
    void useCompanyDatabase() { IniFile::write(configPath(), "Access", "DBName", db.dataSource()); }

    // The user, of the level, with the password, in place of any the company has of that id.
    void addUser(const QString& userId, const QString& level, const QString& password) {
        db.db().execute("DELETE FROM userinfo WHERE uid = ?", {userId});
        db.db().execute(
            "INSERT INTO userinfo (uid, uname, slevel, password) VALUES (?, ?, ?, ?)",
            {userId, userId, level, Passwords::hash(password, Passwords::Case::Ignore)});
    }
    void addRight(const QString& level, const QString& id, const QString& name, int view) {
        db.db().execute("INSERT INTO userright (uid, uname, slevel, vwr) VALUES (?, ?, ?, ?)",
                        {id, name, level, view});
    }

    // A copy of the company database at path whose lookup, session and lock tables are damaged
    // within (the first page of each and of its indexes overwritten, as a disk fault leaves a
    // file): a company
    // database that every start reads into, and that the repair salvages. False when it could
    // not be made.
    bool damagedCompanyCopy(const QString& path) {
        if (!CompanyFile::copy(db.dataSource(), path).isEmpty())
            return false;
        QList<qint64> pages;
        qint64 pageSize = 0;
        {
            const auto copy = Connection::sqliteFile(path);
            pageSize = copy->query("PRAGMA page_size").value(0).toLongLong();
            // Each table's own pages and its indexes', which a read may take in its place.
            for (Recordset r = copy->query("SELECT rootpage FROM sqlite_master WHERE tbl_name IN "
                                           "('set_lookup', 'loginuser', 'locktable') AND "
                                           "rootpage > 0");
                 !r.eof(); r.moveNext())
                pages << r.value(0).toLongLong();
        }
        QFile file(path);
        if (pages.size() < 3 || pageSize <= 0 || !file.open(QIODevice::ReadWrite))
            return false;
        for (const qint64 page : std::as_const(pages)) {
            if (!file.seek((page - 1) * pageSize) ||
                file.write(QByteArray(pageSize, '\x5a')) != pageSize)
                return false;
        }
        return file.flush();
    }

    // The main window, started; false when the start-up ended the program.
    bool start() {
        window = std::make_unique<mm_frmmain>();
        return window->startUp();
    }

    TestDatabase db;
    std::unique_ptr<mm_frmmain> window;
};

// The login typed as a user would: user id (empty: as prefilled), password, Enter.
inline Dialogs::Script::FormStep typeLogin(const QString& userId, const QString& password) {
    return [=](QDialog& d) {
        auto* id = d.findChild<QLineEdit*>("Text1");
        auto* pw = d.findChild<QLineEdit*>("Text2");
        QVERIFY(id && pw);
        if (!userId.isEmpty()) {
            id->clear();
            QTest::keyClicks(id, userId);
        }
        QTest::keyClicks(pw, password);
        QTest::keyClick(pw, Qt::Key_Return);
    };
}
