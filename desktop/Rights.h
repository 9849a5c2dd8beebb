#pragma once

#include <QString>

// The desktop's right checks. Every screen that shows, adds, edits or voids records asks before
// it acts; callers act only on true (a refusal has been shown already).
namespace Module1 {

// Whether the logged-in user may do action ("VIEW", "ADD", "EDIT", "VOID", any letter case) on
// the desktop screen rightId, read from the database at every call. Level "ADMIN" and the
// bootstrap session (no user at all yet) pass; an edit right that needs a second user's
// confirmation opens the password dialog. Any other action text is refused.
bool checkUserRight(int rightId, const QString& action);

// The same answer from the rights read at the login (column 0 view, 1 add, 2 edit, 3 void);
// nothing is allowed for a form id or column out of range.
bool checkCachedRight(int formId, int column);
// The same, a refusal shown as checkUserRight shows it (for a command the user asked for).
bool checkCachedRightShown(int formId, int column);

// Fills the cache from userright for the user's level; call after the login.
void loadRightCache(const QString& userId);

// The notice on the edit lock that a cancel could not give back.
void addLockClearNotice(QString& message, const QString& action);

// What the password dialog asks of the posting library: empty when the second user, signing on
// with the password, may edit on formId (level ADMIN, or its edit right) and so confirms the
// edit for this session's postings; else the text to show.
QString confirmOverride(const QString& userId, const QString& password, const QString& formId);

}  // namespace Module1
