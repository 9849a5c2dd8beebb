#pragma once

#include <QString>
#include <QStringList>

namespace report {

class PageFlow;

// An entry of the customer, ship-to and vendor lists: its first line (number, name and the
// fields beside them), its second line (the address and what follows it) and the rule under
// them. The entry prints whole on one page where a page holds it; an entry taller than a page
// starts where its first line and one more fit, and every further page it runs onto starts with
// its first line again, its number marked "(continued)", so that the page names the entry.
struct ListEntry {
    QString firstFormat;
    QStringList first;
    QString secondFormat;
    QStringList second;
};

void listEntry(PageFlow& flow, ListEntry entry);

}  // namespace report
