/*
 * Turns the form's controls into a printed or previewed aging sheet. A button click reads the
 * period and customer criteria into an AgingRun, has the free buildPaymentAgingSheet fill the
 * sheet of m_report, then sets the print options and header on that same sheet and sends it out.
 * Each stage can stop the click, and nothing is output after a refusal. Form_Load has to hand over
 * the database before a click; without one the build ends in a DbError.
 */
#include "reports/payaging/ar_rptcash.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "common/spread/fspread.h"
#include "reports/common/AgingCriteriaPanel.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/ReportFormParts.h"
#include "reports/payaging/PaymentAgingSheet.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/Sheet.h"

namespace payaging {

ar_rptcash::ar_rptcash(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("ar_rptcash"));
    setWindowTitle(QStringLiteral(" Customer Payment By Aging Report"));
    setMinimumWidth(pixels(6945));
    const QString blue = QStringLiteral("QGroupBox { color: #0000C0; }");

    Frame4 = new report::PeriodRange(QStringLiteral("1. Select Payment Period "), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setStyleSheet(blue);
    // The period moves on with Enter by its own setting, so its boxes are not in the EnterMovesOn
    // list at the end of the constructor.
    Frame4->setButtonsAfterBoxes(true);
    Frame4->setEnterMovesOn(true);

    Frame1 = report::agingCustomerPanel(QStringLiteral("2. Select Criteria "),
                                        QStringLiteral("Frame1"), this);

    auto* Frame5 = new QGroupBox(QStringLiteral("3. Report Title "), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setStyleSheet(blue);
    TxtTitle = report::addTitleRow(Frame5, QStringLiteral("Customer Payment By Aging Report"),
                                   QStringLiteral("TxtTitle"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The position in this array is the index btnprint_Click receives, so the order must stay
    // print, then preview.
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // In a QDialog an auto-default button would take Enter pressed in a field; here Enter is
        // used to move on to the next one.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455, 375));
        buttons->addWidget(btnprint[i]);
        // The index is captured by value, so each button keeps its own number after the loop has
        // ended.
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame4);
    // The stretch of 1 gives the criteria panel the spare height when the dialog grows; the other
    // parts keep theirs.
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame5);
    layout->addLayout(buttons);

    report::EnterMovesOn::install(
        this, {Frame1->option(0), Frame1->option(1), Frame1->option(2), TxtTitle});
}

void ar_rptcash::Form_Load(DirectTable* database) {
    m_db = database;
    Frame1->setLoading(true);
    Module1::centerForm(this);
    Frame4->setDates(Clock::today(), Clock::today());
    Frame1->setLoading(false);
}

bool ar_rptcash::buildPaymentAgingSheet() {
    // The period is checked before the criteria and before any reading, so a bad date costs no
    // query and leaves the sheet to refuse().
    if (!Frame4->checkPeriodDates()) {
        m_report.refuse();
        return false;
    }
    AgingRun run;
    run.from = Frame4->from();
    run.to = Frame4->to();
    // Every mode but All counts as a choice of customers, which restricts the payments to those
    // with a customer row even if no term is added below.
    run.joined = Frame1->mode() != report::CriteriaPanel::Mode::All;
    // The terms depend on the engine's SQL. Without a database Sqlite stands in, so that the
    // criteria can still be checked and the missing database is reported by the build below.
    if (!report::appendCriteriaTerms(
            *Frame1, QStringLiteral("customer.uid"), run.customerWhere, run.customerParams,
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite)) {
        m_report.refuse();
        return false;
    }
    m_report.build([&](grid::SheetModel& sheet) {
        // This test has to precede the reader, whose construction dereferences m_db.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        // The namespace is needed: the member function of the same name would otherwise hide the
        // free one.
        payaging::buildPaymentAgingSheet(sheet, reader, run);
    });
    return !m_report.buildFailed();
}

// The boxes are read again here rather than the AgingRun, so the line matches the sheet only while
// the controls are unchanged since the build. The period's two texts are joined by a tilde.
QString ar_rptcash::criteriaLine() const {
    QString line =
        QStringLiteral(" Selected Date :") + Frame4->fromText() + u'~' + Frame4->toText();
    if (Frame1->mode() == report::CriteriaPanel::Mode::All)
        return line + u' ' + QStringLiteral(" All Customer");
    return line + Frame1->criteriaText(QStringLiteral(" Selected Customer :"));
}

bool ar_rptcash::setupSheetPrint(const QString& title, const QString& criteriaHeader) {
    auto& print = m_report.sheet().print;
    // Every setting goes through step, whose refused() decides the result after the last one; a
    // new setting belongs inside a step as well.
    fspread::PrintSetupSteps step;
    step([&] { print.colHeaders = false; });
    step([&] { print.rowHeaders = false; });
    step([&] { print.border = true; });
    step([&] { print.color = false; });
    step([&] { print.grid = true; });
    step([&] { print.shadows = false; });
    step([&] { print.useDataMax = true; });
    step([&] {
        print.marginTop = 360;
        print.marginBottom = 360;
        print.marginLeft = 360;
        print.marginRight = 360;
    });
    step([&] {
        const QDateTime now = Clock::now();
        // Font 1 is the bold title font in size 12, font 2 the plain one in size 8. criteriaHeader
        // must end with its own /n, as btnprint_Click builds it, or the date would run on in the
        // criteria line. The double slash prints one slash between page and page count.
        print.header = QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") +
                       title + QStringLiteral("/n/n") + criteriaHeader +
                       QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
                       QStringLiteral("/l/f2 Date :") + now.toString(QStringLiteral("MM/dd/yyyy")) +
                       u' ' + now.toString(QStringLiteral("hh:mm")) + QStringLiteral(" , ") +
                       QStringLiteral("By :") + fspread::printUserId() +
                       QStringLiteral("/r Page : /p // /pc ");
    });
    return !step.refused();
}

void ar_rptcash::btnprint_Click(int index) {
    if (!buildPaymentAgingSheet())
        return;
    grid::SheetModel& sheet = m_report.sheet();
    // Row 0 holds the column headers, which are blanked for every column; the captions that print
    // are in row 1.
    for (int c = 1; c <= sheet.maxCols(); ++c)
        sheet.setText(c, 0, QStringLiteral(" "));
    const QString criteriaHeader = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
                                   QStringLiteral("/l/f2") + criteriaLine() + QStringLiteral("/n");
    if (!setupSheetPrint(TxtTitle->text(), criteriaHeader))
        return;
    // The caption row, the sheet's first, heads every page; the sheet is built anew for each
    // output, so that a second print of the form repeats no more than it.
    sheet.setFrozenRows(1);
    // Frozen rows, header and options must all be set by now, since both outputs work from the
    // sheet as it stands.
    if (index == 0)
        m_report.print();
    else
        m_report.preview();
}

}  // namespace payaging
