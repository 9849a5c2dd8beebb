#include "reports/itemlist/prtitem.h"

#include <QCheckBox>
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
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

prtitem::prtitem(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("prtitem"));
    setWindowTitle(QStringLiteral(" Item Listing"));
    // At least the client area of the form's design; the criteria modes change what it holds.
    setMinimumSize(pixels(7400), pixels(5340));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_2"));
    printerRow->addWidget(printerLabel);
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(cmb_printers);

    m_criteria = new report::CriteriaPanel(
        report::itemListCriteria(QStringLiteral(" 1. Select Criteria ")), this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));

    auto* Frame2 = new QGroupBox(QStringLiteral(" 2. Sort Option"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sortRow = new QHBoxLayout(Frame2);
    auto* sortLabel = new QLabel(QStringLiteral("Order By:"), Frame2);
    sortLabel->setObjectName(QStringLiteral("Label1_4"));
    sortRow->addWidget(sortLabel);
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    Combo1_2->addItems(itemlist::sortCaptions());
    Combo1_2->setMinimumWidth(pixels(2955));
    sortRow->addWidget(Combo1_2);
    sortRow->addStretch();

    auto* SSFrame1 = new QGroupBox(QStringLiteral("  3.Title"), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* titleRow = new QHBoxLayout(SSFrame1);
    auto* titleLabel = new QLabel(QStringLiteral("Title :"), SSFrame1);
    titleLabel->setObjectName(QStringLiteral("Label4"));
    titleRow->addWidget(titleLabel);
    TxtTitle = new QLineEdit(QStringLiteral("Item List"), SSFrame1);
    TxtTitle->setObjectName(QStringLiteral("TxtTitle"));
    TxtTitle->setMaxLength(80);
    titleRow->addWidget(TxtTitle, 1);

    auto* bottom = new QHBoxLayout;
    ckdetail = new QCheckBox(QStringLiteral("Detail Report"), this);
    ckdetail->setObjectName(QStringLiteral("ckdetail"));
    bottom->addWidget(ckdetail);
    bottom->addStretch();
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        bottom->addWidget(btnprint[i]);
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(m_criteria);
    layout->addWidget(Frame2);
    layout->addWidget(SSFrame1);
    layout->addStretch();
    layout->addLayout(bottom);

    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2, ckdetail});
    setTabOrder(cmb_printers, m_criteria->option(0));
    setTabOrder(m_criteria->valueBox(3), Combo1_2);
    setTabOrder(Combo1_2, TxtTitle);
    setTabOrder(TxtTitle, ckdetail);
    setTabOrder(ckdetail, btnprint[0]);
    setTabOrder(btnprint[0], btnprint[1]);
}

void prtitem::Form_Load(DirectTable* database) {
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

void prtitem::btnprint_Click(int index) {
    if (index != 0 && index != 1)
        return;
    if (ckdetail->isChecked())
        printItemDetail(index == 1);
    else
        printItemList(index == 1);
}

QString prtitem::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return m_criteria->criteriaText(QStringLiteral("Selected Item No :")).mid(1);
}

std::optional<itemlist::ItemSelection> prtitem::selection() {
    try {
        const auto where = m_criteria->whereClause(
            QStringLiteral("itemcopy.uid"),
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite);
        if (!where)
            return std::nullopt;
        return itemlist::ItemSelection{where->sql, where->params, Combo1_2->currentIndex()};
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return std::nullopt;
    }
}

bool prtitem::printItemList(bool preview) {
    return run(preview, false);
}

bool prtitem::printItemDetail(bool preview) {
    return run(preview, true);
}

bool prtitem::run(bool preview, bool detail) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<itemlist::ItemSelection> chosen = selection();
    if (!chosen)
        return false;
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = detail ? 1900 : 1700;
    const report::PageHeader header =
        itemlist::itemListHeader(TxtTitle->text(), criteriaLine(), report::gReportUserId, detail);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        if (detail)
            itemlist::printItemDetail(w, reader, *chosen);
        else
            itemlist::printItemList(w, reader, *chosen);
    });
}
