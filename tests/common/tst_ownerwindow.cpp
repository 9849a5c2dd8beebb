#include <xcb/xcb.h>
#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <memory>

#include "base/IniFile.h"
#include "common/OwnerWindow.h"
#include "tests/common/ReportFixture.h"
#include "tests/support/OwnXServer.h"

namespace {

constexpr char kProgram[] = "custlist";

// What the window system holds of the windows, read over a connection of the test's own.
class WindowSystem {
public:
    explicit WindowSystem(const QString& display)
        : m_c(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~WindowSystem() { xcb_disconnect(m_c); }
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    bool connected() const { return !xcb_connection_has_error(m_c); }

    // The shown top-level windows of the process pid (by their _NET_WM_PID).
    QList<xcb_window_t> shownWindowsOf(qint64 pid) {
        QList<xcb_window_t> out;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root), nullptr), &free);
        if (!tree)
            return out;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t w = children[i];
            if (isShown(w) && property(w, pidAtom, XCB_ATOM_CARDINAL) == quint32(pid))
                out << w;
        }
        return out;
    }

    // A window manager's close of w: WM_DELETE_WINDOW, which the program's windows take.
    void askToClose(xcb_window_t w) {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

    // The window w is kept above (WM_TRANSIENT_FOR); 0 when none.
    xcb_window_t transientFor(xcb_window_t w) {
        return property(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    }

private:
    bool isShown(xcb_window_t w) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> a(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr),
            &free);
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    xcb_atom_t atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 1, uint16_t(strlen(name)), name),
                                  nullptr),
            &free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The first 32-bit value of a property of w; 0 when w has none of that type.
    quint32 property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
        if (name == XCB_ATOM_NONE)
            return 0;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, name, type, 0, 1), nullptr),
            &free);
        if (!r || r->type != type || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
            return 0;
        return *static_cast<const quint32*>(xcb_get_property_value(r.get()));
    }

    xcb_connection_t* m_c;
};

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
        xcb_window_t form = 0;
        startReport(fx, main, run, form);
        if (QTest::currentTestFailed())
            return;
        WindowSystem x(m_x.display());
        QCOMPARE(x.transientFor(form), xcb_window_t(main.winId()));
        endReport(fx, run);
    }

    // Closing the form ends the program although the form is another program's window's
    // transient, and its Running key is emptied: the desktop starts it again when it is chosen.
    void reportProgramEndsWithItsForm() {
        ReportFixture fx;
        QMainWindow main;
        QProcess run;
        xcb_window_t form = 0;
        startReport(fx, main, run, form);
        if (QTest::currentTestFailed())
            return;
        WindowSystem x(m_x.display());
        x.askToClose(form);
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
    void startReport(ReportFixture& fx, QMainWindow& main, QProcess& run, xcb_window_t& form) {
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

        WindowSystem x(m_x.display());
        QVERIFY(x.connected());
        QList<xcb_window_t> windows;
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
