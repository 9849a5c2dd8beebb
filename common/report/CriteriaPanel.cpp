/*
 * Builds the criteria group of a report form (all records, a From/To range of codes, or a filter
 * of up to two rows) and turns the choice into a SQL condition and a text for the report.
 * Descriptor functions supply the captions, widget names, filter fields and lookup; the panel
 * keeps its descriptor and consults it again when it interprets a choice. The option buttons
 * decide which widgets show, and mode() reads the same buttons later, so the widgets themselves
 * hold the choice. whereClause() works through appendFilterTerms() and readFilterRows(), which may
 * show a message and make the caller stop; criteriaText() shows none.
 */
#include "common/report/CriteriaPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/FieldCatalogues.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace report {

namespace {

// The common part of the lookups below: they search and sort by uid, so a table used with it needs
// that column. The definitions built on it list uid first, which is the column both positions of 1
// refer to.
lookup::LookupDefinition baseLookup() {
    lookup::LookupDefinition d;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    return d;
}

}  // namespace

// Without a report server the answer is the same nullopt as for a cancelled dialog, so a caller
// cannot tell the two apart and treats both as nothing picked.
std::optional<QString> runLookupDialog(const lookup::LookupDefinition& definition) {
    if (!gReportServer)
        return std::nullopt;
    lookup::mm_lookup dialog(lookup::sourceOf(*gReportServer));
    dialog.set_InitialArgument(definition);
    Dialogs::execDialog(dialog);
    if (!dialog.dialogOK())
        return std::nullopt;
    return dialog.dialogText();
}

// The order of the three captions is fixed: the panel takes button 0 as all, 1 as the range and 2
// as the filter, whatever the captions say.
CriteriaDescriptor itemCriteria(const QString& caption, FilterDescriptor filter) {
    CriteriaDescriptor d;
    d.frameCaption = caption;
    d.optionCaptions = {QStringLiteral("All Items"), QStringLiteral("Selected Item No"),
                        QStringLiteral("Filter By")};
    d.filter = std::move(filter);
    d.lookup = itemLookup();
    return d;
}

// Titles, widths, alignments and colors are lists by column position: a column added to
// argSelectedField needs its entry at the same place in each of them.
lookup::LookupDefinition itemLookup() {
    lookup::LookupDefinition d = baseLookup();
    d.argHeaderPanelText = QStringLiteral("Select Item");
    d.argTableName = QStringLiteral("Item");
    d.argSelectedField = QStringLiteral("uid,uname,stock");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|3|");
    d.argFieldTitle = QStringLiteral("Item No|Description|Stock");
    d.argFieldWidth = QStringLiteral("15,35,10");
    d.argFieldAlign = QStringLiteral("0,0,1");
    d.argFieldColor = QStringLiteral("2,1,3,");
    return d;
}

