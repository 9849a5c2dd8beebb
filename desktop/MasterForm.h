#pragma once

#include <QWidget>

#include "base/FieldType.h"
#include "desktop/KeyEntry.h"
#include "desktop/LastSave.h"
#include "desktop/MasterFormDescriptor.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class Recordset;

// The frame of every entry form of the desktop: one record of one table on the screen, found
// by the key box; the commands Add, Edit, Save, Cancel, Delete, List, Exit; browsing First,
// Previous, Next, Last by a chosen key; the edit lock; numbering from no_setup; the side menu;
// the caller context "LOOKUP" and the hand-back of a saved key; the unload guard. A form gives
// its descriptor and its fields (inside bkFrame) and the few steps below.
class MasterForm : public QWidget, public keyentry::Target {
    Q_OBJECT
    Q_PROPERTY(QString LinkTopic READ linkTopic WRITE setLinkTopic)

public:
    enum Mode : quint8 { View = 0, Add = 1, Edit = 2 };
    static constexpr char kAutoNo[] = "Auto No.";

    explicit MasterForm(MasterFormDescriptor descriptor, QWidget* parent = nullptr);
    ~MasterForm() override;

    const MasterFormDescriptor& descriptor() const { return m_desc; }
    int mode() const { return m_mode; }
    bool recordShown() const { return m_recordShown; }
    QString linkTopic() const { return m_linkTopic; }
    void setLinkTopic(const QString& topic) {
        m_linkTopic = topic;
        m_lookupAddStarted = false;
    }

    // keyentry::Target
    QLineEdit* keyBox() const override { return txtUid; }
    QWidget* nameBox() const override;
    int formMode() const override { return m_mode; }
    bool isRecordShown() const override { return m_recordShown; }
    QString shownKey() const override { return m_shownKey; }

    // One record set of the form's layout with no rows; false after code 3 when it fails.
    bool mf_CreateNewField(Recordset& rs);

    // Side-menu ribbons' pressed state as read or set.
    bool menuPressed() const;
    bool menuInPressed() const;
    int baseWidthPixels() const { return m_baseWidth; }
    // The form's whole surface and the area that scrolls it where the window is smaller (a
    // screen smaller than the form): every control lies on the surface.
    QWidget* surface() const { return m_surface; }
    QScrollArea* scrollArea() const { return m_scroll; }

public slots:
    void showscreen(const QString& key) override;
    void doadd() override;
    void clearscreen() override;
    void svenable();
    void svdisable();
    virtual void setViewOnlyMode();
    // Starts a new record with the key the lookup proposed when opened by its Add.
    void Form_Activate();

