#pragma once

#include <QLabel>
#include <QTimer>

// The status bar's date: today's date, month/day/year, following the day change of a desktop
// that stays open overnight. It looks again at the day's end (and every minute at most, for
// a clock set anew), and whenever its window becomes the active one.
class TodayPanel : public QLabel {
public:
    explicit TodayPanel(QWidget* parent = nullptr);

    // Shows today and sets the next look.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    QTimer m_nextLook;
};
