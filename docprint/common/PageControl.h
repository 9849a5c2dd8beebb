#pragma once

#include "ui/page/PageWriter.h"

// The members of the layouts' page control that the page writer names differently.
namespace pagecontrol {

// The orientation code of the layouts: 1 is landscape, anything else portrait.
void setOrientation(page::PageWriter& writer, int code);
// Prints the ended document once on the writer's device: one call a copy. False when the
// printer did not take it (no document, printer not reached, the user cancelled).
bool sendToPrinter(page::PageWriter& writer);
// Repaints the control: the writer records and keeps nothing to repaint.
inline void refresh(page::PageWriter&) {}
// The set-up every invoice and order layout makes before its document: physical page, portrait,
// margins 720, the thinnest solid pen and the progress window's texts.
void setUpLetter(page::PageWriter& writer, const QString& printer);

}  // namespace pagecontrol
