#include "base/ReadOnlyImage.h"

#include <link.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace {

struct Range {
    std::uintptr_t begin, end;
};

// The loaded images' segments that are mapped without write access, in address order.
std::vector<Range> readOnlySegments() {
    std::vector<Range> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            auto& r = *static_cast<std::vector<Range>*>(out);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type != PT_LOAD || (h.p_flags & PF_W) || h.p_memsz == 0)
                    continue;
                const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
                r.push_back({begin, begin + h.p_memsz});
            }
            return 0;
        },
        &ranges);
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
    return ranges;
}

}  // namespace

bool liesInReadOnlyImage(const void* p, std::size_t bytes) {
    // Never destroyed: asked by record sets to the process's very end, after main too (a
    // connection a static object closes).
    static const std::vector<Range>& ranges = *new std::vector<Range>(readOnlySegments());
    // The names a caller asks for mostly lie in one image: the segment found last is tried
    // first. Segments do not overlap, so the one that holds p is the last that begins at or
    // before it.
    static std::atomic<const Range*> last{nullptr};
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const Range* r = last.load(std::memory_order_relaxed);
    if (!r || at < r->begin || at >= r->end) {
        auto it = std::upper_bound(ranges.begin(), ranges.end(), at,
                                   [](std::uintptr_t a, const Range& x) { return a < x.begin; });
        if (it == ranges.begin())
            return false;
        r = &*--it;
        if (at >= r->end)
            return false;
        last.store(r, std::memory_order_relaxed);
    }
    return bytes <= r->end - at;
}
