#pragma once

#include <QString>

class QWidget;

namespace desk {

// Opens the record of another screen (the document behind a history row) through the screen
// registry, which checks the screen's own view right. Only a screen in view mode (its Exit
// enabled) is given the record; one in the middle of an entry keeps it, with message code 5.
// Returns the screen, or nullptr when it was not shown.
QWidget* openDetail(const QString& screen, const QString& key, QWidget* owner);

}  // namespace desk
