#include "common/report/EnterMovesOn.h"

#include <QKeyEvent>
#include <QWidget>

#include "common/Module1.h"

namespace report {

void EnterMovesOn::install(QObject* owner, std::initializer_list<QWidget*> controls) {
    auto* filter = new EnterMovesOn(owner);
    for (QWidget* w : controls)
        w->installEventFilter(filter);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Module1::sendTabKey(static_cast<QWidget*>(watched));
    }
    return false;
}

}  // namespace report
