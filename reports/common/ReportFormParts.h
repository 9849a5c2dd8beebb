#pragma once

#include <QString>

class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace report {

// The row of a report title frame: "Title :" and the title box, at most 80 characters, with the
// default title; the box is returned.
QLineEdit* addTitleRow(QGroupBox* frame, const QString& defaultTitle,
                       const QString& boxName = QStringLiteral("Text2"));

// Print and Print Preview (btnprint, btnpreview) appended to the row: neither is the default
// button, each at least 1455 x 375 twips.
void addPrintButtons(QWidget* form, QHBoxLayout* row, QPushButton*& print, QPushButton*& preview);

}  // namespace report
