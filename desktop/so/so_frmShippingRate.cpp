/*
 * Prices a shipment box by box in a grid and hands the result to the invoice form. Leaving the box
 * count settles carrier, service and zone in members that the later rate lookups read, so that
 * step has to come first. Ending a cell's edit fills the amount cells of its row, and the grid
 * losing the focus adds the rows up into the two totals boxes. OK copies cells and totals into the
 * invoice's widgets, and showInvoiceBoxes() brings them back by the same column layout.
 */
#include "desktop/so/so_frmShippingRate.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "desktop/FormControls.h"
#include "desktop/so/FreightBoxEntry.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using WindowPlacement::twips;

QString amountText(Money m) {
    return NumberFormat::format(m.toDouble(), u"###,###.00");
}

}  // namespace

so_frmShippingRate::so_frmShippingRate(const QString& rateFile, const Invoice& invoice,
                                       QWidget* parent)
    : QDialog(parent), m_invoice(invoice) {
    setObjectName(QStringLiteral("so_frmShippingRate"));
    buildForm();
    WindowPlacement::centreWhenShown(this);
    cboHundredWt->addItems({QStringLiteral("N"), QStringLiteral("Y")});
    cboHundredWt->setCurrentIndex(0);
    // A rate file that does not open ends the set-up here. The form is already built but lists no
    // service, so while it is visible txtNoOfbox_LostFocus() gets no further than its checks.
    if (!m_rates.open(rateFile)) {
        Dialogs::message(m_rates.error(), QString::fromLatin1(Module1::kDesktopTitle),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
        return;
    }
    cboShippingService->addItems(m_rates.services());
    // Filling an empty combo box selects its first entry; without this the first service would
    // pass for the user's choice.
    cboShippingService->setCurrentIndex(-1);
}

so_frmShippingRate::~so_frmShippingRate() = default;

void so_frmShippingRate::buildForm() {
    setWindowTitle(QStringLiteral("Freight Charge Detail"));
    using desk::form::box;
    using desk::form::label;
    label(this, QStringLiteral("Destination Zip Code :"), 120, 150, 2100);
    txtZipCode = box(this, QStringLiteral("txtZipCode"), 2220, 150, 1200, 10);
    label(this, QStringLiteral("Shipping Service :"), 3600, 150, 1680);
    cboShippingService = new QComboBox(this);
    cboShippingService->setObjectName(QStringLiteral("cboShippingService"));
    cboShippingService->setGeometry(twips(5280, 135, 4200, 345));
    label(this, QStringLiteral("Use HundredWt.?"), 120, 570, 2100);
    cboHundredWt = new QComboBox(this);
    cboHundredWt->setObjectName(QStringLiteral("cboHundredWt"));
    cboHundredWt->setGeometry(twips(2220, 555, 720, 345));
    label(this, QStringLiteral("# of Box :"), 3600, 570, 1680);
    txtNoOfbox = box(this, QStringLiteral("txtNoOfbox"), 5280, 570, 900, 3);
    txtNoOfbox->setAlignment(Qt::AlignRight);

    fs = new grid::SpreadGrid(this);
    fs->setObjectName(QStringLiteral("fs"));
    fs->setGeometry(twips(120, 1020, 13200, 3600));
    fs->setMaxCols(kColumns);
    fs->setMaxRows(0);
    // Column c takes entry c - 1 of both arrays, in the order of the Col enum; row 0 is the header
    // row.
    const char* const headers[kColumns] = {"Box #",
                                           "Weight",
                                           "Shipping\nCharge $",
                                           "Declared Value\nInsurance",
                                           "Declared Value\nCharge $",
                                           "C.O.D\nAmount",
                                           "Misc.\nCharge-1",
                                           "Misc\nCharge-1 $",
                                           "Misc.\nCharge-2",
                                           "Misc.\nCharge-2 $",
                                           "Misc.\nCharge-3",
                                           "Misc.\nCharge-3 $"};
    const double widths[kColumns] = {5, 7, 9, 12, 12, 9, 12, 9, 12, 9, 12, 9};
    for (int c = 1; c <= kColumns; ++c) {
        fs->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        fs->setColWidthChars(c, widths[c - 1]);
    }
    grid::SheetModel& s = fs->sheet();
    s.setLocked(grid::Block::columns(Box, Box), true);
    for (int c : {Rate, Insurance, Misc1Amount, Misc2Amount, Misc3Amount})
        s.setAlign(grid::Block::columns(c, c), grid::CellAlign::Right);
    for (int c : {Misc1, Misc2, Misc3})
        s.setKind(grid::Block::columns(c, c), grid::CellKind::ComboList);

    label(this, QStringLiteral("Total Wt. :"), 6120, 4770, 1200);
    txtTotWt = box(this, QStringLiteral("txtTotWt"), 7320, 4770, 1200);
    txtTotWt->setAlignment(Qt::AlignRight);
    label(this, QStringLiteral("Total Shipping Charge :"), 8700, 4770, 2400);
    txtShippingCharge = box(this, QStringLiteral("txtShippingCharge"), 11100, 4770, 1500);
    txtShippingCharge->setAlignment(Qt::AlignRight);
    btnAddtoInv = new QPushButton(QStringLiteral("&OK"), this);
    btnAddtoInv->setObjectName(QStringLiteral("btnAddtoInv"));
    btnAddtoInv->setGeometry(twips(9780, 5280, 1260, 375));
    btnAddtoInv->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(twips(11160, 5280, 1260, 375));
    btnExit->setAutoDefault(false);
    setTabOrder(txtZipCode, cboShippingService);
    setTabOrder(cboShippingService, cboHundredWt);
    setTabOrder(cboHundredWt, txtNoOfbox);
    setTabOrder(txtNoOfbox, fs);
    setTabOrder(fs, txtTotWt);
    setTabOrder(txtTotWt, txtShippingCharge);
    setTabOrder(txtShippingCharge, btnAddtoInv);
    setTabOrder(btnAddtoInv, btnExit);
    setFixedSize(pixels(13440), pixels(5820));

    m_entry = new FreightBoxEntry(txtNoOfbox, fs, this);
    connect(m_entry, &FreightBoxEntry::countEntered, this, [this] { Focus::next(txtNoOfbox); });
    connect(m_entry, &FreightBoxEntry::countLeft, this, &so_frmShippingRate::txtNoOfbox_LostFocus);
    connect(fs, &grid::SpreadGrid::editMode, this,
            [this](int col, int row, int mode, bool changed) {
                if (mode == 0)
                    fs_EditMode(col, row, changed);
            });
    fs->installEventFilter(this);
    connect(btnAddtoInv, &QPushButton::clicked, this, &so_frmShippingRate::btnAddtoInv_Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
}

// Adding 0.5 first makes a started unit count: with a unit of 100, 201 gives 2.51 and so 3 units,
// and 250 gives 3.0 and 3. An exact multiple lands on a half and goes to the even neighbour: 200
// gives 2.5 and 2 units, 300 gives 3.5 and 4.
qint64 so_frmShippingRate::hundredweightUnits(qint64 totalWeight, qint64 unitWeight) {
    if (unitWeight == 0)
        return 0;
    return qint64(Rounding::wholeHalfEven(double(totalWeight) / double(unitWeight) + 0.5));
}

// With a unit of 100 and a rate of 0.40, a declared 250 is 2.5 units and costs 1.00. The test for
// values below 1 comes first, so 0.50 gives 0.50 even for a carrier without a unit.
Money so_frmShippingRate::insuranceCharge(double declared, const CarrierRates::DeclaredValue& dv) {
    if (declared < 1)
        return Money::fromDouble(declared);
    if (dv.unit == 0)
        return Money();
    return Money::fromDouble(declared / double(dv.unit) * dv.rate.toDouble());
}

void so_frmShippingRate::setZipCode(const QString& zip) {
    txtZipCode->setText(zip);
}

void so_frmShippingRate::setServiceText(const QString& service) {
    cboShippingService->setCurrentIndex(cboShippingService->findText(service));
}

void so_frmShippingRate::information(const QString& text, QWidget* focus) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
    focus->setFocus();
}

// The checks are skipped while the form is hidden, so that a call from the invoice form brings up
// no message. FindShippingZone() has to run before LoadCarrierCharges(), which reads by the
// carrier and service it settles.
void so_frmShippingRate::txtNoOfbox_LostFocus() {
    if (isVisible()) {
        if (txtZipCode->text().trimmed().isEmpty()) {
            information(QStringLiteral("Enter Destination Zip Code .."), txtZipCode);
            return;
        }
        if (cboShippingService->currentText().isEmpty()) {
            information(QStringLiteral("Select a Shipping Service .."), cboShippingService);
            return;
        }
    }
    m_entry->applyCount();
    FindShippingZone();
    LoadCarrierCharges();
    if (fs->maxRows() > 0) {
        fs->setActiveCell(Weight, 1);
        if (fs->isEnabled() && isVisible())
            fs->setFocus();
    }
}

// A list entry is read as carrier, tab, service: X, a tab and Y give carrier X and service Y.
// False means that carrier or service is not known, and the zone is then left as it was.
bool so_frmShippingRate::FindShippingZone() {
    const QString service = cboShippingService->currentText();
    const int tab = service.indexOf(u'\t');
    if (tab > 0) {
        m_carrier = service.left(tab);
        m_service = service.mid(tab + 1);
    }
    if (m_carrier.isEmpty() || m_service.isEmpty())
        return false;
    // A zip code outside every zone has none: no rate column is found for it.
    m_zone = m_rates.zone(m_carrier, m_service, txtZipCode->text().trimmed()).value_or(QString());
    return true;
}

// What is kept here is used later: the declared-value terms by fs_EditMode(), the hundredweight
// terms by fs_LostFocus(). The three charge columns share one list of names.
void so_frmShippingRate::LoadCarrierCharges() {
    m_hundredweight = m_rates.hundredweight(m_carrier, m_service);
    m_declared = m_rates.declaredValue(m_carrier);
    m_chargeNames = m_rates.otherChargeNames(m_carrier);
    for (int c : {Misc1, Misc2, Misc3})
        fs->sheet().setComboItems(grid::Block::columns(c, c), m_chargeNames);
}

// Two kinds of missing rate are told apart: if no rate is found the cell keeps what it holds,
// while a rate found without a value empties it.
void so_frmShippingRate::LookUpBoxRate(int row) {
    const double weight = Module1::toNumber(fs->getText(Weight, row));
    const std::optional<QVariant> rate = m_rates.rate(m_carrier, m_service, m_zone, weight);
    if (!rate)
        return;
    fs->setText(
        Rate, row,
        rate->isNull() ? QString() : NumberFormat::format(Module1::toNumber(*rate), u"###,###.00"));
}

Money so_frmShippingRate::rateAt(qint64 weight) {
    const std::optional<QVariant> rate = m_rates.rate(m_carrier, m_service, m_zone, double(weight));
    return rate ? Money::fromDouble(Module1::toNumber(*rate)) : Money();
}

// Row 0, the header, is turned away along with rows past the end. A weight prices its box only if
// it was changed and hundredweight is off, so a rate typed by hand survives a mere pass through
// the weight cell.
void so_frmShippingRate::fs_EditMode(int col, int row, bool changeMade) {
    if (row < 1 || row > fs->maxRows())
        return;
    if (col == Weight) {
        if (changeMade && cboHundredWt->currentText() == QLatin1String("N"))
            LookUpBoxRate(row);
    } else if (col == DeclaredValue) {
        if (const std::optional<double> v = Module1::numericValue(fs->getText(DeclaredValue, row)))
            fs->setText(Insurance, row, amountText(insuranceCharge(*v, m_declared)));
    } else if (col == Misc1 || col == Misc2 || col == Misc3) {
        // The amount goes into the column right after the name, as Misc1 is 7 and Misc1Amount 8,
        // so the enum has to keep these pairs together.
        const std::optional<QVariant> amount =
            m_rates.otherCharge(m_carrier, fs->getText(col, row));
        if (amount)
            fs->setText(col + 1, row,
                        amount->isNull()
                            ? QString()
                            : NumberFormat::format(Module1::toNumber(*amount), u"###,###.00"));
    }
}

// Example by hundredweight: three boxes of 120 weigh 360 and, with a unit of 100, make 4 units
// (3.6 + 0.5 = 4.1). At a rate of 45.00 that is 180.00. A rate of 12.00 at the per-box weight
// gives 36.00 for three boxes, which a minimum charge of 50.00 lifts to 50.00. The larger, 180.00,
// is taken in place of the box rates, and extras of 7.50 make 187.50.
void so_frmShippingRate::fs_LostFocus() {
    const int rows = fs->maxRows();
    qint64 weight = 0;
    Money rates, extras;
    for (int r = 1; r <= rows; ++r) {
        // The fraction of each weight is dropped before adding, so boxes of 10.6 and 5.6 total 15;
        // a cell without a number counts as 0.
        weight += qint64(Module1::numericValue(fs->getText(Weight, r)).value_or(0));
        rates += Money::fromDouble(Module1::numericValue(fs->getText(Rate, r)).value_or(0));
        for (int c : {Insurance, Misc1Amount, Misc2Amount, Misc3Amount})
            extras += Money::fromDouble(Module1::numericValue(fs->getText(c, r)).value_or(0));
    }
    txtTotWt->setText(QString::number(weight));
    Money transport = rates;
    if (cboHundredWt->currentText() != QLatin1String("N")) {
        Money minimum = rateAt(m_hundredweight.perBoxWeight).timesQuantity(rows);
        if (minimum < m_hundredweight.minimumCharge)
            minimum = m_hundredweight.minimumCharge;
        const qint64 units = hundredweightUnits(weight, m_hundredweight.unitWeight);
        const Money hundredweight =
            units == 0 ? Money() : rateAt(m_hundredweight.unitWeight).timesQuantity(double(units));
        transport = hundredweight < minimum ? minimum : hundredweight;
    }
    txtShippingCharge->setText(amountText(transport + extras));
}

bool so_frmShippingRate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fs && event->type() == QEvent::FocusOut) {
        // The user has not left the grid when the whole window loses the focus, a popup opens or
        // the focus goes to a child of the grid. Adding up in those cases would overwrite totals
        // typed by hand.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason &&
            !(now && fs->isAncestorOf(now)))
            fs_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// The charges are loaded before the cells are filled, because txtNoOfbox_LostFocus() applies the
