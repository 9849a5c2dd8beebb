#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Programs copied out of the stage into a test's own program folder (into its Reports folder,
// or admodule/<name>) load the program folder's modules from their own program folder, as in
// the install tree: this puts the stage's modules there, as links to the staged ones. False
// when one could not be made.
inline bool linkStagedLibraries(const QString& programFolder,
                                const QString& stage = qEnvironmentVariable("LEDGER_STAGE_DIR")) {
    if (stage.isEmpty())
        return false;
    bool ok = true;
    const QDir staged(stage);
    for (const QString& name : staged.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        const QString link = programFolder + u'/' + name;
        if (!QFileInfo(link).isSymLink() && !QFileInfo::exists(link))
            ok = QFile::link(staged.filePath(name), link) && ok;
    }
    return ok;
}
