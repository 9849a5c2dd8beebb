/*
 * Posts a new freight charge and a new set of box weights to an open pick ticket. The constructor
 * builds the controls, then loads the upcharge switch, the percent and the ticket number series,
 * which later calls rely on. Enter in the ticket box completes a short number, leaving the base
 * charge fills the freight charge, and the box count sizes the weight grid through
 * FreightBoxEntry. Command1_Click checks all of this again, rereads the ticket from the server and
 * posts under the ticket's edit lock. Closing the form writes the upcharge switch and percent back
 * to the configuration.
 */
#include "desktop/so/so_frmFCharge.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/IniFile.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/FormControls.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/Rights.h"
#include "desktop/so/FreightBoxEntry.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using WindowPlacement::twips;

constexpr int kPickTicketRight = 13;

// The caption of the form's plain messages; the overwrite question in Command1_Click has its own.
QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Money written plainly: no thousands separator, no trailing zeros.
QString plain(Money m) {
    // Four decimals are written first, so a point is present and the stripping of zeros stops
    // there: 12.5 gives "12.5000" and then "12.5", 100 gives "100.0000", "100." and then "100".
    // Without the point 100 would shrink to "1".
    QString t = QString::number(m.toDouble(), 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

}  // namespace

so_frmFCharge::so_frmFCharge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("so_frmFCharge"));
    // The controls must exist before readSettings, which checks ckUpcharge and fills txtUpPercent.
    buildForm();
    WindowPlacement::centreWhenShown(this);
    readSettings();
}

