#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/lookup/LookupSource.h"
#include "ui/grid/Sheet.h"

class QFrame;
class QLabel;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The search-and-pick window of every program: it lists the rows of a lookup definition a page
// of 15 at a time by key, searches a column by its first letters, lists everything, sorts,
// prints the list and hands back the key of the picked row.
namespace lookup {

// The 26 values of a lookup definition, all text, in the order of set_InitialArgument.
struct LookupDefinition {
    QString argHeaderPanelText, argStartID, argStartDesc, argSelectStr, argTableName,
        argExtendedWhere, argOrderBy, argAscDes, argUniqueField, argUniqueFieldOp,
        argUniqueFieldPos, argSelectFieldPos, argDescField, argDescFieldOp, argDescFieldPos,
        argSelectedField, argDisplayingField, argSearchableCol, argFieldTitle, argFieldWidth,
        argFieldAlign, argFieldColor, argSqlStr, argFieldToConvert, argValueToConvert,
        argColDataType;
    // The values of the "?" in argExtendedWhere (or in argSqlStr), bound in that order; never
    // stored, so a caller's typed values never become statement text.
    QVariantList argExtendedParams;

    // The 24 stored values (all but the start key and start description), in the order of
    // the set_lookup columns and of a definition string.
    static const QStringList& storedNames();
    QString* stored(int index);
};

class mm_lookup;

// What Add New, Source and F9 ask of the program that holds the screens.
enum class DispatchRequest { Add, Source, ReadOnlyView };

// Which program's copy the window is: the few keys and commands in which they differ.
struct LookupProgram {
    enum class Kind { Desktop, InvoicePrint, AgingReport, Report };
    Kind kind = Kind::Desktop;
    QString messageTitle = QStringLiteral("Quillory Dorsk");
    bool printList = true;  // F12 previews the list
    // The program's result globals; null ones are not written.
    bool* dialogOK = nullptr;
    QString* dialogText = nullptr;
    bool* searchOpen = nullptr;
    // The sort dialog of the desktop, on the window's grid: the keys it sorted by (none when
    // cancelled); without one Sort does nothing.
    std::function<QList<grid::SortKey>(grid::SpreadGrid*)> sortDialog;
    // The screens behind Add New, Source and F9 (the key: the proposed key for Add, the active
    // row's for the others). Without one, as in the report programs, Add and Source refuse.
    std::function<void(mm_lookup&, DispatchRequest, const QString& key)> dispatcher;
    // "&Color" and "&Size" titles in matrix item lists; empty shows the general words.
    QString rowDesc, colDesc;
};

class mm_lookup : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPage = 15;

    explicit mm_lookup(LookupSource source, QWidget* parent = nullptr);
    ~mm_lookup() override;

    // Once per program, at start-up.
    static void setProgram(const LookupProgram& program);
    static const LookupProgram& program();

    // --- definition -----------------------------------------------------------------------
    void setFormToAdd(const QString& argFormName, const QString& argUidToAdd);
    void setFormToView(const QString& argFormName);
    void set_OptionalArgument(const QString& argInsertFlag);
    // The whole definition; sizes the window from the widths. Throws std::invalid_argument on a
    // width that is no number.
    void set_InitialArgument(const LookupDefinition& definition);
    // From a "^"-joined definition string when one is given, else from the set_lookup row of
    // the name in force (defaultflag 1; the name in any letter case). Throws
    // std::invalid_argument on a string of fewer than 24 parts or a width that is no number.
    void set_InitialArgumentImport(const QString& argUid, const QString& argStartID,
                                   const QString& argStartDesc, const QString& argArgString);
    // For lists without paging; before the definition, which sizes the window by it.
    void setPagingEnabled(bool on);

    const LookupDefinition& definition() const { return m_def; }
    QString lookupName() const { return m_lookupName; }
    QString insertFlag() const { return m_insertFlag; }
    QString formToAdd() const { return m_addForm; }
    QString uidToAdd() const { return m_addUid; }
    QString formToView() const { return m_viewForm; }

    // Sizes in twips, as laid out by the definition.
    int gridWidthTwips() const { return m_gridWidth; }
    int windowWidthTwips() const { return m_windowWidth; }
    bool centred() const { return m_centred; }

    // --- listing --------------------------------------------------------------------------
    // The first activation: lists the first page (or reports an unknown definition and closes).
    // Showing the window runs it; a scripted form step, which never shows it, calls it itself.
    void Form_Activate();
    // Movements 0 first, 1 page up, 2 line up, 3 line down, 4 page down, 5 last.
    void doscroll(int index);
    void showAll();
    // The column search on column c, as a click on its title.
    void columnSearch(int col);
    void dosearch(const QString& field, const QString& text);
    void sortByColumn(int col);
    void printList();
    void pick();

    void btnAdd_Click();
    void btnSource_Click();
    void readOnlyView();
    // For the dispatcher: ends the window as Add and Source do (no pick), or hands back a key
    // saved by the screen it opened as a pick.
    void closeForDispatch();
    void takePick(const QString& key);

    bool pagingMode() const;
    bool dialogOK() const { return m_dialogOK; }
    QString dialogText() const { return m_dialogText; }
    grid::SpreadGrid* grid() const { return fGrid; }

    // The order clause of a movement, built from the definition's by items and directions.
    static QString orderClause(const QString& orderBy, const QString& ascDes, bool twoLevel,
                               bool upwards);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void layoutFromWidths();
    void setupColumns();
    // The columns of the first listing widened to the widest text each holds (a document number
    // longer than its width, a date with its century), the window with them.
    void widenColumnsToTheirTexts();
    void enterFullList();
    void writeRow(int row, const Recordset& rs, bool firstListing);
    Recordset fetch(const ListRequest& request);
    ListRequest baseRequest() const;
    void setResult(bool ok, const QString& text);
    void btnShowAll_Click();
    void message(const QString& text, int icon);

    LookupSource m_source;
    LookupDefinition m_def;
    QString m_lookupName, m_insertFlag, m_addForm, m_addUid, m_viewForm;
    QStringList m_displayFields;
    bool m_listed = false;
    bool m_stopRequested = false;
    bool m_listingAll = false;
    bool m_pagingEnabled = true;
    bool m_dialogOK = false;
    QString m_dialogText;
    QList<grid::SortKey> m_sortKeys;  // set by the sort dialog
    int m_gridWidth = 6045;
    int m_windowWidth = 6615;
    bool m_centred = false;

    QFrame* bkPanel;
    QLabel* headerPanel;
    grid::SpreadGrid* fGrid;
    QFrame* arwPanel;
    QPushButton* btnarrow[7];
    QPushButton* btnSource;
    QPushButton* btnAdd;
    QPushButton* btnShowAll;
    QPushButton* btnSort;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace lookup
