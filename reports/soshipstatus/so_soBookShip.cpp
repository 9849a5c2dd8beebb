/*
 * Runs the criteria form of a report on customers' orders and shipments, from the controls to the
 * printed or previewed pages. The constructor only builds the controls; Form_Load() must follow,
 * as it fills the lists, sets the defaults and takes the database. A button then leads through
 * btnprint_Click() to printStatusReport(), which checks the input, gathers a StatusSelection,
 * reads the rows with the SQL of statusStatement() and hands them to writeStatusPages(). The
 * header texts are composed from the same controls as the selection, so a change to a criterion
 * concerns both.
 */
#include "reports/soshipstatus/so_soBookShip.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/mm_frmcal.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/soshipstatus/ShipStatusBody.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

// Caption of the message boxes; the window has a title of its own.
const QString kTitle = QStringLiteral("Tovan");

// The blue title is set by the same style sheet as the customer panel's in the constructor, so a
// change of colour has to be made in both places.
QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));
    return box;
}

// Starts from the sales order criteria and replaces only the two texts, the number 7 continuing
// the numbered frames of this form.
openorders::CriteriaDescriptor orderCriteria() {
    openorders::CriteriaDescriptor d = openorders::CriteriaDescriptor::sales();
    d.titleFrameCaption = QStringLiteral("7. Report Title ");
    d.defaultTitle = QStringLiteral("Order & Shipping Status Report By Customer");
    return d;
}

report::CriteriaDescriptor customerCriteria() {
    report::CriteriaDescriptor d =
        report::profitCustomerCriteria(QStringLiteral("2. Select Customer to Include"));
    // The same descriptor that StatusSelection holds as its customerFilter: the rows read from
    // this panel are turned into SQL terms against that one, so the two must stay alike.
    d.filter = shipstatus::customerFilter();
    d.lookupButtonName = QStringLiteral("btnbrowseCust");
    d.frameName = QStringLiteral("Frame9");
    // F2 and Enter in the number boxes, which keep the case typed.
    d.rangeKeys = true;
    d.rangeUpperCase = false;
    return d;
}

}  // namespace

const QString& so_soBookShip::noDataMessage() {
    static const QString text = QStringLiteral("No Order Or Shipping History Found!");
    return text;
}

