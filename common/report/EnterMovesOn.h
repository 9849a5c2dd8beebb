#pragma once

#include <QObject>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace report
