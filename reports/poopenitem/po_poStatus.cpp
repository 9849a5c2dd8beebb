/*
 * Offers open purchase orders in three layouts and routes each print click to the right one. The
 * plain and the received layouts are sheets: buildSheet chooses between them, and columnList and
 * secondColumnWidth follow the same check box. The size-column layout bypasses the sheet and
 * writes pages through PagedReport. The two check boxes are kept from being on together, and
 * m_bandWidth carries the matrix width from the build to the column list, so the build has to come
 * first.
 */
#include "reports/poopenitem/po_poStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/SheetPrintCommand.h"
#include "reports/common/OpenOrders/SizeColumnReport.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace {

// Title of the message box here and of the failure message of the paged report.
const QString kProgram = QStringLiteral("poopenitem");

// A free function, because its result goes to the base constructor, before any member of the form
// exists.
openorders::FormDescriptor purchaseForm() {
    openorders::FormDescriptor d;
    d.objectName = QStringLiteral("po_poStatus");
    d.caption = QStringLiteral(" Open Purchase Order Report By Item");
    d.criteria = openorders::CriteriaDescriptor::purchases();
    d.detailTitle = QStringLiteral("Detail (Vendor# , Ord# , Orderdate , Qty)");
    d.hiddenCheckName = QStringLiteral("Check1");
    d.hiddenCheckCaption = QStringLiteral("Include Quantity received");
    d.printerList = true;
    d.exitButton = true;
    d.offerCheck = true;
    return d;
}

}  // namespace

po_poStatus::po_poStatus(QWidget* parent) : OpenOrderForm(purchaseForm(), parent) {
    ckSizeColumns = new QCheckBox(QStringLiteral("By Size Columns"), this);
    ckSizeColumns->setObjectName(QStringLiteral("ckSizeColumns"));
    addBox(ckSizeColumns);
    // clicked comes only from the user, not from setChecked, so the two slots cannot set each
    // other off; a slot that changes the other box must do the follow-up work itself.
    connect(check(), &QCheckBox::clicked, this, &po_poStatus::Check1_Click);
    connect(ckSizeColumns, &QCheckBox::clicked, this, &po_poStatus::ckSizeColumns_Click);
    report::EnterMovesOn::install(this, {check(), ckSizeColumns});
    // Tab runs from the detail box through the two check boxes to the first button, which puts the
    // added box between the base form's controls.
    setTabOrder(criteria().detail(), check());
    setTabOrder(check(), ckSizeColumns);
    setTabOrder(ckSizeColumns, button(0));
}

// The received layout has no use for the detail box, so it is disabled while this one is on.
// Unchecking the size-column box needs no further call, as its slot acts only when that box is
// checked.
void po_poStatus::Check1_Click() {
    const bool on = check()->isChecked();
    criteria().detail()->setEnabled(!on);
    if (on)
        ckSizeColumns->setChecked(false);
}

void po_poStatus::ckSizeColumns_Click() {
    if (ckSizeColumns->isChecked() && check()->isChecked()) {
        check()->setChecked(false);
        // setChecked sends no clicked signal, so the slot is called directly; without it the
        // detail box would stay disabled.
        Check1_Click();
    }
}

void po_poStatus::btnprint_Click(int index) {
    if (ckSizeColumns->isChecked()) {
        // Button numbers become the preview flag: 1 gives -1 for preview, 0 stays 0 for print.
        printColumnLayoutReport(index == 1 ? -1 : 0);
        return;
    }
    OpenOrderForm::btnprint_Click(index);
}

bool po_poStatus::buildSheet() {
    return check()->isChecked() ? buildMatrixReceivedSheet() : buildOpenOrderSheet();
}

bool po_poStatus::buildMatrixReceivedSheet() {
    const QString box = columnBox()->text();
    return buildWith([this, &box](report::ReportReader& reader, const openorders::Selection& s,
                                  grid::SheetModel& sheet) {
        // The selection arrives const, so a copy takes the matrix filter and the caller's own
        // stays as it was.
        openorders::Selection m = s;
        m.filter = openorders::matrixItemFilter();
        const std::optional<int> c = openorders::buildMatrixSheet(
            reader, openorders::matrixStatement(m, reader.connection().engine()), box,
            openorders::MatrixBandStyle::byItemBands(), sheet);
        // No value means the matrix could not be laid out: the user is told, the report is refused
        // and m_bandWidth keeps its earlier value.
        if (!c) {
            Dialogs::message(openorders::MatrixBands::rewriteNumberMessage(), kProgram,
                             MsgIcon::None);
            report().refuse();
            return;
        }
        m_bandWidth = *c;
    });
}

QString po_poStatus::columnList() const {
    // The width is that of the last successful matrix build, and 0 before the first.
    if (check()->isChecked())
        return openorders::SheetPrintCommand::columnList(QString(), QString::number(m_bandWidth));
    return OpenOrderForm::columnList();
}

bool po_poStatus::printColumnLayoutReport(int preview) {
    openorders::OpenOrderCriteria& c = criteria();
    if (!c.checkCriteria())
        return false;
    std::optional<openorders::Selection> s = c.selection();
    if (!s)
        return false;
    s->filter = openorders::matrixItemFilter();
    setEnabled(false);
    // The guard enables the form again on every way out, an exception included.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    report::PageSetup setup;
    setup.device = printerList() ? printerList()->currentText() : QString();
    setup.options.fontName = QStringLiteral("Courier New");
    setup.options.fontSize = 10;
    setup.options.lineSpace = 100;
    setup.marginTop = 1800;
    setup.failureTitle = kProgram;
    report::PagedReport paged(m_writer);
    // Shared by both callbacks by reference. The body sets it in its last statement, so the
    // headings show the sizes only when they are written after the body.
    QString sizes;
    const QString title = c.title()->text();
    return paged.runWithHeaders(
        setup,
        [&] {
            page::PageWriter& w = paged.writer();
            w.setFontName(QStringLiteral("Courier New"));
            openorders::SizeColumnReport(w).writeHeaders(title, sizes);
        },
        preview == -1,
        [&](page::PageWriter& w) {
            // The criteria have passed by now; a missing database is raised here, before it is
            // dereferenced for the reader.
            if (!database())
                throw DbError(DbError::Kind::CannotOpen, 3024,
                              QStringLiteral("The database is not open."));
            report::ReportReader reader(database()->connection());
            // Without any size position set up, the sizes stand in the columns of their grid
            // numbers, each column headed by the sizes placed in it.
            const QList<std::pair<int, QString>> positions = openorders::readSizePositions(reader);
            // With positions set up, they give both the columns and the heading; otherwise the
            // heading comes from what the body reports as placed.
            const bool byGrid = positions.isEmpty();
            const QList<std::pair<int, QString>> placed =
                openorders::writeSizeColumnBody(reader, *s, w, byGrid);
            sizes = openorders::SizeColumnReport::sizeHeader(byGrid ? placed : positions);
        });
}

// The matrix sheet's row texts stand in column 2.
double po_poStatus::secondColumnWidth() const {
    return check()->isChecked() ? 12 : 0;
}
