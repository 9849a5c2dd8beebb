#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/lookup/mm_lookup.h"

// What the entry-form frame takes from one form: its table and key, right, numbering, lock
// captions, texts, browse keys, List definition and side-menu keys. Each form fills one in and
// adds its own fields.
struct MasterFormDescriptor {
    QString formName;  // "ar_frmTermCode": the screen's name in the registry
    QString caption;   // window caption, " Term Code Maintenance"
    QString table;     // "terms"
    QString keyField = QStringLiteral("uid");
    QString keyBox = QStringLiteral("txtUid");
    QString keyLabel;          // caption beside the key box, "Term Code :"
    int keyLabelWidth = 1680;  // twips
    int rightId = -1;
    QString numberSource;  // row of no_setup, "no_term"
    QString lockKeyCaption, lockFormCaption;
    // The table name of the edit lock when it is not the form's table (the stock registers
    // lock "stock" with the document number, the cash headers "arpay").
    QString lockTable;
    QString lockTableName() const { return lockTable.isEmpty() ? table : lockTable; }
    // Add asks the right the login cached for this form id (add column) instead of the
    // form's own add right; -1: the form's own.
    int cachedAddRight = -1;
    QString requiredKeyLabel;  // "Term Code": the key's "... is required ! "
    QString notFoundText;      // "Term Code : ": showscreen's key caption
    // The add-mode refusal of an existing key: prefix + key + suffix.
    QString duplicatePrefix, duplicateSuffix;
    QString deleteQuestion;
    // The message code when an entry does not fit the record's field (the save stops).
    int fillErrorCode = 3;
    // Not empty: the question names the key, deleteQuestion + key + this.
    QString deleteQuestionSuffix;
    // Browse-key chooser captions, "Term Code [Term Code]"; the first browses by key, the second
    // by nameField then key.
    QStringList browseKeys;
    QString nameField = QStringLiteral("uname");
    QString nameBox = QStringLiteral("txtUname");
    // The columns showscreen reads: every one unless a column must never reach the form.
    QString shownColumns = QStringLiteral("*");
    // Browse keys beyond the second: the description field and box of key i + 2 (key 1 is
    // nameField and nameBox).
    QStringList moreBrowseFields, moreBrowseBoxes;
    // The first browse key by a description field and its box, then the key (ship-to addresses
    // in customer order); empty: the first key browses by the key alone.
    QString keyBrowseField, keyBrowseBox;
    // Browsing by a description, every arrow sends the box's text (a single blank when it is
    // empty) instead of none for First and a blank for Last.
    bool browseDescriptionAsShown = false;
    // The typed key is required and refused when on file before the save (register numbers
    // leave both to the server).
    bool keyCheckedBeforeSave = true;
    // The box the lookup's Add fills with the value it proposes (empty: the key box).
    QString lookupAddBox;
    lookup::LookupDefinition listDefinition;
    // The width of btnList (or the command in its place), in twips, for captions longer than
    // "&List ..".
    int listWidthTwips = 1335;
    // The List lookup shows every row at once: no paging arrows, no Show All, Sort shown.
    bool listWithoutPaging = false;
    // Side menu: keys of section "Menu Bar" of veskacc.ini ("CustomerMenu", "CustomerMenuIn");
    // empty on forms whose ribbons carry no action. The panel's width in twips.
    QString menuKey, menuInKey;
    // Side menu entries whose captions begin with their key and blanks ("  [ F5 ]   Sales
    // History"): left-aligned as a menu's entries are, in the smaller type that fits the panel.
    bool menuEntriesAsKeys = false;
    int menuWidthTwips = 1935;
    // The panel's left edge over the form, in twips; beside the form it lies one panel width
    // further right. -1: flush with the form's right edge.
    int menuLeftTwips = -1;

    // Tables that hold several kinds of record: the condition that keeps every find by key to
    // this form's kind ("invtype = ?"), with its bound values; empty for one-kind tables.
    QString kindCondition;
    QVariantList kindValues;
    // The form's kind as a fixed condition text for browsing (" and type='PAY' ",
    // " and accttype='Bank'", " and type='INV' and arinvflag=1 "): a constant of the form, never
    // an entry, as the browse definition carries no bound values; the arrows step through this
    // form's records only; empty: browsing covers the table.
    QString browseCondition;
    // The arrows step through another table's key column (the memo numbers of the memos'
    // application rows); empty: the form's table and key.
    QString browseTable, browseKeyField;
    // Delete takes the record's edit lock first: while another workstation holds it the
    // holder's text is shown and nothing is deleted; the lock goes back after the delete.
    bool deleteUnderLock = false;
    // The caller contexts (LinkTopic) the form answers: activated in view mode it starts a
    // new record; Save hands the caller its answer and closes; Cancel closes.
    QStringList callerContexts = {QStringLiteral("LOOKUP")};
    // Asked before Cancel gives anything up; empty: Cancel asks nothing.
    QString cancelQuestion;
    // Cancel in a caller context tells the caller no (a dialog in between may have said yes).
    bool cancelClearsDialogOK = false;
    // bkFrame is enabled in add and edit only; forms whose bkFrame holds pages a user turns in
    // view mode too keep it enabled.
    bool frameFollowsMode = true;
    // Cancel in add mode gives a number drawn at Add back while it is the last one drawn;
    // forms whose numbers stay used once drawn say false.
    bool cancelGivesNumberBack = true;
    // The side-menu ribbons show the panel also on a form without stored menu keys.
    bool sideMenuWithoutKeys = false;

    // The chooser's label of browse key i: the caption up to "[", trimmed on the right.
    QString browseLabel(int i) const {
        if (i < 0 || i >= browseKeys.size())
            return {};
        const QString& c = browseKeys[i];
        const int bracket = c.indexOf(u'[');
        QString label = bracket < 0 ? c : c.left(bracket);
        while (label.endsWith(u' '))
            label.chop(1);
        return label;
    }
};
