#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <initializer_list>

// The command row of the setup and options forms: named buttons at least 1400 twips wide, on
// the right; a lead widget (a note) takes the room before them, else the room stays empty.
namespace setupform {

QPushButton* commandButton(const QString& name, const QString& text);
QHBoxLayout* commandRow(std::initializer_list<QPushButton*> buttons, QWidget* lead = nullptr);

}  // namespace setupform
