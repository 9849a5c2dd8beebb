/*
 * Builds the criteria part of an open order form for sales or purchases and turns what the user
 * entered into a Selection. A CriteriaDescriptor fixes captions, object names and options, while
 * the kind decides whether the salesperson and order type controls exist. The constructor creates
 * the controls on the form and collects the frames in m_frames; loadDefaults() sets the starting
 * state. Before a report, checkCriteria() must pass, then selection() reads the controls. The text
 * methods describe the same criteria in words, and dateOperatorIndex() is the shared test of
 * whether a date counts.
 */
#include "reports/common/OpenOrders/OpenOrderCriteria.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "common/Module1.h"
#include "common/MonthGridPicker.h"
#include "common/mm_frmcal.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PeriodRange.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace openorders {

namespace {

// The object name lets the box be found by findChild() and style sheets. The parent owns the box,
// so callers never delete it.
QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    return box;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Members not assigned here keep the initial values of the struct. The title frame has number 6
// because sales put the salesperson frame between the sort and title frames.
CriteriaDescriptor CriteriaDescriptor::sales() {
    CriteriaDescriptor d;
    d.kind = Kind::Sales;
    d.dateFrameCaption = QStringLiteral("3. Select Shipping Date ");
    d.dateLabel = QStringLiteral("Shipping Date :");
    d.titleFrameCaption = QStringLiteral("6. Report Title ");
    d.defaultTitle = QStringLiteral("Open Sales Order Report By Item");
    d.detailName = QStringLiteral("Check5");
    return d;
}

// There is no salesperson frame for purchases, so the title follows the sort frame directly as
// number 5. The detail box starts ticked, and the date button opens the month grid instead of the
// other calendar.
CriteriaDescriptor CriteriaDescriptor::purchases() {
    CriteriaDescriptor d;
    d.kind = Kind::Purchase;
    d.dateFrameCaption = QStringLiteral("3. Select Order ( Purchase Order ) Date ");
    d.dateLabel = QStringLiteral("Order Date :");
    d.titleFrameCaption = QStringLiteral("5. Report Title ");
    d.defaultTitle = QStringLiteral("Open Purchase Order Report By Item");
    d.detailName = QStringLiteral("Ckdetail");
    d.detailTicked = true;
    d.monthGrid = true;
    return d;
}

// The static text lives until the program ends, so the returned reference stays valid for callers
// that keep it.
const QString& OpenOrderCriteria::inputRequiredMessage() {
    static const QString text = QStringLiteral("Input required here!");
    return text;
}

// The form is the parent of this object and of the panels, frames and boxes, so Qt deletes them
// with it. The descriptor is moved into m_desc first, which is why the body reads m_desc and not
// the parameter. The lookup runner starts as the real dialog and can be replaced through
// setLookupRunner().
OpenOrderCriteria::OpenOrderCriteria(CriteriaDescriptor descriptor, QWidget* form)
    : QObject(form),
      m_desc(std::move(descriptor)),
      m_form(form),
      m_runner(report::runLookupDialog) {
    using WindowPlacement::pixels;
    const bool sales = m_desc.kind == Kind::Sales;

    report::CriteriaDescriptor items =
        report::itemCriteria(QStringLiteral("1. Select Items to Include "), itemFilter());
    m_items = new report::CriteriaPanel(items, m_form);
    m_items->setObjectName(QStringLiteral("Frame1"));
    m_items->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    // m_frames lists the frames from top to bottom in the order they are created, so moving a
    // block in this constructor also changes its place in that list.
    m_frames << m_items;
    // Without a customer descriptor no panel is made, and the other methods test m_customers
    // before they use it.
    if (m_desc.customers) {
        m_customers = new report::CriteriaPanel(*m_desc.customers, m_form);
        m_customers->setObjectName(QStringLiteral("Frame8"));
        m_customers->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
        m_frames << m_customers;
    }

    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), m_desc.ordersFrameCaption, m_form);
    auto* orders = new QHBoxLayout(Frame5);
    auto* group = new QButtonGroup(Frame5);
    const char* orderCaptions[] = {"All  Orders", "Selected Order No "};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(orderCaptions[i]), Frame5);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        group->addButton(Option2[i]);
        orders->addWidget(Option2[i]);
        // The signal is clicked, which Qt sends for a user's action but not for setChecked().
        // loadDefaults() can therefore tick a button without running Option2_Click() and moving
        // the focus.
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Label1_7 = label(QStringLiteral("Label1_7"), QStringLiteral("From:"), Frame5);
    Label1_5 = label(QStringLiteral("Label1_5"), QStringLiteral("To :"), Frame5);
    // Only the elements 2 and 3 are filled here: 2 is the From box and 3 the To box of the order
    // numbers. They start hidden together with their labels until the second option is clicked.
    for (int i = 2; i < 4; ++i) {
        txtfrom[i] = new QLineEdit(Frame5);
        txtfrom[i]->setObjectName(QStringLiteral("txtfrom_%1").arg(i));
        txtfrom[i]->setMaxLength(20);
        txtfrom[i]->setMinimumWidth(pixels(1500));
        Module1::keepTextCase(txtfrom[i], 1);
        txtfrom[i]->hide();
    }
    Label1_7->hide();
    Label1_5->hide();
    orders->addWidget(Label1_7);
    orders->addWidget(txtfrom[2]);
    orders->addWidget(Label1_5);
    orders->addWidget(txtfrom[3]);
    orders->addStretch();
    m_frames << Frame5;

    QGroupBox* Frame4 = frame(QStringLiteral("Frame4"), m_desc.dateFrameCaption, m_form);
    auto* dateRow = new QHBoxLayout(Frame4);
    dateRow->addWidget(label(QStringLiteral("Label1_3"), m_desc.dateLabel, Frame4));
    Combo3 = new QComboBox(Frame4);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    // The order of the entries matters: 0 means no date condition and 1 is the operator of the
    // order kind, and the callers of dateOperatorIndex() test for an index above 0. The box is
    // editable, but NoInsert keeps typed text from becoming a further entry.
    Combo3->addItems({QStringLiteral("None"), OrderSource::of(m_desc.kind).dateOperator});
    Combo3->setMinimumWidth(pixels(1000));
    dateRow->addWidget(Combo3);
    meperiod = new DateMaskEdit(Frame4);
    meperiod->setObjectName(QStringLiteral("meperiod_0"));
    meperiod->setMinimumWidth(pixels(1300));
    dateRow->addWidget(meperiod);
    btncal = new QPushButton(QStringLiteral("..."), Frame4);
    btncal->setObjectName(QStringLiteral("btncal_0"));
    // Without this, Enter in a dialog could press the button instead of acting on the field. With
    // ClickFocus below, the Tab key passes the button by as well.
    btncal->setAutoDefault(false);
    btncal->setFixedWidth(pixels(330));
    btncal->setFocusPolicy(Qt::ClickFocus);
    connect(btncal, &QPushButton::clicked, this, &OpenOrderCriteria::btncal_Click);
    dateRow->addWidget(btncal);
    dateRow->addStretch();
    m_frames << Frame4;

    QGroupBox* Frame2 = frame(QStringLiteral("Frame2"), m_desc.sortFrameCaption, m_form);
    auto* sortRow = new QHBoxLayout(Frame2);
    sortRow->addWidget(label(QStringLiteral("Label1_4"), QStringLiteral("Sort By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    // The index of the chosen entry becomes Selection::sort unchanged, so the captions must stand
    // in the order of the item columns that the statements sort by.
    Combo1_2->addItems(sortCaptions());
    sortRow->addWidget(Combo1_2, 1);
    m_frames << Frame2;

    // These controls exist for sales alone, so other code has to test txtSalesman for null before
    // reading it.
    if (sales) {
        QGroupBox* Frame7 = frame(QStringLiteral("Frame7"), m_desc.salespersonFrameCaption, m_form);
        auto* repRow = new QHBoxLayout(Frame7);
        repRow->addWidget(label(QStringLiteral("Label1_8"), QStringLiteral("Salesman :"), Frame7));
        txtSalesman = new QLineEdit(Frame7);
        txtSalesman->setObjectName(QStringLiteral("txtSalesman"));
        txtSalesman->setMaxLength(20);
        txtSalesman->setMinimumWidth(pixels(1000));
        repRow->addWidget(txtSalesman);
        btnbrowseCust6 = new QPushButton(QStringLiteral("..."), Frame7);
        btnbrowseCust6->setObjectName(QStringLiteral("btnbrowseCust_6"));
        btnbrowseCust6->setAutoDefault(false);
        btnbrowseCust6->setFixedWidth(pixels(330));
        btnbrowseCust6->setFocusPolicy(Qt::ClickFocus);
        connect(btnbrowseCust6, &QPushButton::clicked, this,
                &OpenOrderCriteria::btnbrowseCust6_Click);
        repRow->addWidget(btnbrowseCust6);
        repRow->addStretch();
        m_frames << Frame7;
    }

    QGroupBox* Frame6 = frame(QStringLiteral("Frame6"), m_desc.titleFrameCaption, m_form);
    auto* titleRow = new QHBoxLayout(Frame6);
    titleRow->addWidget(label(QStringLiteral("Label1_2"), QStringLiteral("Title :"), Frame6));
    Text2 = new QLineEdit(m_desc.defaultTitle, Frame6);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Wide enough to show the whole default title in the current font, plus 16 pixels for the
    // border and margins. It is a minimum; the stretch factor below lets the box grow.
    Text2->setMinimumWidth(Text2->fontMetrics().horizontalAdvance(m_desc.defaultTitle) + 16);
    titleRow->addWidget(Text2, 1);
    m_frames << Frame6;

    // At most one of the two boxes stays ticked after a click, since each handler clears the other
    // box. Both may be clear, and then the order type is not restricted.
    if (sales) {
        Check4 = new QCheckBox(QStringLiteral("New Order Only"), m_form);
        Check4->setObjectName(m_desc.newOnlyName);
        Check3 = new QCheckBox(QStringLiteral("Back Order Only"), m_form);
        Check3->setObjectName(m_desc.backOnlyName);
        connect(Check3, &QCheckBox::clicked, this, &OpenOrderCriteria::Check3_Click);
        connect(Check4, &QCheckBox::clicked, this, &OpenOrderCriteria::Check4_Click);
    }
    m_detailBox = new QCheckBox(QStringLiteral("Detail  View"), m_form);
    m_detailBox->setObjectName(m_desc.detailName);
    m_detailBox->setChecked(m_desc.detailTicked);
    // A box that is not offered is hidden, yet selection() still reads it, so detailTicked then
    // decides between the detail and the summary view.
    m_detailBox->setVisible(m_desc.detailOffered);

    // A lookup that picked nothing moves on: from the From button to the To box, from the To
    // button to the order From box when it is shown.
    m_items->setFocusAfterCancel(0, m_items->rangeBox(1));
    m_items->setFocusAfterCancel(1, txtfrom[2]);
    report::EnterMovesOn::install(this, {Option2[0], Option2[1], txtfrom[2], txtfrom[3], Combo3,
                                         meperiod, Combo1_2, Text2, m_detailBox});
    // Installed separately because the three controls are created for sales alone.
    if (sales)
        report::EnterMovesOn::install(this, {txtSalesman, Check3, Check4});
}

// Marks both panels as loading or not, so that the two never differ while defaults are written.
void OpenOrderCriteria::setLoading(bool on) {
    m_items->setLoading(on);
    if (m_customers)
        m_customers->setLoading(on);
}

// Setting indexes and buttons sends change signals, so the panels are told about the loading first
// and released last. An early return in between would leave them in the loading state. The title,
// salesperson, order type and detail controls are not touched here.
void OpenOrderCriteria::loadDefaults() {
    setLoading(true);
    m_items->option(0)->setChecked(true);
    m_items->fieldList(0)->setCurrentIndex(0);
    m_items->conditionList(0)->setCurrentIndex(0);
    m_items->conditionList(1)->setCurrentIndex(0);
    if (m_customers) {
        m_customers->option(0)->setChecked(true);
        m_customers->fieldList(0)->setCurrentIndex(0);
        m_customers->conditionList(0)->setCurrentIndex(0);
        m_customers->conditionList(1)->setCurrentIndex(0);
    }
    Option2[0]->setChecked(true);
    Combo3->setCurrentIndex(0);
    Combo1_2->setCurrentIndex(0);
    // Today's date is filled in although the operator is None; it takes no part in the selection
    // until an operator is chosen.
    meperiod->setText(Module1::formatDateText(Clock::today()));
    setLoading(false);
}

// The runner is copied to m_runner and the customer panel first and moved to the item panel last.
// Moving it earlier would hand an emptied function to the rest.
void OpenOrderCriteria::setLookupRunner(report::CriteriaPanel::LookupRunner runner) {
    m_runner = runner;
    if (m_customers)
        m_customers->setLookupRunner(runner);
    m_items->setLookupRunner(std::move(runner));
}

// The boxes must be visible before the focus call, because a hidden widget does not take the focus
// at once. Going back to all orders hides the boxes but keeps their text, which selection() then
// ignores.
void OpenOrderCriteria::Option2_Click(int index) {
    const bool range = index == 1;
    for (QWidget* w : {static_cast<QWidget*>(txtfrom[2]), static_cast<QWidget*>(txtfrom[3]),
                       static_cast<QWidget*>(Label1_5), static_cast<QWidget*>(Label1_7)})
        w->setVisible(range);
    if (range)
        txtfrom[2]->setFocus();
}

// Clearing the other box with setChecked() sends no clicked signal, so this handler and
// Check4_Click() do not call each other in turn.
void OpenOrderCriteria::Check3_Click() {
    if (Check3->isChecked())
        Check4->setChecked(false);
}

void OpenOrderCriteria::Check4_Click() {
    if (Check4->isChecked())
        Check3->setChecked(false);
}

// The lookup starts from the text already typed. A pick replaces it and moves on to the title; a
// cancel, or an empty runner, leaves the text alone and returns to the box.
void OpenOrderCriteria::btnbrowseCust6_Click() {
    lookup::LookupDefinition definition = report::salespersonLookup();
    definition.argStartID = txtSalesman->text();
    const std::optional<QString> picked = m_runner ? m_runner(definition) : std::nullopt;
    if (picked) {
        txtSalesman->setText(*picked);
        Text2->setFocus();
    } else {
        txtSalesman->setFocus();
    }
}

// The date box is handed to the picker before the dialog runs. Both pickers live on the stack, so
// the dialog has to be finished when execDialog() returns.
void OpenOrderCriteria::btncal_Click() {
    if (m_desc.monthGrid) {
        MonthGridPicker picker(m_form->window());
        picker.getcntr(meperiod);
        Dialogs::execDialog(picker);
    } else {
        mm_frmcal cal(m_form->window());
        cal.getCntr(meperiod, 0, 0);
        Dialogs::execDialog(cal);
    }
    meperiod->setFocus();
}

// Gives 0 for None, 1 for the operator and -1 when the text shown is not that of the current
// entry. If entry 1 is current and the user types "abc" over it, the index can still be 1, and the
// comparison of the texts turns that into -1. Callers treat -1 like None.
int OpenOrderCriteria::dateOperatorIndex() const {
    const int index = Combo3->currentIndex();
    if (index < 0 || Combo3->currentText() != Combo3->itemText(index))
        return -1;
    return index;
}

// Text of blanks alone counts as empty. On failure the user gets the message first and then the
// focus in the box to be filled, so a caller just has to stop.
bool OpenOrderCriteria::requireFilled(QLineEdit* box) {
    if (!box->text().trimmed().isEmpty())
        return true;
    Dialogs::message(inputRequiredMessage(), QStringLiteral("INPUT REQUIRED"),
                     MsgIcon::Information);
    box->setFocus();
    return false;
}

// Checks run in the order date, items, customers, order numbers and stop at the first failure, so
// one message appears per attempt. The || operators matter here: the To box is not tested once the
// From box has failed. Filter rows are not looked at here; selection() reads them.
bool OpenOrderCriteria::checkCriteria() {
    if (dateOperatorIndex() > 0 && !meperiod->hasDate()) {
        Dialogs::message(report::PeriodRange::invalidDateMessage(),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
        meperiod->setFocus();
        return false;
    }
    if (m_items->mode() == report::CriteriaPanel::Mode::Range &&
        (!requireFilled(m_items->rangeBox(0)) || !requireFilled(m_items->rangeBox(1))))
        return false;
    if (m_customers && m_customers->mode() == report::CriteriaPanel::Mode::Range &&
        (!requireFilled(m_customers->rangeBox(0)) || !requireFilled(m_customers->rangeBox(1))))
        return false;
    if (Option2[1]->isChecked() && (!requireFilled(txtfrom[2]) || !requireFilled(txtfrom[3])))
        return false;
    return true;
}

// Expects checkCriteria() to have passed, because it takes the date and the range texts without
// testing them again. It returns nullopt when a panel cannot deliver its filter rows, and the
// caller must then drop the report instead of running it without the filter.
std::optional<Selection> OpenOrderCriteria::selection() {
    Selection s;
    s.kind = m_desc.kind;
    // The filter descriptor travels with the selection because the statement builders need it to
    // turn filterRows into conditions.
    s.filter = m_items->descriptor().filter;
    // The null tests cover purchases, which have neither box; orderType then keeps its initial
    // value, as it does when both boxes are clear.
    if (Check3 && Check3->isChecked())
        s.orderType = OrderType::Back;
    else if (Check4 && Check4->isChecked())
        s.orderType = OrderType::New;
    switch (m_items->mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            s.itemRange = {m_items->rangeBox(0)->text(), m_items->rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            const std::optional<QList<report::FilterRow>> rows = m_items->readFilterRows();
            // No rows object means the reading failed, which differs from an empty list: an empty
            // list is stored and adds no condition.
            if (!rows)
                return std::nullopt;
            s.filterRows = *rows;
            break;
        }
    }
    if (m_customers) {
        s.customerFilter = m_customers->descriptor().filter;
        switch (m_customers->mode()) {
            case report::CriteriaPanel::Mode::All:
                break;
            case report::CriteriaPanel::Mode::Range:
                s.customerRange = {m_customers->rangeBox(0)->text(),
                                   m_customers->rangeBox(1)->text()};
                break;
            case report::CriteriaPanel::Mode::Filter: {
                const std::optional<QList<report::FilterRow>> rows = m_customers->readFilterRows();
                if (!rows)
                    return std::nullopt;
                s.customerRows = *rows;
                break;
            }
        }
    }
    if (Option2[1]->isChecked())
        s.orderRange = {txtfrom[2]->text(), txtfrom[3]->text()};
    // The date is left unset for None and for unknown operator text, whatever the date box shows,
    // and an unset date adds no condition to the statements.
    if (dateOperatorIndex() > 0)
        s.date = meperiod->date();
    if (txtSalesman)
        s.salesperson = txtSalesman->text();
    s.sort = Combo1_2->currentIndex();
    s.detail = m_detailBox->isChecked();
    return s;
}

QString OpenOrderCriteria::itemText() const {
    return m_items->criteriaText(QStringLiteral("Selected Item :"));
}

// The leading blank belongs to the text, so it can follow another criteria text without a
// separator. A form without a customer panel gets an empty string.
QString OpenOrderCriteria::customerText() const {
    return m_customers ? m_customers->criteriaText(QStringLiteral(" Selected Customer :"))
                       : QString();
}

// Uses the same test as selection(), so the text is empty exactly when no date goes into the
// Selection.
QString OpenOrderCriteria::dateText() const {
    if (dateOperatorIndex() <= 0)
        return {};
    return QStringLiteral(" Shipping Date ") + Combo3->currentText() + QStringLiteral("  ") +
           meperiod->text();
}

QString OpenOrderCriteria::salespersonText() const {
    if (!txtSalesman || txtSalesman->text().isEmpty())
        return {};
    return QStringLiteral("  Salesperson :") + txtSalesman->text();
}

// From 100 to 200 gives " Selected Ord No :100~200 ", with a blank at both ends. The option button
// decides and not the boxes, since hidden boxes can still hold text.
QString OpenOrderCriteria::orderRangeText() const {
    if (!Option2[1]->isChecked())
        return {};
    return QStringLiteral(" Selected Ord No :") + txtfrom[2]->text() + u'~' + txtfrom[3]->text() +
           u' ';
}

}  // namespace openorders
