#pragma once

#include <QString>

// The programs name their files and folders in varying letter case ("veskacc.ini" and
// "veskacc.INI", "Reports" and "reports"), as a case-blind file system allowed. Returns the path
// of the existing entry of folder whose name equals fileName without regard to case (an exact
// match wins, then the first in name order), else folder + "/" + fileName. fileName may be a
// relative path of several "/"-separated names; each is resolved in turn, and from the first
// one that does not exist the rest is appended as given. In a folder this user may enter but
// not list, the entry is looked for under the name's usual spellings (all small or all capital
// letters, the stem and the extension each small, capital or as given, the stem capitalised),
// which the system's own files have.
QString resolveCaseInsensitive(const QString& folder, const QString& fileName);
