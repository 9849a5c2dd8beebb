// The remote order program as a user meets it on an X11 desktop: started from a copy of the
// program folder on a copy of the sample company, on an X server and under a window manager of
// the test's own. Its first box (nobody signed in at the computer) and its window show in the
// middle of the screen, and the box's OK ends the program; the print form it shows with its
// window lies above the window.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/Connection.h"
#include "base/Workstation.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/StagedInstallation.h"
#include "tests/support/X11WindowSystem.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 60000;

}  // namespace

class TestX11Terminal : public QObject {
    Q_OBJECT

public:
    explicit TestX11Terminal(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanup();

    void shownInTheMiddle_data();
    void shownInTheMiddle();

private:
    bool xdo(const QStringList& args, QString* out = nullptr) {
        return xdotool(m_desktop->environment(), args, out, kHangMs);
    }
    // The first shown window of the program whose title matches, once the window manager has
    // framed it; 0 when none came.
    quint32 framedWindow(const QString& title);
    // The window made the active one, which takes the keys; false when it did not become it.
    bool activate(quint32 window) {
        return QTest::qWaitFor(
            [&] {
                QString active;
                xdo({u"getactivewindow"_s}, &active);
                if (active.trimmed().toUInt() == window)
                    return true;
                xdo({u"windowactivate"_s, QString::number(window)});
                return false;
            },
            kHangMs);
    }
    // The window's frame lies in the middle of the screen: off it by no more than the frame
    // adds round the window (the program places it before the window manager frames it).
    void verifyInTheMiddle(quint32 window);
    // The print form the window shows as it starts lies above the window, which stays the
    // active one.
    void verifyPrintFormAbove(quint32 window);

    const OwnXServer& m_x;
    QTemporaryDir m_dir;
    staged::Installation m_copy;
    std::unique_ptr<X11Desktop> m_desktop;
    QProcess m_program;
};

quint32 TestX11Terminal::framedWindow(const QString& title) {
    quint32 found = 0;
    (void)QTest::qWaitFor(
        [&] {
            const quint32 w =
                shownWindowsNamed(m_desktop->environment(), m_program.processId(), title, kHangMs)
                    .value(0)
                    .toUInt();
            X11WindowSystem& ws = m_desktop->windows();
            if (w != 0 && ws.frameOf(w) != ws.clientOf(w))
                found = w;
            return found != 0 || m_program.state() == QProcess::NotRunning;
        },
        kHangMs);
    return found;
}

void TestX11Terminal::verifyInTheMiddle(quint32 window) {
    X11WindowSystem& ws = m_desktop->windows();
    const QRect screen = ws.screen();
    const QRect frame = ws.frameOf(window);
    const QRect client = ws.clientOf(window);
    const QSize decoration = frame.size() - client.size();
    const QPoint off = frame.center() - screen.center();
    const QString at = u"%1x%2 framed at %3,%4 on a screen of %5x%6"_s.arg(frame.width())
                           .arg(frame.height())
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(screen.width())
                           .arg(screen.height());
    QVERIFY2(screen.contains(frame), qPrintable(at));
    QVERIFY2(qAbs(off.x()) <= decoration.width() + 1 && qAbs(off.y()) <= decoration.height() + 1,
             qPrintable(at));
}

void TestX11Terminal::verifyPrintFormAbove(quint32 window) {
    const quint32 form = framedWindow(u"^ Remote Sales Order / Picking Sheet Print$"_s);
    QVERIFY2(form != 0, "no print form");
    X11WindowSystem& ws = m_desktop->windows();
    const auto above = [&] {
        const QList<quint32> stacking = ws.stacking();
        return stacking.indexOf(form) > stacking.indexOf(window) && stacking.indexOf(window) >= 0;
    };
    const auto order = [&] {
        QStringList ids;
        for (quint32 w : ws.stacking())
            ids << (w == form ? u"form"_s : w == window ? u"window"_s : QString::number(w));
        return u"stacked from the bottom: "_s + ids.join(u", "_s);
    };
    QVERIFY2(QTest::qWaitFor(above, kHangMs), qPrintable(order()));
    // Raised, not made the active window: the keys still go to the window.
    QString active;
    QVERIFY(xdo({u"getactivewindow"_s}, &active));
    QCOMPARE(active.trimmed().toUInt(), window);
}

void TestX11Terminal::initTestCase() {
    if (!OwnXServer::installed())
        QSKIP("Xvfb is not installed: no X server to show the windows on");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(u"the X server did not start: "_s + m_x.error()));
    QVERIFY(m_dir.isValid());
    m_copy = staged::Installation(m_dir.filePath(u"copy"_s));
    const QString made = m_copy.make();
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_dir.filePath(u"home"_s));
    const QString desktop = m_desktop->start(kHangMs);
    QVERIFY2(desktop.isEmpty(), qPrintable(desktop));
}

void TestX11Terminal::cleanup() {
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

void TestX11Terminal::shownInTheMiddle_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("title");
    // The box's text wraps when it is shown, which leaves it narrower than it was placed at.
    QTest::newRow("nobody signed in: its box") << false << u"^USER RIGHT$"_s;
    QTest::newRow("signed in: its window") << true << u"^Sales Order Terminal"_s;
}

void TestX11Terminal::shownInTheMiddle() {
    QFETCH(bool, signedIn);
    QFETCH(QString, title);
    {
        const auto db = Connection::forDataSource(m_copy.company);
        db->execute(u"DELETE FROM loginuser WHERE computername = ?"_s, {Workstation::name()});
        if (signedIn)
            db->execute(u"INSERT INTO loginuser (computername, userid) VALUES (?, 'ADMIN')"_s,
                        {Workstation::name()});
    }
    const QString folder = m_copy.program + u"/admodule/terminal"_s;
    m_program.setProcessEnvironment(m_desktop->environment());
    m_program.setWorkingDirectory(folder);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(folder + u"/handorder"_s, QStringList());
    QVERIFY2(m_program.waitForStarted(kHangMs), qPrintable(m_program.errorString()));

    const quint32 window = framedWindow(title);
    QVERIFY2(window != 0, qPrintable(u"no window titled "_s + title));
    verifyInTheMiddle(window);
    if (QTest::currentTestFailed())
        return;
    if (signedIn) {
        verifyPrintFormAbove(window);
        return;
    }
    // The box's OK, pressed by the keyboard, ends the program.
    QVERIFY2(activate(window), "the box did not become the active window");
    QVERIFY(xdo({u"key"_s, u"--clearmodifiers"_s, u"Return"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return m_program.state() == QProcess::NotRunning; }, kHangMs),
             "the program went on after its box");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
}

int main(int argc, char** argv) {
    // The program's windows on an X server of the test's own.
    OwnXServer x;
    QCoreApplication app(argc, argv);
    TestX11Terminal test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11terminal.moc"
