#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base/ProcessLauncher.h"
#include "base/Workstation.h"

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startFailsWithText_data();
    void startFailsWithText();
    void startsProgram();
    void argumentsReachProgramLiterally_data();
    void argumentsReachProgramLiterally();

    void workstationNameOfHost_data();
    void workstationNameOfHost();
    void workstationNameOfThisComputer();

private:
    QTemporaryDir m_dir;
};

void TestProcess::initTestCase() {
    QVERIFY(m_dir.isValid());
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a program\n");
    text.close();
    // Executable bits on bytes the system cannot run.
    QFile junk(m_dir.filePath("araged"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(
        QByteArray("\x7f"
                   "ELF garbage",
                   12));
    junk.close();
    QVERIFY(junk.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner));
}

void TestProcess::startFailsWithText_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("missing file") << m_dir.filePath("dbmender") << ProcessLauncher::kFileNotFound;
    QTest::newRow("empty path") << QString() << ProcessLauncher::kFileNotFound;
    QTest::newRow("folder") << m_dir.path() << ProcessLauncher::kFileAccessError;
    QTest::newRow("not executable")
        << m_dir.filePath("notes.txt") << ProcessLauncher::kFileAccessError;
    QTest::newRow("executable the system cannot run")
        << m_dir.filePath("araged") << ProcessLauncher::kFileAccessError;
}

void TestProcess::startFailsWithText() {
    QFETCH(QString, program);
    QFETCH(int, errorNumber);
    const LaunchResult r = ProcessLauncher::start(program);
    QVERIFY(!r.ok);
    QCOMPARE(r.errorNumber, errorNumber);
    QVERIFY(!r.text.isEmpty());
    QVERIFY(r.text.contains(program));
    QCOMPARE(r.pid, 0);
}

void TestProcess::startsProgram() {
    const LaunchResult r = ProcessLauncher::start("/bin/true");
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(r.errorNumber, 0);
    QVERIFY(r.text.isEmpty());
    QVERIFY(r.pid > 0);
}

void TestProcess::argumentsReachProgramLiterally_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("command separator") << ";rm -rf x";
    QTest::newRow("substitution") << "$(touch y)`touch z`";
    QTest::newRow("pipes and redirection") << "a|b>c<d&&e";
    QTest::newRow("quotes and blanks") << "it's \"quoted\" *";
    QTest::newRow("variable") << "$HOME";
}

void TestProcess::argumentsReachProgramLiterally() {
    QFETCH(QString, fileName);
    const QTemporaryDir rowDir(m_dir.filePath("row-XXXXXX"));
    QVERIFY(rowDir.isValid());
    const QDir dir(rowDir.path());
    const QString target = dir.filePath(fileName);
    const LaunchResult r = ProcessLauncher::start("/usr/bin/touch", {target});
    QVERIFY2(r.ok, qPrintable(r.text));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(target), 10000);
    // Nothing but that one file: no shell split or ran anything.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileName});
}

void TestProcess::workstationNameOfHost_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short name") << "till-3"
                                << "TILL-3";
    QTest::newRow("domain dropped") << "office7.example.com"
                                    << "OFFICE7";
    QTest::newRow("cut to 15") << "warehouse-terminal-12"
                               << "WAREHOUSE-TERMI";
    QTest::newRow("cut after the domain is dropped") << "averyveryverylongname.lan"
                                                     << "AVERYVERYVERYLO";
    QTest::newRow("empty") << ""
                           << "LOCALHOST";
    QTest::newRow("only a domain") << ".lan"
                                   << "LOCALHOST";
}

void TestProcess::workstationNameOfHost() {
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(Workstation::fromHostName(host), expected);
}

void TestProcess::workstationNameOfThisComputer() {
    const QString name = Workstation::name();
    QVERIFY(!name.isEmpty());
    QVERIFY(name.size() <= Workstation::kMaxNameLength);
    QCOMPARE(name, name.toUpper());
    QVERIFY(!name.contains(u'.'));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
