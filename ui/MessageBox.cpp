#include "ui/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

#include "ui/WindowPlacement.h"

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent,
                       const QRect& area)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, parent), m_area(area) {}

QRect MessageBox::room() const {
    if (m_area.isValid())
        return m_area;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(QPoint(0, 0), size());
}

void MessageBox::setVisible(bool visible) {
    if (visible && !isVisible())
        m_placedByCaller = testAttribute(Qt::WA_Moved);
    QMessageBox::setVisible(visible);
}

void MessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    fit();
    // Placed before QMessageBox sized it to its text, the box would keep its corner at a size
    // it no longer has; and QDialog places it by a guess at the frame the window system draws.
    // It goes to the middle of its owner, or of its room, at the size it shows at. A box its
    // caller placed stays where it was put.
    if (!m_placedByCaller) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        WindowPlacement::centreIn(this, owner ? owner->frameGeometry() : room());
        WindowPlacement::keepInside(this, room());
    }
}

bool MessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    // QMessageBox sizes itself anew on these; the frame is known once the box is active.
    switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::WindowActivate:
            fit();
            break;
        default:
            break;
    }
    return handled;
}

void MessageBox::fit() {
    if (m_fitting || !isVisible())
        return;
    m_fitting = true;
    const QRect r = room();
    // What the window system's frame adds around the box (nothing before it is framed).
    const QSize frame = (frameGeometry().size() - geometry().size()).expandedTo(QSize(0, 0));
    const QSize most = r.size() - frame;
    if (!m_scroll && (width() > most.width() || height() > most.height())) {
        m_asked = size();
        scrollText();
    }
    if (m_scroll) {
        // QMessageBox unwraps its text whenever it sizes itself.
        m_label->setWordWrap(true);
        setFixedSize(m_asked.boundedTo(most));
        WindowPlacement::keepInside(this, r);
    }
    m_fitting = false;
}

void MessageBox::scrollText() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!label || !grid)
        return;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("textScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    delete grid->replaceWidget(label, scroll);
    label->setWordWrap(true);
    scroll->setWidget(label);
    // Drawn on the box's own colour, as the text was.
    scroll->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    m_scroll = scroll;
    m_label = label;
}
