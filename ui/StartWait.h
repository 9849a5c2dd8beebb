#pragma once

#include <QString>

class QWidget;

// The box a program's start shows while it waits for an update of its program folder
// (ProgramStart::begin): the text it is told, without buttons, until the wait is over.
namespace StartWait {

// Shows text in the box (made at the first text), or closes the box on an empty text.
void show(const QString& text);

// The box while it is shown; null otherwise.
QWidget* box();

}  // namespace StartWait