// Builds and arranges the controls without touching the database. Combo3 is still empty
// afterwards, with index -1, and gets its entries in Form_Load().
so_soBookShip::so_soBookShip(QWidget* parent) : QDialog(parent) {
    using WindowPlacement::pixels;
    setObjectName(QStringLiteral("so_soBookShip"));
    setWindowTitle(QStringLiteral(" Order & Shipping Status Report By Customer"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    // The open-order criteria made on a holder that stays hidden: the frames this report shows
    // are moved onto the form; the date operator, the sort and the order kinds stay behind,
    // unnamed, so that this form's own controls carry the names.
    auto* holder = new QWidget(this);
    holder->hide();
    m_orders = new openorders::OpenOrderCriteria(orderCriteria(), holder);
    // The frames are taken by position, so this depends on the order in which OpenOrderCriteria
    // lists them. Those not picked here remain children of the hidden holder.
    const QList<QGroupBox*> openFrames = m_orders->frames();
    QGroupBox* Frame1 = openFrames.at(0);
    QGroupBox* Frame5 = openFrames.at(1);
    QGroupBox* Frame7 = openFrames.at(4);
    QGroupBox* Frame6 = openFrames.at(5);
    Frame5->setTitle(QStringLiteral("3. Select Orders to Include "));
    m_orders->title()->setMaxLength(80);
    // The customer panel's lookup buttons are named after btnbrowseCust as well, so the item
    // lookups take the suffixes 2 and 3 to stay distinct from them.
    items().lookupButton(0)->setObjectName(QStringLiteral("btnbrowseCust_2"));
    items().lookupButton(1)->setObjectName(QStringLiteral("btnbrowseCust_3"));
    // A lookup that picked nothing leaves the focus in its own box.
    items().setFocusAfterCancel(0, items().rangeBox(0));
    items().setFocusAfterCancel(1, items().rangeBox(1));

    m_customers = new report::CriteriaPanel(customerCriteria(), this);
    m_customers->setObjectName(QStringLiteral("Frame8"));
    m_customers->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(0, 0, 192); }"));

    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* printerLabel = new QLabel(QStringLiteral("Printer :"), this);
    printerLabel->setObjectName(QStringLiteral("Label4"));
    top->addWidget(printerLabel);
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3195));
    top->addWidget(cmb_printers);

    // Makes one label, date box and calendar button under a common index. Indexes 0 and 3 are From
    // and To of the invoice date, 1 and 2 From and To of the order date, so a range is not always
    // a pair of neighbours.
    const auto dateControls = [this](int i, const QString& caption, QWidget* parent,
                                     QHBoxLayout* row) {
        dateLabels[i] = new QLabel(caption, parent);
        meperiod[i] = new DateMaskEdit(parent);
        meperiod[i]->setObjectName(QStringLiteral("meperiod_%1").arg(i));
        meperiod[i]->setMinimumWidth(pixels(1300));
        meperiod[i]->installEventFilter(this);
        btncal[i] = new QPushButton(QStringLiteral("..."), parent);
        btncal[i]->setObjectName(QStringLiteral("btncal_%1").arg(i));
        // A push button in a dialog is an auto-default one unless told otherwise, and Enter in a
        // date box could then press it.
        btncal[i]->setAutoDefault(false);
        btncal[i]->setFixedWidth(pixels(330));
        btncal[i]->setFocusPolicy(Qt::ClickFocus);
        connect(btncal[i], &QPushButton::clicked, this, [this, i] { btncal_Click(i); });
        row->addWidget(dateLabels[i]);
        row->addWidget(meperiod[i]);
        row->addWidget(btncal[i]);
    };

    QGroupBox* Frame4 =
        frame(QStringLiteral("Frame4"), QStringLiteral("4. Select Invoice Date "), this);
    auto* invoiceRow = new QHBoxLayout(Frame4);
    invoiceRow->addWidget(new QLabel(QStringLiteral("Invoice Date :"), Frame4));
    Combo3 = new QComboBox(Frame4);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    invoiceRow->addWidget(Combo3);
    dateControls(0, QStringLiteral("From :"), Frame4, invoiceRow);
    dateControls(3, QStringLiteral("To :"), Frame4, invoiceRow);
    invoiceRow->addStretch();
    connect(Combo3, &QComboBox::currentIndexChanged, this, &so_soBookShip::Combo3_Click);

    QGroupBox* Frame10 =
        frame(QStringLiteral("Frame10"), QStringLiteral("6. Select Order Date "), this);
    auto* orderDateRow = new QHBoxLayout(Frame10);
    Combo6 = new QComboBox(Frame10);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    // Filled before the signal is connected, so Combo6_Click() does not run here; Form_Load()
    // calls it for the first time.
    Combo6->addItems({QStringLiteral("None"), QStringLiteral("Range")});
    orderDateRow->addWidget(Combo6);
    // Holds both order dates, so that one call shows or hides them together. The invoice dates
    // have no such panel and are switched one by one.
    calPanel = new QFrame(Frame10);
    calPanel->setObjectName(QStringLiteral("calPanel"));
    auto* panelRow = new QHBoxLayout(calPanel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    dateControls(1, QStringLiteral("From :"), calPanel, panelRow);
    dateControls(2, QStringLiteral("To :"), calPanel, panelRow);
    orderDateRow->addWidget(calPanel);
    orderDateRow->addStretch();
    connect(Combo6, &QComboBox::currentIndexChanged, this, &so_soBookShip::Combo6_Click);

    const char* captions[] = {"&Print", "&Print Preview"};
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame6, 1);
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1215), pixels(375));
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
        bottom->addWidget(btnprint[i], 0, Qt::AlignBottom);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addWidget(m_customers);
    layout->addWidget(Frame5);
    auto* side = new QHBoxLayout;
    side->addWidget(Frame4, 1);
    side->addWidget(Frame7);
    layout->addLayout(side);
    layout->addWidget(Frame10);
    layout->addLayout(bottom);
    // Must come after the layouts are joined to the form's: that is what moves the chosen frames
    // out of the holder. Run earlier, it would wipe the names of the controls shown too.
    for (QWidget* w : holder->findChildren<QWidget*>())
        w->setObjectName(QString());

    report::EnterMovesOn::install(
        this, {cmb_printers, Combo3, Combo6, meperiod[0], meperiod[1], meperiod[2], meperiod[3]});
    // Frames top to bottom; the invoice To date last of all. The lookup buttons take no Tab.
    QList<QWidget*> order{cmb_printers};
    for (report::CriteriaPanel* p : {&items(), m_customers}) {
        p->lookupButton(0)->setFocusPolicy(Qt::ClickFocus);
        p->lookupButton(1)->setFocusPolicy(Qt::ClickFocus);
        order << p->option(0) << p->option(1) << p->rangeBox(0) << p->rangeBox(1) << p->option(2)
              << p->fieldList(0) << p->conditionList(0) << p->valueBox(0) << p->valueBox(1)
              << p->fieldList(1) << p->conditionList(1) << p->valueBox(2) << p->valueBox(3);
    }
    order << m_orders->orderOption(0) << m_orders->orderOption(1) << m_orders->orderBox(0)
          << m_orders->orderBox(1) << Combo3 << meperiod[0] << m_orders->salesperson() << Combo6
          << meperiod[1] << meperiod[2] << m_orders->title() << btnprint[0] << btnprint[1]
          << meperiod[3];
    // Chains each control to the one before it, so the place in the list alone decides the Tab
    // order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

