/*
 * Builds the update window and starts an update when its button is clicked. The click looks up the
 * program folder's veskacc.ini, puts the database name from it into a copy of the settings, hands
 * that copy to ProgramUpdate::run and shows the outcome in dialogs. The window stays open after a
 * run, so an update that was refused can be tried again once its cause is gone.
 */
#include "utilities/patchrun/Form1.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using WindowPlacement::pixels;

namespace {
const QString kTitle = QStringLiteral(" Quillory Update Utility");

QFont sansSerif(double points) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}
}  // namespace

Form1::Form1(ProgramUpdate::Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);
    setFixedSize(pixels(5295, 1995));
    // The label and both buttons are children of this window, so Qt deletes them with it and no
    // member has to keep them.
    auto* label = new QLabel(
        QStringLiteral(" Please Close Quillory Program    before Start Updating .."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(pixels(150), pixels(120), pixels(5055), pixels(1035));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #ff0000;"));
    label->setFont(sansSerif(13.5));
    auto* update = new QPushButton(QStringLiteral("Click here to start &Updating"), this);
    update->setObjectName(QStringLiteral("Command1"));
    update->setGeometry(pixels(150), pixels(1290), pixels(3885), pixels(555));
    update->setFont(sansSerif(12));
    update->setStyleSheet(QStringLiteral("background-color: #ffe0c0;"));
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Command2"));
    exit->setGeometry(pixels(4110), pixels(1290), pixels(1095), pixels(555));
    exit->setFont(sansSerif(12));
    connect(update, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    WindowPlacement::centreWhenShown(this);
}

void Form1::Command1_Click() {
    QString folder = m_settings.programFolder;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QString config = resolveCaseInsensitive(folder, QStringLiteral("veskacc.ini"));
    if (!QFileInfo(config).isFile()) {
        Dialogs::message(QStringLiteral("Quillory has to be setup first!"), kTitle, MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        // Without the configuration there is no database name to find the update folder by, so the
        // window closes instead of waiting for another click.
        close();
        return;
    }
    ProgramUpdate::Settings settings = m_settings;
    // The run looks for the update folder beside this database: "/srv/data/x.tdb" leads to
    // "/srv/data/tovanupd". It refuses an empty or relative name.
    settings.dbName = IniFile::read(config, QStringLiteral("Access"), QStringLiteral("DBName"));
    ProgramUpdate::Outcome outcome;
    {
        // The inner block destroys busy before the dialogs below open.
        BusyCursor busy;
        outcome = ProgramUpdate::run(settings);
    }
    // The list can be filled even when the update aborted later, so it is shown whatever the
    // outcome, ahead of the result.
    if (!outcome.ignored.isEmpty())
        Dialogs::message(QStringLiteral("These files of the update folder are not in the "
                                        "update's list and were left alone: ") +
                             outcome.ignored.join(QStringLiteral(", ")),
                         kTitle, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
    Dialogs::message(outcome.message, kTitle, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
}
