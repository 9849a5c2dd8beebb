// Linked into the test build of the update program: once its window is up, presses its update
// button as a user would, takes every message box as read, prints their texts on its standard
// output, one a line, and ends the program.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "ui/Dialogs.h"

namespace {

void pressUpdateWhenShown() {
    // For the program's whole run: no box is shown, each Ok box answers itself.
    static Dialogs::Script* const script = [] {
        auto* s = new Dialogs::Script;
        s->acknowledgeOkBoxes();
        return s;
    }();
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* update = window->findChild<QPushButton*>(QStringLiteral("Command1"))) {
                update->click();
                break;
            }
        }
        for (const QString& text : script->messages())
            std::printf("%s\n", text.toLocal8Bit().constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(pressUpdateWhenShown)
