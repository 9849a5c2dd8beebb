/*
 * Sets up the form for open sales orders by customer and item and fills its sheet in one of two
 * layouts. The matrix check box decides the layout, and the column titles and widths follow the
 * same box, so they describe the sheet only as long as the box stays as it was at the build. The
 * matrix build also stores its band width, which the titles need afterwards; building therefore
 * comes before asking for the column list. The header text is put together from the criteria on
 * its own.
 */
#include "reports/soopencust/so_soStatuscust.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/report/EnterMovesOn.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/CustomerSheets.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "ui/Dialogs.h"

namespace {

// Starts from the shared aging criteria and changes only the object names, so the panel's
// behaviour comes from agingCustomerCriteria().
report::CriteriaDescriptor customerPanel() {
    report::CriteriaDescriptor d =
        report::agingCustomerCriteria(QStringLiteral("2. Select Customer to Include"));
    d.optionName = QStringLiteral("Option3");
    d.rangeLabelName = QStringLiteral("Labelfrom");
    d.rangeBoxName = QStringLiteral("Txtto");
    d.lookupButtonName = QStringLiteral("btnbrowseC");
    d.frameName = QStringLiteral("Frame9");
    d.fieldListName = QStringLiteral("Combo4");
    d.conditionListName = QStringLiteral("Combo5");
    d.valueBoxName = QStringLiteral("Text4");
    d.andLabelName = QStringLiteral("Label5");
    return d;
}

openorders::FormDescriptor customerForm() {
    openorders::FormDescriptor d;
    d.objectName = QStringLiteral("so_soStatuscust");
    d.caption = QStringLiteral(" Open Sales Order Report By Customer & Item");
    openorders::CriteriaDescriptor c = openorders::CriteriaDescriptor::sales();
    c.customers = customerPanel();
    c.ordersFrameCaption = QStringLiteral("3. Select Orders to Include ");
    c.dateFrameCaption = QStringLiteral("4. Select Shipping Date ");
    c.sortFrameCaption = QStringLiteral("5. Sort Option");
    c.salespersonFrameCaption = QStringLiteral("6. Salesperson ");
    c.titleFrameCaption = QStringLiteral("7. Report Title ");
    c.defaultTitle = QStringLiteral("Open Sales Order Report By Customer & Item");
    c.newOnlyName = QStringLiteral("Check2");
    c.backOnlyName = QStringLiteral("Check1");
    c.detailOffered = false;
    d.criteria = c;
    d.hiddenCheckName = QStringLiteral("ckMatrix");
    d.hiddenCheckCaption = QStringLiteral("Matrix Detail Report");
    d.offerCheck = true;
    d.previewCaption = QStringLiteral("P&rint Preview");
    return d;
}

const QString kFont8 = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2");
const QString kLeft2 = QStringLiteral("/l/f2");

}  // namespace

so_soStatuscust::so_soStatuscust(QWidget* parent) : OpenOrderForm(customerForm(), parent) {
    report::EnterMovesOn::install(this, {check()});
    // The two calls form a chain, title, check box, first button; without them the check box would
    // keep the tab position its creation gave it.
    setTabOrder(criteria().title(), check());
    setTabOrder(check(), button(0));
}

bool so_soStatuscust::buildSheet() {
    return check()->isChecked() ? buildMatrixSheet() : buildOrderSheet();
}

bool so_soStatuscust::buildOrderSheet() {
    return buildWith(
        [](report::ReportReader& reader, const openorders::Selection& s, grid::SheetModel& sheet) {
            openorders::buildOrderSheetByCustomer(reader, s, sheet);
        });
}

// The box text is read before the build and captured by reference, which holds because buildWith()
// gets the callback while this function is still running.
bool so_soStatuscust::buildMatrixSheet() {
    const QString box = columnBox()->text();
    return buildWith([this, &box](report::ReportReader& reader, const openorders::Selection& s,
                                  grid::SheetModel& sheet) {
        // The selection arrives const, so a copy takes the matrix item filter; the other criteria
        // stay as chosen.
        openorders::Selection m = s;
        m.filter = openorders::matrixItemFilter();
        const std::optional<int> c = openorders::buildMatrixSheet(
            reader, openorders::customerMatrixStatement(m, reader.connection().engine()), box,
            openorders::MatrixBandStyle::byCustomer(), sheet);
        // No value means no usable sheet. The user gets the message, the report is marked refused,
        // and m_bandWidth keeps the width of the last matrix sheet that was built.
        if (!c) {
            Dialogs::message(openorders::MatrixBands::rewriteNumberMessage(),
                             QStringLiteral("soopencust"), MsgIcon::None);
            report().refuse();
            return;
        }
        m_bandWidth = *c;
    });
}

// The fixed text already holds the first size column, so c - 1 blank titles follow it. For c = 3
// that gives three leading columns, two blanks and the three sums, eight in all. A width of 0, as
// before the first build, gives the same six columns as a width of 1.
QString so_soStatuscust::matrixColumnList(int c) {
    return QStringLiteral("0Cust No\rItem No|0Cust Name\rColor|1\rSize|") +
           QString(qMax(0, c - 1), u'|') + QStringLiteral("1Qty|1Dz|1Amount|");
}

// Ten columns, counted by the bars: the contact is the fourth, the telephone the fifth, and
// quantity, dozens and amount are the last three. The empty titles hold the places between them
// and must stay for the later titles to meet their data.
QString so_soStatuscust::orderColumnList() {
    return QStringLiteral(
        "0Cust No\rItem No|0Cust Name\r( OrdDate,Ord#,CustP/O#,Qty )||"
        "0Contact\r|0Tel|||1Qty|1Dz|1Amount|");
}

QString so_soStatuscust::columnList() const {
    return check()->isChecked() ? matrixColumnList(m_bandWidth) : orderColumnList();
}

// Joins the criteria texts that are not empty and counts them, because the order range is placed
// according to that count.
QString so_soStatuscust::headerText() const {
    const openorders::OpenOrderCriteria& c = criteria();
    int used = 0;
    QString parts;
    for (const QString& part :
         {c.itemText(), c.customerText(), c.dateText(), c.salespersonText()}) {
        if (!part.isEmpty()) {
            parts += part;
            ++used;
        }
    }
    QString text = kFont8 + kLeft2 + parts;
    const QString orders = c.orderRangeText();
    // With all four parts present the order range gets a "/n" in front; with three or fewer it
    // follows them directly. An empty range adds nothing, not even the separator.
    if (!orders.isEmpty())
        text += (used == 4 ? QStringLiteral("/n") : QString()) + orders;
    return text + QStringLiteral("/n");
}

// Column 2 holds the customer names (before the contact in column 4) and the matrix sheet's
// row texts.
double so_soStatuscust::secondColumnWidth() const {
    return check()->isChecked() ? 12 : 20;
}

// The matrix sheet's first size column stands under "Size".
double so_soStatuscust::thirdColumnWidth() const {
    return check()->isChecked() ? 6 : 0;
}