so_soBookShip::~so_soBookShip() = default;

// Sets the starting state: no date ranges, all customers. The database is only remembered here and
// first read when a report is run, so it has to stay alive as long as the form can print; a null
// one is reported at that point.
void so_soBookShip::Form_Load(DirectTable* database) {
    m_db = database;
    m_orders->loadDefaults();
    m_customers->setLoading(true);
    m_customers->option(0)->setChecked(true);
    m_customers->fieldList(0)->setCurrentIndex(0);
    m_customers->conditionList(0)->setCurrentIndex(0);
    m_customers->conditionList(1)->setCurrentIndex(0);
    m_customers->setLoading(false);
    Combo3->clear();
    Combo3->addItems({QStringLiteral("None"), QStringLiteral("Range")});
    Combo3->setCurrentIndex(0);
    Combo6->setCurrentIndex(0);
    // Called outright because setting an index that is already current sends no signal. Combo6
    // stands at 0 from the start, and without its call the order dates would stay visible under
    // "None".
    Combo3_Click();
    Combo6_Click();
    // A failure to list the printers is shown, and the form still finishes loading.
    try {
        report::fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        report::ReportProgram::showStartupError(e);
    }
    // Sized for the fullest look of the criteria, so that no frame is squeezed when the user
    // opens the filter rows or the ranges.
    QList<QWidget*> opened{
        items().filterFrame(),      items().andLabel(0),      items().valueBox(1),
        m_customers->filterFrame(), m_customers->andLabel(0), m_customers->valueBox(1),
        m_orders->orderBox(0),      m_orders->orderBox(1),    calPanel};
    for (int i : {0, 3})
        opened << dateLabels[i] << meperiod[i] << btncal[i];
    QList<bool> hidden;
    for (QWidget* w : opened) {
        // isHidden() tells whether the control itself was hidden. isVisible() would be false for
        // all of them while the form is not on screen, and the state put back below would be
        // wrong.
        hidden << w->isHidden();
        w->show();
    }
    const QSize full = sizeHint();
    for (qsizetype i = 0; i < opened.size(); ++i)
        opened.at(i)->setHidden(hidden.at(i));
    // Takes the larger of the two in each direction, so the form may grow beyond the fixed size
    // but never starts smaller.
    setMinimumSize(full.expandedTo(WindowPlacement::pixels(9135, 6555)));
    resize(minimumSize());
    Module1::centerForm(this);
    // The focus starts on the printer list, the first control of the focus order.
    cmb_printers->setFocus();
}

// Only the look changes: dates typed under "Range" stay in the hidden boxes, and the selection and
// the header ignore them because they test the combo's index.
void so_soBookShip::Combo3_Click() {
    const bool range = Combo3->currentIndex() == 1;
    for (int i : {0, 3}) {
        dateLabels[i]->setVisible(range);
        meperiod[i]->setVisible(range);
        btncal[i]->setVisible(range);
    }
}

void so_soBookShip::Combo6_Click() {
    calPanel->setVisible(Combo6->currentIndex() == 1);
}

