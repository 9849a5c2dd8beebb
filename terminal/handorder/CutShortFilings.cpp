#include "terminal/handorder/CutShortFilings.h"

#include <memory>

#include "terminal/common/QueueFiles.h"
#include "terminal/handorder/QueueClaim.h"

namespace handorder {

void settleCutShortFilings(const QString& queueFolder, const QString& savedFolder) {
    const queue::FolderListing listing = queue::FolderListing::read(queueFolder);
    for (const QString& stem : queue::stemsCutShort(listing)) {
        // The claim left by the program that ended is taken over (and stays for the listing,
        // which learns from it whether the order was posted); without one, a claim of this
        // program's own keeps others off while it settles.
        const bool claimed = listing.contains(QueueClaim::fileName(stem));
        QString ignored;
        const std::unique_ptr<QueueClaim> hold =
            claimed ? QueueClaim::takeOver(queueFolder, stem)
                    : QueueClaim::make(queueFolder, stem, &ignored);
        if (!hold)
            continue;
        queue::settlePostedPair(queueFolder, savedFolder, stem);
        if (!claimed)
            hold->finish();
    }
    QueueClaim::releaseSpare();
}

}  // namespace handorder
