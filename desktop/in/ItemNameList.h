#pragma once

#include <QString>
#include <vector>

class clsServer;

// The item numbers and descriptions of the company read whole and kept in memory, sorted by
// number without regard to case: the searches of the entry forms' type-ahead as they answer on
// that list. The forms themselves seek the item table's indexes at each key (server/Finders.h),
// which answer alike; the list stays as the measure of those answers (tests, benchmarks).
class ItemNameList {
public:
    struct Entry {
        QString uid, uname;
    };

    // Reads every item row; false (and an empty list) when the query fails.
    bool load(clsServer& server);
    // The list of these entries, as load() keeps them (tests and callers without a server).
    void setEntries(std::vector<Entry> entries);
    void clear();

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const Entry& at(int i) const { return m_entries.at(size_t(i)); }
    // The first entry whose number is at or after the text, without regard to case; size()
    // when none is.
    int lowerBound(const QString& uid) const;

    // The first entry whose number begins with the text, without regard to case; -1 when none.
    int firstByNumber(const QString& prefix) const;
    // The first entry in number order whose description begins with the text, without regard
    // to case; -1 when none.
    int firstByName(const QString& prefix) const;
    // Stepping from the text: the entry before the first whose number begins with it (up), or
    // the first after it whose number is greater (down); -1 when no number begins with the
    // text or there is no entry that way.
    int step(const QString& from, bool up) const;

private:
    void indexNames();

    std::vector<Entry> m_entries;
    // The entries' positions in description order, and the smallest position of every range
    // of them (a tree of minima over that order), so that a description search answers in
    // logarithmic time.
    std::vector<int> m_byName;
    std::vector<int> m_minTree;
};
