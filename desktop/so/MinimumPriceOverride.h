#pragma once

class QWidget;
class clsServer;

// The override password asked before a line is sold under the item's minimum price: the
// password box hands what was typed to the form's "Tag", the posting library compares it with
// the stored hash, and a wrong one may be typed again as often as the user wants. Nothing
// passes while no override password is stored: the user is told so.
namespace sooverride {

bool minimumPriceOverride(clsServer& server, QWidget* form);

}  // namespace sooverride
