#pragma once

#include <QObject>

class QComboBox;
class QWidget;

// Enter in the report forms' controls moves the focus on as Tab does; the key itself is passed
// on to the control unchanged.
namespace report {

class EnterMovesOn : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Installs one filter (a child of owner) on each control given.
    static void install(QObject* owner, std::initializer_list<QWidget*> controls);
    // Enter in one of the lists while it is open goes to the list first, which takes the entry
    // it stands on and closes; then the focus moves on from the list's box, as Enter does in a
    // closed list.
    static void installOnOpenLists(QObject* owner, std::initializer_list<QComboBox*> lists);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace report
