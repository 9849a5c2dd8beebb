#include "reports/vendlist/prtvend.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/vendlist/VendorList.h"
#include "ui/WindowPlacement.h"

prtvend::prtvend(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("prtvend"));
    setWindowTitle(QStringLiteral(" Vender Listing"));
    setMinimumWidth(pixels(7400));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    printerRow->addWidget(new QLabel(QStringLiteral("Printer :"), this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(cmb_printers);

    m_criteria = new report::CriteriaPanel(
        report::vendorListCriteria(QStringLiteral(" 1. Select Criteria ")), this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));

    auto* Frame2 = new QGroupBox(QStringLiteral(" 2. Sort Option"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sortRow = new QHBoxLayout(Frame2);
    sortRow->addWidget(new QLabel(QStringLiteral("Order By:"), Frame2));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    Combo1_2->addItems(m_criteria->descriptor().filter.fieldCaptions());
    Combo1_2->setMinimumWidth(pixels(2000));
    sortRow->addWidget(Combo1_2);
    sortRow->addStretch();

    auto* SSFrame1 = new QGroupBox(QStringLiteral(" 3.Title"), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* titleRow = new QHBoxLayout(SSFrame1);
    titleRow->addWidget(new QLabel(QStringLiteral("Title :"), SSFrame1));
    TxtTitle = new QLineEdit(QStringLiteral("Vender List"), SSFrame1);
    TxtTitle->setObjectName(QStringLiteral("TxtTitle"));
    TxtTitle->setMaxLength(80);
    titleRow->addWidget(TxtTitle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        buttons->addWidget(btnprint[i]);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_criteria);
    layout->addWidget(Frame2);
    layout->addWidget(SSFrame1);
    layout->addLayout(buttons);

    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2});
    setTabOrder(cmb_printers, m_criteria->option(0));
    setTabOrder(m_criteria->valueBox(3), Combo1_2);
    setTabOrder(Combo1_2, TxtTitle);
    setTabOrder(TxtTitle, btnprint[0]);
    setTabOrder(btnprint[0], btnprint[1]);
}

void prtvend::Form_Load(DirectTable* database) {
    m_db = database;
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    for (int row = 0; row < 2; ++row) {
        m_criteria->fieldList(row)->setCurrentIndex(0);
        m_criteria->conditionList(row)->setCurrentIndex(0);
    }
    Combo1_2->setCurrentIndex(0);
    m_criteria->setLoading(false);
}

void prtvend::btnprint_Click(int index) {
    if (index == 0 || index == 1)
        printVendorList(index == 1);
}

QString prtvend::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return m_criteria->criteriaText(QStringLiteral("Selected Vend No :")).mid(1);
}

std::optional<vendlist::VendorSelection> prtvend::selection() {
    vendlist::VendorSelection selection;
    switch (m_criteria->mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            selection.conditions.append(QStringLiteral("vendor.uid BETWEEN ? AND ?"));
            selection.params = {m_criteria->rangeBox(0)->text(), m_criteria->rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            QString where;
            if (!m_criteria->appendFilterTerms(
                    where, selection.params,
                    m_db ? m_db->connection().engine() : Connection::Engine::Sqlite))
                return std::nullopt;
            selection.conditions.append(where.mid(5));  // without its leading " AND "
            break;
        }
    }
    selection.orderBy = vendlist::sortClause(Combo1_2->currentIndex());
    return selection;
}

bool prtvend::printVendorList(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<vendlist::VendorSelection> chosen = selection();
    if (!chosen)
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    const report::PageHeader header =
        vendlist::vendorListHeader(TxtTitle->text(), criteriaLine(), report::gReportUserId);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        vendlist::printVendorList(w, reader, *chosen);
    });
}
