#include "common/mm_frmcal.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "common/Module1.h"

namespace {

// Positions are given in twips, 15 to a pixel at the screens' design resolution.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

mm_frmcal::mm_frmcal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_frmcal"));
    setWindowTitle(QStringLiteral("Calendar"));
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the month view, which confirms on it itself.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar);
    layout->addLayout(buttons);

    // Enter in the month view and a double-click on a day both come as activated; a
    // double-click on the month title or the day names does not.
    connect(calendar, &QCalendarWidget::activated, this, &mm_frmcal::btnOK_Click);
    connect(btnOK, &QPushButton::clicked, this, &mm_frmcal::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_frmcal::btnCancel_Click);
    Form_Load();
}

void mm_frmcal::getCntr(QLineEdit* argControl, double argPosX, double argPosY) {
    m_target = argControl;
    m_posX = argPosX;
    m_posY = argPosY;
    Form_Load();
}

void mm_frmcal::Form_Load() {
    adjustSize();
    if (m_posX != 0 || m_posY != 0)
        move(int(m_posX / kTwipsPerPixel), int(m_posY / kTwipsPerPixel));
    else
        Module1::centerForm(this);
    const QDate shown = m_target ? Dates::parseMdy(m_target->text()) : QDate();
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
}

void mm_frmcal::btnOK_Click() {
    const QString text = Module1::formatDateText(calendar->selectedDate());
    if (!m_target || text.isEmpty()) {
        Module1::showErrorMessage(1, QStringLiteral("There is no date box to fill."));
        reject();
        return;
    }
    const QString before = m_target->text();
    m_target->setText(text);
    if (m_target->text() != text) {
        // The box refuses ten characters (a shorter length or mask): it keeps its text.
        m_target->setText(before);
        Module1::showErrorMessage(
            1, QStringLiteral("The date box does not take the date %1.").arg(text));
        reject();
        return;
    }
    accept();
}

void mm_frmcal::btnCancel_Click() {
    reject();
}
