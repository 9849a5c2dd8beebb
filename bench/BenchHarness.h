#pragma once

// What every benchmark program does around its measurement: the count arguments and options,
// the clock, rounds of one measurement (best, median), the library and the other side taking
// turns, the checks that the work was done, and the printed comparison of the library with the
// same work done another way, last.

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The i-th count argument (options such as --memory left out) as a number, or the fallback
// when it is not given.
inline int argument(int argc, char** argv, int i, int fallback) {
    int position = 0;
    for (int a = 1; a < argc; ++a) {
        if (std::strncmp(argv[a], "--", 2) == 0)
            continue;
        if (++position == i)
            return std::atoi(argv[a]);
    }
    return fallback;
}

// The command line: counts by position, and --memory, which puts the benchmark's database in a
// memory-backed folder, where a commit's sync costs nothing and only the code remains.
class Options {
public:
    Options(int argc, char** argv) : argc_(argc), argv_(argv) {
        for (int a = 1; a < argc; ++a) {
            if (std::strcmp(argv[a], "--memory") == 0) {
                memory_ = true;
            } else if (std::strncmp(argv[a], "--", 2) == 0) {
                std::fprintf(stderr, "unknown option %s (known: --memory)\n", argv[a]);
                std::exit(2);
            }
        }
        std::printf("database folder: %s\n",
                    memory_ ? "/dev/shm (memory-backed)" : "the temporary folder (disk)");
    }
    int count(int i, int fallback) const { return argument(argc_, argv_, i, fallback); }
    bool memory() const { return memory_; }

private:
    int argc_;
    char** argv_;
    bool memory_ = false;
};

// A folder of its own for the benchmark's files, in /dev/shm under --memory, removed with the
// object.
class ScratchFolder {
public:
    explicit ScratchFolder(bool memory = false)
        : dir_(memory ? QStringLiteral("/dev/shm/ledgerbench-XXXXXX")
                      : QDir::temp().filePath(QStringLiteral("ledgerbench-XXXXXX"))) {
        if (!dir_.isValid()) {
            std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(dir_.errorString()));
            std::exit(2);
        }
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

inline double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

// The seconds one call of f takes.
template <typename F>
double timed(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return seconds(t);
}

// The seconds n postings take; post(i) answers as the server does, empty when it posted. The
// first refusal is printed as "<what>: <answer>" and gives no time: a benchmark of postings
// that did not post measures nothing.
template <typename Post>
std::optional<double> timePostings(int n, const char* what, Post&& post) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        const QString answer = post(i);
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", what, qPrintable(answer));
            return std::nullopt;
        }
    }
    return seconds(t);
}

// The same for the postings begin to end - 1, post(i) called with each.
template <typename Post>
std::optional<double> timePostings(int begin, int end, const char* what, Post&& post) {
    return timePostings(end - begin, what, [&](int i) { return post(begin + i); });
}

// The seconds the postings begin to end - 1 take when each one's record sets are made just
// before it: make(i) builds them, untimed, and post(i, made) posts them and answers as the server
// does. Only one document is held at a time, however many are posted, and only the postings are
// measured, as timePostings measures them; the first refusal is printed as there.
template <typename Make, typename Post>
std::optional<double> timeMadePostings(int begin, int end, const char* what, Make&& make,
                                       Post&& post) {
    qint64 ns = 0;
    QElapsedTimer t;
    for (int i = begin; i < end; ++i) {
        const auto made = make(i);
        t.start();
        const QString answer = post(i, made);
        ns += t.nsecsElapsed();
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", what, qPrintable(answer));
            return std::nullopt;
        }
    }
    return double(ns) / 1e9;
}

// The two sides of a comparison: the library, and the same work done another way.
enum class Side { Library, Raw };

// How many blocks (rounds) each side runs when they take turns, the fewest any benchmark of
// postings takes: with fewer, one checkpoint of the database or one slow stretch of the disk
// falls on one side alone and decides the ratio.
constexpr int kBlocks = 12;
// The same for postings, many short pieces each: in blocks this small a machine whose speed
// drifts during the run (another program at work, the processor's clock) meets both sides alike.
constexpr int kPostingBlocks = 16;

struct Turns {
    double library = 0;
    double raw = 0;
};