// The vendor and salesperson lookups start from this one, so a change to its columns, widths or
// searchable columns reaches them too unless they set the value themselves.
lookup::LookupDefinition customerLookup() {
    lookup::LookupDefinition d = baseLookup();
    d.argHeaderPanelText = QStringLiteral("Select Customer");
    d.argTableName = QStringLiteral("customer");
    d.argSelectedField = QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = QStringLiteral("Customer No|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    return d;
}

// Only the texts and the table differ; the selected fields stay those of the customer lookup, so
// the vendor table must have the same column names.
lookup::LookupDefinition vendorLookup() {
    lookup::LookupDefinition d = customerLookup();
    d.argHeaderPanelText = QStringLiteral("Select Vendor");
    d.argTableName = QStringLiteral("vendor");
    d.argFieldTitle = QStringLiteral("Vendor No|Name|Telephone #|Address|City|State|Zip Code");
    return d;
}

// The employee table calls its columns Phone and address where the customer table has tel and
// address1, hence the field lists of its own. There are still seven columns, so the inherited
// widths and alignments fit.
lookup::LookupDefinition salespersonLookup() {
    lookup::LookupDefinition d = customerLookup();
    d.argHeaderPanelText = QStringLiteral("Select Salesperson");
    d.argTableName = QStringLiteral("employee");
    d.argSelectedField = QStringLiteral("uid,uname,Phone,address,city,st,zip");
    d.argDisplayingField = QStringLiteral("uid,uname,phone,address,city,st,zip");
    d.argFieldTitle = QStringLiteral("Salesman No|Name|Telephone #|Address|City|State|Zip Code");
    return d;
}

CriteriaDescriptor stockItemCriteria(const QString& frameCaption) {
    return itemCriteria(frameCaption, catalogue::stockItems());
}

CriteriaDescriptor itemcopyItemCriteria(const QString& frameCaption) {
    return itemCriteria(frameCaption, catalogue::itemcopyItems());
}

// Only the stems of the option and lookup button names change. The panel adds the index, so the
// third option button becomes Option6_2.
CriteriaDescriptor periodItemCriteria(const QString& frameCaption) {
    CriteriaDescriptor d = itemCriteria(frameCaption, catalogue::periodItems());
    d.optionName = QStringLiteral("Option6");
    d.lookupButtonName = QStringLiteral("btnbrowseItem");
    return d;
}

CriteriaDescriptor profitCustomerCriteria(const QString& frameCaption) {
    CriteriaDescriptor d;
    d.frameCaption = frameCaption;
    d.optionCaptions = {QStringLiteral("All Customers"), QStringLiteral("Selected Customer No"),
                        QStringLiteral("Filter By")};
    d.filter = catalogue::profitCustomers();
    d.lookup = customerLookup();
    d.optionName = QStringLiteral("Option3");
    d.rangeLabelName = QStringLiteral("Labelfrom");
    d.rangeBoxName = QStringLiteral("Txtto");
    d.lookupButtonName = QStringLiteral("btnbrowseC");
    d.frameName = QStringLiteral("Frame10");
    d.fieldListName = QStringLiteral("Combo4");
    d.conditionListName = QStringLiteral("Combo5");
    d.valueBoxName = QStringLiteral("Text4");
    d.andLabelName = QStringLiteral("Label5");
    // The row captions are numbered against the row order: the first row's label gets the suffix 3
    // and the second row's the suffix 2.
    d.rowLabelIndex[0] = 3;
    d.rowLabelIndex[1] = 2;
    // The panel then installs no key filter on the range boxes, so F2 and Enter in them get no
    // handling here, and rangeUpperCase has no effect either.
    d.rangeKeys = false;
    return d;
}

CriteriaDescriptor agingCustomerCriteria(const QString& frameCaption) {
    CriteriaDescriptor d;
    d.frameCaption = frameCaption;
    d.optionCaptions = {QStringLiteral("All Customers"), QStringLiteral("Selected Customer No"),
                        QStringLiteral("Filter By")};
    d.filter = catalogue::agingCustomers();
    d.lookup = customerLookup();
    return d;
}

CriteriaDescriptor agingVendorCriteria(const QString& frameCaption) {
    CriteriaDescriptor d;
    d.frameCaption = frameCaption;
    d.optionCaptions = {QStringLiteral("All Vendors"), QStringLiteral("Selected Vendor No"),
                        QStringLiteral("Filter By")};
    d.filter = catalogue::agingVendors();
    d.lookup = vendorLookup();
    return d;
}

CriteriaDescriptor vendorListCriteria(const QString& frameCaption) {
    CriteriaDescriptor d;
    d.frameCaption = frameCaption;
    d.optionCaptions = {QStringLiteral("All Vendors"), QStringLiteral("Selected Vendor No"),
                        QStringLiteral("Filter By")};
    d.filter = catalogue::vendorListVendors();
    d.lookup = vendorLookup();
    return d;
}

// A caption in beginWithCaption is what reduces the filter to a single field and value; the panel
// tests it for being empty and needs no other switch.
CriteriaDescriptor vendorLabelCriteria(const QString& frameCaption) {
    CriteriaDescriptor d = vendorListCriteria(frameCaption);
    d.filter = catalogue::vendorLabelVendors();
    d.beginWithCaption = QStringLiteral("Begin with:");
    d.beginWithLabelName = QStringLiteral("Label1_3");
    return d;
}

CriteriaDescriptor customerListCriteria(const QString& frameCaption) {
    CriteriaDescriptor d = agingCustomerCriteria(frameCaption);
    d.filter = catalogue::customerListCustomers();
    return d;
}

CriteriaDescriptor itemListCriteria(const QString& frameCaption) {
    CriteriaDescriptor d = itemCriteria(frameCaption, catalogue::itemListItems());
    // Leaves both condition lists out of the widgets on which Enter moves on; the field lists and
    // value boxes keep that behavior.
    d.enterInConditionLists = false;
    return d;
}

const QString& CriteriaPanel::blankMessage() {
    static const QString text = QStringLiteral("Blank not allowded here");
    return text;
}

// The group box reads frameCaption before the descriptor is moved into m_desc, because a base
// class is initialized ahead of the members. In the body only m_desc may be used.
CriteriaPanel::CriteriaPanel(CriteriaDescriptor descriptor, QWidget* parent)
    : QGroupBox(descriptor.frameCaption, parent),
      m_desc(std::move(descriptor)),
      m_runner(runLookupDialog) {
    using WindowPlacement::pixels;
    // Joins stem and index to the object name, for example Option6 and 2 to Option6_2. A form that
    // finds these widgets by name depends on this pattern.
    const auto named = [](QWidget* w, const QString& stem, int index) {
        w->setObjectName(stem + u'_' + QString::number(index));
    };
    auto* grid = new QGridLayout(this);

    auto* options = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Option[i] = new QRadioButton(m_desc.optionCaptions.value(i), this);
        named(Option[i], m_desc.optionName, i);
        options->addWidget(Option[i]);
        // The clicked signal comes from the user only, not from setChecked(). Checking the first
        // button below therefore runs no Option_Click(), and the constructor sets the starting
        // state by hand.
        connect(Option[i], &QRadioButton::clicked, this, [this, i] { Option_Click(i); });
    }
    options->addStretch();
    grid->addLayout(options, 0, 0);

    auto* range = new QHBoxLayout;
    const QString rangeCaptions[2] = {QStringLiteral("From:"), QStringLiteral("To :")};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(rangeCaptions[i], this);
        named(Label1[i], m_desc.rangeLabelName, i);
        txtfrom[i] = new QLineEdit(this);
        named(txtfrom[i], m_desc.rangeBoxName, i);
        txtfrom[i]->setMaxLength(20);
        txtfrom[i]->setMinimumWidth(pixels(1800));
        btnbrowse[i] = new QPushButton(QStringLiteral("..."), this);
        named(btnbrowse[i], m_desc.lookupButtonName, i);
        // An auto-default button in a dialog would be pressed by Enter, which is meant to move on
        // from the range boxes.
        btnbrowse[i]->setAutoDefault(false);
        btnbrowse[i]->setFixedWidth(pixels(330));
        connect(btnbrowse[i], &QPushButton::clicked, this, [this, i] { btnbrowse_Click(i); });
        range->addWidget(Label1[i]);
        range->addWidget(txtfrom[i]);
        range->addWidget(btnbrowse[i]);
        if (m_desc.rangeKeys) {
            if (m_desc.rangeUpperCase)
                Module1::keepTextCase(txtfrom[i], 1);
            txtfrom[i]->installEventFilter(this);
        }
        Label1[i]->hide();
        txtfrom[i]->hide();
        btnbrowse[i]->hide();
    }
    range->addStretch();
    grid->addLayout(range, 1, 0);

    frame3 = new QFrame(this);
    frame3->setObjectName(m_desc.frameName);
    auto* rows = new QGridLayout(frame3);
    rows->setContentsMargins(0, 0, 0, 0);
    // Each row r owns two value boxes, 2r and 2r + 1: the first row has Text1[0] and Text1[1], the
    // second Text1[2] and Text1[3]. The second box of a pair is for the upper value of a Between.
    for (int r = 0; r < 2; ++r) {
        Label3[r] = new QLabel(QStringLiteral("%1.").arg(r + 1), frame3);
        named(Label3[r], m_desc.rowLabelName, m_desc.rowLabelIndex[r]);
        Combo1[r] = new QComboBox(frame3);
        named(Combo1[r], m_desc.fieldListName, r);
        Combo1[r]->addItems(m_desc.filter.fieldCaptions());
        Combo1[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The size hint is asked for after the items are in, so that the longest caption fits; the
        // fixed width is only the lower limit.
        Combo1[r]->setMinimumWidth(std::max(pixels(1500), Combo1[r]->sizeHint().width()));
        Combo2[r] = new QComboBox(frame3);
        named(Combo2[r], m_desc.conditionListName, r);
        Combo2[r]->addItems(m_desc.filter.conditionCaptions());
        Combo2[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Combo2[r]->setMinimumWidth(std::max(pixels(1300), Combo2[r]->sizeHint().width()));
        Text1[2 * r] = new QLineEdit(frame3);
        named(Text1[2 * r], m_desc.valueBoxName, 2 * r);
        Label2[r] = new QLabel(QStringLiteral("AND"), frame3);
        named(Label2[r], m_desc.andLabelName, r);
        Text1[2 * r + 1] = new QLineEdit(frame3);
        named(Text1[2 * r + 1], m_desc.valueBoxName, 2 * r + 1);
        for (int v = 0; v < 2; ++v)
            Text1[2 * r + v]->setMinimumWidth(pixels(1100));
        rows->addWidget(Label3[r], r, 0);
        rows->addWidget(Combo1[r], r, 1);
        rows->addWidget(Combo2[r], r, 2);
        rows->addWidget(Text1[2 * r], r, 3);
        rows->addWidget(Label2[r], r, 4);
        rows->addWidget(Text1[2 * r + 1], r, 5);
        // The field list reports only what the user picks, so setting it to -1 in code does not
        // wake the second row. The condition list reports changes made in code as well.
        connect(Combo1[r], &QComboBox::activated, this, [this, r] { Combo1_Click(r); });
        connect(Combo2[r], &QComboBox::currentIndexChanged, this, [this, r] { Combo2_Click(r); });
        Combo1[r]->setCurrentIndex(0);
        Combo2[r]->setCurrentIndex(0);
        // Called directly because the first condition is normally current since addItems(), before
        // the signal was connected; setCurrentIndex(0) then changes nothing and emits nothing.
        Combo2_Click(r);
    }
    rows->setColumnStretch(6, 1);
    if (!m_desc.beginWithCaption.isEmpty())
        makeBeginWithOnly(rows);
    // The frame shares its grid cell with the range row. Option_Click() shows at most one of the
    // two, so they never overlap.
    grid->addWidget(frame3, 1, 0);
    frame3->hide();
    Option[0]->setChecked(true);
    // Must follow the loop, which has just selected the first field in both rows; the second row
    // has to start without one.
    setRow2Inactive();
    EnterMovesOn::install(this, {Option[0], Option[1], Option[2], Combo1[0], Combo1[1], Text1[0],
                                 Text1[1], Text1[2], Text1[3]});
    if (m_desc.enterInConditionLists)
        EnterMovesOn::install(this, {Combo2[0], Combo2[1]});

    // One chain serves all three modes, since Tab passes over hidden widgets: the range boxes come
    // between the second and third option, the filter rows after the third.
    setTabOrder(Option[0], Option[1]);
    setTabOrder(Option[1], txtfrom[0]);
    setTabOrder(txtfrom[0], btnbrowse[0]);
    setTabOrder(btnbrowse[0], txtfrom[1]);
    setTabOrder(txtfrom[1], btnbrowse[1]);
    setTabOrder(btnbrowse[1], Option[2]);
    QWidget* previous = Option[2];
    for (QWidget* w : {static_cast<QWidget*>(Combo1[0]), static_cast<QWidget*>(Combo2[0]),
                       static_cast<QWidget*>(Text1[0]), static_cast<QWidget*>(Text1[1]),
                       static_cast<QWidget*>(Combo1[1]), static_cast<QWidget*>(Combo2[1]),
                       static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(Text1[3])}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

// The three buttons exclude each other as siblings in this group box. Whatever is neither of the
// first two counts as the filter.
CriteriaPanel::Mode CriteriaPanel::mode() const {
    if (Option[0]->isChecked())
        return Mode::All;
    if (Option[1]->isChecked())
        return Mode::Range;
    return Mode::Filter;
}

void CriteriaPanel::setFieldListColor(QComboBox* list, const QColor& color) {
    // Styles differ in whether a closed list is painted with the Base or the Button color, so both
    // are set.
    QPalette p = list->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    list->setPalette(p);
}

// The widgets not needed are hidden rather than deleted, because the other methods go on using
// them. The first condition stays selected in the hidden Combo2[0] and is the one applied to the
// value typed.
void CriteriaPanel::makeBeginWithOnly(QGridLayout* rows) {
    auto* caption = new QLabel(m_desc.beginWithCaption, frame3);
    caption->setObjectName(m_desc.beginWithLabelName);
    rows->addWidget(caption, 0, 2);
    Text1[0]->setObjectName(m_desc.valueBoxName);
    // What a filter of one field does not show; unnamed, so that the form may use the names.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label3[0], Label3[1], Combo2[0], Combo2[1], Combo1[1],
                                         Text1[1], Text1[2], Text1[3], Label2[0], Label2[1]}) {
        w->hide();
        w->setObjectName(QString());
    }
}

void CriteriaPanel::setRow2Inactive() {
    // A field index of -1 is what marks the second row as unused: readFilterRows() and
    // criteriaText() skip the row for it, even if its hidden condition list still has a selection.
    Combo1[1]->setCurrentIndex(-1);
    setFieldListColor(Combo1[1], inactiveColor());
    Combo2[1]->hide();
    Text1[2]->hide();
    Label2[1]->hide();
    Text1[3]->hide();
}

// Runs on every click, also on the button already selected, so clicking the range again empties
// both boxes and clicking the filter again drops the second row. Choosing all only hides widgets
// and leaves their text.
void CriteriaPanel::Option_Click(int) {
    if (m_loading)
        return;
    const Mode m = mode();
    const bool range = m == Mode::Range;
    for (int i = 0; i < 2; ++i) {
        Label1[i]->setVisible(range);
        txtfrom[i]->setVisible(range);
        if (range)
            txtfrom[i]->clear();
        btnbrowse[i]->setVisible(range);
    }
    frame3->setVisible(m == Mode::Filter);
    if (range) {
        // The focus is set after the widgets have been made visible, as a hidden widget cannot
        // take it.
        txtfrom[0]->setFocus();
    } else if (m == Mode::Filter) {
        for (QLineEdit* box : Text1)
            box->clear();
        setRow2Inactive();
        Combo1[0]->setFocus();
    }
}

// Wakes the second row when the user picks a field in it; the first row is always active and needs
// nothing. The row goes back to unused only through setRow2Inactive().
void CriteriaPanel::Combo1_Click(int row) {
    if (m_loading || row != 1 || Combo1[1]->currentIndex() < 0)
        return;
    setFieldListColor(Combo1[1], Qt::white);
    // The condition list has to be shown before Combo2_Click(1), which returns early while that
    // list is hidden and would leave the Between boxes hidden.
    Combo2[1]->show();
    Text1[2]->show();
    Combo2_Click(1);
}

void CriteriaPanel::Combo2_Click(int row) {
    if (row == 1 && Combo2[1]->isHidden()) {
        Label2[1]->hide();
        Text1[3]->hide();
        return;
    }
    // A list position is used as an index into the filter's conditions, so captions and conditions
    // must keep the same order. A filter without Between gives -1, which is also the index of a
    // list with no selection; the test for 0 or more keeps these two from matching.
    const int between = m_desc.filter.conditions.indexOf(FilterCondition::Between);
    const bool two = between >= 0 && Combo2[row]->currentIndex() == between;
    Label2[row]->setVisible(two);
    Text1[2 * row + 1]->setVisible(two);
}

void CriteriaPanel::btnbrowse_Click(int index) {
    // A copy, so that the start code of this search does not stay in the descriptor. Both buttons
    // start from the From box, so the To search opens at the lower end of the range.
    lookup::LookupDefinition definition = m_desc.lookup;
    definition.argStartID = txtfrom[0]->text();
    const std::optional<QString> picked = m_runner ? m_runner(definition) : std::nullopt;
    if (!picked) {
        // After a cancel the focus returns to the box of the button, unless the form named another
        // widget. If that one is hidden or disabled, the focus is not moved.
        QWidget* next = m_afterCancel[index];
        if (!next)
            txtfrom[index]->setFocus();
        else if (next->isVisibleTo(window()) && next->isEnabled())
            next->setFocus();
        return;
    }
    // A From pick fills both boxes, so one pick already makes a complete range of a single code:
    // picking A100 gives A100 to A100, and the To box can then be raised.
    if (index == 0) {
        txtfrom[0]->setText(*picked);
        txtfrom[1]->setText(*picked);
        txtfrom[1]->setFocus();
    } else {
        txtfrom[1]->setText(*picked);
        // Combo1[1] lies in the filter frame, which is hidden while the range shows, so without a
        // widget set by the form the focus stays where it is.
        QWidget* next = m_afterToPick ? m_afterToPick : Combo1[1];
        if (next->isVisibleTo(window()) && next->isEnabled())
            next->setFocus();
    }
}

bool CriteriaPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 2; ++i) {
            if (watched != txtfrom[i])
                continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F2) {
                btnbrowse_Click(i);
                return true;
            }
            // Enter is passed on as a Tab but not swallowed: the event still goes to the base
            // class below. F2 ends here, as the lookup has dealt with it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                Module1::sendTabKey(txtfrom[i]);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// Reads hidden boxes too: an upper value typed for a Between stays in value2 after the condition
