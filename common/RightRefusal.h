#pragma once

#include <QString>

// What a refused right check shows, the same on the desktop's screens and in the report and
// print programs: "Access Denied! Need Permission!" (title "USER RIGHT") and a line under it
// naming the screen or program, the right it lacks and where an administrator grants it.
namespace rights {

struct Refusal {
    // "The screen \"Sales Invoice\"" or "The program \"soinvprint\"": what was refused.
    QString what;
    // The right: "View", "Add", "Edit", "Void".
    QString right;
    // The user's security level when known; empty when no user could be told.
    QString level;
};

// The first line, as every refusal begins.
inline constexpr char kDeniedText[] = "Access Denied! Need Permission!";

QString screenName(const QString& caption);
QString programName(const QString& programId);
// The right named by an action text ("ADD", "view"): "Add", "View", ...; the text as it is for
// another.
QString rightName(const QString& action);

// The message: the denied line, then "<what> needs the <right> right[, which level <level>
// lacks]. An administrator grants it in Security Setup."
QString refusalText(const Refusal& refusal);

// Beeps and shows the message with the title "USER RIGHT"; always false, for `return
// showRefusal(...)`.
bool showRefusal(const Refusal& refusal);

}  // namespace rights
