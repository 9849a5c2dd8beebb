#pragma once

#include <QTemporaryFile>
#include <QtGlobal>
#include <list>
#include <memory>
#include <vector>

#include "ui/page/Document.h"

namespace page {

// Where the finished pages of a long document are set aside: their operations written one after
// the other into a temporary file in a compact form, read back when a page is shown, printed or
// read, a few pages at a time. The file only grows: a copy of the document shares it, and a page
// drawn over later (an overlay) adds what was drawn as another part of its own.
//
// The pages are read back on the thread that draws them; the file is not shared between threads.
class PageFile {
public:
    // Null when no temporary file can be made: the pages then stay in memory.
    static std::shared_ptr<PageFile> create();
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Writes the operations as one part; its place in the file, or -1 when the file cannot be
    // written (they then stay where they are).
    qint64 write(const std::vector<Op>& ops);
    // The page with the parts set aside read back in front of the operations it holds. Stays
    // valid until a few other pages have been read.
    const Page& assembled(const Page& page) const;

private:
    PageFile() = default;
    void read(qint64 at, std::vector<Op>& into) const;
    quint16 fontIndex(const Font& font);

    mutable QTemporaryFile m_file;
    qint64 m_end = 0;
    std::vector<Font> m_fonts;  // the fonts the parts name by number
    std::vector<char> m_buffer;
    struct Cached {
        qint64 key = -1;  // the page's last part: each part belongs to one page
        Page page;
    };
    mutable std::list<Cached> m_cache;  // the pages read last, the latest first
    mutable Page m_scratch;             // a page that holds operations besides its parts
};

}  // namespace page
