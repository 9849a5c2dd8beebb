#pragma once

#include <QString>

namespace grid {

// The workbook writer keeps each worksheet in a temporary file until the workbook is closed, and
// does not look whether those files took what it wrote: on a full temporary folder it packs a
// worksheet cut short and answers success. So a workbook is read back before it is handed on:
// every part of its package (a zip file) must inflate to the size and checksum recorded for it,
// and every XML part must end with its root element's closing tag. Empty when the file at path is whole, else which part
// is not, as a clause.
QString incompleteWorkbookPart(const QString& path);

}  // namespace grid
