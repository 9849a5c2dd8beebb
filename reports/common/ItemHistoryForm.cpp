/*
 * Builds the dialog from a descriptor, turns its controls into a run, and hands that run to the
 * report writer with a page setup and header. The constructor only creates and wires widgets;
 * Form_Load must follow it to supply the database, the printer names and the starting dates. Both
 * buttons end in one print routine, which checks the period, reads the controls once into a run,
 * and then uses that run for margins, column titles and body alike. The descriptor is kept for the
 * life of the form and consulted at each of these stages.
 */
#include "reports/common/ItemHistoryForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/ReportFormParts.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace itemhistory {

namespace {

// The smallest opening size, in twips; it goes through pixels() before use, as do the widths of
// the combo boxes.
constexpr int kWidthTwips = 7005;
constexpr int kHeightTwips = 6375;

const QString& captionStyle() {
    static const QString style = QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }");
    return style;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(captionStyle());
    return box;
}

}  // namespace

// The descriptor is moved into m_desc, so the body must read m_desc and not the emptied parameter.
ItemHistoryForm::ItemHistoryForm(FormDescriptor descriptor, QWidget* parent)
    : QDialog(parent), m_desc(std::move(descriptor)) {
    using WindowPlacement::pixels;
    setObjectName(m_desc.objectName);
    setWindowTitle(m_desc.caption);

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    auto* Label1_2 = new QLabel(QStringLiteral("Printer :"), this);
    Label1_2->setObjectName(QStringLiteral("Label1_2"));
    printerRow->addWidget(Label1_2);
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(m_desc.printerWidthTwips));
    printerRow->addWidget(cmb_printers);
    connect(cmb_printers, &QComboBox::activated, this,
            [this] { report::choosePrinter(cmb_printers); });

    m_period = new report::PeriodRange(QStringLiteral("1. Select Period "), this);
    m_period->setObjectName(QStringLiteral("Frame4"));
    m_period->setButtonsAfterBoxes(true);
    m_period->setEnterMovesOn(true);
    m_period->setStyleSheet(captionStyle());

    m_criteria = new report::CriteriaPanel(m_desc.criteria, this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));
    m_criteria->setStyleSheet(captionStyle());

    QGroupBox* Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("3. Group Option"), this);
    auto* groupRow = new QHBoxLayout(Frame2);
    groupRow->addWidget(new QLabel(QStringLiteral("Group By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    // The list position goes unchanged into the run's groupIndex, so the captions must start with
    // the ungrouped choice and then follow the kind's groupColumns. With the default columns,
    // position 1 groups by pline and position 2 by style.
    Combo1_2->addItems(m_desc.groupCaptions);
    Combo1_2->setMinimumWidth(pixels(2000));
    groupRow->addWidget(Combo1_2);
    groupRow->addStretch();

    QGroupBox* Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("4. Report Type "), this);
    auto* typeRow = new QHBoxLayout(Frame6);
    // The report type excludes only within its own pair.
    auto* types = new QButtonGroup(Frame6);
    const char* typeCaptions[] = {"Summary Report", "Detail Report"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(typeCaptions[i]), Frame6);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        types->addButton(Option2[i]);
        typeRow->addWidget(Option2[i]);
        // Changing the choice toggles both buttons, one off and one on; only the one going on is
        // passed to the handler, so it runs once per change.
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option2_Click(i);
        });
    }
    Check1 = new QCheckBox(QStringLiteral("Display Matrix Item Detail"), Frame6);
    Check1->setObjectName(QStringLiteral("Check1"));
    typeRow->addWidget(Check1);
    // This fires the toggled handler at once, and the handler uses Check1. The check box must
    // therefore exist and the connections be made before this line.
    Option2[0]->setChecked(true);
    typeRow->addStretch();

    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("5. Report Title "), this);
    Text2 = report::addTitleRow(Frame5, m_desc.defaultTitle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    report::addPrintButtons(this, buttons, btnprint, btnpreview);
    connect(btnprint, &QPushButton::clicked, this, &ItemHistoryForm::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &ItemHistoryForm::btnpreview_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_period);
    layout->addWidget(m_criteria);
    layout->addWidget(Frame2);
    layout->addWidget(Frame6);
    layout->addWidget(Frame5);
    layout->addStretch();
    layout->addLayout(buttons);

    // The calendar and lookup buttons are reached by the mouse (or F2) only.
    for (int i = 0; i < 2; ++i) {
        m_period->calendarButton(i)->setFocusPolicy(Qt::NoFocus);
        m_criteria->lookupButton(i)->setFocusPolicy(Qt::NoFocus);
    }

    // The window grows with the rows "Filter By" shows; it opens at least at its own size.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The hint is only meaningful once the layout holds all its widgets, so the size is taken
    // last. Width and height are each raised separately to whichever is larger, the hint or the
    // constant.
    const QSize hint = sizeHint();
    resize(qMax(pixels(kWidthTwips), hint.width()), qMax(pixels(kHeightTwips), hint.height()));

    report::EnterMovesOn::install(this,
                                  {cmb_printers, Combo1_2, Option2[0], Option2[1], Check1, Text2});
}

