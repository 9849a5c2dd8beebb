#pragma once

#include <QCursor>

class QWidget;

// The hourglass while work runs: for the whole program (over every window), or for one form
// only. The pointer comes back when the guard goes out of scope, also on an early return or
// an exception.
class BusyCursor {
public:
    BusyCursor();                        // the program-wide pointer
    explicit BusyCursor(QWidget* form);  // the form's own pointer
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_programWide = false;
    QWidget* m_form = nullptr;
    bool m_hadCursor = false;
    QCursor m_previous;
};
