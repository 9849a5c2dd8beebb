/*
 * Carries the split of a sales document's commission from the owner's split box to the modal
 * dialog and back. A key typed in that box reaches splitBoxKey, which fills the rows from the
 * owner's split text and runs the dialog. Leaving a box of a row checks the code or reformats the
 * share, and OK writes the result into the owner. The split is kept by the owner between two
 * openings, so Cancel only has to close the dialog. splitAccepted is the separate check of the
 * finished text for a save.
 */
#include "desktop/so/so_splitComm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/LineGridOwner.h"
#include "desktop/LookupPick.h"
#include "desktop/so/SplitText.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

QString shareText(double value) {
    return NumberFormat::format(value, u"######.00");
}

bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Leaving for another window (a message box, the lookup) is not leaving the box.
bool leftTheBox(const QEvent* event) {
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

}  // namespace

so_splitComm::so_splitComm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("so_splitComm"));
    setWindowTitle(QStringLiteral(" Split Commission Entry"));
    // splitBoxKey keeps the dialog on the stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (int i = 0; i < kRows; ++i) {
        const int top = 240 + i * 420;
        auto* caption = new QLabel(QStringLiteral("Sales Person %1 :").arg(i + 1), this);
        caption->setGeometry(twips(120, top + 30, 1500, 285));
        tbox[i] = new QLineEdit(this);
        tbox[i]->setObjectName(QStringLiteral("tbox(%1)").arg(i));
        tbox[i]->setGeometry(twips(1620, top, 1200, 315));
        tbox[i]->setMaxLength(10);
        btnbrowse[i] = new QPushButton(QStringLiteral("..."), this);
        btnbrowse[i]->setObjectName(QStringLiteral("btnbrowse(%1)").arg(i));
        btnbrowse[i]->setGeometry(twips(2850, top, 330, 315));
        // The button takes no focus when clicked, so a half-typed code in the box is not looked up
        // before the list opens.
        btnbrowse[i]->setFocusPolicy(Qt::NoFocus);
        btnbrowse[i]->setAutoDefault(false);
        Label3[i] = new QLabel(this);
        Label3[i]->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        Label3[i]->setGeometry(twips(3270, top + 30, 2400, 285));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->setGeometry(twips(5730, top, 900, 315));
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setMaxLength(9);
        auto* percent = new QLabel(QStringLiteral("%"), this);
        percent->setGeometry(twips(6690, top + 30, 240, 285));
        for (QLineEdit* b : {tbox[i], Text1[i]})
            b->installEventFilter(this);
        connect(btnbrowse[i], &QPushButton::clicked, this, [this, i] { btnbrowse_Click(i); });
        // textEdited reports typing only, so the setText in here does not call the slot again.
        // setText moves the caret to the end; putting it back lets a letter be typed into the
        // middle of a code.
        connect(tbox[i], &QLineEdit::textEdited, tbox[i], [b = tbox[i]](const QString& text) {
            const int caret = b->cursorPosition();
            b->setText(text.toUpper());
            b->setCursorPosition(caret);
        });
    }
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(twips(3900, 1620, 1260, 375));
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(twips(5280, 1620, 1260, 375));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &so_splitComm::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &so_splitComm::btnCancel_Click);
    // Tab runs code, share, code, share down the rows, then OK and Cancel. The first link hangs
    // row 1 behind Cancel, which closes the ring.
    for (int i = 0; i < kRows; ++i) {
        setTabOrder(i == 0 ? static_cast<QWidget*>(btnCancel) : Text1[i - 1], tbox[i]);
        setTabOrder(tbox[i], Text1[i]);
    }
    setTabOrder(Text1[kRows - 1], btnOK);
    setTabOrder(btnOK, btnCancel);
    setFixedSize(pixels(7080), pixels(2220));
    WindowPlacement::centreWhenShown(this);
}

// Takes the values as they are: setText raises no textEdited, so the code is neither upper-cased
// nor looked up here. A row outside 0 to 2 is ignored.
void so_splitComm::setRow(int i, const QString& code, const QString& share, const QString& name) {
    if (i < 0 || i >= kRows)
        return;
    tbox[i]->setText(code);
    Text1[i]->setText(share);
    Label3[i]->setText(name);
}

// -1 stands for an object that is no code or share box; eventFilter then leaves the event to
// QDialog.
int so_splitComm::rowOf(QObject* box) const {
    for (int i = 0; i < kRows; ++i)
        if (box == tbox[i] || box == Text1[i])
            return i;
    return -1;
}