    void btnAdd_Click();
    void btnEdit_Click();
    void btnSave_Click();
    void btnCancel_Click();
    void btnDelete_Click();
    // Document forms list their documents their own way.
    virtual void btnList_Click();
    void btnExit_Click();
    void btnarrow_Click(int index);
    void btnBrowseBy_Click();
    void txtUid_LostFocus();
    void txtUid_Click();
    void ribbonBrowse_Click();
    void ribbonMenu_Click();
    void ribbonIn_Click();
    void btnMenuClose_Click();

protected:
    // --- what a form gives ---
    // Its record layout, key first, with types and text widths.
    virtual FieldList recordLayout() const = 0;
    // Fills the boxes from the row found (Null as empty); the key box is the frame's.
    virtual void fillFields(const Recordset& row) = 0;
    virtual void clearFields() = 0;
    // Writes every field but the key into the new row; a value the row refuses throws.
    virtual void writeFields(Recordset& rs) = 0;
    // The rows of the record set the save hands on: by default one row, the key box's text
    // in its first column, then writeFields. Forms whose record is several rows write them.
    virtual void writeRecord(Recordset& rs);
    // The server's save of the record: empty on success, else the text to show.
    virtual QString postRecord(QString& key, int mode, const Recordset& rs) = 0;
    // The form's own checks before the key is required (what the user sets first); false stops.
    virtual bool checkBeforeKey() { return true; }
    // The form's own required fields after the key, in screen order.
    virtual bool checkFields() { return true; }
    // The form's checks after the key was found new (add mode) or kept (edit mode).
    virtual bool checkRecord() { return true; }
    // An edit the form refuses at once, before the right check and the lock (shown its
    // message); true stops.
    virtual bool refuseEditAtOnce(const QString&) { return false; }
    // Shows the server's refusal of a save; the entry stays in its mode.
    virtual void saveRefused(const QString& text);
    // The row showscreen shows for the key (no row: not found).
    virtual Recordset findRecord(const QString& key);
    // The row found belongs to another form (the form has said where to view it): true leaves
    // the screen empty.
    virtual bool refuseShown(const Recordset& row);
    // Whether a shown record offers Edit and Void (a deposit without applied lines does not).
    virtual bool editableShown() const { return true; }
    // The server's deletion of the record shown: empty, or the text to show (refusalShown()
    // when the form has said why itself).
    virtual QString deleteRecord(const QString& key);
    static QString refusalShown() { return QStringLiteral("\x1f"); }
    // After svenable (editing true) and svdisable: what the form's own controls do.
    virtual void entryEnabled(bool) {}
    // A delete the form refuses before asking (shown its message); true stops.
    virtual bool refuseDelete(const QString& key);
    // Where the focus goes when a number stands in the key box after Add, and after Edit.
    virtual QWidget* firstField() const { return nameBox(); }
    // Where the focus goes once Edit has begun.
    virtual QWidget* editFocus() const { return firstField(); }

    // The number Add starts with: by default the next of the number source ("Auto No." when
    // it is drawn at save, empty when typed, an "ERROR" text on failure).
    virtual QString drawNumber();

    // --- steps a form adds to the frame's (each does nothing unless the form says) ---
    // Add has put the number (or nothing) into the key box; add mode begins next.
    virtual void newRecord() {}
    // Edit holds the lock and has reloaded the record: true refuses the edit (the form has
    // said why), and the lock goes back.
    virtual bool refuseEdit(const QString& key);
    // Cancel gives back a lock beyond the record's own (a document's source): empty, or the
    // text of a release that failed, which Cancel puts to the user as its own.
    virtual QString releaseOtherLocks() { return {}; }
    // A save succeeded and the form is back in view mode, before the caller is answered.
    virtual void recordSaved() {}
    // What a successful save hands back to the caller of the context: the key, unless the
    // context asks for another value.
    virtual QString callerAnswer(const QString& context) const;
    // Activation in a caller context, in view mode: a new record with what the caller handed
    // over (by default the key box's text).
    virtual void startForCaller();
    // The text of a description box that browsing starts from, as stored (by default the
    // line box's text).
    virtual QString browseText(const QString& box) const;
    // The form is being unloaded (after its menu keys are written).
    virtual void unloading() {}

    // The record on screen is no longer the stored one (a copy to be saved as new): Edit and
    // Delete have nothing to work on.
    void forgetShownRecord();
    // Back to view mode from add or edit without a save or cancel (the form has posted the
    // record another way and given its lock back).
    void leaveEntry() {
        m_mode = View;
        svdisable();
    }

    // A command button of btnpanel beyond the frame's six, placed before Exit.
    QPushButton* addCommand(const QString& name, const QString& text);
    // A command of the side menu panel, below the ones before it.
    QPushButton* addMenuCommand(const QString& name, const QString& text);
    // A command the form does not offer: hidden, and the row laid out without it (before
    // finishForm).
    void removeCommand(QPushButton* command);

    // Where the focus goes when the lookup's Add has started the record with its value.
    virtual QWidget* lookupAddField() const { return nameBox(); }

    // The form calls this at the end of its constructor: sizes and places the window around
    // bkFrame (sized in twips), reads the side menu keys and loads (view mode, empty screen).
    void finishForm(int frameWidthTwips, int frameHeightTwips);

