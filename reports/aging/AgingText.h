#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "base/Money.h"

namespace page {
class PageWriter;
}

// The printed forms of the aging reports' values and their one-row page tables.
namespace aging {

// "######.00": no thousands separator, no digit before the point below 1, a leading minus.
QString amount(Money value);
// "#####0.00": at least one digit before the point.
QString documentTotal(Money value);
// "mm/dd/yy"; no date prints as empty text.
QString shortDate(QDate date);

// A one-row table: the cells joined (a cell's own "|" or ";" printed as look-alikes), closed
// by ";" when asked. A column marked "~" (a memo) holds one line: a longer text is cut after
// its last whole word that fits its cell, with "..." (page::PageWriter::oneLineCell).
void tableRow(page::PageWriter& w, const QString& format, const QStringList& cells,
              bool closed = true);

// The format of a row of sums under a table: its first column spans the table's first columns
// and each other stands under one of the table's last columns, as the page lays the table out
// in the writer's font (its code columns widened), with the marks the sums' format gives it. A
// table of fewer columns than the sums leaves the sums' format as it is.
QString underColumns(const page::PageWriter& w, const QString& table, const QString& sums);

// While set, every row body tableRow() draws is also appended here (the tests read the rows
// as the table operation gets them).
void recordTableRows(QStringList* rows);

}  // namespace aging
