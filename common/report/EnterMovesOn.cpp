/*
 * Two event filters turn an Enter key press into a Tab sent through Module1::sendTabKey. The one
 * on ordinary controls sends the Tab and lets the key through; the one on the views of combo boxes
 * delivers the key to the view first and then consumes it.
 */
#include "common/report/EnterMovesOn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>
#include <utility>

#include "common/Module1.h"

namespace report {

namespace {

bool isEnter(QEvent* event) {
    // The type is checked before the cast, which is valid for key events alone.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class OpenListEnter : public QObject {
public:
    OpenListEnter(QObject* owner, std::initializer_list<QComboBox*> lists) : QObject(owner) {
        for (QComboBox* list : lists) {
            // The view is the one the box has now; a view set on the box later would not be
            // watched.
            m_boxes.append({list->view(), list});
            list->view()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnter(event))
            return false;
        for (const auto& [view, box] : std::as_const(m_boxes)) {
            if (view != watched)
                continue;
            // The list's own handling runs now, so that the entry is taken before the focus
            // moves; a list that stays open (no entry chosen) keeps it.
            view->removeEventFilter(this);
            // The filter is off during this call, since sendEvent would otherwise enter it again
            // without end.
            QCoreApplication::sendEvent(view, event);
            view->installEventFilter(this);
            if (box->hasFocus())
                Module1::sendTabKey(box);
            // The view has already had the key; returning false would deliver it a second time.
            return true;
        }
        return false;
    }

private:
    QList<std::pair<QObject*, QComboBox*>> m_boxes;
};

}  // namespace

void EnterMovesOn::install(QObject* owner, std::initializer_list<QWidget*> controls) {
    auto* filter = new EnterMovesOn(owner);
    for (QWidget* w : controls)
        w->installEventFilter(filter);
}

void EnterMovesOn::installOnOpenLists(QObject* owner, std::initializer_list<QComboBox*> lists) {
    new OpenListEnter(owner, lists);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event))
        Module1::sendTabKey(static_cast<QWidget*>(watched));
    return false;
}

}  // namespace report
