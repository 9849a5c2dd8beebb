/*
 * Builds the form for the company header and the credit override password, and passes edits to the
 * server object desk::gServer. The constructor lays out the controls first and then fills them
 * from the stored values, so a failed read still leaves a usable window. The header and the
 * password are saved separately: btnSave_Click sends the five boxes as one CompanyInfo, while
 * btnCreditPassword_Click asks for the new password and sends it at once. Both server updates
 * answer with a text, where empty means success and anything else is shown to the user.
 */
#include "desktop/sy/mm_CompanyInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/CompanyInfo.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::twips;

// A caption and its box on one line of a group; the box's width in twips.
QLineEdit* addField(QWidget* group, int line, const char* name, const char* caption, int width,
                    int maxLength) {
    const int top = 360 + line * 420;
    auto* label = new QLabel(QString::fromLatin1(caption), group);
    // Dropping the first three characters swaps the prefix, so txtTel gets the label lblTel; names
    // passed in must start with a three-letter prefix.
    label->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(3));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twips(120, top, 1800, 315));
    auto* box = new QLineEdit(group);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setGeometry(twips(2040, top, width, 315));
    label->setBuddy(box);
    return box;
}

}  // namespace

mm_CompanyInfo::mm_CompanyInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_CompanyInfo"));
    setWindowTitle(QStringLiteral("Company Information"));

    auto* header = new QGroupBox(QStringLiteral(" Company Header (printed on documents) "), this);
    header->setObjectName(QStringLiteral("fraHeader"));
    header->setGeometry(twips(240, 120, 7800, 2640));
    // The widths follow the columns of companyinfo.
    txtCompanyName = addField(header, 0, "txtCompanyName", "Company Name :", 5520, 100);
    txtAddress1 = addField(header, 1, "txtAddress1", "Address 1 :", 5520, 100);
    txtAddress2 = addField(header, 2, "txtAddress2", "Address 2 :", 5520, 100);
    txtTel = addField(header, 3, "txtTel", "Telephone :", 2640, 30);
    txtFax = addField(header, 4, "txtFax", "Fax :", 2640, 30);

    auto* credit = new QGroupBox(QStringLiteral(" Credit Override Password "), this);
    credit->setObjectName(QStringLiteral("fraCreditPassword"));
    credit->setGeometry(twips(240, 2880, 7800, 1020));
    lblPasswordState = new QLabel(credit);
    lblPasswordState->setObjectName(QStringLiteral("lblPasswordState"));
    lblPasswordState->setGeometry(twips(240, 420, 4200, 315));
    btnCreditPassword = new QPushButton(QStringLiteral("Change &Password .."), credit);
    btnCreditPassword->setObjectName(QStringLiteral("btnCreditPassword"));
    btnCreditPassword->setGeometry(twips(5160, 360, 2400, 435));

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(twips(4380, 4080, 1740, 435));
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(twips(6300, 4080, 1740, 435));
    for (QPushButton* b : {btnCreditPassword, btnSave, btnExit})
        b->setAutoDefault(false);
    connect(btnCreditPassword, &QPushButton::clicked, this,
            &mm_CompanyInfo::btnCreditPassword_Click);
    connect(btnSave, &QPushButton::clicked, this, &mm_CompanyInfo::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &mm_CompanyInfo::btnExit_Click);
    setFixedSize(WindowPlacement::pixels(8280, 4740));
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);

    // One try covers both reads. If the header cannot be read, showPasswordState is skipped too
    // and its label stays blank; the exception is reported here and does not leave the
    // constructor.
    try {
        const CompanyInfo info =
            readCompanyInfo([](const QString& sql) { return desk::gServer->Get_sqlResult(sql); });
        txtCompanyName->setText(info.name);
        txtAddress1->setText(info.address1);
        txtAddress2->setText(info.address2);
        txtTel->setText(info.tel);
        txtFax->setText(info.fax);
        showPasswordState();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Whether a password is stored: the table holds a row. Its value (a hash) is never read here.
void mm_CompanyInfo::showPasswordState() {
    // The count query gives a row even for an empty table, so the number decides, not the presence
    // of a row. A missing row or column counts as no password.
    const Recordset rs =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT COUNT(*) AS n FROM rtpassword"));
    const bool stored = !rs.eof() && rs.hasField(u"n") && rs.toInt(u"n") > 0;
    lblPasswordState->setText(stored ? QStringLiteral("A credit override password is set.")
                                     : QStringLiteral("No credit override password is set."));
}

// The values are matched to the members of CompanyInfo by position, so this order must follow the
// struct. Spaces around each entry are dropped, and a box holding only spaces is sent as empty.
CompanyInfo mm_CompanyInfo::enteredInfo() const {
    return {txtCompanyName->text().trimmed(), txtAddress1->text().trimmed(),
            txtAddress2->text().trimmed(), txtTel->text().trimmed(), txtFax->text().trimmed()};
}

void mm_CompanyInfo::btnSave_Click() {
    try {
        const CompanyInfo info = enteredInfo();
        QString answer;
        {
            // The inner block ends the busy cursor before the message box opens and waits for the
            // user.
            BusyCursor busy;
            answer = desk::gServer->Update_CompanyInfo(desk::gUserId, info);
        }
        Dialogs::message(
            answer.isEmpty() ? QStringLiteral("Company Information saved successfully.") : answer,
            Module1::programTitle(), answer.isEmpty() ? MsgIcon::Information : MsgIcon::None,
            MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_CompanyInfo::btnCreditPassword_Click() {
    try {
        const std::optional<QString> typed =
            Dialogs::input(QStringLiteral("Enter New Credit Override Password .. "),
                           Module1::programTitle(), {}, 0, true, this);
        // Cancel and an empty entry both leave the stored password as it is, so a password cannot
        // be removed from here. The text is passed on untrimmed.
        if (!typed || typed->isEmpty())
            return;
        const QString answer = desk::gServer->Update_CreditPassword(desk::gUserId, *typed);
        if (!answer.isEmpty()) {
            Dialogs::message(answer, Module1::programTitle(), MsgIcon::None, MsgButtons::Ok,
                             MsgAnswer::Ok, this);
            return;
        }
        // Counts the rows again, so that the label changes after the first password is set.
        showPasswordState();
        Dialogs::message(QStringLiteral("Credit override password is updated!"),
                         Module1::programTitle(), MsgIcon::Information, MsgButtons::Ok,
                         MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void mm_CompanyInfo::btnExit_Click() {
    close();
}