// count to the same grid. Zip code and service are tested first so that it brings up no message.
// The zip code is not among the stored cells, so setZipCode() has to be called before this.
void so_frmShippingRate::showInvoiceBoxes(const grid::SpreadGrid& boxes, const QString& totalWeight,
                                          const QString& freight) {
    const int rows = boxes.maxRows();
    m_boxesFirst = rows > 0;
    if (rows == 0)
        return;
    txtNoOfbox->setText(QString::number(rows));
    setServiceText(boxes.getText(14, 1));
    if (!txtZipCode->text().trimmed().isEmpty() && !cboShippingService->currentText().isEmpty())
        txtNoOfbox_LostFocus();
    fs->setMaxRows(0);
    fs->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            fs->setText(c, r, boxes.getText(c, r));
    m_entry->setWeightColumn();
    cboHundredWt->setCurrentIndex(boxes.getText(13, 1) == QLatin1String("Y") ? 1 : 0);
    // The totals the invoice holds, as stored with the boxes.
    txtTotWt->setText(totalWeight);
    txtShippingCharge->setText(freight);
}

// The focus is given here because showInvoiceBoxes() may run while the form is still hidden.
void so_frmShippingRate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_boxesFirst && fs->isEnabled())
        fs->setFocus(Qt::TabFocusReason);
}

