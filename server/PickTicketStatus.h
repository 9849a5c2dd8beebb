#pragma once

#include <QString>

#include "server/OrderQuantities.h"
#include "server/Posting.h"

// What a posting may still do with a stored pick ticket: an invoiced ticket (payflag 3 or
// above 4) and a voided one (4) are neither edited nor given new freight.
namespace PickTicketStatus {

inline const QString kInvoiced = QStringLiteral("This PickTicket has been invoiced already !");
inline const QString kVoided = QStringLiteral("This PickTicket has been voided already !");

inline bool isInvoiced(int payflag) {
    return payflag == 3 || payflag > 4;
}

// Refuses with the ticket's state unless it is open.
inline void refuseClosed(int payflag) {
    if (isInvoiced(payflag))
        throw Posting::Refusal(kInvoiced);
    if (!OrderQuantities::isOpen(payflag))
        throw Posting::Refusal(kVoided);
}

}  // namespace PickTicketStatus