void ItemHistoryForm::Form_Load(DirectTable* database) {
    m_db = database;
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    // A failure to list the printers is shown but does not end the load: the dates are still set
    // and the criteria panel still leaves its loading state.
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        if (m_desc.loadFailureText.isEmpty())
            report::ReportProgram::showStartupError(e);
        else
            Dialogs::message(m_desc.loadFailureText, Module1::programTitle(), MsgIcon::None);
    }
    // The day is read once, so both ends of the period agree even around midnight. On the 17th, a
    // descriptor with periodFromMonthStart gives the 1st to the 17th; otherwise both ends are the
    // 17th.
    const QDate today = Clock::today();
    m_period->setDates(m_desc.periodFromMonthStart ? QDate(today.year(), today.month(), 1) : today,
                       today);
    m_criteria->setLoading(false);
}

// The tick is removed, not remembered, so going to detail and back to summary leaves the box
// enabled but clear.
void ItemHistoryForm::Option2_Click(int index) {
    if (index == 1)
        Check1->setChecked(false);
    Check1->setEnabled(index == 0);
}

std::optional<ItemHistoryRun> ItemHistoryForm::selection() {
    ItemHistoryRun run;
    run.from = m_period->from();
    run.to = m_period->to();
    // A combo box without a current entry reports -1, which becomes 0, meaning no grouping.
    run.groupIndex = qMax(0, Combo1_2->currentIndex());
    run.detail = Option2[1]->isChecked();
    // Matrix cells belong to the summary alone; testing detail here keeps the two flags from both
    // being set, whatever the state of the box.
    run.matrixCells = !run.detail && Check1->isChecked();
    // The terms test the uid column of the kind's criteria table, "itemcopy.uid" by default. The
    // engine is passed along with them; before a database is set, Sqlite stands in so that a
    // selection can still be made.
    if (!report::appendCriteriaTerms(
            *m_criteria, m_desc.kind->criteria + QStringLiteral(".uid"), run.itemWhere,
            run.itemParams, m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
        return std::nullopt;
    return run;
}

// Gives, for example, "Selected Date :03/01/24~03/31/24", followed by " ," and the criteria text
// only when there is any.
QString ItemHistoryForm::selectionText() const {
    QString line = QStringLiteral("Selected Date :") +
                   NumberFormat::formatDate(m_period->from(), u"mm/dd/yy") + u'~' +
                   NumberFormat::formatDate(m_period->to(), u"mm/dd/yy");
    const QString criteria = m_criteria->criteriaText(m_desc.rangeCaption);
    if (!criteria.isEmpty())
        line += QStringLiteral(" ,") + criteria;
    return line;
}

void ItemHistoryForm::btnprint_Click() {
    printItemHistory(false);
}

void ItemHistoryForm::btnpreview_Click() {
    printItemHistory(true);
}

bool ItemHistoryForm::printItemHistory(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    // The period is checked before the filter rows are read, so a refused period ends the attempt
    // before those rows can raise a message of their own.
    if (!m_period->checkPeriodDates())
        return false;
    const std::optional<ItemHistoryRun> run = selection();
    if (!run)
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    // Margin and heading rows both follow run->detail, the same flag that selects the body, so the
    // columns match what is written below them.
    setup.marginTop = marginTop(run->detail);
    if (m_desc.failureUnderProgramTitle)
        setup.failureTitle = Module1::programTitle();
    report::PageHeader header;
    header.title = Text2->text().trimmed();
    header.criteriaLines = {selectionText()};
    header.userId = report::gReportUserId;
    header.headingRows = headingRows(*m_desc.kind, run->detail);
    report::PagedReport paged;
    // The callback captures locals by reference, including the run, and so must not outlive this
    // call.
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        // Thrown inside the callback, a missing database takes the same route as an error raised
        // while the history is being written.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        writeHistory(w, reader, *m_desc.kind, *run);
    });
}

}  // namespace itemhistory
