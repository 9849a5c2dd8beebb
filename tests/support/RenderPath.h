#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// Where a test saves the pictures of the windows and pages it renders: the folder
// LEDGER_RENDER_DIR names when it is set, for a look, else a folder of this test run that goes
// away with it, so that runs side by side never write over each other's files.
inline QString renderDir() {
    static QTemporaryDir scratch;
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", scratch.path());
    QDir().mkpath(dir);
    return dir;
}

inline QString renderPath(const QString& name) {
    return renderDir() + "/" + name;
}
