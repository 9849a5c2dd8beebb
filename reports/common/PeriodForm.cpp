/*
 * Builds the cross-tab form from its descriptor and carries its settings through to a printed
 * sheet. btprint_Click starts the chain: buildPeriodSheet checks the input, selection turns the
 * controls into a query description, readPivot fetches the figures and fillSheet lays them out in
 * m_report, after which the title texts are added and the sheet is printed or previewed. Several
 * lists are matched by position alone, so the captions in the descriptor must keep the order of
 * the keys and enum values they stand for. Form_Load sets the defaults and the database before
 * use.
 */
#include "reports/common/PeriodForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "common/spread/fspread.h"
#include "reports/common/CriteriaTerms.h"
#include "ui/WindowPlacement.h"

namespace crosstab {

namespace {

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    return box;
}

// The buttons are returned in caption order, and checkedIndex later reports that position, so the
// order of the captions carries meaning.
QList<QRadioButton*> options(const QString& name, const QStringList& captions, QWidget* parent,
                             QBoxLayout* layout) {
    QList<QRadioButton*> out;
    // Option sets that share a frame exclude only within their own set.
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), parent);
        group->addButton(b);
        b->setObjectName(name + u'_' + QString::number(i));
        layout->addWidget(b);
        out.append(b);
    }
    return out;
}

}  // namespace

