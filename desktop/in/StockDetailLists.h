#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

class QWidget;

// The read-only lists behind the stock popups' Detail commands: the cells of a matrix item or
// the members of a group (M, G), and the open sales (S) and purchase (P) order lines of an item
// or group. The item number or group is always a bound value.
namespace stocklists {

enum class List { M1, M2, M3, G1, G2, G3, S1, S2, S3, P1, P2, P3, P4 };

// The definition of the list for the item number (M, S1, S2, P1, P2, P4) or group (G, S3, P3).
lookup::LookupDefinition definition(List list, const QString& key);

// Shows the list modal as a list only: no paging, no show-all, sort shown, no OK. The owner
// form takes the focus first.
void show(List list, const QString& key, QWidget* parent, QWidget* owner);

}  // namespace stocklists
