/*
 * Lets the user set after how many days dated transactions are closed, and saves that number
 * through the server. The constructor builds the form and loads the stored days with the last
 * change. Saving cleans the box with the same routine that runs on leaving it, puts the value and
 * the user id into an in-memory recordset and hands that to the server, whose answer text decides
 * the message.
 */
#include "desktop/sy/mm_CloseSystem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/sy/NextNoRules.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

QRect area(int left, int top, int width, int height) {
    using WindowPlacement::pixels;
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// A null field gives an empty text; a value that cannot be read as a date is shown as stored.
QString shownTime(const Recordset& row, QStringView field) {
    if (row.isNull(field))
        return {};
    const QDateTime at = row.dateTime(field);
    return at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : row.text(field);
}

}  // namespace

mm_CloseSystem::mm_CloseSystem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_CloseSystem"));
    setWindowTitle(QStringLiteral("System Transaction Date Closing"));
    const char* const lines[] = {"Users will not be allowed to Add or Modify any Date Related ",
                                 "Transactions ( such as Invoices,Payments,Checks.. etc. )",
                                 "after             days from the Transaction Date.           "};
    // After the loop this points to the third label, whose font and position place the days box.
    QLabel* last = nullptr;
    for (int i = 0; i < 3; ++i) {
        last = new QLabel(QString::fromLatin1(lines[i]), this);
        last->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        last->setGeometry(area(360, 360 + i * 360, 6600, 300));
    }
    // The days box fills the blank after "after", up to "days" (five digits whole).
    const QFontMetrics metrics = last->fontMetrics();
    const int boxLeft = metrics.horizontalAdvance(QStringLiteral("after "));
    const int blankEnd = metrics.horizontalAdvance(QStringLiteral("after             ")) - 2;
    txtDaysToClose = new QLineEdit(QStringLiteral("365"), this);
    txtDaysToClose->setObjectName(QStringLiteral("txtDaysToClose"));
    txtDaysToClose->setMaxLength(5);
    txtDaysToClose->setAlignment(Qt::AlignRight);
    txtDaysToClose->setGeometry(last->x() + boxLeft, last->y() - 2, blankEnd - boxLeft,
                                last->height() + 4);
    lblChangeInfo = new QLabel(this);
    lblChangeInfo->setObjectName(QStringLiteral("lblChangeInfo"));
    lblChangeInfo->setGeometry(area(360, 1620, 6600, 300));
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(area(3240, 2160, 1740, 435));
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(area(5160, 2160, 1740, 435));
    for (QPushButton* b : {btnSave, btnExit})
        b->setAutoDefault(false);
    // editingFinished comes on Enter as well as on loss of focus, so the number is cleaned in both
    // cases.
    connect(txtDaysToClose, &QLineEdit::editingFinished, this,
            &mm_CloseSystem::txtDaysToClose_LostFocus);
    connect(btnSave, &QPushButton::clicked, this, &mm_CloseSystem::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &mm_CloseSystem::btnExit_Click);
    setFixedSize(WindowPlacement::pixels(7260, 2880));
    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    WindowPlacement::centreWhenShown(this);

    // The box keeps 365 and the change label stays empty when there is no row, no such field or a
    // null value. An error is reported, but the form remains usable.
    try {
        const Recordset row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT closeddate, daystoclose, lastupdated, userid FROM glinfo"));
        if (!row.eof() && row.hasField(u"daystoclose") && !row.isNull(u"daystoclose")) {
            txtDaysToClose->setText(QString::number(row.toInt(u"daystoclose")));
            lblChangeInfo->setText(QStringLiteral("Last Updated By : ") + row.text(u"userid") +
                                   QStringLiteral("         Date : ") +
                                   shownTime(row, u"lastupdated"));
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The box is rewritten with what will be saved: "12abc" becomes 12, while an empty box and "-5"
// both become 0.
void mm_CloseSystem::txtDaysToClose_LostFocus() {
    const qint64 days = nextno::numericValue(txtDaysToClose->text());
    txtDaysToClose->setText(QString::number(days < 0 ? 0 : days));
}

// Builds the one-row carrier for btnSave_Click(), with the two fields it fills. On failure the
// message has already been shown, so the caller only has to stop at false.
bool mm_CloseSystem::mf_CreateNewField(Recordset& rs) {
    try {
        rs = Recordset::inMemory({{QStringLiteral("daystoclose"), FieldType::Double, 0},
                                  {QStringLiteral("userid"), FieldType::Text, 10}});
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void mm_CloseSystem::btnSave_Click() {
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    try {
        // Called directly so that the box is cleaned even if Save is triggered while it still has
        // the focus. The value read below is therefore not negative and matches what the user
        // sees.
        txtDaysToClose_LostFocus();
        rs.addNew();
        rs.setValue(u"daystoclose", double(nextno::numericValue(txtDaysToClose->text())));
        rs.setValue(u"userid", desk::gUserId);
        // Completes the new row; the recordset goes to the server only after this.
        rs.update();
        // An empty answer means success; other text is the server's own message and is shown
        // unchanged.
        const QString answer = desk::gServer->Update_DaysToClose(rs);
        // The change label shows who saved before, until the form is opened again.
        Dialogs::message(
            answer.isEmpty() ? QStringLiteral("System Transaction Date Closing saved successfully.")
                             : answer,
            Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void mm_CloseSystem::btnExit_Click() {
    close();
}
