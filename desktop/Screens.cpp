#include "desktop/Screens.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/Rights.h"
#include "ui/Dialogs.h"

namespace desk {

namespace {

struct Registry {
    QHash<QString, ScreenFactory> factories;
    QHash<QString, QPointer<QWidget>> open;
};

// The forms built so far; each later screen adds its line here.
void addBuiltIns(Registry& r) {
    r.factories.insert(QStringLiteral("mm_frmcalendar"),
                       [](QWidget* owner) { return new mm_frmcalendar(owner); });
}

// Screens that check their own right when they open, so every menu entry and panel button
// that shows them is held to it (the options change the company's defaults and this
// workstation's settings).
struct OwnRight {
    const char* screen;
    int right;
    const char* action;
};
constexpr OwnRight kOwnRights[] = {
    {"mm_SystemDefault", 49, "EDIT"},
    {"mm_workstationSetup", 50, "EDIT"},
};

bool rightGranted(const QString& name) {
    for (const OwnRight& r : kOwnRights) {
        if (name == QLatin1String(r.screen))
            return Module1::checkUserRight(r.right, QString::fromLatin1(r.action));
    }
    return true;
}

Registry& registry() {
    static Registry r = [] {
        Registry built;
        addBuiltIns(built);
        return built;
    }();
    return r;
}

void handOver(QWidget* screen, const ScreenArgument& argument) {
    if (!argument.method)
        return;
    bool done = false;
    if (argument.value.typeId() == QMetaType::Int)
        done = QMetaObject::invokeMethod(screen, argument.method, Qt::DirectConnection,
                                         Q_ARG(int, argument.value.toInt()));
    else
        done = QMetaObject::invokeMethod(screen, argument.method, Qt::DirectConnection,
                                         Q_ARG(QString, argument.value.toString()));
    if (!done)
        throw std::runtime_error(QStringLiteral("%1 takes no %2")
                                     .arg(screen->objectName(), QLatin1String(argument.method))
                                     .toStdString());
}

}  // namespace

void registerScreen(const QString& name, ScreenFactory factory) {
    registry().factories.insert(name, std::move(factory));
}

bool hasScreen(const QString& name) {
    return registry().factories.contains(name);
}

void resetScreens() {
    Registry& r = registry();
    for (const QPointer<QWidget>& w : std::as_const(r.open))
        delete w.data();
    r = Registry{};
    addBuiltIns(r);
}

QWidget* openScreen(const QString& name) {
    return registry().open.value(name).data();
}

QWidget* showScreen(const QString& name, QWidget* owner, const ScreenArgument& argument,
                    bool keepState) {
    if (!rightGranted(name))
        return nullptr;
    Registry& r = registry();
    QWidget* screen = r.open.value(name).data();
    if (!screen) {
        const auto factory = r.factories.constFind(name);
        if (factory == r.factories.cend()) {
            Dialogs::message(name + QStringLiteral(": not built yet."),
                             QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                             MsgButtons::Ok, MsgAnswer::Ok);
            return nullptr;
        }
        screen = (*factory)(owner);
        if (screen->objectName().isEmpty())
            screen->setObjectName(name);
        // A top-level window of its own that goes away when closed, so the next command makes
        // a fresh one.
        screen->setWindowFlag(Qt::Window, true);
        screen->setAttribute(Qt::WA_DeleteOnClose, true);
        r.open.insert(name, screen);
    }
    handOver(screen, argument);
    Qt::WindowStates state = screen->windowState() & ~Qt::WindowMinimized;
    if (!keepState)
        state = Qt::WindowNoState;
    screen->setWindowState(state);
    screen->show();
    // Only a window system raises windows; the offscreen platform of the tests has none.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        screen->raise();
        screen->activateWindow();
    }
    return screen;
}

}  // namespace desk
