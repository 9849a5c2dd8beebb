/*
 * Keeps at most one box at a time, remembered by a guarded pointer that show() and box() share.
 * Each show() that gets as far as the box ends by processing pending events, so the text can be
 * painted while the caller blocks without an event loop of its own.
 */
#include "ui/StartWait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace StartWait {

namespace {

QPointer<QWidget>& current() {
    static QPointer<QWidget> widget;
    return widget;
}

}  // namespace

void show(const QString& text) {
    QPointer<QWidget>& widget = current();
    if (text.isEmpty()) {
        delete widget.data();
        QCoreApplication::processEvents();
        return;
    }
    // Widgets need a QApplication; under a plain QCoreApplication a text is dropped.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!widget) {
        widget = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint);
        widget->setObjectName(QStringLiteral("StartWait"));
        widget->setWindowTitle(QStringLiteral("Quillory Dorsk"));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(18, 16, 18, 16);
        auto* label = new QLabel(widget);
        label->setObjectName(QStringLiteral("text"));
        label->setWordWrap(true);
        label->setFixedWidth(340);
        layout->addWidget(label);
        // Closing the box destroys it and the pointer turns null, so the next text builds a new
        // one.
        widget->setAttribute(Qt::WA_DeleteOnClose);
    }
    auto* label = widget->findChild<QLabel*>(QStringLiteral("text"));
    // The same text again leaves the box where the user moved it.
    if (label->text() != text) {
        label->setText(text);
        widget->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            widget->move(screen->availableGeometry().center() - widget->rect().center());
    }
    if (!widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
}

QWidget* box() {
    return current().data();
}

}  // namespace StartWait
