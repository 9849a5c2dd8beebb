// The staged install tree of the terminal programs: one folder under admodule with handorder,
// its version record as the desktop's add-on table reads it, and the three queue folders for
// the account that runs the programs and its group.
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

    void addOnTableListsHandorder() {
        const QString program = terminalFolder() + u"/handorder"_s;
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        const programinfo::ReadResult r = programinfo::read(program);
        QCOMPARE(r.status, programinfo::ReadStatus::Ok);
        // The desktop's table, on a copy of the folder (it writes veskApp.ini beside them).
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"admodule/terminal"_s));
        QVERIFY(QFile::copy(program, dir.filePath(u"admodule/terminal/handorder"_s)));
        QStringList messages;
        const QList<desk::AddOnRow> rows =
            desk::listAddOnPrograms(dir.filePath(u"admodule"_s), &messages);
        QVERIFY(messages.isEmpty());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].folder, u"terminal"_s);
        QCOMPARE(rows[0].fileName, u"handorder"_s);
        QCOMPARE(rows[0].description, u"Sales Order Terminal"_s);
        QCOMPARE(rows[0].productName, u"40"_s);
        QCOMPARE(rows[0].kind, u"G"_s);
        QCOMPARE(r.info.comments, std::optional<QString>(u"SO"_s));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
