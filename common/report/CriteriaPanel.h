#pragma once

#include <QGroupBox>
#include <QList>
#include <QPalette>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/lookup/mm_lookup.h"
#include "common/report/FilterTerm.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The selection of one entity of a report (items, customers, vendors, salespersons): all of
// them, a range of numbers with lookup buttons, or two filter rows. Driven by a descriptor, so
// that every report program's panel is this one.
namespace report {

struct CriteriaDescriptor {
    QString frameCaption;
    // "All Items", "Selected Item No", "Filter By".
    QStringList optionCaptions;
    FilterDescriptor filter;
    // The lookup behind the range boxes; its start key is the From box's text at each use.
    lookup::LookupDefinition lookup;
    // Control names: the option buttons, range labels, range boxes, lookup buttons, the frame
    // of the filter rows, field lists, condition lists, value boxes, "AND" labels and row
    // labels, each given its index ("Option1_0").
    QString optionName = QStringLiteral("Option1");
    QString rangeLabelName = QStringLiteral("Label1");
    QString rangeBoxName = QStringLiteral("txtfrom");
    QString lookupButtonName = QStringLiteral("btnbrowseCust");
    QString frameName = QStringLiteral("frame3");
    QString fieldListName = QStringLiteral("Combo1");
    QString conditionListName = QStringLiteral("Combo2");
    QString valueBoxName = QStringLiteral("Text1");
    QString andLabelName = QStringLiteral("Label2");
    QString rowLabelName = QStringLiteral("Label3");
    int rowLabelIndex[2] = {0, 1};
    // The range boxes turn to upper case as typed, F2 opens the lookup and Enter moves on.
    bool rangeKeys = true;
    // Enter in the condition lists moves on as in the other controls; when not set it does
    // nothing there.
    bool enterInConditionLists = true;
    // With rangeKeys: whether the range boxes turn to upper case; off, they keep the case typed
    // while F2 and Enter still work.
    bool rangeUpperCase = true;
    // A filter of one field that begins with a text: when set, "Filter By" shows the field list
    // of row 1, this caption (a label named beginWithLabelName) and one value box named
    // valueBoxName without an index; no condition list, no second row.
    QString beginWithCaption;
    QString beginWithLabelName;
};

// The vendor list's panel (ten fields) and the vendor labels' ("Begin with:" one field).
CriteriaDescriptor vendorListCriteria(const QString& frameCaption);
CriteriaDescriptor vendorLabelCriteria(const QString& frameCaption);

// The customer list and labels' panel (sixteen fields, the customer lookup) and the item
// list's (seven itemcopy fields, the item lookup).
CriteriaDescriptor customerListCriteria(const QString& frameCaption);
CriteriaDescriptor itemListCriteria(const QString& frameCaption);

// The descriptors of the programs' panels.
// Items: "All Items", "Selected Item No", "Filter By" over the rows given, the item lookup.
CriteriaDescriptor itemCriteria(const QString& frameCaption, FilterDescriptor filter);
CriteriaDescriptor stockItemCriteria(const QString& frameCaption);
CriteriaDescriptor itemcopyItemCriteria(const QString& frameCaption);
// The cross-tabs' items: itemcopy rows with "Not Equal To", options Option6.
CriteriaDescriptor periodItemCriteria(const QString& frameCaption);
CriteriaDescriptor profitCustomerCriteria(const QString& frameCaption);
// The aging reports' customers: sixteen fields, "Begin With" on the value as typed.
CriteriaDescriptor agingCustomerCriteria(const QString& frameCaption);
CriteriaDescriptor agingVendorCriteria(const QString& frameCaption);
lookup::LookupDefinition itemLookup();
lookup::LookupDefinition customerLookup();
lookup::LookupDefinition vendorLookup();
// The lookup dialog on the program's data object with a definition: the picked key, or
// nullopt when nothing was picked.
std::optional<QString> runLookupDialog(const lookup::LookupDefinition& definition);

// The salesperson lookup on employee, and the lookup dialog run on the report program's data
// object with a definition: the picked key, or nullopt when nothing was picked.
lookup::LookupDefinition salespersonLookup();
std::optional<QString> runLookupDialog(const lookup::LookupDefinition& definition);

class CriteriaPanel : public QGroupBox {
    Q_OBJECT

public:
    enum class Mode { All, Range, Filter };
    static const QString& blankMessage();
    static QColor inactiveColor() { return QColor(192, 192, 192); }

