/*
 * Adds the title row and the print buttons that report forms have in common, leaving their
 * placement to the caller's frame and row.
 */
#include "reports/common/ReportFormParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/WindowPlacement.h"

namespace report {

QLineEdit* addTitleRow(QGroupBox* frame, const QString& defaultTitle, const QString& boxName) {
    // The layout is installed on the frame itself, so the frame must not have one yet.
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("Title :"), frame));
    auto* box = new QLineEdit(defaultTitle, frame);
    box->setObjectName(boxName);
    // A default title longer than 80 characters is cut here.
    box->setMaxLength(80);
    row->addWidget(box, 1);
    return box;
}

// Both pointers are overwritten; the form, as parent, owns the buttons.
void addPrintButtons(QWidget* form, QHBoxLayout* row, QPushButton*& print, QPushButton*& preview) {
    using WindowPlacement::pixels;
    print = new QPushButton(QStringLiteral("&Print"), form);
    print->setObjectName(QStringLiteral("btnprint"));
    preview = new QPushButton(QStringLiteral("Print Pre&view"), form);
    preview->setObjectName(QStringLiteral("btnpreview"));
    for (QPushButton* b : {print, preview}) {
        b->setAutoDefault(false);
        b->setMinimumSize(pixels(1455), pixels(375));
        row->addWidget(b);
    }
}

}  // namespace report
