#pragma once

#include <QString>

class QWidget;

// A saved document leads to the entry forms that follow it (a deposit or credit to apply, a
// payment): each is opened by name after its busy check and shown modal over the document.
// The sales and purchase document forms hand off this way.
namespace followup {

// A fresh instance of the entry named screen, not shown, ready to be preset and run: an open
// one whose busyButton is disabled (it is in ADD or EDIT mode) says busyText and gives nullptr;
// an open one otherwise is closed first. nullptr too when the screen cannot open (its right,
// or not on this desktop).
QWidget* open(const QString& screen, const QString& busyButton, const QString& busyText,
              QWidget* owner);

// Shows the entry modal over the whole program from its first show, in the context linkTopic,
// and waits while it is on the screen; true when it saved there (gDialogOK, with its answer in
// gDialogText). An entry left hidden, or after a failure, is deleted.
bool run(QWidget* entry, const QString& linkTopic);

}  // namespace followup
