#pragma once

#include <QString>
#include <optional>

#include "common/lookup/mm_lookup.h"

class QWidget;

namespace desk {

// How a lookup opens beyond its definition.
struct LookupPickOptions {
    // Every row at once: no paging, Show All disabled, the sort button shown.
    bool unpaged = false;
    // Show All hidden (the histories and read-only lists).
    bool hideShowAll = false;
    // Rows fetched later are listed above the earlier ones (the histories, newest first).
    bool newestOnTop = false;
    // The form its Add opens ("Vendor", "Item") with the key typed; no Add when empty.
    QString addTarget{};
    QString addKey{};
    // The form its Source opens with the selected row; no Source when empty.
    QString viewTarget{};
};

// Shows the dialog's Add New, which opens the master form of kind with key proposed.
void offerAdd(lookup::mm_lookup& dialog, const QString& kind, const QString& key);
// Shows the dialog's Source, which opens form with the selected row.
void offerSource(lookup::mm_lookup& dialog, const QString& form);

// Runs a lookup over parent on the company database; the pick, or nullopt when the user picked
// nothing. Failures of the database come out as exceptions, for the caller's message.
std::optional<QString> pickFromLookup(QWidget* parent, const lookup::LookupDefinition& definition,
                                      const LookupPickOptions& options = {});

}  // namespace desk
