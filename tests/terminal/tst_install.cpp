// The staged install tree of the terminal programs: one folder under admodule with handorder and
// radiolink, their version records as the desktop's add-on table reads them, and the three queue
// folders for the account that runs the programs and its group.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base/ProgramInfo.h"
#include "desktop/ProgramTables.h"

using namespace Qt::StringLiterals;

class TestInstall : public QObject {
    Q_OBJECT

private:
    QString terminalFolder() const {
        return qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/admodule/terminal"_s;
    }

private slots:
    void queueFolders_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("ordqueue") << u"ordqueue"_s;
        QTest::newRow("ordsaved") << u"ordsaved"_s;
        QTest::newRow("ordvoid") << u"ordvoid"_s;
    }
    void queueFolders() {
        QFETCH(QString, folder);
        const QFileInfo info(terminalFolder() + u'/' + folder);
        QVERIFY2(info.isDir(), qPrintable(info.filePath()));
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(info.permissions() & all, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::WriteGroup |
                                               QFile::ExeGroup);
    }

    void addOnTableLists_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // The product name is the add-on's right id (handorder checks its own right under it):
        // it begins with a letter, so it never meets a desktop right's number.
        QTest::addColumn<QString>("productName");
        QTest::newRow("handorder") << u"handorder"_s << u"Sales Order Terminal"_s << u"handorder"_s;
        QTest::newRow("radiolink") << u"radiolink"_s << u"RF Terminal Host"_s << u"radiolink"_s;
    }
    void addOnTableLists() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, productName);
        const QString program = terminalFolder() + u'/' + name;
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        const programinfo::ReadResult r = programinfo::read(program);
        QCOMPARE(r.status, programinfo::ReadStatus::Ok);
        // The desktop's table, on a copy of the folder (it writes veskApp.ini beside them).
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"admodule/terminal"_s));
        QVERIFY(QFile::copy(program, dir.filePath(u"admodule/terminal/"_s + name)));
        QStringList messages;
        const QList<desk::AddOnRow> rows =
            desk::listAddOnPrograms(dir.filePath(u"admodule"_s), &messages);
        QVERIFY(messages.isEmpty());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].folder, u"terminal"_s);
        QCOMPARE(rows[0].fileName, name);
        QCOMPARE(rows[0].description, description);
        QCOMPARE(rows[0].productName, productName);
        QVERIFY(rows[0].productName.front().isLetter());
        QVERIFY(rows[0].productName.size() <= 10);
        QCOMPARE(rows[0].kind, u"G"_s);
        QCOMPARE(r.info.comments, std::optional<QString>(u"SO"_s));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
