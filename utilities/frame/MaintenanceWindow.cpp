#include "utilities/frame/MaintenanceWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "ui/WindowPlacement.h"

using WindowPlacement::pixels;

MaintenanceWindow::MaintenanceWindow(const QString& caption, Work work, QWidget* parent)
    : QWidget(parent), m_work(std::move(work)) {
    setWindowTitle(caption);
    setFixedSize(pixels(4620, 2265));
    // A long error listing scrolls inside the bordered box instead of running off it.
    m_box = new QScrollArea(this);
    auto* box = m_box;
    box->setGeometry(pixels(120), pixels(120), pixels(4365), pixels(1515));
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setMargin(2);
    box->setWidget(m_label);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color: #ff0000;"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    m_label->setFont(font);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(pixels(2970), pixels(1770), pixels(1545), pixels(435));
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
}

void MaintenanceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the show has been painted, so that "Processing .. " is seen while the work runs.
    QTimer::singleShot(0, this, &MaintenanceWindow::runOnce);
}

void MaintenanceWindow::runOnce() {
    if (m_ran)
        return;
    m_ran = true;
    m_label->setText(QStringLiteral("Processing .. "));
    m_label->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString outcome = m_work();
    QApplication::restoreOverrideCursor();
    m_label->setText(outcome);
    // The wrapped text's height at the box's width, so that the box scrolls to its end.
    m_label->setMinimumHeight(m_label->heightForWidth(
        m_box->viewport()->width() - m_box->verticalScrollBar()->sizeHint().width()));
    m_ok->setEnabled(true);
}