    explicit CriteriaPanel(CriteriaDescriptor descriptor, QWidget* parent = nullptr);

    const CriteriaDescriptor& descriptor() const { return m_desc; }

    // While the form loads, clicks of the options and the field lists do nothing.
    void setLoading(bool on) { m_loading = on; }

    Mode mode() const;
    QRadioButton* option(int index) const { return Option[index]; }
    QLineEdit* rangeBox(int index) const { return txtfrom[index]; }
    QPushButton* lookupButton(int index) const { return btnbrowse[index]; }
    QLabel* rangeLabel(int index) const { return Label1[index]; }
    QFrame* filterFrame() const { return frame3; }
    QComboBox* fieldList(int row) const { return Combo1[row]; }
    QComboBox* conditionList(int row) const { return Combo2[row]; }
    QLineEdit* valueBox(int index) const { return Text1[index]; }
    QLabel* andLabel(int row) const { return Label2[row]; }

    // The lookup run with a definition; the picked key, or nullopt when nothing was picked.
    // By default the lookup dialog on the program's data object.
    using LookupRunner = std::function<std::optional<QString>(const lookup::LookupDefinition&)>;
    void setLookupRunner(LookupRunner runner) { m_runner = std::move(runner); }
    // Where the focus goes after a pick with the To button: the panel's own row 2 field list
    // unless set (it takes the focus only when it can).
    void setFocusAfterToPick(QWidget* target) { m_afterToPick = target; }
    // Where the focus goes when the lookup of the From (0) or To (1) button picked nothing: that
    // button's own box unless set; a target that cannot take the focus leaves it where it was.
    void setFocusAfterCancel(int index, QWidget* target) { m_afterCancel[index] = target; }

    // The rows a builder applies under "Filter By": row 1 must be complete, else "Blank not
    // allowded here", the focus in the first value box, and nullopt; row 2 counts only when
    // complete, and is otherwise left out without a word.
    std::optional<QList<FilterRow>> readFilterRows();
    FilterRow row(int index) const;
    // The terms of the rows readFilterRows() gives, appended to a WHERE clause; false (and
    // nothing appended) when row 1 was refused.
    bool appendFilterTerms(QString& where, QVariantList& params, Connection::Engine engine);
    // The criteria as a page header names them: the range (" Selected <what> :from~to", with
    // the caption given), the filter rows, or nothing.
    // With secondOnlyBetween a row's second value is named only under "Between".
    QString criteriaText(const QString& rangeCaption, bool secondOnlyBetween = false) const;

    // The selection of the mode as a WHERE clause with its bound values: empty for all;
    // " WHERE " + rangeColumn + " BETWEEN ? AND ?" with both boxes as they stand; the filter
    // rows joined with AND. nullopt when row 1 was refused (its message shown). A date row
    // whose value is no date throws FilterValueError.
    struct Where {
        QString sql;
        QVariantList params;
    };
    std::optional<Where> whereClause(const QString& rangeColumn, Connection::Engine engine);

public slots:
    void Option_Click(int index);
    void Combo1_Click(int row);
    void Combo2_Click(int row);
    void btnbrowse_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setRow2Inactive();
    void makeBeginWithOnly(QGridLayout* rows);
    void setFieldListColor(QComboBox* list, const QColor& color);

    CriteriaDescriptor m_desc;
    bool m_loading = false;
    LookupRunner m_runner;
    QWidget* m_afterToPick = nullptr;
    QWidget* m_afterCancel[2] = {nullptr, nullptr};

    QRadioButton* Option[3];
    QLabel* Label1[2];
    QLineEdit* txtfrom[2];
    QPushButton* btnbrowse[2];
    QFrame* frame3;
    QLabel* Label3[2];
    QComboBox* Combo1[2];
    QComboBox* Combo2[2];
    QLineEdit* Text1[4];
    QLabel* Label2[2];
};

}  // namespace report
