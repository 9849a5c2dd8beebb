/*
 * Keeps two rows of label, date box and calendar button under one index, 0 for From and 1 for To,
 * which the calendar and the event filter share. A button click and F3 both end in btncal_Click,
 * which runs the calendar for the box of that index. The dates live in the boxes alone, so from()
 * and to() read them afresh at each call, and checkPeriodDates() tells whether both can be used.
 */
#include "common/report/PeriodRange.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/report/EnterMovesOn.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace report {

// The text is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const QString& PeriodRange::invalidDateMessage() {
    static const QString text = QStringLiteral(
        "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY format! ex) "
        "03/15/97  or  03/15/1997");
    return text;
}

PeriodRange::PeriodRange(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setObjectName(QStringLiteral("periodRange"));
    auto* row = new QHBoxLayout(this);
    const QString captions[2] = {QStringLiteral("From Date :"), QStringLiteral("To Date :")};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(captions[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        meperiod[i] = new DateMaskEdit(this);
        meperiod[i]->setObjectName(QStringLiteral("meperiod_%1").arg(i));
        meperiod[i]->setMinimumWidth(WindowPlacement::pixels(1200));
        // Routes the box's events through eventFilter, which does the selecting on focus and the
        // F3 key.
        meperiod[i]->installEventFilter(this);
        btncal[i] = new QPushButton(QStringLiteral("..."), this);
        btncal[i]->setObjectName(QStringLiteral("btncal_%1").arg(i));
        // In a dialog, an auto-default button could take the Enter key and open the calendar.
        btncal[i]->setAutoDefault(false);
        btncal[i]->setFixedWidth(WindowPlacement::pixels(330));
        // The index is captured by value, as the loop variable is gone when the click comes.
        connect(btncal[i], &QPushButton::clicked, this, [this, i] { btncal_Click(i); });
        row->addWidget(Label1[i]);
        row->addWidget(meperiod[i]);
        row->addWidget(btncal[i]);
        if (i == 0)
            row->addSpacing(WindowPlacement::pixels(300));
    }
    row->addStretch();
    // Comes after the loop because the tab chain needs both boxes and both buttons to exist.
    setButtonsAfterBoxes(false);
}

// Each setTabOrder call puts its second widget right after its first, so the calls have to run
// along the chain from its start.
void PeriodRange::setButtonsAfterBoxes(bool buttonAfterEachBox) {
    if (buttonAfterEachBox) {
        setTabOrder(meperiod[0], btncal[0]);
        setTabOrder(btncal[0], meperiod[1]);
        setTabOrder(meperiod[1], btncal[1]);
    } else {
        setTabOrder(meperiod[0], meperiod[1]);
        setTabOrder(meperiod[1], btncal[0]);
        setTabOrder(btncal[0], btncal[1]);
    }
}

void PeriodRange::setEnterMovesOn(bool on) {
    if (on)
        EnterMovesOn::install(this, {meperiod[0], meperiod[1]});
}

void PeriodRange::setDates(QDate from, QDate to) {
    meperiod[0]->setDate(from);
    meperiod[1]->setDate(to);
}

QDate PeriodRange::from() const {
    return meperiod[0]->date();
}

QDate PeriodRange::to() const {
    return meperiod[1]->date();
}

QString PeriodRange::fromText() const {
    return meperiod[0]->text();
}

QString PeriodRange::toText() const {
    return meperiod[1]->text();
}

bool PeriodRange::checkPeriodDates() {
    // From is tested first: with both boxes bad, one message shows and From gets the focus.
    for (DateMaskEdit* box : meperiod) {
        if (!box->hasDate()) {
            Dialogs::message(invalidDateMessage(), QString::fromLatin1(Module1::kReportTitle),
                             MsgIcon::Warning);
            // Set once the message is closed; the focus event then selects the bad text through
            // eventFilter, ready to be typed over.
            box->setFocus();
            return false;
        }
    }
    return true;
}

void PeriodRange::btncal_Click(int index) {
    mm_frmcal cal(window());
    // The calendar has to be given its box before it runs, since execDialog returns only when it
    // is closed.
    cal.getCntr(meperiod[index], 0, 0);
    Dialogs::execDialog(cal);
    meperiod[index]->setFocus();
}

bool PeriodRange::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != meperiod[i])
            continue;
        // The focus event is not consumed and goes on to the box. The box is also the timer's
        // context, so the call is dropped if the box is destroyed first.
        if (event->type() == QEvent::FocusIn) {
            // After the box has put its caret, so that the selection stays.
            QTimer::singleShot(0, meperiod[i], [box = meperiod[i]] { box->selectAll(); });
        } else if (event->type() == QEvent::KeyPress && m_f3 &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            btncal_Click(i);
            // Consumes the key, so the box itself does not get F3.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace report
