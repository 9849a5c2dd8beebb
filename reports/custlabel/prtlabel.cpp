#include "reports/custlabel/prtlabel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "base/DbError.h"
#include "base/Recordset.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CustomerSelection.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

prtlabel::prtlabel(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("prtlabel"));
    setWindowTitle(QStringLiteral(" Customer Mailing"));
    // At least the client area of the form's design; the criteria modes change what it holds.
    setMinimumSize(pixels(7400), pixels(5430));

    auto* printerRow = new QHBoxLayout;
    printerRow->addStretch();
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_2"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers);

    m_criteria = new report::CriteriaPanel(
        report::customerListCriteria(QStringLiteral(" 1. Select Criteria ")), this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));

    auto* Frame2 = new QGroupBox(QStringLiteral(" 2. Sort Option"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sortRow = new QHBoxLayout(Frame2);
    auto* sortLabel = new QLabel(QStringLiteral("Order By:"), Frame2);
    sortLabel->setObjectName(QStringLiteral("Label1_4"));
    Combo1_2 = new QComboBox(Frame2);
    Combo1_2->setObjectName(QStringLiteral("Combo1_2"));
    Combo1_2->addItems(customers::sortCaptions());
    Combo1_2->setMinimumWidth(pixels(2955));
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(Combo1_2);
    sortRow->addStretch();

    auto* Frame4 = new QGroupBox(QStringLiteral(" 3. Select Label Format"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* formatRow = new QHBoxLayout(Frame4);
    auto* stockLabel = new QLabel(QStringLiteral("Label :"), Frame4);
    stockLabel->setObjectName(QStringLiteral("Label1_3"));
    cboLabel = new QComboBox(Frame4);
    cboLabel->setObjectName(QStringLiteral("cboLabel"));
    cboLabel->addItems({QStringLiteral("Laser Label (Avery 5160)"),
                        QStringLiteral("Dot Matrix Label (Avery 4013)")});
    cboLabel->setMinimumWidth(pixels(2955));
    formatRow->addWidget(stockLabel);
    formatRow->addWidget(cboLabel);
    formatRow->addStretch();

    auto* bottom = new QHBoxLayout;
    auto* countLabel = new QLabel(QStringLiteral("Number of labels to Print :"), this);
    countLabel->setObjectName(QStringLiteral("Label1_5"));
    Text2 = new QLineEdit(QStringLiteral("1"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(2);
    Text2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text2));
    Text2->setFixedWidth(pixels(500));
    bottom->addWidget(countLabel);
    bottom->addWidget(Text2);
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
    layout->addWidget(Frame4);
    layout->addStretch();
    layout->addLayout(bottom);

    report::EnterMovesOn::install(this, {cmb_printers, Combo1_2, Text2});
    setTabOrder(cmb_printers, m_criteria->option(0));
    setTabOrder(m_criteria->valueBox(3), Combo1_2);
    setTabOrder(Combo1_2, cboLabel);
    setTabOrder(cboLabel, Text2);
    setTabOrder(Text2, btnprint[0]);
    setTabOrder(btnprint[0], btnprint[1]);
}

void prtlabel::Form_Load(DirectTable* database) {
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
    cboLabel->setCurrentIndex(0);
    m_criteria->setLoading(false);
}

std::optional<prtlabel::Statement> prtlabel::statement() {
    try {
        const auto chosen = customers::customerSelection(
            *m_criteria, Combo1_2->currentIndex(),
            m_db ? m_db->connection().engine() : Connection::Engine::Sqlite);
        if (!chosen)
            return std::nullopt;
        return Statement{QStringLiteral("SELECT * FROM customer") + chosen->where +
                             customers::orderBy(chosen->sort, QStringLiteral("customer.")),
                         chosen->params};
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return std::nullopt;
    }
}

bool prtlabel::printLabels(const labels::LabelGeometry& geometry, bool preview) {
    const std::optional<Statement> s = statement();
    if (!s)
        return false;
    labels::LabelJob job;
    job.geometry = geometry;
    job.device = cmb_printers->currentText();
    job.copies = labels::labelCopies(Text2->text());
    labels::LabelSheet sheet;
    return sheet.run(job, preview, [&] {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        return reader.query(s->sql, s->params);
    });
}

bool prtlabel::printLaserLabels(bool preview) {
    return printLabels(labels::laserSheet(), preview);
}

bool prtlabel::printDotMatrixLabels(bool preview) {
    // The customer labels' boxes on the stock are 3.5 inches wide.
    labels::LabelGeometry stock = labels::dotMatrixStock();
    stock.boxWidth = 5040;
    return printLabels(stock, preview);
}

void prtlabel::btnprint_Click(int index) {
    if (index != 0 && index != 1)
        return;
    const bool preview = index == 1;
    const bool done =
        cboLabel->currentIndex() == 0 ? printLaserLabels(preview) : printDotMatrixLabels(preview);
    if (!done)
        return;
    // The run reached its end: the program ends, its Running key emptied.
    QApplication::processEvents();
    if (auto* session = findChild<report::ReportSession*>(QString(), Qt::FindDirectChildrenOnly))
        session->unload();
    close();
}