// n pieces of work (0 to n - 1) in blocks, the library and the raw side taking turns (library,
// raw, library, raw, ...) in one database, so that both meet tables of the same size; each
// side's time is the sum of its blocks. block(side, begin, end) does the pieces begin to end - 1
// and answers the seconds they took, or nothing when they failed, which ends the run. Each side
// does every piece once, so it needs its own rows for them (other invoices, items, numbers).
template <typename Block>
std::optional<Turns> takeTurns(int n, Block&& block, int blocks = kBlocks) {
    blocks = std::max(1, std::min(blocks, n));
    Turns sum;
    for (int b = 0; b < blocks; ++b) {
        const int begin = int((long long)n * b / blocks);
        const int end = int((long long)n * (b + 1) / blocks);
        for (Side side : {Side::Library, Side::Raw}) {
            const std::optional<double> s = block(side, begin, end);
            if (!s)
                return std::nullopt;
            (side == Side::Library ? sum.library : sum.raw) += *s;
        }
    }
    return sum;
}

// The seconds each(i) takes for the pieces begin to end - 1, one after the other.
template <typename Each>
double timedEach(int begin, int end, Each&& each) {
    return timed([&] {
        for (int i = begin; i < end; ++i)
            each(i);
    });
}

// samples rounds of the same read on each side, the sides taking turns round by round after one
// warm-up run of each; each side's seconds summed. For work that only reads, so that both sides
// may repeat it.
template <typename Library, typename Raw>
Turns warmTurns(int samples, Library&& library, Raw&& raw) {
    library();
    raw();
    const std::optional<Turns> t = takeTurns(
        samples,
        [&](Side side, int begin, int end) -> std::optional<double> {
            return timed([&] {
                for (int i = begin; i < end; ++i)
                    side == Side::Library ? library() : raw();
            });
        },
        samples);
    return *t;
}

// samples rounds of each side as warmTurns takes them, or more for a pass of a few milliseconds:
// enough that each side runs for some seconds in all (at most 500 rounds), so that one
// preemption of a shared machine falling on one side of a short pass does not decide its ratio.
// rounds says how many were taken.
template <typename Library, typename Raw>
Turns enoughTurns(int samples, int& rounds, Library&& library, Raw&& raw, double seconds = 0.05) {
    const double once = timed(library);
    rounds = std::max(samples, int(std::min(500.0, std::ceil(seconds / std::max(once, 1e-5)))));
    return warmTurns(rounds, library, raw);
}

// n postings in turns: the library side posts post(i) for each piece, as timePostings does (what
// names a refusal), the raw side's rawBlock(begin, end) does the pieces begin to end - 1 and
// answers the seconds they took.
template <typename Post, typename RawBlock>
std::optional<Turns> takePostingTurns(int n, const char* what, Post&& post, RawBlock&& rawBlock,
                                      int blocks = kPostingBlocks) {
    return takeTurns(
        n,
        [&](Side side, int begin, int end) -> std::optional<double> {
            if (side == Side::Library)
                return timePostings(begin, end, what, post);
            return rawBlock(begin, end);
        },
        blocks);
}

// The same with the library's documents made one at a time, as timeMadePostings makes them.
template <typename Make, typename Post, typename RawBlock>
std::optional<Turns> takeMadePostingTurns(int n, const char* what, Make&& make, Post&& post,
                                          RawBlock&& rawBlock, int blocks = kPostingBlocks) {
    return takeTurns(
        n,
        [&](Side side, int begin, int end) -> std::optional<double> {
            if (side == Side::Library)
                return timeMadePostings(begin, end, what, make, post);
            return rawBlock(begin, end);
        },
        blocks);
}

// Blocks of postings in turns that draw their numbers from one source both sides share
// (SharedSource): numbers.use(side) before each block sets where the counter stands,
// numbers.keep(side) after it reads it back and keeps the block as the side's (neither is
// timed). libraryBlock(begin, end) and rawBlock(begin, end) answer a block's seconds.
template <typename Numbers, typename LibraryBlock, typename RawBlock>
std::optional<Turns> takeNumberedTurns(int n, Numbers& numbers, LibraryBlock&& libraryBlock,
                                       RawBlock&& rawBlock) {
    return takeTurns(
        n,
        [&](Side side, int begin, int end) -> std::optional<double> {
            numbers.use(side);
            const std::optional<double> t =
                side == Side::Library ? libraryBlock(begin, end) : rawBlock(begin, end);
            numbers.keep(side);
            return t;
        },
        kPostingBlocks);
}

// takePostingTurns for postings that draw their numbers from one source both sides share.
template <typename Numbers, typename Post, typename RawBlock>
std::optional<Turns> takePostingTurns(int n, Numbers& numbers, const char* what, Post&& post,
                                      RawBlock&& rawBlock) {
    return takeNumberedTurns(
        n, numbers, [&](int begin, int end) { return timePostings(begin, end, what, post); },
        rawBlock);
}