// is changed.
FilterRow CriteriaPanel::row(int index) const {
    return {Combo1[index]->currentIndex(), Combo2[index]->currentIndex(), Text1[2 * index]->text(),
            Text1[2 * index + 1]->text()};
}

// The first row must be complete, or the user gets the message and the result is nullopt. An
// incomplete second row is dropped without a word, so the list holds one or two rows.
std::optional<QList<FilterRow>> CriteriaPanel::readFilterRows() {
    const FilterRow first = row(0);
    if (first.value1.isEmpty() || first.fieldIndex < 0 || first.conditionIndex < 0) {
        Dialogs::message(blankMessage(), QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        Text1[0]->setFocus();
        return std::nullopt;
    }
    QList<FilterRow> rows{first};
    const FilterRow second = row(1);
    if (!second.value1.isEmpty() && second.fieldIndex >= 0 && second.conditionIndex >= 0)
        rows.append(second);
    return rows;
}

// False means that the user has been told and the report should not run; where and params are then
// unchanged. A row that yields no term is skipped, so true may also come with nothing appended.
bool CriteriaPanel::appendFilterTerms(QString& where, QVariantList& params,
                                      Connection::Engine engine) {
    const std::optional<QList<FilterRow>> rows = readFilterRows();
    if (!rows)
        return false;
    for (const FilterRow& r : *rows) {
        if (const std::optional<FilterTerm> term = FilterTerm::of(m_desc.filter, r, engine))
            term->appendTo(where, params);
    }
    return true;
}

// An empty sql means no restriction, while nullopt means that the filter is incomplete and the
// caller must stop; the two must not be mixed up.
std::optional<CriteriaPanel::Where> CriteriaPanel::whereClause(const QString& rangeColumn,
                                                               Connection::Engine engine) {
    Where w;
    switch (mode()) {
        case Mode::All:
            break;
        case Mode::Range:
            // The column name goes into the text as given, the two codes are bound in the order of
            // the placeholders. BETWEEN includes both ends, so equal codes select that one code.
            w.sql = QStringLiteral(" WHERE ") + rangeColumn + QStringLiteral(" BETWEEN ? AND ?");
            w.params = {txtfrom[0]->text(), txtfrom[1]->text()};
            break;
        case Mode::Filter: {
            QString terms;
            if (!appendFilterTerms(terms, w.params, engine))
                return std::nullopt;
            // Each term brings its own leading " AND ", five characters: " AND x = ?" becomes "
            // WHERE x = ?", and the " AND " before a second term stays.
            if (!terms.isEmpty())
                w.sql = QStringLiteral(" WHERE ") + terms.mid(5);  // without its first " AND "
            break;
        }
    }
    return w;
}

// The text starts with a space so that it can follow a title: the caption "Item: " with A1 and A9
// gives " Item: A1~A9". For all records it is empty.
QString CriteriaPanel::criteriaText(const QString& rangeCaption, bool secondOnlyBetween) const {
    const auto shown = [&](int index) {
        FilterRow r = row(index);
        // Drops an upper value left over from an earlier Between. The index is checked first
        // because it is -1 when nothing is selected, and at() must not be called with that.
        if (secondOnlyBetween &&
            (r.conditionIndex < 0 || r.conditionIndex >= m_desc.filter.conditions.size() ||
             m_desc.filter.conditions.at(r.conditionIndex) != FilterCondition::Between))
            r.value2.clear();
        return r;
    };
    switch (mode()) {
        case Mode::All:
            return {};
        case Mode::Range:
            return u' ' + rangeCaption + txtfrom[0]->text() + u'~' + txtfrom[1]->text();
        case Mode::Filter: {
            // The namespace must be written out, since inside the class the plain name finds this
            // method instead of the function.
            QString text = report::criteriaText(m_desc.filter, shown(0));
            const FilterRow second = shown(1);
            // The same test as in readFilterRows(); the two must stay alike, or the text would
            // name a row that the query leaves out. mid(1) drops the first character of the second
            // text, as the separator already ends in a space.
            if (!second.value1.isEmpty() && second.fieldIndex >= 0 && second.conditionIndex >= 0)
                text += QStringLiteral(" , ") + report::criteriaText(m_desc.filter, second).mid(1);
            return text;
        }
    }
    return {};
}

}  // namespace report