// Focus events are passed on after their handling, since the line edit needs them itself. A key
// that has been dealt with returns true and goes no further.
bool so_splitComm::eventFilter(QObject* watched, QEvent* event) {
    const int i = rowOf(watched);
    if (i < 0)
        return QDialog::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
            Module1::highlightField(box);
            break;
        case QEvent::FocusOut:
            if (!leftTheBox(event))
                break;
            if (box == tbox[i])
                tbox_LostFocus(i);
            else
                Text1_LostFocus(i);
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_F2 && box == tbox[i]) {
                btnbrowse_Click(i);
                return true;
            }
            if (isEnter(k) && k->modifiers() == Qt::NoModifier) {
                Module1::sendTabKey(box);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the code against the employee table and shows its name. Gets_Description answers with an
// empty text for a code it found, else with the message to show. btnbrowse_Click calls this too
// and reads an emptied box as a refused code.
void so_splitComm::tbox_LostFocus(int i) {
    QLineEdit* box = tbox[i];
    Module1::unhighlightField(box);
    // An emptied code keeps the name beside it; OK leaves that salesperson out.
    if (box->text().isEmpty())
        return;
    try {
        QString name;
        const QString notFound = desk::gServer->Gets_Description(
            QStringLiteral("employee"), QStringLiteral("uid"), QStringLiteral("uname"), box->text(),
            name, QStringLiteral("Salesperson Code :"));
        if (notFound.isEmpty()) {
            Label3[i]->setText(name);
            return;
        }
        Label3[i]->clear();
        // In a disabled box the user could not correct the code: the name is cleared, but no
        // message comes and the code stays.
        if (box->isEnabled()) {
            Dialogs::message(notFound, title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            box->clear();
            box->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void so_splitComm::Text1_LostFocus(int i) {
    QLineEdit* box = Text1[i];
    Module1::unhighlightField(box);
    // The share is rewritten first, so the sums below work on the rounded value: 33.333 becomes
    // 33.33 and leaves 66.67.
    box->setText(shareText(Module1::controlValue(box)));
    // What is left of 100 is offered to the next salesperson while that one has no share.
    const double s1 = Module1::controlValue(Text1[0]);
    const double s2 = Module1::controlValue(Text1[1]);
    const double s3 = Module1::controlValue(Text1[2]);
    // With 60 in row 1 and nothing in row 2, row 2 gets 40.00; if 30 is then typed there, row 3
    // gets 10.00. A next share that is already filled stays as it is, even when the sum is no
    // longer 100.
    if (i == 0 && s1 < 100 && s2 == 0)
        Text1[1]->setText(shareText(100 - s1));
    else if (i == 1 && s1 + s2 < 100 && s3 == 0)
        Text1[2]->setText(shareText(100 - s1 - s2));
}

void so_splitComm::btnbrowse_Click(int i) {
    QLineEdit* box = tbox[i];
    bool picked = false;
    QString code;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select Salesperson");
        d.argStartID = box->text();
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("employee");
        d.argOrderBy = QStringLiteral("order by uid ");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = QStringLiteral("uid,uname");
        d.argDisplayingField = QStringLiteral("uid,uname");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = QStringLiteral("Saleperson Code|Name");
        d.argFieldWidth = QStringLiteral("15,25");
        d.argFieldAlign = QStringLiteral("0,0");
        const auto pick = desk::pickFromLookup(this, d);
        picked = pick.has_value();
        code = pick.value_or(QString());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (!picked) {
        box->setFocus();
        return;
    }
    box->setText(code);
    // setText moves no focus, so the check that leaving the box would run is called by hand; it
    // also fetches the name.
    tbox_LostFocus(i);
    if (box->text().isEmpty())
        return;  // not on file: the box has the focus back
    box->setFocus();
    Module1::sendTabKey(box);
}

void so_splitComm::btnOK_Click() {
    if (tbox[0]->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Must select Sales Person 1 !"),
                         QStringLiteral("Sales Person 1 Required"), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        tbox[0]->setFocus();
        return;
    }
    // The shares of all rows count, also one beside an empty code. A sum below 100 is accepted.
    double total = 0;
    for (QLineEdit* share : Text1)
        total += Module1::controlValue(share);
    // Shares are typed with two decimals; a sum a binary rounding puts past 100 is 100.
    if (total > 100 + 1e-9) {
        Dialogs::message(QStringLiteral("Commission exceeded 100% !"), title(),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    // Nothing is written to the owner before both checks have passed. With no owner set, OK only
    // closes the dialog.
    if (m_owner) {
        m_owner->setSalesRep(tbox[0]->text());
        m_owner->setSalesRepName(Label3[0]->text());
        QList<splitcomm::Share> shares;
        // A row needs a code and a share that is not negative; a share of 0 is kept. The pairs
        // close up, so with row 2 empty, row 3 becomes the second pair.
        for (int i = 0; i < kRows; ++i)
            if (!tbox[i]->text().trimmed().isEmpty() && Module1::controlValue(Text1[i]) >= 0)
                shares.append({tbox[i]->text(), Text1[i]->text()});
        m_owner->setSplitText(splitcomm::textOf(shares));
    }
    accept();
}

// --- the owner's box
// ------------------------------------------------------------------------------

namespace splitcomm {

namespace {

// The box is the parent of its filter and deletes it. The owner is held by reference, so it must
// live as long as the box receives events.
class SplitBoxFilter : public QObject {
public:
    SplitBoxFilter(LineGridOwner& owner, QLineEdit* box) : QObject(box), m_owner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
            case QEvent::FocusIn:
                Module1::highlightField(box);
                break;
            case QEvent::FocusOut:
                if (leftTheBox(event))
                    Module1::unhighlightField(box);
                break;
            case QEvent::KeyPress: {
                const auto* k = static_cast<QKeyEvent*>(event);
                if (isEnter(k)) {
                    Module1::sendTabKey(box);
                    return true;
                }
                // A key that types a character opens the split; the box never takes it.
                if (!k->text().isEmpty() && k->text().at(0).isPrint() &&
                    !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                    // A space is printable too, so it ends here and sets "N". Tab, the arrows and
                    // Ctrl or Alt combinations go on to the box.
                    splitBoxKey(m_owner, box, k->text().left(1));
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

private:
    LineGridOwner& m_owner;
};

}  // namespace

void attachSplitBox(LineGridOwner& owner, QLineEdit* splitBox) {
    splitBox->installEventFilter(new SplitBoxFilter(owner, splitBox));
}

void splitBoxKey(LineGridOwner& owner, QLineEdit* splitBox, const QString& key) {
    try {
        if (key != u"Y" && key != u"y") {
            Dialogs::beep();
            splitBox->setText(QStringLiteral("N"));
            owner.setSplitText({});
            return;
        }
        so_splitComm dlg(owner.ownerWindow());
        const QString split = owner.splitText();
        // A tab character marks a text that holds pairs. Without one the dialog opens with a
        // single row, the document's salesperson with the whole commission.
        if (!split.contains(u'\t')) {
            dlg.setRow(0, owner.salesRep(), QStringLiteral("100.00"), owner.salesRepName());
        } else {
            // Pairs past the third row are not shown. No names are passed here; tbox_LostFocus
            // looks a name up when its code box is left.
            const QList<Share> pairs = pairsOf(split);
            for (int i = 0; i < pairs.size() && i < so_splitComm::kRows; ++i)
                dlg.setRow(i, pairs[i].code, shareText(Module1::toNumber(pairs[i].share)));
        }
        splitBox->setText(QStringLiteral("Y"));
        dlg.setowner(&owner);
        Dialogs::execDialog(dlg);
        // The owner's text, not the dialog's result, decides the letter: Cancel over an existing
        // split leaves "Y", Cancel with no split text goes back to "N".
        if (owner.splitText().isEmpty())
            splitBox->setText(QStringLiteral("N"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        // A failure at any point above drops the split, so that the letter and the owner's text
        // agree.
        splitBox->setText(QStringLiteral("N"));
        owner.setSplitText({});
    }
}

bool splitAccepted(QWidget* form, const QString& title, const QString& splitBox,
                   const QString& splitText, const QString& salesRep) {
    // storedSplit is asked only for "Y" with a text; "N" passes even when a text is still there.
    // Only the capital letter counts, which is the one splitBoxKey writes.
    if (splitBox.trimmed() != u"Y" || splitText.trimmed().isEmpty() ||
        storedSplit(splitText, salesRep))
        return true;
    Dialogs::message(QStringLiteral("Sales Person Split Code invalid!"), title, MsgIcon::Critical,
                     MsgButtons::Ok, MsgAnswer::Ok, form);
    return false;
}

}  // namespace splitcomm