// The same with the library's documents made one at a time, as timeMadePostings makes them.
template <typename Numbers, typename Make, typename Post, typename RawBlock>
std::optional<Turns> takeMadePostingTurns(int n, Numbers& numbers, const char* what, Make&& make,
                                          Post&& post, RawBlock&& rawBlock) {
    return takeNumberedTurns(
        n, numbers,
        [&](int begin, int end) { return timeMadePostings(begin, end, what, make, post); },
        rawBlock);
}

// rounds of one large piece of work each, the sides taking turns round by round, drawing from one
// number source (numbers as above, set before and read back after each round). round(side, r)
// does round r, timing only the work, and answers its seconds, or nothing when it failed, which
// ends the run; each side's time is the sum of its rounds.
template <typename Numbers, typename Round>
std::optional<Turns> takeRounds(int rounds, Numbers& numbers, Round&& round) {
    return takeTurns(
        rounds,
        [&](Side side, int begin, int end) -> std::optional<double> {
            double t = 0;
            for (int r = begin; r < end; ++r) {
                numbers.use(side);
                const std::optional<double> one = round(side, r);
                numbers.keep(side);
                if (!one)
                    return std::nullopt;
                t += *one;
            }
            return t;
        },
        rounds);
}

// n samples on each of two sides (0 and 1: a large company and a tenth of it, say) in blocks,
// the sides taking turns (0, 1, 0, 1, ...), so that a machine getting busier or quieter meets
// both alike; block(side, begin, end) runs that side's samples begin to end - 1.
template <typename Block>
void alternate(int n, int blocks, Block&& block) {
    blocks = std::max(1, std::min(blocks, n));
    for (int b = 0; b < blocks; ++b) {
        const int begin = int((long long)n * b / blocks);
        const int end = int((long long)n * (b + 1) / blocks);
        for (int side = 0; side < 2; ++side)
            block(side, begin, end);
    }
}

// The two sides' objects for one slot the code under test reads (a global server, say), both
// kept open: use(side) puts that side's object in the slot and keeps the other's beside it.
// Both are released with this object.
template <typename Ptr>
class SideSlot {
public:
    SideSlot(Ptr& slot, Ptr first, Ptr second) : slot_(slot), parked_(std::move(second)) {
        slot_ = std::move(first);
    }
    ~SideSlot() {
        slot_ = nullptr;
        parked_ = nullptr;
    }
    SideSlot(const SideSlot&) = delete;
    SideSlot& operator=(const SideSlot&) = delete;

    void use(int side) {
        if (side != current_)
            std::swap(slot_, parked_);
        current_ = side;
    }

private:
    Ptr& slot_;
    Ptr parked_;
    int current_ = 0;
};

inline const char* sideName(Side side) {
    return side == Side::Library ? "library" : "raw";
}

// The figures of repeated runs of one measurement.
class Samples {
public:
    void add(double value) {
        values_.push_back(value);
        sorted_ = false;
    }
    std::size_t size() const { return values_.size(); }
    double best() { return sorted().front(); }
    double worst() { return sorted().back(); }
    double median() { return sorted()[values_.size() / 2]; }
    double p99() { return sorted()[std::min(values_.size() - 1, values_.size() * 99 / 100)]; }
    double mean() const {
        double sum = 0;
        for (double v : values_)
            sum += v;
        return sum / double(values_.size());
    }

private:
    const std::vector<double>& sorted() {
        if (!sorted_)
            std::sort(values_.begin(), values_.end());
        sorted_ = true;
        return values_;
    }

    std::vector<double> values_;
    bool sorted_ = true;
};

// The best of runs calls of f, in seconds.
template <typename F>
double bestSeconds(int runs, F&& f) {
    Samples s;
    for (int i = 0; i < runs; ++i)
        s.add(timed(f));
    return s.best();
}

// "mean … median … p99 … max …" of samples in milliseconds.
inline std::string spread(Samples& ms) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "mean %7.3f ms  median %7.3f ms  p99 %7.3f ms  max %7.3f ms",
                  ms.mean(), ms.median(), ms.p99(), ms.worst());
    return buf;
}

[[gnu::format(printf, 1, 2)]] inline std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out(std::size_t(std::max(size, 0)), '\0');
    std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

// One comparison line: "<what> library <ours>   raw SQLite <raw>   ratio <ratio>x", the ratio
// being how many times the raw side's time the library took; with a limit (above 0), followed by
// "limit <limit>x ok" or "limit <limit>x FAILED".
inline void printComparison(const std::string& what, const std::string& ours,
                            const std::string& raw, double ratio, const char* ourName = "library",
                            const char* rawName = "raw SQLite", double limit = 0) {
    std::printf("%s %s %s   %s %s   ratio %.2fx", what.c_str(), ourName, ours.c_str(), rawName,
                raw.c_str(), ratio);
    if (limit > 0)
        std::printf("   limit %.2fx %s", limit, ratio <= limit ? "ok" : "FAILED");
    std::printf("\n");
}

