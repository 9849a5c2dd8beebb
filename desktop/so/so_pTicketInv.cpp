/*
 * Builds a form that turns open pick tickets into sales invoices and posts them to the server as
 * one batch. The user takes either every open ticket or a From/To range, sets an invoice date, and
 * ships on the ticket's own date or on one given date. The option handlers show, hide or enable
 * the fields that belong to each choice, and the same radio buttons later decide what is checked
 * and what is sent. Proceed settles the outcome of an earlier save first, then checks entries and
 * the user's right, builds the batch and posts it. Both ways of learning that a batch was stored
 * end in the same clean-up.
 */
#include "desktop/so/so_pTicketInv.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/FormControls.h"
#include "desktop/LookupPick.h"
#include "desktop/Rights.h"
#include "desktop/so/PickTicketInvoicing.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;
using WindowPlacement::twips;

// Invoicing creates sales invoices: the invoice entry's add right.
constexpr int kInvoiceRight = 14;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

const QString kDateMessage = QStringLiteral(
    "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY format! ex) "
    "03/15/97  or  03/15/1997");

// Positions are in twips and become pixels here. Without a focus policy the button is skipped by
// Tab, and clicking it leaves the focus in the field being edited.
QPushButton* browseButton(QWidget* parent, const QString& name, int left, int top) {
    auto* b = new QPushButton(QStringLiteral(".."), parent);
    b->setObjectName(name);
    b->setGeometry(twips(left, top, 330, 315));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

so_pTicketInv::so_pTicketInv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("so_pTicketInv"));
    setWindowTitle(QStringLiteral(" Pick Ticket Invoicing"));
    using desk::form::box;
    using desk::form::label;

    auto* frame5 =
        new QGroupBox(QStringLiteral("1. Select Pick Tickets to generate Invoices "), this);
    frame5->setObjectName(QStringLiteral("Frame5"));
    frame5->setGeometry(twips(120, 120, 5400, 1500));
    auto* group2 = new QButtonGroup(this);
    const char* options2[] = {"All  Open PickTickes", "Selected Pick Ticket No :"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(options2[i]), frame5);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Option2[i]->setGeometry(twips(240, 300 + i * 360, 2700, 315));
        // The id given here is what idClicked passes on, so it must match the index that
        // Option2_Click tests: 0 for all tickets, 1 for the range.
        group2->addButton(Option2[i], i);
    }
    m_rangeLabels[0] = label(frame5, QStringLiteral("From:"), 240, 1020, 540);
    txtfrom[0] = box(frame5, QStringLiteral("txtfrom(0)"), 780, 1020, 1500, 10);
    btnbrowseSo[0] = browseButton(frame5, QStringLiteral("btnbrowseSo(0)"), 2310, 1020);
    m_rangeLabels[1] = label(frame5, QStringLiteral("To :"), 2820, 1020, 480);
    txtfrom[1] = box(frame5, QStringLiteral("txtfrom(1)"), 3300, 1020, 1500, 10);
    btnbrowseSo[1] = browseButton(frame5, QStringLiteral("btnbrowseSo(1)"), 4830, 1020);

    auto* frame2 = new QGroupBox(QStringLiteral("Enter Invoice Date"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twips(120, 1740, 5400, 780));
    label(frame2, QStringLiteral("Invoice Date :"), 240, 330, 1320);
    txtDate[0] = new DateMaskEdit(frame2);
    txtDate[0]->setObjectName(QStringLiteral("txtDate(0)"));
    txtDate[0]->setGeometry(twips(1620, 330, 1300, 315));
    btncal[0] = browseButton(frame2, QStringLiteral("btncal(0)"), 2950, 330);

    auto* frame1 = new QGroupBox(QStringLiteral("Shipping Date"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twips(120, 2640, 5400, 1140));
    auto* group1 = new QButtonGroup(this);
    const char* options1[] = {"Pick Ticket Shipping Date", "Date Specified"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(options1[i]), frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // The second row falls at 300 + 1 * 420 = 720, the same top as the date box and its
        // calendar button below, so the three read as one line. Its narrower width, 240 + 2400 =
        // 2640, ends before the box at 2760.
        Option1[i]->setGeometry(twips(240, 300 + i * 420, i == 0 ? 3600 : 2400, 315));
        group1->addButton(Option1[i], i);
    }
    txtDate[1] = new DateMaskEdit(frame1);
    txtDate[1]->setObjectName(QStringLiteral("txtDate(1)"));
    txtDate[1]->setGeometry(twips(2760, 720, 1300, 315));
    btncal[1] = browseButton(frame1, QStringLiteral("btncal(1)"), 4090, 720);

    btnProceed = new QPushButton(QStringLiteral("Proceed"), this);
    btnProceed->setObjectName(QStringLiteral("btnProceed"));
    btnProceed->setGeometry(twips(4080, 3900, 1440, 420));
    btnProceed->setAutoDefault(false);
    // The frames and the Proceed button both end at 5520 across, and the button ends at 3900 + 420
    // = 4320 down; 120 more each way gives this size. A control added below needs a larger height,
    // since the user cannot resize the form.
    setFixedSize(pixels(5640, 4440));

    connect(group2, &QButtonGroup::idClicked, this, &so_pTicketInv::Option2_Click);
    connect(group1, &QButtonGroup::idClicked, this, &so_pTicketInv::Option1_Click);
    for (int i = 0; i < 2; ++i) {
        connect(btncal[i], &QPushButton::clicked, this, [this, i] { btncal_Click(i); });
        connect(btnbrowseSo[i], &QPushButton::clicked, this, [this, i] { btnbrowseSo_Click(i); });
    }
    // Only the From box is connected: leaving it fills To, while an entry in To stays as typed.
    connect(txtfrom[0], &QLineEdit::editingFinished, this, [this] { txtfrom_LostFocus(0); });
    connect(btnProceed, &QPushButton::clicked, this, &so_pTicketInv::btnProceed_Click);
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);

    // Form load.
    Option2[0]->setChecked(true);
    // Setting a button checked in code does not emit idClicked, so the two handlers are called by
    // hand afterwards. Without those calls the range fields would start visible and the shipping
    // date enabled.
    Option1[0]->setChecked(true);
    Option2_Click(0);
    Option1_Click(0);
    for (DateMaskEdit* d : txtDate)
        d->setDate(Clock::today());
    WindowPlacement::centreWhenShown(this);
}

