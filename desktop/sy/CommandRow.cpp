/*
 * Makes push buttons without a parent and lays them out in list order behind a stretching lead or
 * gap; the caller puts the row into a form's layout, whose widget then owns the buttons.
 */
#include "desktop/sy/CommandRow.h"

#include "ui/WindowPlacement.h"

namespace setupform {

QPushButton* commandButton(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(WindowPlacement::pixels(1400));
    return b;
}

QHBoxLayout* commandRow(std::initializer_list<QPushButton*> buttons, QWidget* lead) {
    auto* row = new QHBoxLayout;
    if (lead)
        row->addWidget(lead, 1);
    else
        row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

}  // namespace setupform