// The line for n things done on each side, as things per second.
inline void printRates(const std::string& what, int n, double ours, double raw, const char* unit,
                       int width = 8, const char* ourName = "library") {
    const auto rate = [&](double s) { return format("%*.0f %s/s", width, n / s, unit); };
    printComparison(what, rate(ours), rate(raw), ours / raw, ourName);
}

// What a benchmark found: its checks that the work was done, printed as they are made ("check
// <what> ok" or "check <what> FAILED ..."), and its comparisons, kept for the end, so that the
// ratios come last; within(limit) after a comparison makes its ratio a check too. finish() prints
// them and answers the program's exit code: 1 when a check failed or a ratio is over its limit.
class Report {
public:
    bool check(const std::string& what, bool ok, const std::string& detail = {}) {
        ++checks_;
        if (!ok)
            ++failed_;
        std::printf("check %s %s%s%s\n", what.c_str(), ok ? "ok" : "FAILED",
                    detail.empty() ? "" : ": ", detail.c_str());
        return ok;
    }
    // A count that must be exactly the expected one.
    bool equal(const std::string& what, long long actual, long long expected) {
        return check(
            what, actual == expected,
            actual == expected ? std::string() : format("%lld, expected %lld", actual, expected));
    }
    // An amount that must be the expected one, to a millionth of it.
    bool near(const std::string& what, double actual, double expected) {
        const bool ok = std::fabs(actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected));
        return check(what, ok,
                     ok ? std::string() : format("%.6f, expected %.6f", actual, expected));
    }

    void comparison(const std::string& what, const std::string& ours, const std::string& raw,
                    double ratio, const char* ourName = "library",
                    const char* rawName = "raw SQLite") {
        lines_.push_back({what, ours, raw, ratio, ourName, rawName, 0});
    }
    // The most a ratio of the last comparison may be: the pass/fail check of a speed, always a
    // ratio against a reference measured in the same run, never a time.
    Report& within(double limit) {
        if (!lines_.empty())
            lines_.back().limit = limit;
        return *this;
    }
    void rates(const std::string& what, int n, double ours, double raw, const char* unit,
               int width = 8, const char* ourName = "library") {
        const auto rate = [&](double s) { return format("%*.0f %s/s", width, n / s, unit); };
        comparison(what, rate(ours), rate(raw), ours / raw, ourName);
    }
    void rates(const std::string& what, int n, const Turns& t, const char* unit, int width = 8,
               const char* ourName = "library") {
        rates(what, n, t.library, t.raw, unit, width, ourName);
    }

    // The line for the time one of count things took on each side: its seconds times scale,
    // written with pattern ("%8.1f us per adjustment" with 1e6).
    void perOne(const std::string& what, int count, const Turns& t, const char* pattern,
                double scale, const char* ourName = "library", const char* rawName = "raw SQLite") {
        comparison(what, format(pattern, t.library / count * scale),
                   format(pattern, t.raw / count * scale), t.library / t.raw, ourName, rawName);
    }

    int finish() {
        if (failed_ == 0)
            std::printf("checks: all %d ok\n", checks_);
        else
            std::printf("checks: %d of %d FAILED\n", failed_, checks_);
        int over = 0;
        for (const Line& l : lines_) {
            printComparison(l.what, l.ours, l.raw, l.ratio, l.ourName, l.rawName, l.limit);
            if (l.limit > 0 && !(l.ratio <= l.limit))
                ++over;
        }
        if (over > 0)
            std::printf("ratios: %d over their limits\n", over);
        return failed_ == 0 && checks_ > 0 && over == 0 ? 0 : 1;
    }

private:
    struct Line {
        std::string what, ours, raw;
        double ratio;
        const char* ourName;
        const char* rawName;
        double limit;
    };
    std::vector<Line> lines_;
    int checks_ = 0;
    int failed_ = 0;
};

// A time as text in its unit, with as many decimals as keep three figures (none from 100 on),
// so that a short one is never rounded to nothing: "0.423 s", "12.3 s", "40 s".
inline std::string figures(double value, const char* unit) {
    const double size = std::fabs(value);
    const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
    return format("%.*f %s", decimals, value, unit);
}

// A document number with a counter of so many digits after it: line keys and the like.
inline std::string keyOf(const std::string& number, int counter, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, counter);
    return number + buf;
}

}  // namespace bench
