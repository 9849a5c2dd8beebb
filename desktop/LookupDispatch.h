#pragma once

#include <QString>

class QWidget;
namespace lookup {
class mm_lookup;
enum class DispatchRequest;
}  // namespace lookup

// The desktop's side of the lookup dialog: Add New opens the master screen of the listed
// record kind for a new record and hands its saved key back as a pick; Source and F9 show the
// selected record; all through the screen registry.
namespace desk {

// The lookup settings of the desktop: the dispatcher, the result globals, the search-open
// flag, the sort dialog, the matrix row and column descriptions. Once at start-up (again after
// the program defaults change).
void installLookupSettings();

void dispatchLookup(lookup::mm_lookup& dialog, lookup::DispatchRequest request, const QString& key);

// Shows a screen over everything until it closes (it closes itself after its work, or the
// user closes it).
void runApplicationModal(QWidget* screen);
// Waits while the screen, shown modal, stays on the screen (until it is hidden or deleted),
// then makes it modeless again.
void waitWhileShown(QWidget* screen);

// Whether the screen is visible with its Add button disabled: adding or editing a record.
bool isAddingOrEditing(const QWidget* screen);

}  // namespace desk
