/*
 * Builds the open order form and turns its boxes into a printed or previewed list. Both buttons go
 * through run to printOpenOrderList, which reads the boxes into one ListChoice and hands
 * PagedReport a callback that writes the pages. Form_Load has to come before a list, since it
 * supplies the database and fills the printer list. The differences between the two programs come
 * from m_kind.
 */
#include "reports/common/OrderList/mm_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "ui/WindowPlacement.h"

// m_kind is a reference, not a copy, so the kind passed in must outlive the form; a temporary
// would leave it dangling.
mm_print::mm_print(const orderlist::OrderListKind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("mm_print"));
    setWindowTitle(m_kind.formCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(pixels(m_kind.clientWidth, m_kind.clientHeight));

    auto* label = new QLabel(QStringLiteral("Printer :"), this);
    label->setObjectName(QStringLiteral("Label1_0"));
    label->setGeometry(WindowPlacement::twips(240, 150, 645, 240));
    // The label grows to what its font needs but never falls below the designed size.
    label->resize(label->sizeHint().expandedTo(label->size()));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setGeometry(WindowPlacement::twips(1320, 120, 2715, 315));

    const QString captions[3] = {m_kind.newOnlyCaption, QStringLiteral("Back Order Only"),
                                 m_kind.sortCaption};
    // With checkTop at 1000 the boxes stand at 1000, 1270 and 1600 twips, so the sort box is set a
    // little apart from the two order kind boxes.
    const int tops[3] = {m_kind.checkTop, m_kind.checkTop + 270, m_kind.checkTop + 600};
    for (int i = 0; i < 3; ++i) {
        m_checks[i] = new QCheckBox(captions[i], this);
        m_checks[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // As wide as the caption needs: the sizes of the design were made for another font.
        const int width = std::max(pixels(2385), m_checks[i]->sizeHint().width());
        m_checks[i]->setGeometry(pixels(m_kind.checkLeft), pixels(tops[i]), width,
                                 std::max(pixels(225), m_checks[i]->sizeHint().height()));
    }
    // clicked is not emitted by setChecked, so a handler can clear the other box without setting
    // off that box's handler in turn.
    connect(m_checks[0], &QCheckBox::clicked, this, &mm_print::Check1_Click);
    connect(m_checks[1], &QCheckBox::clicked, this, &mm_print::Check2_Click);

    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnprint->setGeometry(WindowPlacement::twips(m_kind.buttonLeft, m_kind.buttonTop, 1455, 375));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    btnpreview->setGeometry(
        WindowPlacement::twips(m_kind.buttonLeft + 1530, m_kind.buttonTop, 1455, 375));
    // Push buttons in a QDialog are auto-default, and Enter in another control could press one and
    // start a list.
    for (QPushButton* b : {btnprint, btnpreview})
        b->setAutoDefault(false);
    connect(btnprint, &QPushButton::clicked, this, &mm_print::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_print::btnpreview_Click);

    report::EnterMovesOn::install(this, {cmb_printers});
    setTabOrder(cmb_printers, m_checks[0]);
    setTabOrder(m_checks[0], m_checks[1]);
    setTabOrder(m_checks[1], m_checks[2]);
    setTabOrder(m_checks[2], btnprint);
    setTabOrder(btnprint, btnpreview);
}

void mm_print::Form_Load(DirectTable* database) {
    m_db = database;
    Module1::centerForm(this);
    try {
        // A failure to list the printers is shown and goes no further, so the form stays usable.
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
}

void mm_print::Check1_Click() {
    // Only ticking clears the other box; unticking leaves it alone, so both may be clear.
    if (m_kind.exclusiveKinds && m_checks[0]->isChecked())
        m_checks[1]->setChecked(false);
}

void mm_print::Check2_Click() {
    if (m_kind.exclusiveKinds && m_checks[1]->isChecked())
        m_checks[0]->setChecked(false);
}

bool mm_print::printOpenOrderList(bool preview) {
    // The choice is read once, before the run, so the header and the pages are made from the same
    // boxes.
    const orderlist::ListChoice choice = orderlist::ListChoice::of(
        m_checks[0]->isChecked(), m_checks[1]->isChecked(), m_checks[2]->isChecked());
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = report::ReportProgram::options();
    setup.marginTop = 1900;
    report::PagedReport paged;
    return paged.run(setup, orderlist::listHeader(m_kind, choice, report::gReportUserId), preview,
                     [&](page::PageWriter& w) {
                         // m_db is null when the database could not be opened. Throwing inside the
                         // callback sends this case the same way as an error while reading.
                         if (!m_db)
                             throw DbError(DbError::Kind::CannotOpen, 3024,
                                           QStringLiteral("The database is not open."));
                         report::ReportReader reader(m_db->connection());
                         orderlist::writeOpenOrderList(w, reader, m_kind, choice);
                     });
}

void mm_print::run(bool preview) {
    printOpenOrderList(preview);
    // The purchase order list ends after one list, whatever became of it.
    if (m_kind.endsAfterList)
        close();
}

void mm_print::btnprint_Click() {
    run(false);
}

void mm_print::btnpreview_Click() {
    run(true);
}
