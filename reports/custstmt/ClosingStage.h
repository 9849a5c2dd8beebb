#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "base/Money.h"

namespace report {
class ReportReader;
}

// The end of a customer's Standard or all-transactions statement, after its document lines:
// the post-dated check section when asked for, the remark lines and the aging footer. A page
// that runs out of room breaks the stage; the next page goes on where it stopped.
namespace custstmt {

class StatementPager;

struct PostdatedCheck {
    QDate date;
    Money amount;
    QString cardno;
};
// Every post-dated check of a customer on file, by date.
QList<PostdatedCheck> postdatedChecks(report::ReportReader& reader, const QString& custno);

class ClosingStage {
public:
    // checks: the customer's post-dated checks, read when the section is asked for.
    // continuationMark: a break before the remark lines first writes "Continue .." under the
    // lines box.
    ClosingStage(StatementPager& pager, std::function<QList<PostdatedCheck>()> checks,
                 bool continuationMark);

    // Prints what fits. True when the aging footer is printed; false when the page is full,
    // after which the layout starts a new page and calls run() again from its lines box.
    bool run();

private:
    enum class Resume { None, SectionStart, NextCheck, Total, Remarks };

    StatementPager& m_pager;
    std::function<QList<PostdatedCheck>()> m_readChecks;
    bool m_mark;
    Resume m_resume = Resume::None;
    QList<PostdatedCheck> m_checks;
    qsizetype m_next = 0;  // the check printed next, kept across a page break
    Money m_total;
};

}  // namespace custstmt
