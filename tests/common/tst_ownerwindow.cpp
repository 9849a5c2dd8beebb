#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include "base/IniFile.h"
#include "common/OwnerWindow.h"
#include "tests/common/ReportFixture.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/X11WindowSystem.h"

namespace {

constexpr char kProgram[] = "custlist";

}  // namespace

// A report program started from the desktop keeps its window above the desktop's main window:
// on a real X server, its form is the transient of the main window the desktop named.
class TestOwnerWindow : public QObject {
    Q_OBJECT

public:
    explicit TestOwnerWindow(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase() {
        if (!OwnXServer::installed())
            QSKIP("Xvfb is not installed: no X server to show the windows on");
        QVERIFY2(!m_x.display().isEmpty(), qPrintable(m_x.error()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        if (TestDatabase::onServer())
            QSKIP("the report program reads the installation's company database file");
    }

    void reportFormIsTheMainWindowsTransient() {
        ReportFixture fx;
        QMainWindow main;
        QProcess run;
        quint32 form = 0;
        startReport(fx, main, run, form);
        if (QTest::currentTestFailed())
            return;
        X11WindowSystem x(m_x.display());
        QCOMPARE(x.transientFor(form), quint32(main.winId()));
        endReport(fx, run);
    }

    // Closing the form ends the program although the form is another program's window's
    // transient, and its Running key is emptied: the desktop starts it again when it is chosen.
    void reportProgramEndsWithItsForm() {
        ReportFixture fx;
        QMainWindow main;
        QProcess run;
        quint32 form = 0;
        startReport(fx, main, run, form);
        if (QTest::currentTestFailed())
            return;
        X11WindowSystem x(m_x.display());
        x.askToDelete(form);
        const bool ended = run.waitForFinished(60000);
        if (!ended)
            endReport(fx, run);
        QVERIFY2(ended, "the report program went on after its form was closed");
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(IniFile::read(fx.rptIniPath(), "Running", kProgram), QString());
    }

private:
    // The staged report program started as the desktop starts it, the test's shown main window
    // named as its owner; form: its one shown window.
    void startReport(ReportFixture& fx, QMainWindow& main, QProcess& run, quint32& form) {
        fx.logIn("JANE", "ADMIN");
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        QVERIFY(fx.installReport(stage + "/Reports/" + kProgram, QString::fromLatin1(kProgram)));
        fx.writeHandOffFile({kProgram});

        main.setWindowTitle(QStringLiteral("desktop"));
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        report::nameOwnerWindow();
        QCOMPARE(qgetenv(report::kOwnerWindowVariable), QByteArray::number(quint64(main.winId())));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(fx.reportsFolder + u'/' + QString::fromLatin1(kProgram));
        QVERIFY(run.waitForStarted());

        X11WindowSystem x(m_x.display());
        QVERIFY(x.connected());
        QList<quint32> windows;
        // Its form is shown once the program is up; the deadline only catches a hang.
        const bool shown = QTest::qWaitFor(
            [&] {
                windows = x.shownWindowsOf(run.processId());
                return !windows.isEmpty() || run.state() == QProcess::NotRunning;
            },
            60000);
        if (!shown || windows.size() != 1)
            endReport(fx, run);
        QVERIFY2(shown, "the report program showed no window");
        QCOMPARE(windows.size(), 1);
        form = windows.front();
    }

    // Let go of it as the desktop does; killed only when it does not end.
    static void endReport(ReportFixture& fx, QProcess& run) {
        IniFile::write(fx.rptIniPath(), "Running", kProgram, QString());
        if (!run.waitForFinished(60000))
            run.kill();
        run.waitForFinished();
    }

    const OwnXServer& m_x;
};

int main(int argc, char** argv) {
    // The test's windows and the report program's on an X server of the test's own, whatever
    // platform the test run names.
    OwnXServer x;
    if (!x.display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", x.display().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestOwnerWindow test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ownerwindow.moc"
