/*
 * Lays out the dialog of an open-order report from a FormDescriptor and runs its builds. The
 * constructor places the frames made by OpenOrderCriteria, adds the buttons and sets the tab
 * order; Form_Load then brings the database, the start values and the final size, and has to come
 * before a build. A button press goes to SheetPrintCommand with callbacks into the form:
 * buildSheet leads to buildWith, which checks the criteria, reads them into a Selection and hands
 * that to a builder.
 */
#include "reports/common/OpenOrders/OpenOrderForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/common/OpenOrders/SheetPrintCommand.h"
#include "ui/DateMaskEdit.h"
#include "ui/WindowPlacement.h"

namespace openorders {

OpenOrderForm::OpenOrderForm(FormDescriptor descriptor, QWidget* parent)
    : QDialog(parent), m_desc(std::move(descriptor)) {
    using WindowPlacement::pixels;
    setObjectName(m_desc.objectName);
    setWindowTitle(m_desc.caption);
    m_criteria = new OpenOrderCriteria(m_desc.criteria, this);
    const QList<QGroupBox*> frames = m_criteria->frames();
    const bool sales = m_desc.criteria.kind == Kind::Sales;

    auto* layout = new QVBoxLayout(this);
    m_layout = layout;
    if (m_desc.printerList) {
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Printer :"), this));
        cmb_printers = new QComboBox(this);
        cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
        cmb_printers->setMinimumWidth(pixels(3600));
        report::EnterMovesOn::install(this, {cmb_printers});
        top->addWidget(cmb_printers);
        top->addStretch();
        layout->addLayout(top);
    }
    // Items (customers) and orders across the form, then the date and the sort side by side,
    // then the salesperson (sales) and the title.
    const int across = int(frames.size()) - (sales ? 4 : 3);
    // With six frames on sales, across is 2: frames 0 and 1 get a row each, and frames 2 to 5 fill
    // the two-by-two grid. A seventh frame makes across 3.
    for (int i = 0; i < across; ++i)
        layout->addWidget(frames.at(i));
    auto* pairs = new QGridLayout;
    pairs->addWidget(frames.at(across), 0, 0);
    pairs->addWidget(frames.at(across + 1), 0, 1);
    if (sales) {
        pairs->addWidget(frames.at(across + 2), 1, 0);
        pairs->addWidget(frames.at(across + 3), 1, 1);
    } else {
        pairs->addWidget(frames.at(across + 2), 1, 0, 1, 2);
    }
    layout->addLayout(pairs);

    m_hiddenCheck = new QCheckBox(m_desc.hiddenCheckCaption, this);
    m_hiddenCheck->setObjectName(m_desc.hiddenCheckName);
    m_hiddenCheck->hide();
    Text3 = new QLineEdit(QStringLiteral("6"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->hide();

    auto* bottom = new QHBoxLayout;
    m_bottom = bottom;
    if (sales) {
        auto* kinds = new QVBoxLayout;
        kinds->addWidget(m_criteria->newOnly());
        kinds->addWidget(m_criteria->backOnly());
        bottom->addLayout(kinds);
        bottom->addSpacing(pixels(300));
    }
    bottom->addWidget(m_criteria->detail());
    bottom->addWidget(m_hiddenCheck);
    bottom->addStretch();
    const QString captions[] = {QStringLiteral("&Print"), m_desc.previewCaption};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box would then press one of them.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1300), pixels(375));
        // Captures i by value, as the loop variable is gone when the click comes; the call is
        // virtual, so a derived form's btnprint_Click runs.
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
        bottom->addWidget(btnprint[i]);
    }
    if (m_desc.exitButton) {
        btnpreview = new QPushButton(QStringLiteral("E&xit"), this);
        btnpreview->setObjectName(QStringLiteral("btnpreview"));
        btnpreview->setAutoDefault(false);
        btnpreview->setMinimumSize(pixels(1300), pixels(375));
        connect(btnpreview, &QPushButton::clicked, this, &QDialog::close);
        bottom->addWidget(btnpreview);
    }
    layout->addLayout(bottom);
    setMinimumSize(pixels(8460), pixels(4650));
    // The tab order: sales start on the order kinds and end on the detail view
    // after the buttons; purchases start on the printer list and go through the detail view to
    // the buttons.
    OpenOrderCriteria& c = *m_criteria;
    QWidget* lastOfPanel = c.items().valueBox(3);
    if (c.customers()) {
        setTabOrder(lastOfPanel, c.customers()->option(0));
        lastOfPanel = c.customers()->valueBox(3);
    }
    QList<QWidget*> order;
    if (sales)
        order << c.newOnly() << c.backOnly() << c.items().option(0);
    else
        order << cmb_printers << c.items().option(0);
    chainTabs(order);
    order.clear();
    order << lastOfPanel << c.orderOption(0) << c.orderOption(1) << c.orderBox(0) << c.orderBox(1)
          << c.dateOperator() << c.dateBox() << c.sortList();
    if (sales)
        order << c.salesperson();
    order << c.title();
    if (sales)
        order << btnprint[0] << btnprint[1] << c.detail();
    else
        order << c.detail() << btnprint[0] << btnprint[1] << btnpreview;
    chainTabs(order);
}

