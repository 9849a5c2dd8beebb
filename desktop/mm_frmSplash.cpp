/*
 * Shows a small frameless window whose label grows while the program starts. Timer1 adds points
 * whenever events are handled, and the start-up code calls progress between its steps to add more
 * and let the window redraw.
 */
#include "desktop/mm_frmSplash.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/DesktopState.h"
#include "ui/WindowPlacement.h"

mm_frmSplash::mm_frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("mm_frmSplash"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameShape(QFrame::Panel);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(new QLabel(QString::fromLatin1(desk::kCaption), panel));
    SSPanel2 = new QLabel(QStringLiteral("Loading ..."), panel);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    inner->addWidget(SSPanel2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &mm_frmSplash::Timer1_Timer);
    resize(360, 120);
    WindowPlacement::centreWhenShown(this);
    Timer1->start();
}

QString mm_frmSplash::caption() const {
    return SSPanel2->text();
}

// Stops growing past 100 characters: "Loading ..." has 11, so 90 ticks, about 4.5 seconds, bring
// it to 101. The points from progress are not held to this limit.
void mm_frmSplash::Timer1_Timer() {
    if (SSPanel2->text().size() <= 100)
        SSPanel2->setText(SSPanel2->text() + u'.');
}

void mm_frmSplash::progress() {
    if (!isVisible())
        return;
    SSPanel2->setText(SSPanel2->text() + QStringLiteral(".."));
    // The start-up runs before the event loop, so without this call neither the repaint nor the
    // timer would get a turn.
    QCoreApplication::processEvents();
}

void mm_frmSplash::mousePressEvent(QMouseEvent*) {
    close();
}
