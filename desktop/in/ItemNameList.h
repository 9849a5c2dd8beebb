#pragma once

#include <QString>
#include <vector>

class clsServer;

// The item numbers and descriptions an entry form searches while an item is typed, read once
// when the form opens and kept, sorted by number without regard to case, for the form's life.
class ItemNameList {
public:
    struct Entry {
        QString uid, uname;
    };

    // Reads every item row; false (and an empty list) when the query fails.
    bool load(clsServer& server);
    void clear() { m_entries.clear(); }

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const Entry& at(int i) const { return m_entries.at(size_t(i)); }
    // The first entry whose number is at or after the text, without regard to case; size()
    // when none is.
    int lowerBound(const QString& uid) const;

private:
    std::vector<Entry> m_entries;
};