// Hides the range fields without clearing them, so a range typed earlier returns when the option
// is chosen again. What they hold counts only while the second option is checked.
void so_pTicketInv::Option2_Click(int index) {
    for (int i = 0; i < 2; ++i) {
        txtfrom[i]->setVisible(index == 1);
        btnbrowseSo[i]->setVisible(index == 1);
        m_rangeLabels[i]->setVisible(index == 1);
    }
}

void so_pTicketInv::Option1_Click(int index) {
    txtDate[1]->setEnabled(index == 1);
    btncal[1]->setEnabled(index == 1);
    if (index == 1)
        txtDate[1]->setFocus();
}

// Copies From over To each time editing of From ends, so a single ticket needs one entry. To run
// 100 to 120, enter 100 first and then change To from 100 to 120.
void so_pTicketInv::txtfrom_LostFocus(int index) {
    if (index == 0)
        txtfrom[1]->setText(txtfrom[0]->text());
}

void so_pTicketInv::btncal_Click(int index) {
    mm_frmcal calendar(this);
    // The calendar is given its date box before it is shown, because execDialog blocks until it
    // closes. Focus then returns to that box, whether or not a date was picked.
    calendar.getCntr(txtDate[index], 0, 0);
    Dialogs::execDialog(calendar);
    txtDate[index]->setFocus();
}

void so_pTicketInv::btnbrowseSo_Click(int index) {
    try {
        const std::optional<QString> pick =
            desk::pickFromLookup(this, doclookups::openPickTicketList(), {.unpaged = true});
        // An empty result means nothing was picked, and the fields keep their text.
        if (!pick)
            return;
        txtfrom[index]->setText(*pick);
        // Text set from code does not emit editingFinished, so the copy from From to To is
        // repeated here.
        if (index == 0)
            txtfrom[1]->setText(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Stops at the first missing entry, puts the focus there and returns false. Range fields are
// tested only when the range option is checked, since they are hidden otherwise and could not take
// the focus.
bool so_pTicketInv::checkEntries() {
    if (Option2[1]->isChecked()) {
        for (QLineEdit* b : txtfrom) {
            if (b->text().trimmed().isEmpty()) {
                Dialogs::message(QStringLiteral("Input required here!"),
                                 QStringLiteral("INPUT REQUIRED"), MsgIcon::Information,
                                 MsgButtons::Ok, MsgAnswer::Ok, this);
                b->setFocus();
                return false;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        // The invoice date is always needed; the shipping date only when one is specified, as its
        // box is disabled otherwise.
        if (i == 1 && !Option1[1]->isChecked())
            break;
        if (!txtDate[i]->hasDate()) {
            Dialogs::message(kDateMessage, title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            txtDate[i]->setFocus();
            return false;
        }
    }
    return true;
}

void so_pTicketInv::btnProceed_Click() {
    const QString noun = QStringLiteral("invoicing run");
    const QString command = QStringLiteral("Proceed");
    const auto show = desk::messageBoxOver(this, title());
    // A batch stored before has invoiced its pick tickets: asked first.
    if (!m_lastSave.proceed(
            noun, [this] { batchSaved(); }, show, command))
        return;
    // The entries are tested first, so the right is looked up only for a complete form.
    if (!checkEntries() || !Module1::checkUserRight(kInvoiceRight, QStringLiteral("ADD")))
        return;
    QString answer;
    try {
        // Lives only inside the try block, so it is gone before either the error message or the
        // answer is shown.
        BusyCursor busy(this);
        pickinvoice::Choice choice;
        // The from and to values are passed even when all tickets are wanted and may hold old
        // text; this flag tells which case applies.
        choice.range = Option2[1]->isChecked();
        choice.from = txtfrom[0]->text().trimmed();
        choice.to = txtfrom[1]->text().trimmed();
        choice.invoiceDate = txtDate[0]->date();
        // Left unset when the pick ticket's own shipping date is to be used.
        if (Option1[1]->isChecked())
            choice.shipDate = txtDate[1]->date();
        pickinvoice::Batch batch = pickinvoice::build(*desk::gServer, choice, desk::gUserId);
        // The posting draws every invoice number itself and moves the series on past them.
        QString none;
        answer = desk::gServer->Update_PickTicketInvoice(none, 1, batch.headers, batch.lines,
                                                         batch.boxes, 0);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    // An empty answer means the batch was stored. Other text goes to m_lastSave, which supplies
    // the message to show and is consulted again at the next Proceed.
    if (answer.isEmpty()) {
        batchSaved();
        return;
    }
    show(m_lastSave.answered(answer, noun, command));
}

// Clears the range so the same tickets are not offered again by default; the options and both
// dates stay for the next batch.
void so_pTicketInv::batchSaved() {
    for (QLineEdit* b : txtfrom)
        b->clear();
    Dialogs::beep();
}
