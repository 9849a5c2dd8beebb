/*
 * Edits one number source at a time: the user picks a description, loadSource fills the method,
 * prefix, digit count and next number from its no_setup row, and Save checks them and sends them
 * to the server. The key of the source and the next number read with it are kept in m_source and
 * m_loadedNext, and both go along with a save so that the server can compare. The method buttons
 * and the boxes are filled by program as well as by the user, so the handlers that restyle the
 * form and refresh the sample hang on change signals that fire in both cases.
 */
#include "desktop/sy/mm_NextNoSetup.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/Rights.h"
#include "desktop/sy/NextNoRules.h"
#include "server/NumberWidths.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

// Position and size are each converted from twips to pixels on their own.
QRect area(int left, int top, int width, int height) {
    using WindowPlacement::pixels;
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// The stored next number of a source, as the form reads it (empty when there is no row).
std::optional<QString> storedNext(const QString& source) {
    // The result always holds a value here, even if an empty one; m_loadedNext is without a value
    // only until a source has been set. A failing query throws through to the caller.
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = ?"), {source});
    if (row.eof() || !row.hasField(u"nnextno"))
        return QString();
    return row.text(u"nnextno");
}

}  // namespace

mm_NextNoSetup::mm_NextNoSetup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_NextNoSetup"));
    setWindowTitle(QStringLiteral("Number method Setup"));
    auto* listLabel = new QLabel(QStringLiteral("Setup Number For :"), this);
    listLabel->setGeometry(area(240, 285, 1800, 285));
    cmbSource = new QComboBox(this);
    cmbSource->setObjectName(QStringLiteral("cmbSource"));
    cmbSource->setGeometry(area(2040, 240, 4200, 345));
    listLabel->setBuddy(cmbSource);

    Frame1 = new QGroupBox(QStringLiteral("Select a number method to be used"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(area(240, 780, 6000, 1380));
    const char* const methods[] = {"Use Automatic Next No.", "Use Next No.",
                                   "I'll type in the field."};
    // The button's index is the value stored in nmethod, so the order of the captions is part of
    // the data format.
    for (int i = 0; i < 3; ++i) {
        optNumberSkim[i] = new QRadioButton(QString::fromLatin1(methods[i]), Frame1);
        optNumberSkim[i]->setObjectName(QStringLiteral("optNumberSkim(%1)").arg(i));
        optNumberSkim[i]->setGeometry(area(360, 330 + i * 330, 5400, 300));
        // A change of choice sends toggled twice, once for the button going off and once for the
        // one coming on. Only the latter is acted on.
        connect(optNumberSkim[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optNumberSkim_Click(i);
        });
    }

    frameNextNo = new QGroupBox(QStringLiteral("Setup Next No. to be used "), this);
    frameNextNo->setObjectName(QStringLiteral("frameNextNo"));
    frameNextNo->setGeometry(area(240, 2280, 6000, 1980));
    const char* const labels[] = {"Prefix :", "Number of Digits :", "Next No. :"};
    // The prefix a whole code; the digit count and the next number digits.
    const int widths[] = {1905, 600, 1500};
    // Ten characters for the prefix and the next number match the field widths in
    // mf_CreateNewField; two for the digit count allow at most 99 to be typed.
    const int lengths[] = {10, 2, 10};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), frameNextNo);
        l->setGeometry(area(240, 375 + i * 420, 2100, 285));
        tbox[i] = new QLineEdit(frameNextNo);
        tbox[i]->setObjectName(QStringLiteral("tbox(%1)").arg(i));
        tbox[i]->setGeometry(area(2400, 330 + i * 420, widths[i], 315));
        tbox[i]->setMaxLength(lengths[i]);
        l->setBuddy(tbox[i]);
        if (i > 0)
            desk::fields::mark(tbox[i], desk::fields::Kind::Number);
        // textChanged also fires for setText, so the sample follows loaded and corrected values
        // too. lblSample is created after this loop, so no text may be put into the boxes before
        // then.
        connect(tbox[i], &QLineEdit::textChanged, this, &mm_NextNoSetup::showSample);
        if (i > 0)
            connect(tbox[i], &QLineEdit::editingFinished, this, [this, i] { leaveNumberBox(i); });
    }
    // textEdited fires for typing only, so text set by the program does not come back through this
    // handler.
    connect(tbox[0], &QLineEdit::textEdited, this, [this] { Module1::setTextCase(tbox[0], 1); });
    auto* sampleLabel = new QLabel(QStringLiteral("Sample Number :"), frameNextNo);
    sampleLabel->setGeometry(area(240, 1635, 2100, 285));
    lblSample = new QLabel(frameNextNo);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setGeometry(area(2400, 1635, 3300, 285));

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(area(2520, 4440, 1740, 435));
    btnCancel = new QPushButton(QStringLiteral("E&xit"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(area(4500, 4440, 1740, 435));
    for (QPushButton* b : {btnSave, btnCancel})
        b->setAutoDefault(false);
    // activated fires only when the user picks an entry, even the one already shown, so picking
    // the same source again reads its row afresh.
    connect(cmbSource, &QComboBox::activated, this, &mm_NextNoSetup::cmbSource_Click);
    connect(btnSave, &QPushButton::clicked, this, &mm_NextNoSetup::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_NextNoSetup::btnCancel_Click);
    setFixedSize(WindowPlacement::pixels(6480, 5100));

    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);
    try {
        for (Recordset rs = desk::gServer->Get_sqlResult(QStringLiteral(
                 "SELECT description FROM no_setup WHERE hiddenflag = 0 ORDER BY description"));
             !rs.eof() && rs.hasField(u"description"); rs.moveNext())
            cmbSource->addItem(rs.text(u"description"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Adding the first entry to an empty list makes it current. Clearing that keeps the list in
    // step with m_source, which is still empty.
    cmbSource->setCurrentIndex(-1);
    // With no source chosen the lookup is meant to find no row, which gives the automatic method
    // and empty boxes. The method group stays disabled until a source is picked; a save before
    // that is refused by ckinput.
    loadSource(QString());
    Frame1->setEnabled(false);
}

// Takes the key of the source (sourcename), whereas the list and loadSource work with its
// description.
void mm_NextNoSetup::SetSourceTable(const QString& argSourceName) {
    m_source = argSourceName;
    // What a save compares with: the next number as it stands now.
    m_loadedNext = storedNext(argSourceName);
}

// The second and third methods may still be hidden from an automatic-only source. They are shown
// before loading because loadSource returns early when it finds no row, without setting their
// visibility.
void mm_NextNoSetup::cmbSource_Click(int index) {
    for (int i : {1, 2})
        optNumberSkim[i]->show();
    Frame1->setEnabled(true);
    btnSave->setEnabled(true);
    loadSource(cmbSource->itemText(index));
}

// Any stored method other than 0 or 1 is taken as 2, typing the number by hand. The handler is
// called directly as well, since setChecked sends no signal when the button is already on; running
// it twice gives the same result.
void mm_NextNoSetup::choose(int method) {
    const int i = method == 0 || method == 1 ? method : 2;
    optNumberSkim[i]->setChecked(true);
    optNumberSkim_Click(i);
}

// A failed read is reported and then handled like a missing row, because the recordset has no
// sourcename column. In that case the method goes back to automatic and the boxes are emptied.
void mm_NextNoSetup::loadSource(const QString& description) {
    Recordset row;
    try {
        row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM no_setup WHERE description = ?"), {description});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (row.eof() || !row.hasField(u"sourcename")) {
        choose(0);
        for (QLineEdit* box : tbox)
            box->clear();
        return;
    }
    choose(row.toInt(u"nmethod"));
    tbox[0]->setText(row.text(u"nprefix"));
    tbox[1]->setText(QString::number(row.toInt(u"ndigit")));
    tbox[2]->setText(row.text(u"nnextno"));
    // An optionflag of 1 allows the automatic method only: it overrides the nmethod chosen just
    // above and hides the other two buttons. The table is not changed by this until the user
    // saves. A missing column counts as no restriction.
    const bool automaticOnly = row.hasField(u"optionflag") && row.toInt(u"optionflag") == 1;
    if (automaticOnly)
        choose(0);
    for (int i : {1, 2})
        optNumberSkim[i]->setVisible(!automaticOnly);
    // The key and the next number are taken from the same row, so a later save compares against
    // the number that was shown.
    m_source = row.text(u"sourcename");
    m_loadedNext = row.text(u"nnextno");
}

// Sets the chosen method in bold and hides the number boxes for method 2. Hiding does not clear
// them: ckinput still checks their values and a save still sends them.
void mm_NextNoSetup::optNumberSkim_Click(int index) {
    for (int i = 0; i < 3; ++i) {
        QFont f = optNumberSkim[i]->font();
        f.setBold(i == index);
        optNumberSkim[i]->setFont(f);
    }
    frameNextNo->setVisible(index != 2);
}

int mm_NextNoSetup::chosenMethod() const {
    for (int i = 0; i < 3; ++i)
        if (optNumberSkim[i]->isChecked())
            return i;
    return 0;
}

void mm_NextNoSetup::showSample() {
    lblSample->setText(nextno::sample(tbox[0]->text(), tbox[1]->text(), tbox[2]->text()));
}

// Runs when the digit count (1) or the next number (2) is left. The box is first rewritten as a
// plain number, then the next number is fitted to the digit count; this happens for either box,
// since a changed digit count can affect a next number entered earlier.
void mm_NextNoSetup::leaveNumberBox(int index) {
    tbox[index]->setText(QString::number(nextno::numericValue(tbox[index]->text())));
    tbox[2]->setText(nextno::cutNextNumber(tbox[2]->text(), nextno::numericValue(tbox[1]->text())));
}

// Normalizes the boxes, then tests source, digit count, total length and next number in that
// order. The first test that fails shows its message, moves the focus to the control concerned and
// ends the check, so the later tests can rely on the earlier ones.
bool mm_NextNoSetup::ckinput() {
    tbox[0]->setText(tbox[0]->text().trimmed());
    for (int i : {1, 2})
        tbox[i]->setText(QString::number(nextno::numericValue(tbox[i]->text())));
    // Returns false so that a test can report and leave in one statement. A missing source gets an
    // information icon without a beep; wrong numbers get a beep without an icon.
    auto refuse = [this](const QString& text, QWidget* focus, bool beep) {
        if (beep)
            Dialogs::beep();
        Dialogs::message(text, title(), beep ? MsgIcon::None : MsgIcon::Information, MsgButtons::Ok,
                         MsgAnswer::Ok, this);
        focus->setFocus();
        return false;
    };
    if (m_source.isEmpty())
        return refuse(QStringLiteral("Select a Setup Number first!"), cmbSource, false);
    // Both ends are allowed: with a limit of 8, the counts 2 and 8 pass while 1 and 9 are refused.
    // The limit depends on the prefix, which is why the prefix is trimmed first.
    const qint64 digits = nextno::numericValue(tbox[1]->text());
    const int limit = nextno::digitLimit(tbox[0]->text());
    if (digits < 2 || digits > limit)
        return refuse(
            QStringLiteral("Enter a number between 2 and ") + u' ' + QString::number(limit),
            tbox[1], true);
    // The numbers must also fit the narrowest place that stores them (terms codes six).
    const QString prefix = tbox[0]->text();
    // Prefix and digits count together: a prefix of 2 characters with 5 digits makes 7, which is
    // refused where the limit is 6. A limit of 0 or less means there is none to check for this
    // source.
    const int longest = NumberWidths::limit(m_source);
    if (longest > 0 && prefix.size() + digits > longest)
        return refuse(
            NumberWidths::tooLongText(m_source) +
                (prefix.isEmpty() ? QStringLiteral(" %1 digits make %1.").arg(digits)
                                  : QStringLiteral(" The prefix %1 and %2 digits make %3.")
                                        .arg(prefix)
                                        .arg(digits)
                                        .arg(prefix.size() + digits)),
            tbox[1], true);
    if (nextno::numericValue(tbox[2]->text()) < 1)
        return refuse(QStringLiteral("Enter a number bigger than 0 !"), tbox[2], true);
    return true;
}

// Gives rs the columns that btnSave_Click fills for the server. An error is shown here and
// reported as false, so the caller just stops.
bool mm_NextNoSetup::mf_CreateNewField(Recordset& rs) {
    try {
        rs = Recordset::inMemory({{QStringLiteral("sourcename"), FieldType::Text, 20},
                                  {QStringLiteral("nmethod"), FieldType::Double, 0},
                                  {QStringLiteral("nprefix"), FieldType::Text, 10},
                                  {QStringLiteral("ndigit"), FieldType::Double, 0},
                                  {QStringLiteral("nnextno"), FieldType::Text, 10}});
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void mm_NextNoSetup::btnSave_Click() {
    // The setup changes every form's numbering: the program options' edit right.
    if (!Module1::checkUserRight(49, QStringLiteral("edit")))
        return;
    if (!ckinput())
        return;
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    try {
        // Saved as a plain number without leading zeros, and kept in this form because it becomes
        // the value to compare with after a successful save.
        const QString next = QString::number(nextno::numericValue(tbox[2]->text()));
        rs.addNew();
        rs.setValue(u"sourcename", m_source);
        rs.setValue(u"nmethod", chosenMethod());
        rs.setValue(u"nprefix", tbox[0]->text());
        rs.setValue(u"ndigit", double(nextno::numericValue(tbox[1]->text())));
        rs.setValue(u"nnextno", next);
        rs.update();
        // Passes the number read earlier, not the one typed, as the value to compare with. After a
        // refusal m_loadedNext stays unchanged, so the source has to be picked again to read the
        // current number.
        const QString answer = desk::gServer->Update_NextNoSetup(m_source, rs, m_loadedNext);
        if (!answer.isEmpty()) {
            Dialogs::message(answer, Module1::programTitle(), MsgIcon::None, MsgButtons::Ok,
                             MsgAnswer::Ok, this);
            return;
        }
        // The number just written is now the stored one. Without this, a second save from the open
        // form would compare with the old number and look as if numbers had been drawn in between.
        m_loadedNext = next;
        Dialogs::message(cmbSource->currentText() + QStringLiteral(" setting saved successfully!"),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_NextNoSetup::btnCancel_Click() {
    close();
}
