#pragma once

#include <QString>

// Where an item's picture is: a file of the picture folder named by the item number, with any
// extension.
namespace picturefile {

// The first file of the folder, in name order, whose name without its last extension is the
// item number (letter case aside); empty when there is none, when the folder cannot be read,
// or when the item number could reach outside the folder (a path separator, "..", "*", "?").
QString find(const QString& folder, const QString& itemNo);

}  // namespace picturefile