// The focus goes back to the date box whether or not a date was picked, which also selects its
// text through eventFilter().
void so_soBookShip::btncal_Click(int index) {
    mm_frmcal cal(this);
    cal.getCntr(meperiod[index], 0, 0);
    Dialogs::execDialog(cal);
    meperiod[index]->setFocus();
}

bool so_soBookShip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for the next turn of the event loop, since the handling of the focus
        // or of the mouse click that gave it would otherwise place the cursor and undo it. The box
        // is the timer's context, so nothing runs if it is destroyed first. The event itself is
        // passed on.
        for (DateMaskEdit* box : meperiod)
            if (watched == box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Tells the user and moves the focus when the box holds no date. Callers join two calls with ||,
// so when both boxes are empty only the first is reported.
bool so_soBookShip::checkDate(DateMaskEdit* box) {
    if (box->hasDate())
        return true;
    Dialogs::message(report::PeriodRange::invalidDateMessage(), kTitle, MsgIcon::Warning);
    box->setFocus();
    return false;
}

// Covers the invoice dates and the open-order criteria. The order dates are tested in
// btnprint_Click(), before this runs, so another caller of printStatusReport() has to test them
// itself.
bool so_soBookShip::checkCriteria() {
    if (Combo3->currentIndex() > 0 && (!checkDate(meperiod[0]) || !checkDate(meperiod[3])))
        return false;
    return m_orders->checkCriteria();
}

// Expects checked input, as the dates are taken from their boxes without a test. Gives nothing
// when the open-order criteria or the customer filter rows cannot be read, and the run then ends
// before any query.
std::optional<shipstatus::StatusSelection> so_soBookShip::selection() {
    shipstatus::StatusSelection s;
    const std::optional<openorders::Selection> orders = m_orders->selection();
    if (!orders)
        return std::nullopt;
    s.orders = *orders;
    switch (m_customers->mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            // Has to be cleared together with setting a range or filter rows: their conditions
            // name columns of customer, which statusStatement() joins into the grouped queries
            // only when this is false.
            s.allCustomers = false;
            s.customerRange = {m_customers->rangeBox(0)->text(), m_customers->rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            s.allCustomers = false;
            const std::optional<QList<report::FilterRow>> rows = m_customers->readFilterRows();
            if (!rows)
                return std::nullopt;
            s.customerRows = *rows;
            break;
        }
    }
    if (Combo3->currentIndex() > 0)
        s.invoiceDates = {meperiod[0]->date(), meperiod[3]->date()};
    if (Combo6->currentIndex() == 1)
        s.orderDates = {meperiod[1]->date(), meperiod[2]->date()};
    return s;
}

// Puts the parts one after another, the item part always first. With all items and the customers
// A100 to A200 the line reads "Selected Item : ALL  , Selected Customer :A100 ~ A200". An unused
// criterion other than the items adds nothing.
QString so_soBookShip::criteriaLine(const QString& salespersonName) const {
    const bool between = true;  // a row's second value only under "Between"
    QString text;
    switch (items().mode()) {
        case report::CriteriaPanel::Mode::All:
            text = QStringLiteral("Selected Item : ALL ");
            break;
        case report::CriteriaPanel::Mode::Range:
            text = QStringLiteral("Selected Item :") + items().rangeBox(0)->text() + u'~' +
                   items().rangeBox(1)->text();
            break;
        case report::CriteriaPanel::Mode::Filter:
            // The first character of criteriaText() is dropped, here and for the customers, since
            // this line supplies its own separators.
            text = items().criteriaText({}, between).mid(1);
            break;
    }
    switch (m_customers->mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            text += QStringLiteral(" , Selected Customer :") + m_customers->rangeBox(0)->text() +
                    QStringLiteral(" ~ ") + m_customers->rangeBox(1)->text();
            break;
        case report::CriteriaPanel::Mode::Filter:
            text += QStringLiteral(" , ") + m_customers->criteriaText({}, between).mid(1);
            break;
    }
    if (Combo3->currentIndex() > 0)
        text += QStringLiteral(" , Invoice Date ") + Combo3->currentText() + QStringLiteral("  ") +
                NumberFormat::formatDate(meperiod[0]->date(), u"mm/dd/yy") +
                QStringLiteral(" and ") +
                NumberFormat::formatDate(meperiod[3]->date(), u"mm/dd/yy");
    if (!salespersonName.isEmpty())
        text += QStringLiteral(" , Salesperson: ") + salespersonName;
    return text;
}

// Called through the header for every page, so the time can move on from page to page. It reads
// the controls anew each time, which stays consistent with the rows because printStatusReport()
// keeps the form disabled during the run.
QString so_soBookShip::orderAndDateLine() const {
    QString text;
    if (Combo6->currentIndex() > 0)
        text += QStringLiteral("Selected Ord Date: ") + meperiod[1]->text() +
                QStringLiteral(" ~ ") + meperiod[2]->text() + QStringLiteral(" , ");
    if (m_orders->orderOption(1)->isChecked())
        text += QStringLiteral("Selected Ord No: ") + m_orders->orderBox(0)->text() +
                QStringLiteral(" ~ ") + m_orders->orderBox(1)->text() + QStringLiteral(" , ");
    // The time is taken once, so that date and hour of a line agree around midnight. In these Qt
    // formats MM is the month and mm the minutes, unlike the "mm/dd/yy" given to formatDate(); the
    // hour runs to 23, so five past three in the afternoon prints as 15:05.
    const QDateTime now = Clock::now();
    return text + QStringLiteral("Date : ") + now.toString(QStringLiteral("MM/dd/yy")) + u' ' +
           now.toString(QStringLiteral("hh:mm")) + QStringLiteral("  By:") + report::gReportUserId;
}

// Only for the header line. A number not in employee does not stop the report but prints as not
// found, and an employee without a name is shown by the uid as stored.
QString so_soBookShip::salespersonName(report::ReportReader& reader) const {
    const QString typed = m_orders->salesperson()->text();
    if (typed.isEmpty())
        return {};
    Recordset rs =
        reader.query(QStringLiteral("SELECT uid, uname FROM employee WHERE uid = ?"), {typed});
    if (rs.recordCount() == 0)
        return QStringLiteral("** Not Found **");
    const QString name = Module1::nullToEmpty(rs.value(u"uname"));
    return name.isEmpty() ? Module1::nullToEmpty(rs.value(u"uid")) : name;
}

// Each stage returns false before the next begins, so no document is started unless there are rows
// to print. Otherwise the result is that of the paged run.
bool so_soBookShip::printStatusReport(bool preview) {
    if (!checkCriteria())
        return false;
    const std::optional<shipstatus::StatusSelection> s = selection();
    if (!s)
        return false;
    setEnabled(false);
    // Enables the form again on every way out, including an exception from the page writing, which
    // the try block below does not cover.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    // Declared outside the try block because the rows are walked during the page output, after the
    // reader that made them is gone.
    std::optional<Recordset> stream;
    QString name;
    try {
        // Ends with the try block, before a handler runs, so the messages below appear with the
        // normal cursor.
        BusyCursor busy;
        // Thrown rather than shown here, so that a missing database takes the same path as a
        // failed query.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(m_db->connection());
        // The engine comes from the connection that will run the statement, as the SQL differs
        // between engines.
        const shipstatus::Statement st =
            shipstatus::statusStatement(*s, reader.connection().engine());
        stream = reader.query(st.sql, st.params);
        name = salespersonName(reader);
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()), kTitle, MsgIcon::None);
        return false;
    }
    if (stream->recordCount() == 0) {
        Dialogs::message(noDataMessage(), kTitle, MsgIcon::Information);
        return false;
    }
    report::PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = report::ReportProgram::options();
    setup.marginTop = 1800;
    // Title and criteria are fixed once for the whole run; only the order and date line is passed
    // as a function.
    const report::PageHeader header =
        shipstatus::statusHeader(m_orders->title()->text().trimmed(), criteriaLine(name),
                                 [this] { return orderAndDateLine(); });
    report::PagedReport paged;
    return paged.run(setup, header, preview,
                     [&](page::PageWriter& w) { shipstatus::writeStatusPages(w, *stream); });
}

// Index 0 prints and 1 previews, matching the order of the captions in the constructor.
void so_soBookShip::btnprint_Click(int index) {
    if (Combo6->currentIndex() == 1 && (!checkDate(meperiod[1]) || !checkDate(meperiod[2])))
        return;
    printStatusReport(index == 1);
}
