#pragma once

#include <QtGlobal>
#include <chrono>

// The pauses and the time of the radio link's paced writing and of the base set-up. The
// program's clock pauses for real; a test's clock makes every pause take no time and lets its
// time run as the test says.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual void pause(std::chrono::microseconds length) = 0;
    // A steady time in milliseconds.
    virtual qint64 nowMs() = 0;
};

// Pauses by spinning on a steady timer, so the base is never handed two bytes closer than the
// pause, whatever the scheduler does.
class SteadyPaceClock : public PaceClock {
public:
    void pause(std::chrono::microseconds length) override;
    qint64 nowMs() override;
};