void so_frmShippingRate::setEditable(bool editable) {
    fs->setMode(editable ? grid::SpreadGrid::Mode::Normal : grid::SpreadGrid::Mode::ReadOnly);
    btnAddtoInv->setVisible(editable);
    for (QWidget* w : std::initializer_list<QWidget*>{cboShippingService, cboHundredWt, txtNoOfbox,
                                                      txtTotWt, txtShippingCharge})
        w->setEnabled(editable);
}

void so_frmShippingRate::clearEntries() {
    m_boxesFirst = false;
    fs->setMaxRows(0);
    cboShippingService->setCurrentIndex(-1);
    for (QLineEdit* b : {txtZipCode, txtNoOfbox, txtTotWt, txtShippingCharge})
        b->clear();
}

// All four pointers of m_invoice must be set by now. The commit comes first so that a cell still
// being edited is copied with its new text. The service is stored with its tab, since
// setServiceText() looks for the whole entry; it and the hundredweight mark go into each row,
// though showInvoiceBoxes() reads them from the first.
void so_frmShippingRate::btnAddtoInv_Click() {
    fs->commitEdit();
    grid::SpreadGrid& boxes = *m_invoice.boxes;
    const int rows = fs->maxRows();
    boxes.setMaxRows(0);
    boxes.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kColumns; ++c)
            boxes.setText(c, r, fs->getText(c, r));
        boxes.setText(13, r, cboHundredWt->currentText());
        boxes.setText(14, r, cboShippingService->currentText());
    }
    m_invoice.totbox->setText(QString::number(rows));
    m_invoice.totWeight->setText(txtTotWt->text());
    m_invoice.totFreight->setText(txtShippingCharge->text());
    accept();
}
