#pragma once

#include <functional>

#include "docprint/common/OrderRun.h"

class Connection;

// A grouped order's mark: held in a transaction of its own until the printer took the
// document. A failing step is repeated at once while the run's count allows; the count rises
// with every repeat and is set back to 1 before each mark.
class HeldMarks : public OrderMarks {
public:
    // beforeAttempt runs before each attempt with its count (where tests step in).
    HeldMarks(DirectTable& db, std::function<void(int)> beforeAttempt);
    ~HeldMarks() override;

    void mark(const QVariant& key) override;
    void printed() override;
    bool takeBack() noexcept override;

private:
    Connection& m_conn;
    std::function<void(int)> m_beforeAttempt;
    int m_count = 0;
    bool m_open = false;
};
