#include "desktop/TodayPanel.h"

#include <QEvent>
#include <QLocale>

#include "base/Clock.h"

namespace {

// Past the turn of the day, not on it: a look a moment early would find the old day again.
constexpr qint64 kPastMidnightMs = 200;
constexpr qint64 kLongestWaitMs = 60 * 1000;

}  // namespace

TodayPanel::TodayPanel(QWidget* parent) : QLabel(parent) {
    m_nextLook.setSingleShot(true);
    connect(&m_nextLook, &QTimer::timeout, this, &TodayPanel::refresh);
    refresh();
}

void TodayPanel::refresh() {
    const QDateTime now = Clock::now();
    setText(QLocale::c().toString(now.date(), QStringLiteral("M/d/yyyy")));
    const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
    m_nextLook.start(
        int(qBound<qint64>(kPastMidnightMs, toMidnight + kPastMidnightMs, kLongestWaitMs)));
}

void TodayPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    QLabel::changeEvent(event);
}
