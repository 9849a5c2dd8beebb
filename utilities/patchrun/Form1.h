#pragma once

#include <QWidget>

#include "utilities/patchrun/ProgramUpdate.h"

class QLabel;
class QPushButton;

// The update program's window: the request to close the system first, the update button and
// the exit button.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // settings.dbName is read from the program folder's veskacc.ini at each update.
    explicit Form1(ProgramUpdate::Settings settings, QWidget* parent = nullptr);

public slots:
    void Command1_Click();

private:
    ProgramUpdate::Settings m_settings;
};
