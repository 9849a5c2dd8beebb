#pragma once

#include "terminal/radio/PaceClock.h"

// A pace clock for tests: pauses take no time but are counted, and each reading of the time
// moves it on by a millisecond, so that waits with a bound end without waiting.
class RadioTestClock : public PaceClock {
public:
    int pauses = 0;
    std::chrono::microseconds paused{0};
    qint64 ms = 0;

    void pause(std::chrono::microseconds length) override {
        ++pauses;
        paused += length;
        ms += length.count() / 1000;
    }
    qint64 nowMs() override { return ms++; }
};
