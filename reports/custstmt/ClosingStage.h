#pragma once

#include <QString>

#include "base/Money.h"
#include "base/Recordset.h"

namespace report {
class ReportReader;
}

// The end of a customer's Standard or all-transactions statement, after its document lines:
// the post-dated check section when asked for, the remark lines and the aging footer. A page
// that runs out of room breaks the stage; the next page goes on where it stopped.
namespace custstmt {

class StatementPager;

class ClosingStage {
public:
    // continuationMark: a break before the remark lines first writes "Continue .." under the
    // lines box.
    ClosingStage(StatementPager& pager, report::ReportReader& reader, bool continuationMark);

    // Prints what fits. True when the aging footer is printed; false when the page is full,
    // after which the layout starts a new page and calls run() again from its lines box.
    bool run();

private:
    enum class Resume { None, SectionStart, NextCheck, Total, Remarks };

    StatementPager& m_pager;
    report::ReportReader& m_reader;
    bool m_mark;
    Resume m_resume = Resume::None;
    Recordset m_checks;
    Money m_total;
};

}  // namespace custstmt
