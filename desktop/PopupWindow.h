#pragma once

#include <QColor>
#include <QDialog>
#include <QPointF>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lookup {
struct LookupDefinition;
}

// The small item windows that float beside an entry form: one base for every kind. It keeps
// the window in front of the form that opened it, its position and Auto switch in the
// workstation's configuration, the Auto and Select switches, Close, and the item box with its
// focus rules, completion and item lookup. A kind adds its own display through the virtual
// members.
class PopupWindow : public QDialog {
    Q_OBJECT

public:
    // Where a kind keeps its position and Auto switch in veskacc.ini.
    struct ConfigKeys {
        QString section;
        QString positionKey;
        QString autoKey;
    };
    // How the item box behaves in a kind.
    struct ItemBoxRules {
        bool upperCaseAndComplete = false;  // upper-cased while typed, incremental completion
        bool classifyOnEveryLeave = false;  // not only when the text changed
        bool skipWhileSearchOpen = true;
    };

    PopupWindow(const ConfigKeys& keys, const ItemBoxRules& rules, QWidget* parent = nullptr);
    ~PopupWindow() override;

    // The load steps that follow construction (position, Auto switch, the kind's own).
    void load();
    bool unloaded() const { return m_unloaded; }

    void set_ownerForm(QWidget* argOwnerForm);
    QWidget* ownerForm() const { return m_owner; }

    bool autoDown() const;
    bool selectDown() const;
    QString positionRead() const { return m_positionRead; }

    // The item box's text taken as the item to show; each kind classifies and draws.
    virtual void ms_txtItemNoLostFocus() = 0;
    virtual void showscreen() = 0;

    // Colours of the two-state switches.
    static QColor switchDownColor();
    static void colourSwitch(QPushButton* button, const QColor& downColor);

public slots:
    void btnbrowseItem_Click();
    void btnClose_Click();

protected:
    // Hooks of a kind: its own load steps (after the shared ones), the Select switch, the
    // window placement when the configuration has none (the active form's corner by default).
    virtual void loadSteps() {}
    virtual void selectChanged(bool down) { (void)down; }
    virtual void placeWithoutPosition();
    // The window placed from the position text read at load (placeWithoutPosition when it is
    // malformed).
    virtual void placeFromConfig(const QString& positionText);
    // The position text of the window now, and whether it is written at unload.
    virtual bool writesPosition() const { return true; }
    // An item picked in the item lookup, already in the item box.
    virtual void itemPicked() { ms_txtItemNoLostFocus(); }
    // The item lookup closed without a choice: the item box and the kind's item stay as they
    // are, unless the kind says otherwise.
    virtual void itemNotPicked() {}
    // The kind's own unload steps, before the open state is cleared.
    virtual void unloadSteps() {}

    // The shared controls, created by the base and placed by the kind.
    QLineEdit* txtItemNo;
    QPushButton* btnbrowseItem;
    QPushButton* ribbonAuto;
    QPushButton* ribbonSelect;
    QPushButton* btnClose;

    const ConfigKeys& configKeys() const { return m_keys; }
    QString configPath() const;
    void placeAtActiveForm();

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void itemBoxEntered(Qt::FocusReason reason);
    void itemBoxLeft();
    // Enter, Tab or Shift+Tab in the item box: the focus to the next or previous control.
    void moveOnFromItemBox(bool forward);
    void itemBoxKeyReleased(int key);
    void unload();

    ConfigKeys m_keys;
    ItemBoxRules m_rules;
    QWidget* m_owner = nullptr;
    QString m_positionRead;
    QString m_itemOnEntry;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_leavingItemBox = false;
};

// The parts of the popups that need no window.
namespace popupwin {

// The window's left and top edge in twips as "left:top", each a plain decimal number.
QString positionText(double leftTwips, double topTwips);
// The two numbers of a position text; nullopt without ":" or when one does not convert.
std::optional<QPointF> parsePosition(const QString& text);

// The incremental completion of an item box: the typed text, the caret, and the first item
// number at or after the text (empty when none).
struct Completion {
    QString text;
    int caret = 0;
    int selectionLength = 0;
};
Completion complete(const QString& typed, int caret, const QString& firstItem,
                    const QString& cellSeparator);
// Completes an item box in place from the first item at or after its text (one query), the
// completed tail selected so that typing on replaces it.
void completeItemBox(QLineEdit* box);

// The item lookup "Select a Item" from the given start key.
lookup::LookupDefinition itemLookup(const QString& startId);
// The customer lookup "Select Customer" of the popups with a customer box, from the given
// start key.
lookup::LookupDefinition customerLookup(const QString& startId);

// Shows a detail list modal as a list only: no paging, no show-all, sort shown, no OK; the
// owner form takes the focus first. Nothing is done with a pick.
void showListOnly(const lookup::LookupDefinition& definition, QWidget* parent, QWidget* owner);

}  // namespace popupwin
