/*
 * Runs the check program's window, from the number the desktop hands over to the printed check.
 * Form_Load() must come before the print command, because it creates the frame that holds the
 * session and the database. btnprint_Click() draws on the shared check form and shows it; the
 * form's printed() signal sets m_printed, and the window closes once the preview has returned.
 * closeEvent() does the closing steps at most once, guarded by m_closed.
 */
#include "docprint/checkprint/mm_PrintCheck.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Clock.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "docprint/checkprint/fvantorcheck.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/PlacedControls.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::fitBefore;
using placed::place;
using WindowPlacement::pixels;

QLabel* caption(const QString& text, const QString& name, QWidget* parent, int left, int top,
                int width, int height) {
    QLabel* l = place(new QLabel(text, parent), name, left, top, width, height);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

}  // namespace

mm_PrintCheck::mm_PrintCheck(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_PrintCheck"));
    setWindowTitle(QStringLiteral(" Check Printing"));
    // Sizable, without minimize and maximize buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The opening size is also the minimum: the controls stand at fixed places without a layout,
    // so a smaller window would cut them off.
    const QSize client = pixels(5055, 1290);
    resize(client);
    setMinimumSize(client);

    QLabel* Label1_2 =
        caption(QStringLiteral("Printer :"), QStringLiteral("Label1_2"), this, 270, 150, 645, 240);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 930, 120, 3855, 315);
    fitBefore(Label1_2, cmb_printers);
    caption(QStringLiteral("Pay Register No. to Print :"), QStringLiteral("Label1_0"), this, 270,
            540, 1995, 240)
        ->adjustSize();
    Text1 = place(new QLineEdit(this), QStringLiteral("Text1"), 270, 840, 1785, 315);
    // The number comes from the session's poll, not from the user, so the box takes neither typing
    // nor focus.
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Text1->setFont(bold);
    QPalette p = Text1->palette();
    p.setColor(QPalette::Text, Qt::blue);
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    Text1->setPalette(p);
    auto* btnprint = place(new QPushButton(QStringLiteral("&Preview && Print Check"), this),
                           QStringLiteral("btnprint"), 2640, 750, 2115, 435);
    connect(btnprint, &QPushButton::clicked, this, &mm_PrintCheck::btnprint_Click);
}

mm_PrintCheck::~mm_PrintCheck() = default;

bool mm_PrintCheck::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    report::ReportSession& session = m_frame->session();
    // The desktop let go of the program: it ends without its closing steps.
    connect(&session.poller(), &report::HandOffPoller::endRequested, this,
            [this] { m_closed = true; });
    if (!m_frame->openDatabaseOrEnd(std::move(database))) {
        // Tells closeEvent() to skip its closing steps for a start that failed.
        m_closed = true;
        return false;
    }
    Module1::centerForm(this);
    // The check form's printers; loading it to ask leaves it unseen.
    page::PageWriter& writer = fvantorcheck::instance().vsPrinter();
    for (int i = 0; i < writer.deviceCount(); ++i)
        cmb_printers->addItem(writer.deviceName(i));
    if (cmb_printers->count() > 0)
        cmb_printers->setCurrentIndex(0);
    // The handed number, now and from every poll while the box shows the one handed last.
    session.setRangeBoxes(Text1, nullptr);
    // Comes after setRangeBoxes(), since the poll needs to know the box it fills.
    session.poller().pollOnce();
    return true;
}

void mm_PrintCheck::btnprint_Click() {
    if (Text1->text().isEmpty()) {
        Dialogs::message(QStringLiteral("Select a Pay. Register No. to Print.."),
                         Module1::messageTitle(), MsgIcon::Information);
        return;
    }
    fvantorcheck& form = fvantorcheck::instance();
    page::PageWriter& writer = form.vsPrinter();
    // Set at every print command, because the form may be a fresh one since the last preview
    // unloaded.
    writer.setDevice(cmb_printers->currentText());
    writer.setPrintSink(m_sink);
    m_printed = false;
    // The same form can serve several commands, for instance after a refused check; the unique
    // connection keeps the slot from being connected twice. It needs a member function as its
    // receiver and would not work with a lambda.
    connect(&form, &fvantorcheck::printed, this, &mm_PrintCheck::checkPrinted,
            Qt::UniqueConnection);
    m_outcome =
        form.CheckPrint(m_frame->database(), Text1->text(), Clock::now(), report::gReportUserId);
    // CheckPrint() has already shown its own message for these two outcomes, while NoPayment is
    // silent and gets its message below.
    if (*m_outcome == checkprint::CheckOutcome::Refused ||
        *m_outcome == checkprint::CheckOutcome::Failed)
        return;
    if (*m_outcome == checkprint::CheckOutcome::NoPayment) {
        docrun::tell(docrun::notFound(QStringLiteral("Pay. Register"), Text1->text()),
                     Module1::messageTitle(), MsgIcon::Critical);
        return;
    }
    form.showPreview();
    // Relies on showPreview() returning only when the preview is over, with printed() delivered in
    // the meantime. The form may have unloaded by now, so form and writer are not used again.
    if (m_printed)
        close();
}

void mm_PrintCheck::checkPrinted() {
    // Only notes the print. The signal arrives while the form's own print handler is still
    // running, so the closing waits until showPreview() has returned.
    m_printed = true;
}

void mm_PrintCheck::closeEvent(QCloseEvent* event) {
    // m_frame is null when Form_Load() has not run. m_closed is set before the steps, so a second
    // close event does not repeat them.
    if (m_frame && !m_closed) {
        m_closed = true;
        // The number first: once Running is empty the desktop may hand the next one to a new
        // copy of the program, which must find it.
        report::clearHandedNumber(PrintFrame::rptIniPath(), QString::fromLatin1(kSection));
        m_frame->unload();
        // Asked first because instance() would otherwise create a form just to unload it.
        if (fvantorcheck::isLoaded())
            fvantorcheck::instance().unload();
    }
    event->accept();
}
