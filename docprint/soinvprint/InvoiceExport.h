#pragma once

#include <QString>

class DirectTable;
struct CompanyHeader;
struct PrintWindow;

namespace soinv {

// The invoice text export: each sales invoice of the window's selection (payflag below 2, or the
// From..To range) written to folder/<invno>.txt in fixed columns, CR LF, windows-1252, then
// marked printed. folder ends with "/". It stops at an invoice number that is no plain file
// name, at a line whose item is not on file, and at any failure, with its message; the files
// and marks of the invoices before stay. The success message names the folder.
void exportInvoiceText(DirectTable& db, const PrintWindow& window, const CompanyHeader& company,
                       const QString& folder);

// Whether an invoice number can name a file of its own in the folder: not "." or "..", without
// "/", "\" or a control character.
bool isPlainFileName(const QString& invno);

}  // namespace soinv
