#pragma once

#include <QString>
#include <QVariantList>

#include "base/Connection.h"
#include "common/lookup/mm_lookup.h"

class QLineEdit;
class QWidget;

// The key number entry of the entry forms: when the key box is left in view mode, one
// procedure turns what was typed into a shown record (an existing key; a short number
// completed by its trailing digits; a lookup over several completions; an offer to add an
// unknown key where users type the keys). What differs between the forms is a row of the
// members table.
namespace keyentry {

struct Member {
    QString form;  // the member's screen name
    QString table;
    QString keyColumn;
    QString numberSource;
    QString messageLabel;  // "Ship Code : "
    lookup::LookupDefinition lookup;
    // The lookup over several completions lists only them, starting at the entry (else the
    // whole table from its first key).
    bool lookupLimitedToCandidates = false;
    bool lookupStartsAtEntry = false;
    // Several completions: the first by key is shown, without a lookup (tables whose key
    // repeats over the cells of one record, as the items).
    bool showFirstCompletion = false;
    bool offersAdd = true;
    // After Yes to the add question: the focus to the name box (else to the key box, then Tab).
    bool focusNameAfterAdd = false;
    // Stops while a search dialog is open, and when the shown record's key is unchanged.
    bool skipWhileSearchOpen = false;
    bool skipUnchangedShown = false;
    bool hasModes = true;
    // Tables of several kinds of record: the member's kind, ANDed to every match (exact, tail
    // and the lookup over the completions), with its bound values.
    QString kindCondition;
    QVariantList kindValues;
    // The exact match finds a key of any kind, which the form's showscreen then reports as
    // not found (an account of another kind is never offered for adding).
    bool exactMatchOfAnyKind = false;
};

// The row of a member form by its screen name; nullptr when the form is no member.
const Member* member(const QString& form);
// Adds a row, or replaces the row of the same form (the document forms add their number box).
void addMember(const Member& row);

// What the procedure needs of its form.
class Target {
public:
    virtual ~Target() = default;
    virtual QLineEdit* keyBox() const = 0;
    virtual QWidget* nameBox() const = 0;
    virtual int formMode() const = 0;
    virtual bool isRecordShown() const = 0;
    virtual QString shownKey() const = 0;
    virtual void showscreen(const QString& key) = 0;
    virtual void clearscreen() = 0;
    virtual void doadd() = 0;
};

// The key box has lost the focus.
void keyLeft(Target& form, const Member& member);

// The statement pieces of the suffix match: keys that end in tail, in any letter case, on both
// engines (tail bound, its wildcards escaped).
QString suffixCondition(const QString& column,
                        Connection::Engine engine = Connection::Engine::Sqlite);
QVariant suffixValue(const QString& tail, Connection::Engine engine = Connection::Engine::Sqlite);
// The entry completed to the mask: a number rounded to a whole one and padded with zeros on
// the left to the mask's length; any other entry as typed.
QString completedTail(const QString& entry, const QString& mask);

}  // namespace keyentry
