// The desktop's windows on the small screens of an X server of the test's own (640 x 500, or
// the size LEDGER_X11_SCREEN names), under a window manager: each window shown as the desktop
// shows it, and read back from the window manager once it has framed it, lies inside the
// screen with its frame, its scroll bars and every one of its commands (each as Tab scrolls to
// it).
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "desktop/Screens.h"
#include "tests/desktop/ButtonsReached.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RenderPath.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSurface.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;

using buttonsreached::onScreen;
using buttonsreached::rectText;

}  // namespace

class TestX11SmallScreens : public QObject {
    Q_OBJECT

public:
    explicit TestX11SmallScreens(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
        if (m_x.display().isEmpty())
            QSKIP(qPrintable(m_x.error()));
        QVERIFY(m_home.isValid());
        m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
        const QString why = m_desktop->start(kHangMs);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanupTestCase() { m_desktop.reset(); }

    void windowsOnTheScreen_data() {
        QTest::addColumn<QString>("name");
        for (const QString& n : desk::screenNames())
            QTest::newRow(qPrintable(n)) << n;
    }
    void windowsOnTheScreen() {
        QFETCH(QString, name);
        MasterFormFixture fx;
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        std::unique_ptr<QWidget> made(desk::makeScreen(name, nullptr));
        QVERIFY(made);
        QWidget* window = made.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        X11WindowSystem& x = m_desktop->windows();
        const quint32 id = quint32(window->winId());
        const QRect screen = x.screen();
        // Framed by the window manager, and placed again by the program once it knows its
        // frame: the frame comes to rest inside the screen.
        const auto inside = [&] {
            QApplication::processEvents();
            return x.frameOf(id) != x.clientOf(id) && screen.contains(x.frameOf(id));
        };
        QVERIFY2(QTest::qWaitFor(inside, kHangMs),
                 qPrintable(u"the frame at %1 (the window at %3, as the program has it %4 in "
                            u"%5) on the screen %2"_s.arg(
                                rectText(x.frameOf(id)), rectText(screen), rectText(x.clientOf(id)),
                                rectText(window->geometry()), rectText(window->frameGeometry()))));
        // Settled: the same again after the window system's last moves.
        QTest::qWait(100);
        QVERIFY2(inside(), qPrintable(rectText(x.frameOf(id))));
        const QRect client = x.clientOf(id);
        QCOMPARE(onScreen(window), client);
        WindowSurface* surface = WindowSurface::of(window);
        QVERIFY(surface);
        QScrollArea* scroll = surface->scrollArea();
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            if (bar->isVisible())
                QVERIFY2(screen.contains(onScreen(bar)),
                         qPrintable(u"a scroll bar at "_s + rectText(onScreen(bar))));
        const buttonsreached::Reach reach = buttonsreached::buttonsOf(window, *surface, screen);
        QVERIFY(reach.buttons > 0);
        QVERIFY2(reach.unreached.isEmpty(), qPrintable(reach.unreached.join(u", ")));
        if (QStringList{u"ar_frmcust"_s, u"ba_frmDefaultDeposit"_s, u"gl_frmBank"_s,
                        u"so_frmsocrd"_s}
                .contains(name))
            window->grab().save(renderPath(
                u"x11-%1-%2x%3.png"_s.arg(name).arg(screen.width()).arg(screen.height())));
    }

private:
    const OwnXServer& m_x;
    QTemporaryDir m_home;  // the window manager's
    std::unique_ptr<X11Desktop> m_desktop;
};

int main(int argc, char** argv) {
    // The windows on a screen of the size asked for, of an X server started before the
    // application that shows them there; the window manager comes with the first test.
    const QByteArray size = qgetenv("LEDGER_X11_SCREEN").isEmpty() ? QByteArrayLiteral("640x500")
                                                                   : qgetenv("LEDGER_X11_SCREEN");
    OwnXServer x(size + QByteArrayLiteral("x24"));
    if (!x.display().isEmpty()) {
        qputenv("DISPLAY", x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    TestX11SmallScreens test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11smallscreens.moc"
