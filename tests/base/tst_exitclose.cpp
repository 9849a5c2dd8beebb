#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A connection closed at any time leaves the heap whole, after main too: a program whose
// connection a static object closes at its end (EXITCLOSE_PATH) writes, reads and closes then,
// and ends as it should, also under valgrind's watch of every read and write of the heap.
class TestExitClose : public QObject {
    Q_OBJECT

private slots:
    void closedAfterMain_data();
    void closedAfterMain();
};

void TestExitClose::closedAfterMain_data() {
    QTest::addColumn<bool>("valgrind");
    QTest::newRow("as it is") << false;
    QTest::newRow("under valgrind") << true;
}

void TestExitClose::closedAfterMain() {
    QFETCH(bool, valgrind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString db = dir.filePath(u"company.tdb"_s);
    QString program = QStringLiteral(EXITCLOSE_PATH);
    QStringList arguments{db};
    if (valgrind) {
        const QString found = QStandardPaths::findExecutable(u"valgrind"_s);
        if (found.isEmpty())
            QSKIP("valgrind is not installed here (Debian's package valgrind brings it).");
        // Every error valgrind finds ends the program with its own code.
        arguments = QStringList{u"--error-exitcode=99"_s, u"--leak-check=no"_s,
                                u"--track-origins=no"_s, u"-q"_s, program} +
                    arguments;
        program = found;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    QVERIFY2(p.waitForFinished(240000), "the program did not end");
    const QString output = QString::fromLocal8Bit(p.readAll());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1:\n").arg(p.exitCode()) + output));
}

QTEST_MAIN(TestExitClose)
#include "tst_exitclose.moc"