    // Label and box, in twips inside bkFrame; the box takes at most maxLength characters.
    QLabel* addLabel(const QString& name, const QString& text, int left, int top, int width);
    QLineEdit* addBox(const QString& name, int left, int top, int width, int maxLength);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* Label1_0;
    QLineEdit* txtUid;
    QPushButton* btnList;
    QFrame* btnpanel;
    QPushButton *btnAdd, *btnEdit, *btnSave, *btnCancel, *btnDelete, *btnExit;
    QFrame* bkFrame;
    QToolButton* ribbonBrowse;
    QFrame* arwpanel;
    QPushButton* btnarrow[4];
    QLabel* lblBrowseBy;
    QPushButton* btnBrowseBy;
    QPushButton* btnX;
    QToolButton *ribbonMenu, *ribbonIn;
    QFrame* menuTab;
    // Top of the side menu's entry n (0 the first), in twips, below the panel's caption.
    static constexpr int kMenuCaptionTwips = 360;
    static constexpr int kMenuEntryHeightTwips = 375;
    static int menuEntryTop(int n) { return kMenuCaptionTwips + 60 + n * 435; }
    QPushButton* btnMenuClose;

private:
    bool ckinput();
    // In Add, the key box limited to the longest number its source's places store.
    void limitKeyForAdd();
    // The box a record field is written from (named after it), and the caption that names a
    // box; nullptr and empty when none.
    QLineEdit* boxOfField(const QString& field) const;
    QString captionOf(const QLineEdit* box) const;
    // After a save that stored the record under key: the form shows it as saved.
    void showSaved(const QString& key);
    // Before a save, when the last save's answer was lost: asks the server whether it was
    // stored. True when the save goes ahead; false when it was stored (shown as saved) or the
    // server cannot tell yet (said).
    bool settleLastSave();
    // The number a save of the key stores: the key, or for "Auto No." the number the save will
    // draw (empty when the source has no row).
    QString savedNumber(const QString& key) const;
    // A key (typed, or drawn) longer than the narrowest place that stores the numbers of the
    // form's source: said, the focus in the key box; true refuses it.
    bool refuseLongKey(const QString& key);
    // The found test and the delete of the record shown; false after the message.
    bool deleteShown(const QString& key);
    // " AND (kind condition)" with its values appended, or nothing for a one-kind table.
    QString kindFilter(QVariantList& values) const;
    // The rows of the screen in the new record set (writeRecord); false after
    // the error box.
    bool fillRecord(Recordset& rs);
    void setKeyLocked(bool locked);
    bool keyLocked() const;
    QString message(const QString& text, int icon);
    void placeSideMenu();
    // The scrolled surface every control lies on (WindowSurface): controls a form adds after
    // finishForm are moved onto it before the window is first shown.
    void makeSurface();
    void showTextsFromTheirStart();
    // The window as large as its surface at most, and as large as the surface while the
    // screen has room.
    void sizeToSurface(const QSize& size);
    void readMenuKeys();
    void writeMenuKeys();
    QString menuIniPath() const;
    void setRibbonColour(QToolButton* ribbon);
    void placeCommandsAfterFields();

    MasterFormDescriptor m_desc;
    quint8 m_mode = View;
    // The last save, when its answer was lost: it may have been stored (settleLastSave).
    desk::LastSave m_lastSave;
    bool m_recordShown = false;
    QString m_shownKey;
    QString m_linkTopic;
    int m_baseWidth = 0;
    int m_viewKeyLength = 0;  // the key box's length outside Add, while Add limits it
    QScrollArea* m_scroll = nullptr;
    QWidget* m_surface = nullptr;
    bool m_unloaded = false;
    bool m_lookupAddStarted = false;  // the new record of a lookup's Add, begun once
    bool m_commandsOrdered = false;   // the commands placed after the boxes in the Tab order
    QList<QPushButton*> m_commands;   // btnpanel's buttons, left to right
    int m_menuCommands = 0;           // side menu entries below Close Menu
};
