#include "ui/Focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace Focus {

namespace {

constexpr char kEnterProperty[] = "ledger_enterMovesOn";
constexpr char kSavedPalette[] = "ledger_unhighlightedPalette";
constexpr char kOwnPalette[] = "ledger_hadOwnPalette";

// QWidget::focusNextPrevChild is protected; a member pointer taken in a subclass may call it
// on any widget, and the window's own override still decides.
struct FocusAccess : QWidget {
    static bool move(QWidget* widget, bool forward) {
        return (widget->*(&FocusAccess::focusNextPrevChild))(forward);
    }
};

bool moveFocus(QWidget* from, bool forward) {
    if (!from)
        from = QApplication::focusWidget();
    if (!from)
        return false;
    return FocusAccess::move(from, forward);
}

QLineEdit* lineEditOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

// The control that Enter moves on from: an entry control, or the line edit inside one.
bool isEntryControl(QObject* object) {
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
        qobject_cast<QComboBox*>(object) || qobject_cast<QCheckBox*>(object) ||
        qobject_cast<QRadioButton*>(object))
        return true;
    return false;
}

bool highlightsOnFocus(QObject* object) {
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
           (qobject_cast<QComboBox*>(object) && static_cast<QComboBox*>(object)->isEditable());
}

bool enterMovesOnFor(QObject* object) {
    // The line edit inside a spin or combo box follows its box.
    for (QObject* o = object; o; o = o->parent()) {
        if (o != object && !(qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o)))
            break;
        const QVariant v = o->property(kEnterProperty);
        if (v.isValid())
            return v.toBool();
    }
    return true;
}

// A button's access key (Alt with its underlined letter) presses it as a click does: the focus
// comes to the button first, so that the box it leaves runs its leave handling (a date written
// out, a code checked) before the command reads the box. The press follows once that handling,
// and what it queued, has run, and only while the button still has the focus: a leave handling
// that refused (its message shown, the focus back in its box) stops the press, as it stops a
// click. True when the key was taken so; false leaves it to the button (it presses without the
// focus: a button that takes none, one that has it, a window without a focused control).
bool pressByAccessKey(QPushButton* button, const QShortcutEvent& key) {
    QWidget* focused = QApplication::focusWidget();
    if (key.isAmbiguous() || !button->isEnabled() || button->focusPolicy() == Qt::NoFocus ||
        !focused || focused == button || focused->window() != button->window())
        return false;
    button->setFocus(Qt::ShortcutFocusReason);
    if (!button->hasFocus())
        return true;
    QPointer<QPushButton> pressed(button);
    QTimer::singleShot(0, button, [pressed] {
        if (pressed && pressed->isEnabled() && pressed->isVisible() && pressed->hasFocus())
            pressed->animateClick();
    });
    return true;
}

class FormFilter final : public QObject {
public:
    static constexpr char kName[] = "ledger_focusFilter";

    FormFilter(QWidget* form, Behaviours behaviours) : QObject(form), m_behaviours(behaviours) {
        setObjectName(QLatin1String(kName));
        watch(form);
    }

    void add(Behaviours behaviours) { m_behaviours |= behaviours; }

    void watch(QObject* object) {
        if (object == this)
            return;
        object->installEventFilter(this);
        for (QObject* child : object->children())
            watch(child);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ChildAdded: {
                // A new child may still be being built: the filter looks at its type only
                // when its events come. A child moved here brings its own children along.
                if (QObject* child = static_cast<QChildEvent*>(event)->child())
                    watch(child);
                break;
            }
            case QEvent::KeyPress:
                if (isEntryControl(watched)) {
                    // Alt with a letter is a command's key: when no command takes it (its
                    // button is disabled or hidden) it is not typed into the box either.
                    auto* key = static_cast<QKeyEvent*>(event);
                    const auto mods =
                        key->modifiers() & ~Qt::KeypadModifier & Qt::KeyboardModifierMask;
                    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) &&
                        !key->text().isEmpty() && key->text().at(0).isLetterOrNumber())
                        return true;
                }
                if (m_behaviours.testFlag(Behaviour::EnterMovesOn) && isEntryControl(watched)) {
                    auto* key = static_cast<QKeyEvent*>(event);
                    const auto mods =
                        key->modifiers() & ~Qt::KeypadModifier & Qt::KeyboardModifierMask;
                    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                        mods == Qt::NoModifier && enterMovesOnFor(watched)) {
                        next(static_cast<QWidget*>(watched));
                        return true;
                    }
                }
                break;
            case QEvent::Shortcut:
                if (auto* button = qobject_cast<QPushButton*>(watched))
                    return pressByAccessKey(button, *static_cast<QShortcutEvent*>(event));
                break;
            case QEvent::FocusIn:
                if (m_behaviours.testFlag(Behaviour::HighlightOnFocus) &&
                    highlightsOnFocus(watched)) {
                    auto* field = static_cast<QWidget*>(watched);
                    highlight(field);
                    // A mouse click places the caret after the focus came: select again then.
                    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                        QPointer<QWidget> guard(field);
                        QTimer::singleShot(0, field, [guard] {
                            if (guard && guard->hasFocus())
                                highlight(guard);
                        });
                    }
                }
                break;
            case QEvent::FocusOut:
                if (m_behaviours.testFlag(Behaviour::HighlightOnFocus) &&
                    highlightsOnFocus(watched))
                    unhighlight(static_cast<QWidget*>(watched));
                break;
            default:
                break;
        }
        return false;
    }

private:
    Behaviours m_behaviours;
};

}  // namespace

bool next(QWidget* from) {
    return moveFocus(from, true);
}

bool previous(QWidget* from) {
    return moveFocus(from, false);
}

QColor fromBgr(quint32 value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

quint32 toBgr(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

void highlight(QWidget* field) {
    if (!field)
        return;
    if (!field->property(kSavedPalette).isValid()) {
        field->setProperty(kOwnPalette, field->testAttribute(Qt::WA_SetPalette));
        field->setProperty(kSavedPalette, QVariant::fromValue(field->palette()));
    }
    QPalette p = field->palette();
    p.setColor(QPalette::Base, highlightColor());
    field->setPalette(p);
    if (QLineEdit* edit = lineEditOf(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
}

void unhighlight(QWidget* field) {
    if (!field)
        return;
    const QVariant saved = field->property(kSavedPalette);
    if (!saved.isValid())
        return;
    if (field->property(kOwnPalette).toBool())
        field->setPalette(saved.value<QPalette>());
    else
        field->setPalette(QPalette());
    field->setProperty(kSavedPalette, QVariant());
    field->setProperty(kOwnPalette, QVariant());
}

bool isHighlighted(const QWidget* field) {
    return field && field->property(kSavedPalette).isValid();
}

void install(QWidget* form, Behaviours behaviours) {
    if (!form)
        return;
    // One filter a form: a form installed again gets the behaviours added.
    for (QObject* child : form->children()) {
        if (child->objectName() == QLatin1String(FormFilter::kName)) {
            static_cast<FormFilter*>(child)->add(behaviours);
            return;
        }
    }
    new FormFilter(form, behaviours);
}

void setEnterMovesOn(QWidget* control, bool on) {
    if (control)
        control->setProperty(kEnterProperty, on);
}

}  // namespace Focus
