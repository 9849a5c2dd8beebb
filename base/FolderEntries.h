#pragma once

#include <QString>
#include <functional>

// The entries of a folder read straight from it, without the per-entry file records a directory
// listing gathers: each name ("." and ".." left out) with the open folder's descriptor, for
// fstatat() and faccessat() where one look at an entry is needed. False when the folder cannot
// be opened (errno then says why). The names come in the folder's own order.
bool forEachFolderEntry(const QString& folder,
                        const std::function<void(int folderFd, const char* name)>& visit);