void so_frmFCharge::buildForm() {
    setWindowTitle(QStringLiteral(" Freight Charge Update ..."));
    using desk::form::box;
    using desk::form::label;
    label(this, QStringLiteral("Pick Ticket #  :"), 240, 240, 1560);
    tboxPT = box(this, QStringLiteral("tboxPT"), 1800, 240, 1905, 10);
    btnbrowse = new QPushButton(QStringLiteral(".."), this);
    btnbrowse->setObjectName(QStringLiteral("btnbrowse(2)"));
    btnbrowse->setGeometry(twips(3735, 240, 330, 315));
    // The button takes no focus when clicked; btnbrowse_Click decides where the focus goes once
    // the list closes.
    btnbrowse->setFocusPolicy(Qt::NoFocus);
    btnbrowse->setAutoDefault(false);
    label(this, QStringLiteral("Freight Charge :"), 240, 660, 1560);
    tboxAmount = box(this, QStringLiteral("tboxAmount"), 1800, 660, 1500, 10);
    tboxAmount->setAlignment(Qt::AlignRight);
    ckUpcharge = new QCheckBox(QStringLiteral("Upcharge Freight"), this);
    ckUpcharge->setObjectName(QStringLiteral("ckUpcharge"));
    ckUpcharge->setGeometry(twips(3480, 660, 1860, 315));
    lblBaseCharge = label(this, QStringLiteral("Ft. Base Charge :"), 240, 1080, 1560);
    txtBaseCharge = box(this, QStringLiteral("txtBaseCharge"), 1800, 1080, 1500, 10);
    txtBaseCharge->setAlignment(Qt::AlignRight);
    lblUpcharge = label(this, QStringLiteral("Upcharge By :"), 3480, 1080, 1260);
    txtUpPercent = box(this, QStringLiteral("txtUpPercent"), 4740, 1080, 600, 6);
    txtUpPercent->setAlignment(Qt::AlignRight);
    lblPercent = label(this, QStringLiteral("%"), 5370, 1080, 240);
    label(this, QStringLiteral("# of Box , Wt. :"), 240, 1500, 1560);
    txtNoOfbox = box(this, QStringLiteral("txtNoOfbox"), 1800, 1500, 900, 3);
    txtNoOfbox->setAlignment(Qt::AlignRight);
    Text1 = box(this, QStringLiteral("Text1"), 2760, 1500, 900);
    Text1->hide();

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(twips(240, 1920, 3420, 2880));
    fs = new grid::SpreadGrid(panel);
    fs->setObjectName(QStringLiteral("fs"));
    fs->setGeometry(twips(60, 60, 3300, 2760));
    fs->setMaxCols(2);
    // The grid starts without rows; they come from the box count, and clearTicket takes them away
    // again.
    fs->setMaxRows(0);
    fs->setText(1, 0, QStringLiteral("Box #"));
    fs->setText(2, 0, QStringLiteral("Weight"));
    fs->setColWidthChars(1, 8);
    fs->setColWidthChars(2, 12);
    // The box numbers are locked, so only the weight column can be typed in.
    fs->sheet().setLocked(grid::Block::columns(1, 1), true);

    Command1 = new QPushButton(QStringLiteral("&Update .."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(3900, 4425, 1440, 375));
    Command1->setAutoDefault(false);

    setTabOrder(tboxPT, tboxAmount);
    setTabOrder(tboxAmount, ckUpcharge);
    setTabOrder(ckUpcharge, txtBaseCharge);
    setTabOrder(txtBaseCharge, txtUpPercent);
    setTabOrder(txtUpPercent, txtNoOfbox);
    setTabOrder(txtNoOfbox, fs);
    setTabOrder(fs, Command1);
    setFixedSize(pixels(5640), pixels(5040));

    // Made after the count box and the grid, because it is handed both. It is a child of the form,
    // which deletes it.
    m_boxes = new FreightBoxEntry(txtNoOfbox, fs, this);
    // The charges and the percent take numbers only, written plainly; the box count keeps its
    // own digit filter. The update refuses any other text.
    desk::markNumberBox(tboxAmount, desk::NumberKind::Amount, desk::NumberFlag::Plain);
    desk::markNumberBox(txtBaseCharge, desk::NumberKind::Amount, desk::NumberFlag::Plain);
    desk::markNumberBox(txtUpPercent, desk::NumberKind::Rate);
    desk::markNumberBox(txtNoOfbox, desk::NumberKind::Whole, desk::NumberFlag::OwnKeys,
                        QStringLiteral("# of Box"));
    // The count is acted on when the helper reports it as entered, not at each digit.
    connect(m_boxes, &FreightBoxEntry::countEntered, this, &so_frmFCharge::boxCountEntered);
    // clicked comes from the user only; a setChecked in code does not emit it.
    connect(ckUpcharge, &QCheckBox::clicked, this, &so_frmFCharge::ckUpcharge_Click);
    connect(btnbrowse, &QPushButton::clicked, this, &so_frmFCharge::btnbrowse_Click);
    connect(Command1, &QPushButton::clicked, this, &so_frmFCharge::Command1_Click);
    // editingFinished stands in for a lost focus. A setText does not emit it, so the two handlers
    // can rewrite the boxes without calling each other.
    connect(txtBaseCharge, &QLineEdit::editingFinished, this,
            &so_frmFCharge::txtBaseCharge_LostFocus);
    connect(tboxAmount, &QLineEdit::editingFinished, this, &so_frmFCharge::tboxAmount_LostFocus);
    tboxPT->installEventFilter(this);
    // Enter in the ticket box is left to eventFilter, which must complete the number before the
    // focus moves on.
    Focus::setEnterMovesOn(tboxPT, false);
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
}

// Reading and saving both take the path from here, so the settings return to the file they came
// from. A path set in gIniPath wins over configPath.
QString so_frmFCharge::iniPath() const {
    return desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
}

// Each part may be absent: any UPCHARGE value but Y, in either case, leaves the upcharge off, an
// empty percent leaves the box as built, and without a server or a no_setup row m_digits stays 0,
// which makes completedNumber return the text as typed. An exception is shown and the form still
// opens.
void so_frmFCharge::readSettings() {
    try {
        const QString upcharge =
            IniFile::read(iniPath(), QStringLiteral("Freight"), QStringLiteral("UPCHARGE"));
        ckUpcharge->setChecked(upcharge.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
        // Called by hand because setChecked does not emit clicked; without it the base charge
        // controls would not follow the loaded setting.
        ckUpcharge_Click();
        const QString percent =
            IniFile::read(iniPath(), QStringLiteral("Freight"), QStringLiteral("UPPERCENT"));
        if (!percent.isEmpty())
            txtUpPercent->setText(percent);
        // The ticket numbers of the series, for completing a typed number.
        if (desk::gServer) {
            const Recordset series = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT nprefix, ndigit FROM no_setup WHERE sourcename = ?"),
                {QStringLiteral("no_pickticket")});
            if (series.hasField(u"ndigit") && !series.eof()) {
                m_prefix = series.text(u"nprefix");
                m_digits = series.toInt(u"ndigit");
            }
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The settings are saved at every close, whether or not a ticket was updated, and the percent goes
// out as the text in its box.
void so_frmFCharge::closeEvent(QCloseEvent* event) {
    IniFile::write(iniPath(), QStringLiteral("Freight"), QStringLiteral("UPCHARGE"),
                   ckUpcharge->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    IniFile::write(iniPath(), QStringLiteral("Freight"), QStringLiteral("UPPERCENT"),
                   txtUpPercent->text());
    QWidget::closeEvent(event);
}

QString so_frmFCharge::completedNumber(const QString& typed, const QString& prefix, int digits) {
    bool numeric = false;
    const qlonglong n = typed.trimmed().toLongLong(&numeric);
    // Text that is no whole number, such as one already carrying a letter prefix, stays as typed,
    // and so does a number that already has all its digits. A series without a digit count
    // completes nothing.
    if (!numeric || digits <= 0 || typed.trimmed().size() >= digits)
        return typed;
    // With prefix "PT" and 6 digits, 123 becomes "PT000123".
    return prefix + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

// Only the upcharge is rounded, not the base or the sum: 80 with 12.5 percent gives 80 + 10 =
// "90", and 10.125 with 10 percent gives 10.125 + 1.01 = "11.135".
QString so_frmFCharge::chargeWithUpcharge(double base, double percent) {
    const Money b = Money::fromDouble(base);
    return plain(b + b.timesPercent(percent).roundedToCents());
}

// Shows or hides the base charge controls as one group. Hiding does not clear them, so their text
// is back when the box is checked again. With the upcharge on, the freight charge can still be
// reached by mouse and typed over.
void so_frmFCharge::ckUpcharge_Click() {
    const bool on = ckUpcharge->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtBaseCharge, txtUpPercent, lblBaseCharge,
                                                      lblUpcharge, lblPercent})
        w->setVisible(on);
    // The charge is made from the base: Tab passes it by.
    tboxAmount->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
}

void so_frmFCharge::txtBaseCharge_LostFocus() {
    // An empty or unreadable base leaves the freight charge alone, so a charge typed directly is
    // not wiped by passing through this box.
    if (txtBaseCharge->text().trimmed().isEmpty())
        return;
    const std::optional<double> base = desk::numberIn(txtBaseCharge);
    if (!base)
        return;
    // An empty or unreadable percent means no upcharge: the base text is then copied over
    // unchanged.
    const std::optional<double> percent =
        txtUpPercent->text().trimmed().isEmpty() ? std::nullopt : desk::numberIn(txtUpPercent);
    tboxAmount->setText(percent ? chargeWithUpcharge(*base, *percent) : txtBaseCharge->text());
}

// Brings a typed charge into the plain form, so "12.50" becomes "12.5".
void so_frmFCharge::tboxAmount_LostFocus() {
    // A text that is no amount stays as it stands, for the update to refuse.
    if (const std::optional<double> amount = desk::numberIn(tboxAmount))
        tboxAmount->setText(plain(Money::fromDouble(*amount)));
}

void so_frmFCharge::btnbrowse_Click() {
    try {
        const std::optional<QString> pick =
            desk::pickFromLookup(this, doclookups::openPickTicketList(), {.unpaged = true});
        // A picked number goes in as the list gives it, without completedNumber, and the focus
        // moves to the charge. Closing the list without a pick returns to the ticket box and
        // leaves its text.
        if (pick) {
            tboxPT->setText(*pick);
            tboxAmount->setFocus();
        } else {
            tboxPT->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Handles F2, which opens the ticket list, and Enter in the ticket box. Returning true ends the
// key there, so nothing else acts on it a second time.
bool so_frmFCharge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tboxPT && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            btnbrowse_Click();
            return true;
        }
        if (isEnter(key)) {
            // Enter on an empty box is swallowed and the focus stays, as there is no number to
            // complete.
            if (!tboxPT->text().isEmpty()) {
                tboxPT->setText(completedNumber(tboxPT->text(), m_prefix, m_digits));
                Focus::next(tboxPT);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void so_frmFCharge::boxCountEntered() {
    // With a count of 0 there are no weights to type, so the focus goes straight to the update
    // button and applyCount is not called.
    if (m_boxes->count() == 0) {
        Command1->setFocus();
        return;
    }
    // The rows are made before the grid gets the focus, so there is a weight cell to type into.
    m_boxes->applyCount();
    fs->setFocus();
}

// Readies the form for the next ticket. The upcharge switch and the percent stay, as they belong
// to the workstation and not to the ticket.
void so_frmFCharge::clearTicket() {
    for (QLineEdit* b : {tboxPT, txtBaseCharge, tboxAmount, Text1, txtNoOfbox})
        b->clear();
    // Without this the next ticket would start with the weights of the last one.
    fs->setMaxRows(0);
    tboxPT->setFocus();
}

// Runs the checks in order: user right, number boxes, amount, weights, ticket found, ticket open,
// overwrite confirmed, lock taken. Each failure returns before Update_PickTicketFreight, the one
// call here that hands over the charge and the boxes.
void so_frmFCharge::Command1_Click() {
    if (!Module1::checkUserRight(kPickTicketRight, QStringLiteral("EDIT")) ||
        !desk::numberBoxesValid(this))
        return;
    const std::optional<double> amount = Module1::numericValue(tboxAmount->text());
    if (!amount) {
        Dialogs::beep();
        tboxAmount->clear();
        tboxAmount->setFocus();
        return;
    }
    // Only the display is set to two decimals; the posting below takes the amount as it was read.
    tboxAmount->setText(NumberFormat::format(*amount, u"######.00"));
    // Brings a weight still being typed in a cell into the grid, before checkWeights and the loop
    // below read it.
    fs->commitEdit();
    if (!m_boxes->checkWeights(this))
        return;
    // The count shown is taken from the grid's rows, which are what gets posted, and not from a
    // typed count that was never applied.
    txtNoOfbox->setText(QString::number(fs->maxRows()));
    Text1->setText(QString::number(m_boxes->totalWeight()));
    const QString number = tboxPT->text();
    try {
        // The ticket is read at each update, so the state and the stored freight are the server's
        // and not remembered from an earlier try.
        const Recordset ticket = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT invno, payflag, freight, total FROM sopick WHERE invno = ?"),
            {number});
        // An answer without the column is treated like one without a row, so the fields below are
        // read only from a real ticket.
        if (!ticket.hasField(u"invno") || ticket.eof()) {
            information(QStringLiteral("Pick Ticket # : ") + number + QStringLiteral(" not found!"),
                        this);
            tboxPT->setFocus();
            return;
        }
        // Covers invoiced and voided tickets alike; so_frmPickticket shows payflag 4 as voided.
        // The box weights and the base charge stay on the screen for another ticket number.
        if (ticket.toInt(u"payflag") >= 3) {
            information(QStringLiteral("This PickTicket has been invoiced already !"), this);
            for (QLineEdit* b : {tboxPT, tboxAmount, Text1})
                b->clear();
            tboxPT->setFocus();
            return;
        }
        const Money stored = ticket.money(u"freight");
        // A ticket without freight is updated without a question. Otherwise No is the default, and
        // any answer but Yes leaves the ticket as it is.
        if (!stored.isZero() &&
            Dialogs::message(QStringLiteral("Existing Freight Charge information found! Existing "
                                            "Freight Charge Amount : ") +
                                 NumberFormat::format(stored.toDouble(), u"###,###.00") +
                                 QStringLiteral(" Update with new Freight Charge Amount anyway?"),
                             QStringLiteral("Confirm Update"), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::No, this) != MsgAnswer::Yes)
            return;
        // One record for each grid row, in the field layout the sales forms define. The ticket
        // number comes from the row just read, not from the typed text.
        Recordset boxes = Recordset::inMemory(forms::pickFreightBoxFields());
        for (int r = 1; r <= fs->maxRows(); ++r) {
            boxes.addNew();
            boxes.setValue(u"invno", ticket.text(u"invno"));
            boxes.setValue(u"boxno", fs->getText(FreightBoxEntry::kBoxCol, r));
            boxes.setValue(u"weight",
                           Module1::toNumber(fs->getText(FreightBoxEntry::kWeightCol, r)));
            boxes.update();
        }
        // The ticket's edit lock while it is written: nobody edits it meanwhile.
        const QString key = ticket.text(u"invno");
        // Action 1 takes the lock and 2 gives it back. A text returned when taking it means the
        // ticket was not locked, and the text is shown as the reason.
        auto lock = [&](int action) {
            return desk::gServer->Sets_Lock(QStringLiteral("sopick"),
                                            QStringLiteral("Pickticket No."),
                                            QStringLiteral("Freight Charge Update"), key, action,
                                            desk::gWorkstation, desk::gUserId);
        };
        if (const QString held = lock(1); !held.isEmpty()) {
            information(held, this);
            return;
        }
        const QString answer =
            desk::gServer->Update_PickTicketFreight(key, Money::fromDouble(*amount), boxes);
        if (!answer.isEmpty()) {
            // A refused posting gives the lock back here; otherwise the ticket would stay locked
            // after the message.
            lock(2);
            information(answer, this);
            return;
        }
        Dialogs::beep();
        clearTicket();
    } catch (const std::exception& e) {
        // After a failure the typed charge and weights are still on the screen, since clearTicket
        // runs only once a posting is accepted.
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}
