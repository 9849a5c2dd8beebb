#pragma once

#include <QString>
#include <cstddef>
#include <utility>

// A block of characters of the kind a QString holds, shared by the texts handed out of it, each
// a QString of some of its characters. A text handed out takes one of the references counted
// ahead in the block, so that handing it out writes nothing that other processors must see at
// once (an atomic increment for each text read cost more than building its value); those not
// taken are given back when the block is let go. A text handed out stays valid as long as it
// is kept, whatever becomes of the block's holder; the block is written again only while no
// text of it is kept.
class SharedTextBlock {
public:
    SharedTextBlock() = default;
    SharedTextBlock(SharedTextBlock&& other) noexcept
        : m_block(std::exchange(other.m_block, {})),
          m_units(std::exchange(other.m_units, 0)),
          m_ahead(std::exchange(other.m_ahead, 0)) {}
    SharedTextBlock(const SharedTextBlock&) = delete;
    SharedTextBlock& operator=(const SharedTextBlock&) = delete;
    SharedTextBlock& operator=(SharedTextBlock&&) = delete;
    ~SharedTextBlock() { release(); }

    // Whether the block holds units or more and no text of it is kept: it may be written over.
    bool writable(std::size_t units) const {
        return m_block.d && m_units >= units && m_block.d->ref_.loadAcquire() == 1 + m_ahead;
    }
    // A new block of units, the last one let go of (it lives on while a text of it is kept).
    void renew(std::size_t units) {
        release();
        QString block(qsizetype(units), Qt::Uninitialized);
        m_block = std::move(block.data_ptr());
        m_units = units;
    }
    char16_t* units() const { return m_block.ptr; }
    std::size_t size() const { return m_units; }

    // The size characters from at on as the characters of a text sharing the block.
    __attribute__((always_inline)) QString::DataPointer text(std::size_t at, qsizetype size) {
        if (m_ahead == 0)
            countAhead();
        --m_ahead;
        return QString::DataPointer(m_block.d, m_block.ptr + at, size);
    }

private:
    static constexpr int kAhead = 1024;
    void countAhead() {
        m_block.d->ref_.fetchAndAddRelaxed(kAhead);
        m_ahead = kAhead;
    }
    void release() {
        if (m_block.d && m_ahead > 0)
            m_block.d->ref_.fetchAndSubRelaxed(m_ahead);
        m_ahead = 0;
        m_block = QString::DataPointer();
        m_units = 0;
    }

    QString::DataPointer m_block;
    std::size_t m_units = 0;
    int m_ahead = 0;  // references counted in the block that no text has taken yet
};
