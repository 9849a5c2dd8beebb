/*
 * Builds the report dialog and turns a click on Print or Preview into a filled sheet. A click
 * picks the list from the radio buttons, build checks the period and fills the sheet inside the
 * shared report object, and only a successful build goes on to the print setup and then to the
 * printer or preview. Form_Load must run before the first click, as it supplies the database and
 * the code tables. If the tables could not be read, the form still opens and the error is raised
 * again at each build.
 */
#include "reports/deliveryrpt/so_prtShipsheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "ui/WindowPlacement.h"

so_prtShipsheet::so_prtShipsheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("so_prtShipsheet"));
    setWindowTitle(QStringLiteral(" Delivery & UPS Report"));
    setMinimumSize(WindowPlacement::pixels(6315, 2910));

    m_period = new report::PeriodRange(QStringLiteral("1. Select Invoice Period "), this);
    m_period->setObjectName(QStringLiteral("Frame1"));
    m_period->setEnterMovesOn(true);

    Frame2 = new QGroupBox(QStringLiteral("2. Printed Sheet Options "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sheetRow = new QHBoxLayout(Frame2);
    const QString captions[2] = {QStringLiteral("Delivery List"), QStringLiteral("UPS List")};
    // The index is captured by value and is the meaning of the button: 0 is the delivery list, 1
    // the UPS list.
    for (int i = 0; i < 2; ++i) {
        OptSheet[i] = new QRadioButton(captions[i], Frame2);
        OptSheet[i]->setObjectName(QStringLiteral("OptSheet_%1").arg(i));
        sheetRow->addWidget(OptSheet[i]);
        connect(OptSheet[i], &QRadioButton::clicked, this, [this, i] { OptSheet_Click(i); });
    }
    // Setting the button from code does not emit clicked, so OptSheet_Click does not run here; the
    // route box is enabled from its creation, which already suits the delivery list.
    OptSheet[0]->setChecked(true);

    ChkGrpRoute = new QCheckBox(QStringLiteral("Group By Route"), this);
    ChkGrpRoute->setObjectName(QStringLiteral("ChkGrpRoute"));
    const QString buttons[2] = {QStringLiteral("&Print"), QStringLiteral("Pre&view")};
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ChkGrpRoute);
    bottom->addStretch();
    for (int i = 0; i < 2; ++i) {
        btnPrint[i] = new QPushButton(buttons[i], this);
        btnPrint[i]->setObjectName(QStringLiteral("btnPrint_%1").arg(i));
        // In a dialog, Enter would otherwise press an auto-default button and could start a print
        // while the user is moving through the fields.
        btnPrint[i]->setAutoDefault(false);
        btnPrint[i]->setMinimumWidth(WindowPlacement::pixels(1100));
        bottom->addWidget(btnPrint[i]);
        connect(btnPrint[i], &QPushButton::clicked, this, [this, i] { btnPrint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_period);
    layout->addWidget(Frame2);
    layout->addLayout(bottom);
    report::EnterMovesOn::install(this, {OptSheet[0], OptSheet[1], ChkGrpRoute});

    // Each call links one pair, so the chain must be given in this order; it goes on from the last
    // calendar button of the period.
    setTabOrder(m_period->calendarButton(1), OptSheet[0]);
    setTabOrder(OptSheet[0], OptSheet[1]);
    setTabOrder(OptSheet[1], ChkGrpRoute);
    setTabOrder(ChkGrpRoute, btnPrint[0]);
    setTabOrder(btnPrint[0], btnPrint[1]);
}

so_prtShipsheet::~so_prtShipsheet() = default;

void so_prtShipsheet::Form_Load(DirectTable* database) {
    m_db = database;
    if (m_db) {
        // A failure leaves m_codes without a value and keeps the message for build; the form is
        // still centred and dated.
        try {
            m_codes = deliveryrpt::CodeTables::load(m_db->connection());
        } catch (const std::exception& e) {
            m_codesError = QString::fromStdString(e.what());
            report::ReportProgram::showStartupError(e);
        }
    }
    Module1::centerForm(this);
    m_period->setDates(Clock::today(), Clock::today());
}

// Grouping applies to the delivery list alone. The tick is also removed, so going back to the
// delivery list starts ungrouped.
void so_prtShipsheet::OptSheet_Click(int index) {
    ChkGrpRoute->setEnabled(index == 0);
    if (index == 1)
        ChkGrpRoute->setChecked(false);
}

void so_prtShipsheet::build(bool ups) {
    if (!m_period->checkPeriodDates()) {
        // btnPrint_Click looks only at buildFailed, so a rejected period has to be recorded in the
        // report before leaving.
        m_report.refuse();
        return;
    }
    const QDate from = m_period->from();
    const QDate to = m_period->to();
    const bool byRoute = ChkGrpRoute->isChecked();
    // The function captures the locals by reference, so it must be run before this method returns.
    // The errors are thrown inside it so that they arise within the report's own build.
    m_report.build([&](grid::SheetModel& sheet) {
        // Tested before the code tables, which are missing too when there is no database; the
        // other order would report an empty message.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        if (!m_codes)
            throw DbError(DbError::Kind::Other, 3078, m_codesError);
        report::ReportReader reader(m_db->connection());
        if (ups)
            deliveryrpt::buildUpsList(reader, *m_codes, from, to, sheet);
        else
            deliveryrpt::buildDeliveryList(reader, *m_codes, from, to, byRoute, sheet);
    });
}

void so_prtShipsheet::buildDeliveryList() {
    build(false);
}

void so_prtShipsheet::buildUpsList() {
    build(true);
}

void so_prtShipsheet::btnPrint_Click(int index) {
    // Read once, so that the list built and its title agree.
    const bool delivery = OptSheet[0]->isChecked();
    if (delivery)
        buildDeliveryList();
    else
        buildUpsList();
    if (m_report.buildFailed())
        return;
    const QString title = !delivery                  ? QStringLiteral("UPS LIST")
                          : ChkGrpRoute->isChecked() ? QStringLiteral("DELIVERY LIST (By Route)")
                                                     : QStringLiteral("DELIVERY LIST");
    // Comes after the build, and a false result ends the click with nothing printed or previewed.
    if (!m_report.setupListPrint(title))
        return;
    if (index == 0)
        m_report.print();
    else
        m_report.preview();
}