// The descriptor is moved into m_desc, so the body must read m_desc; the parameter is left without
// dependable contents.
PeriodForm::PeriodForm(FormDescriptor descriptor, QWidget* parent)
    : QDialog(parent), m_desc(std::move(descriptor)) {
    using WindowPlacement::pixels;
    setObjectName(m_desc.objectName);
    setWindowTitle(m_desc.caption);

    m_period = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    m_period->setObjectName(QStringLiteral("Frame4"));
    m_period->setButtonsAfterBoxes(true);
    m_period->setEnterMovesOn(true);
    m_items = new report::CriteriaPanel(m_desc.items, this);
    m_items->setObjectName(QStringLiteral("Frame1"));
    m_masters = new report::CriteriaPanel(m_desc.masters, this);
    m_masters->setObjectName(m_desc.masterFrameName);
    for (QGroupBox* box : {static_cast<QGroupBox*>(m_period), static_cast<QGroupBox*>(m_items),
                           static_cast<QGroupBox*>(m_masters)})
        box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));

    QGroupBox* Frame2 =
        frame(QStringLiteral("Frame2"), QStringLiteral(" 4 . Select Report Type"), this);
    auto* typeRows = new QVBoxLayout(Frame2);
    auto* measureRow = new QHBoxLayout;
    auto* typeRow = new QHBoxLayout;
    typeRows->addLayout(measureRow);
    typeRows->addLayout(typeRow);
    Option9 = options(QStringLiteral("Option9"), m_desc.measureCaptions, Frame2, measureRow);
    Option11 = options(QStringLiteral("Option11"), m_desc.typeCaptions, Frame2, typeRow);
    measureRow->addStretch();
    typeRow->addStretch();

    QGroupBox* Frame6 = nullptr;
    // Without paid captions the frame is not made and OptPaid stays empty. Form_Load, selection
    // and subTitle test that empty list instead of asking for the kind.
    if (!m_desc.paidCaptions.isEmpty()) {
        Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("5. Invoice Info To Use"), this);
        auto* paidRow = new QHBoxLayout(Frame6);
        OptPaid = options(QStringLiteral("OptPaid"), m_desc.paidCaptions, Frame6, paidRow);
        paidRow->addStretch();
    }

    QGroupBox* Frame7 = frame(QStringLiteral("Frame7"), QStringLiteral("7. Report Title "), this);
    auto* titleRow = new QHBoxLayout(Frame7);
    titleRow->addWidget(new QLabel(QStringLiteral("Title :"), Frame7));
    text3 = new QLineEdit(m_desc.defaultTitle, Frame7);
    text3->setObjectName(QStringLiteral("text3"));
    titleRow->addWidget(text3, 1);

    QGroupBox* SSFrame1 =
        frame(QStringLiteral("SSFrame1"), QStringLiteral(" 8. Select Row/Column Set"), this);
    auto* keys = new QGridLayout(SSFrame1);
    Combo3 = new QComboBox(SSFrame1);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->addItems(m_desc.rowCaptions);
    Combo6 = new QComboBox(SSFrame1);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    Combo6->addItems(m_desc.columnCaptions);
    for (QComboBox* list : {Combo3, Combo6})
        list->setMinimumWidth(pixels(1800));
    Check1 = new QCheckBox(QStringLiteral("Print Name"), SSFrame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    ChkGrp = new QCheckBox(QStringLiteral("By Group Name"), SSFrame1);
    ChkGrp->setObjectName(QStringLiteral("ChkGrp"));
    keys->addWidget(new QLabel(QStringLiteral("Row :"), SSFrame1), 0, 0);
    keys->addWidget(Combo3, 0, 1);
    keys->addWidget(ChkGrp, 0, 2);
    keys->addWidget(new QLabel(QStringLiteral("Column :"), SSFrame1), 1, 0);
    keys->addWidget(Combo6, 1, 1);
    keys->addWidget(Check1, 1, 2);
    keys->setColumnStretch(3, 1);

    QGroupBox* SSFrame3 =
        frame(QStringLiteral("SSFrame3"), QStringLiteral(" 9. Column Width "), this);
    auto* widths = new QHBoxLayout(SSFrame3);
    const char* widthCaptions[] = {"1st Column :", "Other Columns :"};
    const char* widthDefaults[] = {"12", "8"};
    for (int i = 0; i < 2; ++i) {
        widths->addWidget(new QLabel(QString::fromLatin1(widthCaptions[i]), SSFrame3));
        Text2[i] = new QLineEdit(QString::fromLatin1(widthDefaults[i]), SSFrame3);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setMaximumWidth(pixels(600));
        widths->addWidget(Text2[i]);
    }
    widths->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* buttonCaptions[] = {"&Print", "Print Pre&view"};
    for (int i = 0; i < 2; ++i) {
        btprint[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        btprint[i]->setObjectName(QStringLiteral("btprint_%1").arg(i));
        btprint[i]->setAutoDefault(false);
        btprint[i]->setMinimumSize(pixels(1455), pixels(375));
        buttons->addWidget(btprint[i]);
        // i is captured by value, so each button keeps its own index after the loop: 0 prints, 1
        // previews.
        connect(btprint[i], &QPushButton::clicked, this, [this, i] { btprint_Click(i); });
    }

    auto* left = new QVBoxLayout;
    left->addWidget(m_period);
    left->addWidget(m_items);
    left->addWidget(m_masters);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    if (Frame6)
        right->addWidget(Frame6);
    right->addWidget(Frame7);
    right->addWidget(SSFrame1);
    right->addWidget(SSFrame3);
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // activated and clicked answer the user, not changes made by code, so code that sets these
    // controls has to call the handlers itself.
    connect(Combo3, &QComboBox::activated, this, &PeriodForm::Combo3_Click);
    connect(ChkGrp, &QCheckBox::clicked, this, &PeriodForm::ChkGrp_Click);
    report::EnterMovesOn::install(this, {Check1, ChkGrp, Combo6, text3, Text2[0], Text2[1]});
    for (const QList<QRadioButton*>* list : {&Option9, &Option11, &OptPaid})
        for (QRadioButton* b : *list)
            report::EnterMovesOn::install(this, {b});
}

void PeriodForm::Form_Load(DirectTable* database) {
    m_db = database;
    // Both panels stay in their loading state while the defaults are set, and both must be
    // released at the end.
    m_items->setLoading(true);
    m_masters->setLoading(true);
    Module1::centerForm(this);
    const QDate today = Clock::today();
    // Both ends come from one reading of the clock: on 15 March 2024 the period runs from 1
    // January 2024 to 15 March 2024.
    m_period->setDates(QDate(today.year(), 1, 1), today);
    m_items->option(0)->setChecked(true);
    m_masters->option(0)->setChecked(true);
    // first and last need a non-empty list, so a descriptor must give at least one measure and one
    // type caption. The last type is the default: of "Sales Only", "Credit Only", "Sales+Credit"
    // that is the third.
    Option9.first()->setChecked(true);
    Option11.last()->setChecked(true);
    if (!OptPaid.isEmpty())
        OptPaid.last()->setChecked(true);
    Combo3->setCurrentIndex(0);
    Combo6->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the state of the group box is brought into line
    // with the first row entry here.
    Combo3_Click();
    m_items->setLoading(false);
    m_masters->setLoading(false);
}

int PeriodForm::checkedIndex(const QList<QRadioButton*>& options) {
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            return i;
    }
    // With nothing checked the last option counts, the same one Form_Load picks for the types and
    // the paid state: three options give 2. An empty list gives 0.
    return qMax(0, int(options.size()) - 1);
}

void PeriodForm::Combo3_Click() {
    // Grouping applies to the first row entry only; an index of -1, no entry chosen, is treated as
    // the first.
    const bool items = Combo3->currentIndex() <= 0;
    if (!items && ChkGrp->isChecked()) {
        ChkGrp->setChecked(false);
        // setChecked does not emit clicked. Without this call "Print Name" would stay disabled
        // after the group box had been cleared.
        ChkGrp_Click();
    }
    ChkGrp->setEnabled(items);
}

void PeriodForm::ChkGrp_Click() {
    // Names and grouping exclude each other. Clearing the group box enables "Print Name" again but
    // does not bring back an earlier tick.
    if (ChkGrp->isChecked())
        Check1->setChecked(false);
    Check1->setEnabled(!ChkGrp->isChecked());
}

