/*
 * Shows a screen and hands it a record by calling its showscreen by name, so this code needs no
 * knowledge of the screen's class.
 */
#include "desktop/DrillDown.h"

#include <QMetaObject>
#include <QPushButton>

#include "common/Module1.h"
#include "desktop/Screens.h"

namespace desk {

QWidget* openDetail(const QString& screen, const QString& key, QWidget* owner) {
    QWidget* shown = showScreen(screen, owner, {}, true);
    if (!shown)
        return nullptr;
    const auto* exit = shown->findChild<QPushButton*>(QStringLiteral("btnExit"));
    // A screen without a btnExit counts as busy too.
    if (!exit || !exit->isEnabled()) {
        Module1::showErrorMessage(5);
        return shown;
    }
    QMetaObject::invokeMethod(shown, "showscreen", Qt::DirectConnection, Q_ARG(QString, key));
    return shown;
}

}  // namespace desk
