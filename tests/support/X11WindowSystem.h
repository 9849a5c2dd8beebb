#pragma once

// What the window manager and the windows of an X server tell, over a connection of the test's
// own; xdotool, which types and searches on it; and the desktop the programs run on there, with
// its window manager.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

class X11WindowSystem {
public:
    explicit X11WindowSystem(const QString& display)
        : m_c(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~X11WindowSystem() { xcb_disconnect(m_c); }
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    bool connected() const { return !xcb_connection_has_error(m_c); }

    // A window manager runs: it names its check window on the root window.
    bool managed() { return property(root(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW); }

    // The window manager's close of a window, as its title bar's close button asks for it.
    void askToClose(quint32 window) {
        // From a pager or the user's own tool (2).
        send(root(), window, atom("_NET_CLOSE_WINDOW"), XCB_CURRENT_TIME, 2,
             XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

    // The program's close of its window w as a window manager passes it on: WM_DELETE_WINDOW,
    // sent to w itself (on a display without a window manager).
    void askToDelete(quint32 w) {
        send(w, w, atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME,
             XCB_EVENT_MASK_NO_EVENT);
    }

    // The shown windows of the process pid (by their _NET_WM_PID) among the root window's
    // children: its top-level windows on a display without a window manager.
    QList<quint32> shownWindowsOf(qint64 pid) {
        QList<quint32> out;
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root()), nullptr), &free);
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

    // The window w is kept above (WM_TRANSIENT_FOR); 0 when none.
    quint32 transientFor(quint32 w) {
        return property(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    }

    // The windows the window manager manages, from the bottom of its stacking order to the top
    // (_NET_CLIENT_LIST_STACKING).
    QList<quint32> stacking() {
        return properties(root(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 1024);
    }

    // The screen's whole area.
    QRect screen() { return geometryOf(root()); }
    // The window's own area on the screen, without the frame the window manager puts round it.
    QRect clientOf(quint32 window) {
        const QRect g = geometryOf(window);
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
            xcb_translate_coordinates_reply(
                m_c, xcb_translate_coordinates(m_c, window, root(), 0, 0), nullptr),
            &free);
        return at ? QRect(at->dst_x, at->dst_y, g.width(), g.height()) : QRect();
    }
    // The window with its frame: the window manager's window round it that lies on the root
    // window; the window itself while it has no frame yet.
    QRect frameOf(quint32 window) {
        xcb_window_t top = window;
        for (;;) {
            const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
                xcb_query_tree_reply(m_c, xcb_query_tree(m_c, top), nullptr), &free);
            if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root)
                break;
            top = tree->parent;
        }
        return geometryOf(top);
    }

private:
    xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    xcb_atom_t atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name),
                                  nullptr),
            &free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // A client message about window, of two values, to target.
    void send(xcb_window_t target, xcb_window_t window, xcb_atom_t type, quint32 first,
              quint32 second, uint32_t mask) {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = type;
        e.data.data32[0] = first;
        e.data.data32[1] = second;
        xcb_send_event(m_c, 0, target, mask, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }
    bool isShown(xcb_window_t w) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> a(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr),
            &free);
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The first 32-bit value of a property of w; 0 when w has none of that type.
    quint32 property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
        return properties(w, name, type, 1).value(0);
    }
    // The first count 32-bit values of a property of w; none when w has none of that type.
    QList<quint32> properties(xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint32_t count) {
        QList<quint32> values;
        if (name == XCB_ATOM_NONE)
            return values;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, name, type, 0, count), nullptr),
            &free);
        if (!r || r->type != type || r->format != 32)
            return values;
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
            values.append(v[i]);
        return values;
    }
    // Its place in its parent and its size, its border included.
    QRect geometryOf(xcb_window_t w) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr), &free);
        if (!g)
            return {};
        const int border = 2 * g->border_width;
        return {g->x, g->y, g->width + border, g->height + border};
    }

    xcb_connection_t* m_c;
};

// xdotool with the environment given (its DISPLAY the test's server); false when it failed or
// did not finish within waitMs.
inline bool xdotool(const QProcessEnvironment& env, const QStringList& args, QString* out,
                    int waitMs) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The windows of the process pid whose title matches the pattern (a regular expression), shown
// ones only or hidden ones (minimised) too, as xdotool lists them; none when it failed or did not
// finish within waitMs.
inline QStringList windowsNamed(const QProcessEnvironment& env, qint64 pid, const QString& title,
                                int waitMs, bool shownOnly) {
    // Every condition, not any (xdotool's default, which lists all the process's windows).
    QStringList args = {QStringLiteral("search"), QStringLiteral("--all")};
    if (shownOnly)
        args << QStringLiteral("--onlyvisible");
    args << QStringLiteral("--pid") << QString::number(pid) << QStringLiteral("--name") << title;
    QString out;
    if (!xdotool(env, args, &out, waitMs))
        return {};
    QStringList windows;
    for (const QString& w : out.split(u'\n', Qt::SkipEmptyParts))
        windows << w.trimmed();
    return windows;
}

inline QStringList shownWindowsNamed(const QProcessEnvironment& env, qint64 pid,
                                     const QString& title, int waitMs) {
    return windowsNamed(env, pid, title, waitMs, true);
}

// The desktop the programs are started on: the display with a window manager (openbox) of the
// test's own, and the programs' environment, with a home of their own (home, made here). The
// window manager ends with this object.
class X11Desktop {
public:
    X11Desktop(const QString& display, const QString& home) : m_windows(display) {
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "LEDGER_STAGE_DIR"})
            m_env.remove(QLatin1String(name));
        m_env.insert(QStringLiteral("HOME"), home);
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        m_env.insert(QStringLiteral("DISPLAY"), display);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_home = home;
    }
    ~X11Desktop() {
        if (m_wm.state() == QProcess::NotRunning)
            return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(10000))
            m_wm.kill();
        m_wm.waitForFinished();
    }
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The home made and the window manager running on the display, xdotool at hand; the reason
    // when not.
    QString start(int waitMs) {
        for (const char* tool : {"openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QLatin1String(tool) +
                       QStringLiteral(" is not installed (scripts/install-deps)");
        for (const char* sub : {"config", "cache", "data", "runtime"})
            if (!QDir().mkpath(m_home + u'/' + QLatin1String(sub)))
                return QStringLiteral("no home folder at ") + m_home;
        if (!QFile::setPermissions(m_home + QStringLiteral("/runtime"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("the runtime folder cannot be made private");
        if (!m_windows.connected())
            return QStringLiteral("no connection to the display");
        m_wm.setProcessEnvironment(m_env);
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_wm.waitForStarted(waitMs))
            return m_wm.errorString();
        if (!QTest::qWaitFor([&] { return m_windows.managed(); }, waitMs))
            return QStringLiteral("the window manager did not take the display");
        return {};
    }

    const QProcessEnvironment& environment() const { return m_env; }
    X11WindowSystem& windows() { return m_windows; }

private:
    X11WindowSystem m_windows;
    QProcessEnvironment m_env;
    QString m_home;
    QProcess m_wm;
};
