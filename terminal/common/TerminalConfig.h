#pragma once

#include <QString>
#include <optional>

// What the terminal programs read of the workstation's configuration: veskacc.ini in the folder
// above the admodule folder that holds their own program folder, section Access.
struct TerminalConfig {
    QString path;        // veskacc.ini as found
    QString dbName;      // DBName
    QString dbNameShow;  // DBNameShow
    QString dbType;      // DBType as written

    // The folder above admodule: the installation's folder.
    QString installationFolder() const;
    // Trade-show mode: DBNameShow is not empty and names an existing file.
    bool tradeShow() const;
    // The server database: DBType reads as the number 1.
    bool serverDatabase() const;
    // The database file of the mode: DBNameShow in trade-show mode, else DBName.
    QString databasePath(bool tradeShowMode) const;

    // veskacc.ini for a program folder: the folder above the first path component named
    // "admodule" (without regard to case), the file found there without regard to case. nullopt
    // when the path has no admodule component.
    static std::optional<QString> configPathFor(const QString& programFolder);
    // The configuration as read from path (missing keys read as empty text).
    static TerminalConfig read(const QString& path);
    // The message of a program folder without admodule: the file that cannot be found.
    static QString missingConfigMessage(const QString& programFolder);
};
