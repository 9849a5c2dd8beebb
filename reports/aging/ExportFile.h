#pragma once

#include <QString>
#include <QStringList>

#include "reports/aging/AgingModel.h"

// The aging export text file: the header, a line per customer (grouped: between group start
// and group summary lines), the total summary, the end mark and the two total lines. Fields are
// joined by "|" unquoted; lines end with CR LF; the text is single-byte windows-1252.
namespace aging {

// The file's lines, from a model aged by due date in five columns. Rebuilt as of the aging
// date (asOf), the total summary line ends with ";" and the two total lines start with their
// labels.
QStringList agingExportLines(const AgingModel& model, const AgingLists& lists, bool asOf = false);

// Writes the lines to the file, replacing what it held; false with the reason when it cannot
// be written.
bool writeAgingExportFile(const QString& path, const QStringList& lines, QString* error);

}  // namespace aging