OpenOrderForm::~OpenOrderForm() = default;

// Links each widget to the one after it, from front to back: setTabOrder puts its second widget
// right behind its first, so the pairs have to be set in this order. A list of one changes
// nothing.
void OpenOrderForm::chainTabs(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        setTabOrder(widgets.at(i - 1), widgets.at(i));
}

void OpenOrderForm::Form_Load(DirectTable* database) {
    // Kept as a plain pointer and not deleted by the form, so the database has to outlive the
    // builds. Null is accepted here; buildWith throws on it.
    m_db = database;
    m_criteria->loadDefaults();
    m_hiddenCheck->setChecked(false);
    m_hiddenCheck->setVisible(m_desc.offerCheck);
    m_criteria->detail()->setVisible(m_desc.criteria.detailOffered);
    if (cmb_printers) {
        // A failure to list the printers is shown and the load goes on, so the form still opens
        // with its criteria.
        try {
            report::fillPrinterList(cmb_printers);
        } catch (const std::exception& e) {
            report::ReportProgram::showStartupError(e);
        }
    }
    // Sized for the fullest look of the criteria (filter rows, order range), so that no frame
    // is squeezed when the user opens them.
    report::CriteriaPanel& items = m_criteria->items();
    QList<QWidget*> opened{items.filterFrame(), items.andLabel(0), items.valueBox(1),
                           m_criteria->orderBox(0), m_criteria->orderBox(1)};
    QList<bool> hidden;
    for (QWidget* w : opened) {
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // all of them while the form is not yet on screen, and could not tell which ones to hide
        // again.
        hidden << w->isHidden();
        w->show();
    }
    // Has to be read while the widgets are shown, because layouts leave hidden widgets out of the
    // size hint.
    const QSize full = sizeHint();
    for (qsizetype i = 0; i < opened.size(); ++i)
        opened.at(i)->setHidden(hidden.at(i));
    setMinimumSize(full.expandedTo(minimumSize()));
    resize(minimumSize());
    Module1::centerForm(this);
    if (m_criteria->newOnly())
        m_criteria->newOnly()->setFocus();
}

// The last entry of the layout is the button row, so a frame goes just above it and further frames
// follow in call order. Form_Load sets the minimum size, so frames added later are not counted in
// it.
void OpenOrderForm::addFrame(QWidget* frame) {
    m_layout->insertWidget(m_layout->count() - 1, frame);
}

// A box goes directly behind the hidden check box, so a second one stands before the first.
void OpenOrderForm::addBox(QWidget* box) {
    m_bottom->insertWidget(m_bottom->indexOf(m_hiddenCheck) + 1, box);
}

bool OpenOrderForm::buildOpenOrderSheet() {
    return buildWith([](report::ReportReader& reader, const Selection& s, grid::SheetModel& sheet) {
        buildOpenQtyByItem(reader, s, sheet);
    });
}

bool OpenOrderForm::buildWith(const SheetBuilder& builder) {
    m_report.build([this, &builder](grid::SheetModel& sheet) {
        if (!m_criteria->checkCriteria()) {
            m_report.refuse();
            return;
        }
        const std::optional<Selection> s = m_criteria->selection();
        if (!s) {
            m_report.refuse();
            return;
        }
        // Tested after the criteria, so missing input is reported before a missing database.
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        // Disabled only once the criteria have passed: a failed check puts the focus in the box
        // concerned, and a disabled widget cannot take it.
        setEnabled(false);
        // Runs on every way out, an exception from the query or the builder included; without it
        // the dialog would stay disabled.
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        report::ReportReader reader(m_db->connection());
        builder(reader, *s, sheet);
    });
    return !m_report.buildFailed();
}

QString OpenOrderForm::columnList() const {
    return SheetPrintCommand::columnList(
        m_criteria->detail()->isChecked() ? m_desc.detailTitle : QString(), Text3->text());
}

QString OpenOrderForm::headerText() const {
    return SheetPrintCommand::headerText(m_desc.criteria.kind, *m_criteria);
}

void OpenOrderForm::btnprint_Click(int index) {
    SheetPrintCommand command(m_report, cmb_printers ? cmb_printers->currentText() : QString());
    // Both steps are callbacks to virtual methods, so a derived form can change the sheet or its
    // texts without touching this slot.
    command.run(
        index, [this] { return buildSheet(); },
        [this] {
            return SheetPrintTexts{m_criteria->title()->text(), columnList(), headerText(),
                                   secondColumnWidth(), thirdColumnWidth()};
        });
}

}  // namespace openorders