std::optional<Selection> PeriodForm::selection() {
    // Without a database the SQL terms are still made, in the Sqlite form; buildPeriodSheet then
    // stops before anything is read.
    const Connection::Engine engine =
        m_db ? m_db->connection().engine() : Connection::Engine::Sqlite;
    Selection s;
    s.kind = m_desc.kind;
    s.measure = checkedIndex(Option9) == 0 ? Measure::Amount : Measure::Quantity;
    s.from = m_period->from();
    s.to = m_period->to();
    // The position of the option is cast straight to the enum, so the type captions must follow
    // the order of DocumentTypes. The same holds for the paid captions and PaidState.
    s.types = DocumentTypes(checkedIndex(Option11));
    s.paid = OptPaid.isEmpty() ? PaidState::Both : PaidState(checkedIndex(OptPaid));
    // The index is held within the keys: with four keys, -1 becomes 0 and 5 becomes 3. rowKeys
    // must not be empty, as there would be no valid index to take.
    const int row = qBound(0, Combo3->currentIndex(), int(m_desc.rowKeys.size()) - 1);
    s.row = m_desc.rowKeys.at(row);
    if (s.row == RowKey::Item && ChkGrp->isChecked())
        s.row = RowKey::Group;
    // The column keys come from the kind's table, not the descriptor, so columnCaptions must list
    // them in the same order.
    s.column = kindTable(m_desc.kind).columnKeys.value(qMax(0, Combo6->currentIndex()));
    // Item and master terms are kept in separate clauses, each with its own parameter list, so the
    // values stay with the clause they belong to.
    if (!report::appendCriteriaTerms(*m_items, QStringLiteral("itemcopy.uid"), s.itemWhere,
                                     s.itemParams, engine))
        return std::nullopt;
    if (!report::appendCriteriaTerms(*m_masters,
                                     kindTable(m_desc.kind).master + QStringLiteral(".uid"),
                                     s.masterWhere, s.masterParams, engine))
        return std::nullopt;
    return s;
}

bool PeriodForm::buildPeriodSheet() {
    m_report.build([this](grid::SheetModel& sheet) {
        // The checks run before any reading. A refused period or filter ends the build through
        // refuse, while bad widths and a closed database are thrown as errors with a text.
        if (!m_period->checkPeriodDates()) {
            m_report.refuse();
            return;
        }
        const std::optional<Widths> widths = readWidths(Text2[0]->text(), Text2[1]->text());
        if (!widths) {
            bool firstOk = false;
            // Finds the box to correct: "12" and "abc" put the focus in the second, "abc" and "8"
            // in the first.
            Text2[0]->text().trimmed().toDouble(&firstOk);
            Text2[firstOk ? 1 : 0]->setFocus();
            throw std::runtime_error("The column widths must be numbers.");
        }
        const std::optional<Selection> s = selection();
        if (!s) {
            m_report.refuse();
            return;
        }
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        const Pivot pivot = readPivot(reader, *s);
        // Names are read only when they are to be printed; otherwise fillSheet gets an empty set.
        const Names names = Check1->isChecked() ? loadNames(reader, s->kind, s->row) : Names{};
        fillSheet(sheet, pivot, s->measure, *widths, names);
    });
    return !m_report.buildFailed();
}

QString PeriodForm::captionText() const {
    const int row = qMax(0, Combo3->currentIndex());
    QString text = u'0' + m_desc.keyCaptions.value(row) + u'|';
    // The name caption goes between the key and the column caption, and only under the same tick
    // that makes buildPeriodSheet load the names.
    if (Check1->isChecked())
        text += u'0' + m_desc.nameCaptions.value(row) + u'|';
    text += u'0' + m_desc.columnSetCaptions.value(qMax(0, Combo6->currentIndex())) + u'|';
    return text;
}

QString PeriodForm::subTitle() const {
    QString text = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") + QStringLiteral("/l/f2") +
                   QStringLiteral(" Selected Date :") + m_period->fromText() + u'~' +
                   m_period->toText();
    text += m_items->criteriaText(QStringLiteral("Selected Item :"), true);
    text += m_masters->criteriaText(m_desc.masterRangeCaption, true);
    if (!OptPaid.isEmpty())
        text += QStringLiteral(" , ") + m_desc.paidTexts.value(checkedIndex(OptPaid));
    // Measure and type follow each other in one phrase, for example " Report Type :Sales Amount
    // Sales+Credit".
    text += QStringLiteral(" Report Type :") + m_desc.measureCaptions.value(checkedIndex(Option9));
    text += u' ' + m_desc.typeCaptions.value(checkedIndex(Option11));
    return text + QStringLiteral("/n");
}

void PeriodForm::btprint_Click(int index) {
    // A failed build leaves the earlier sheet in m_report, so going on here would print old
    // figures under the new title and dates.
    if (!buildPeriodSheet())
        return;
    grid::SheetModel& sheet = m_report.sheet();
    sheet.print.colHeaders = false;
    if (!fspread::setupSpreadPrint(sheet, text3->text(), captionText(), subTitle()))
        return;
    // The layout froze its title rows; the sheet's own heading row stays with them.
    sheet.setFrozenRows(sheet.frozenRows() + 1);
    if (index == 1)
        m_report.preview();
    else
        m_report.print();
}

}  // namespace crosstab
