/*
 * Builds the shared controls of a list program from its descriptor, lays them out, resets them at
 * start-up and runs the report's pages. The constructor only creates the controls; a form then
 * adds its own through addFrame and addBeforeButtons and calls finish, which makes the buttons,
 * the layout and the tab order. Form_Load comes after that and stores the database that runPages
 * reads from. endProgram closes the form once a run is done.
 */
#include "reports/common/ListProgramForm.h"

#include <QApplication>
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
#include "common/ReportHandOff.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "ui/WindowPlacement.h"

namespace report {

namespace {

// An empty name leaves the object name unset, so the label cannot be found by name.
QLabel* label(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

}  // namespace

ListProgramForm::ListProgramForm(ListProgramDescriptor descriptor, QWidget* parent)
    : QDialog(parent), m_desc(std::move(descriptor)) {
    using WindowPlacement::pixels;
    setObjectName(m_desc.objectName);
    setWindowTitle(m_desc.caption);
    // At least the client area of the form's design; the criteria modes change what it holds.
    if (m_desc.heightTwips > 0)
        setMinimumSize(pixels(m_desc.widthTwips), pixels(m_desc.heightTwips));
    else
        setMinimumWidth(pixels(m_desc.widthTwips));

    m_printerRow = new QHBoxLayout;
    if (!m_desc.printerBoxStretches)
        m_printerRow->addStretch();
    m_printerRow->addWidget(label(QStringLiteral("Printer :"), m_desc.printerLabelName, this));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setMinimumWidth(pixels(3500));
    m_printerRow->addWidget(cmb_printers, m_desc.printerBoxStretches ? 1 : 0);

    // Created before the sort list, which takes its captions from this panel's filter when the
    // descriptor gives none.
    m_criteria = new CriteriaPanel(m_desc.criteria, this);
    m_criteria->setObjectName(QStringLiteral("Frame1"));

    auto* Frame2 = new QGroupBox(m_desc.sortFrameCaption, this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    m_sortFrame = Frame2;
    auto* sortRow = new QHBoxLayout(Frame2);
    sortRow->addWidget(label(QStringLiteral("Order By:"), m_desc.sortLabelName, Frame2));
    m_sort = new QComboBox(Frame2);
    m_sort->setObjectName(m_desc.sortName);
    m_sort->addItems(m_desc.sortCaptions.isEmpty() ? m_criteria->descriptor().filter.fieldCaptions()
                                                   : m_desc.sortCaptions);
    m_sort->setMinimumWidth(pixels(m_desc.sortWidthTwips));
    sortRow->addWidget(m_sort);
    sortRow->addStretch();

    // Without a caption m_titleFrame and m_title stay null, so title() returns null and callers
    // have to allow for that.
    if (!m_desc.titleFrameCaption.isEmpty()) {
        auto* SSFrame1 = new QGroupBox(m_desc.titleFrameCaption, this);
        SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
        m_titleFrame = SSFrame1;
        auto* titleRow = new QHBoxLayout(SSFrame1);
        titleRow->addWidget(label(QStringLiteral("Title :"), m_desc.titleLabelName, SSFrame1));
        m_title = new QLineEdit(m_desc.defaultTitle, SSFrame1);
        m_title->setObjectName(QStringLiteral("TxtTitle"));
        m_title->setMaxLength(80);
        titleRow->addWidget(m_title, 1);
    }
}

// Takes effect only before finish, which reads the list once; the frames appear below the shared
// ones in the order they were added.
void ListProgramForm::addFrame(QWidget* frame) {
    m_frames.append(frame);
}

void ListProgramForm::addBeforeButtons(QWidget* control) {
    m_bottomControls.append(control);
}

// Meant for one call, at the end of a form's construction: it creates the buttons and installs the
// dialog's layout, and a widget accepts only one layout.
void ListProgramForm::finish(QList<QWidget*> beforeButtons, QList<QWidget*> afterButtons,
                             QList<QWidget*> enterMovesOn) {
    using WindowPlacement::pixels;
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::as_const(m_bottomControls))
        bottom->addWidget(w);
    bottom->addStretch();
    const QString captions[2] = {QStringLiteral("&Print"), QStringLiteral("Print Pre&view")};
    for (int i = 0; i < 2; ++i) {
        btnprint[i] = new QPushButton(captions[i], this);
        btnprint[i]->setObjectName(QStringLiteral("btnprint_%1").arg(i));
        // Buttons in a QDialog are auto-default otherwise, and Enter in a field could then start a
        // print instead of moving to the next control.
        btnprint[i]->setAutoDefault(false);
        btnprint[i]->setMinimumSize(pixels(1455), pixels(375));
        bottom->addWidget(btnprint[i]);
        // The index is captured by value, so each button keeps its own number: 0 for Print, 1 for
        // Print Preview.
        connect(btnprint[i], &QPushButton::clicked, this, [this, i] { btnprint_Click(i); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_printerRow);
    layout->addWidget(m_criteria);
    layout->addWidget(m_sortFrame);
    if (m_titleFrame)
        layout->addWidget(m_titleFrame);
    for (QWidget* frame : std::as_const(m_frames))
        layout->addWidget(frame);
    if (m_desc.stretchAboveButtons)
        layout->addStretch();
    layout->addLayout(bottom);

    auto* filter = new EnterMovesOn(this);
    // One filter object serves the printer list, the sort list and the form's own controls.
    for (QWidget* w : QList<QWidget*>{cmb_printers, m_sort} + enterMovesOn)
        w->installEventFilter(filter);

    setTabOrder(cmb_printers, m_criteria->option(0));
    // Qt sets the tab order in pairs, so the chain is joined link by link: last criteria box, sort
    // list, title if there is one, the form's controls, Print, Print Preview and the rest. The
    // steps inside the criteria panel are not set here.
    QList<QWidget*> chain{m_criteria->valueBox(m_desc.lastCriteriaBox), m_sort};
    if (m_title)
        chain.append(m_title);
    chain += beforeButtons;
    chain += {btnprint[0], btnprint[1]};
    chain += afterButtons;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void ListProgramForm::Form_Load(DirectTable* database) {
    m_db = database;
    // The panel is marked as loading while its lists are set from code, and the mark is taken off
    // as the last step, after the form's own reset.
    m_criteria->setLoading(true);
    Module1::centerForm(this);
    // A failure to list the printers is reported but does not stop the load; the criteria and sort
    // lists are still reset.
    try {
        fillPrinterList(cmb_printers);
    } catch (const std::exception& e) {
        ReportProgram::showStartupError(e);
    }
    // Rows from resetRows on keep what they hold. The count has to stay within the rows the panel
    // has, since each list is used without a null check.
    for (int row = 0; row < m_desc.resetRows; ++row) {
        m_criteria->fieldList(row)->setCurrentIndex(0);
        if (m_desc.resetConditions)
            m_criteria->conditionList(row)->setCurrentIndex(0);
    }
    m_sort->setCurrentIndex(0);
    // Called last among the resets, so a form's override finds the shared lists already at their
    // first entries.
    resetOwnControls();
    m_criteria->setLoading(false);
}

bool ListProgramForm::runPages(const ReportOptions& options, bool preview, int marginTop,
                               const PageHeader& header, const ListBody& body) {
    PageSetup setup;
    setup.device = cmb_printers->currentText();
    setup.options = options;
    setup.marginTop = marginTop;
    PagedReport paged;
    // The database is checked inside the callback, so a missing one is raised within the paged run
    // and not in the click handler. The reader lives only as long as the body writes its pages.
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!m_db)
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        ReportReader reader(m_db->connection());
        body(w, reader);
    });
}

void ListProgramForm::endProgram() {
    // Pending events are handled first, while the form and its session still exist.
    QApplication::processEvents();
    // Only a direct child counts, so a session deeper in the object tree is left alone. A form
    // without a session simply closes.
    if (auto* session = findChild<ReportSession*>(QString(), Qt::FindDirectChildrenOnly))
        session->unload();
    close();
}

}  // namespace report
