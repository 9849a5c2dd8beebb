#include "reports/vendlabel/vndlabel.h"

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
#include "ui/WindowPlacement.h"

namespace {

// The order of the sort list's entries: ascending by the one column.
const char* const kSortColumns[] = {"uid", "uname", "tel", "city", "st", "zip", "contact"};

}  // namespace

vndlabel::vndlabel(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("vndlabel"));
    setWindowTitle(QStringLiteral(" Vendor Mailing"));
    setMinimumWidth(pixels(6000));

    auto* printerRow = new QHBoxLayout;
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label1_2"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cmb_printers, 1);

    m_criteria = new report::CriteriaPanel(report::vendorLabelCriteria(QString()), this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));

    auto* Frame2 = new QGroupBox(QStringLiteral("Sort Option"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sortRow = new QHBoxLayout(Frame2);
    auto* sortLabel = new QLabel(QStringLiteral("Order By:"), Frame2);
    sortLabel->setObjectName(QStringLiteral("Label1_4"));
    Combo1_1 = new QComboBox(Frame2);
    Combo1_1->setObjectName(QStringLiteral("Combo1_1"));
    Combo1_1->addItems(m_criteria->descriptor().filter.fieldCaptions());
    Combo1_1->setMinimumWidth(pixels(2000));
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(Combo1_1);
    sortRow->addStretch();

    auto* Frame4 = new QGroupBox(QStringLiteral("Select Label Format"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* formatGrid = new QGridLayout(Frame4);
    auto* stockLabel = new QLabel(QStringLiteral("Label :"), Frame4);
    stockLabel->setObjectName(QStringLiteral("Label1_6"));
    cboLabel = new QComboBox(Frame4);
    cboLabel->setObjectName(QStringLiteral("cboLabel"));
    cboLabel->addItems({QStringLiteral("Laser Label (Avery 5160)"),
                        QStringLiteral("Dot Matrix Label (Avery 4013)")});
    auto* countLabel = new QLabel(QStringLiteral("Number of labels to Print :"), Frame4);
    countLabel->setObjectName(QStringLiteral("Label1_5"));
    Text2 = new QLineEdit(QStringLiteral("1"), Frame4);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(2);
    Text2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text2));
    Text2->setFixedWidth(pixels(500));
    formatGrid->addWidget(stockLabel, 0, 0);
    formatGrid->addWidget(cboLabel, 0, 1, 1, 2);
    formatGrid->addWidget(countLabel, 1, 0, 1, 2);
    formatGrid->addWidget(Text2, 1, 2, Qt::AlignLeft);
    formatGrid->setColumnStretch(2, 1);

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
    layout->addWidget(Frame4);
    layout->addLayout(buttons);

    m_criteria->setFocusAfterToPick(Combo1_1);
    report::EnterMovesOn::install(this, {cmb_printers, Combo1_1, Text2});
    setTabOrder(cmb_printers, m_criteria->option(0));
    setTabOrder(m_criteria->valueBox(0), Combo1_1);
    setTabOrder(Combo1_1, Text2);
    setTabOrder(Text2, btnprint[0]);
    setTabOrder(btnprint[0], btnprint[1]);
    setTabOrder(btnprint[1], cboLabel);
}

void vndlabel::Form_Load(DirectTable* database) {
    m_db = database;
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    m_criteria->fieldList(0)->setCurrentIndex(0);
    Combo1_1->setCurrentIndex(0);
    cboLabel->setCurrentIndex(0);
    m_criteria->setLoading(false);
}

vndlabel::Statement vndlabel::statement() const {
    Statement s;
    s.sql = QStringLiteral("SELECT * FROM vendor");
    switch (m_criteria->mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            s.sql += QStringLiteral(" WHERE uid BETWEEN ? AND ?");
            s.params = {m_criteria->rangeBox(0)->text(), m_criteria->rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            // The chosen field begins with the text as typed; no field chosen, no condition.
            report::FilterRow row;
            row.fieldIndex = m_criteria->fieldList(0)->currentIndex();
            row.conditionIndex = 0;
            row.value1 = m_criteria->valueBox(0)->text();
            const auto engine = m_db ? m_db->connection().engine() : Connection::Engine::Sqlite;
            if (const auto term =
                    report::FilterTerm::of(m_criteria->descriptor().filter, row, engine)) {
                s.sql += QStringLiteral(" WHERE ") + term->sql;
                s.params = term->params;
            }
            break;
        }
    }
    const int sort = Combo1_1->currentIndex();
    if (sort >= 0 && sort < int(std::size(kSortColumns)))
        s.sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(kSortColumns[sort]);
    return s;
}

bool vndlabel::printLabels(const labels::LabelGeometry& geometry, bool preview) {
    labels::LabelJob job;
    job.geometry = geometry;
    job.device = cmb_printers->currentText();
    job.copies = labels::labelCopies(Text2->text());
    const Statement s = statement();
    labels::LabelSheet sheet;
    return sheet.run(job, preview, [&] {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        return reader.query(s.sql, s.params);
    });
}

bool vndlabel::printLaserLabels(bool preview) {
    return printLabels(labels::laserSheet(), preview);
}

bool vndlabel::printDotMatrixLabels(bool preview) {
    return printLabels(labels::dotMatrixStock(), preview);
}

void vndlabel::btnprint_Click(int index) {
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
