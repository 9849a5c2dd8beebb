#pragma once

// What every benchmark program does around its measurement: the count arguments, the clock,
// rounds of one measurement (best, median), and the printed comparison of the library with the
// same work done another way.

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The i-th command-line argument as a number, or the fallback when it is not given.
inline int argument(int argc, char** argv, int i, int fallback) {
    return argc > i ? std::atoi(argv[i]) : fallback;
}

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
// being how many times the raw side's time the library took.
inline void printComparison(const std::string& what, const std::string& ours,
                            const std::string& raw, double ratio, const char* ourName = "library") {
    std::printf("%s %s %s   raw SQLite %s   ratio %.2fx\n", what.c_str(), ourName, ours.c_str(),
                raw.c_str(), ratio);
}

// The line for n things done on each side, as things per second.
inline void printRates(const std::string& what, int n, double ours, double raw, const char* unit,
                       int width = 8, const char* ourName = "library") {
    const auto rate = [&](double s) { return format("%*.0f %s/s", width, n / s, unit); };
    printComparison(what, rate(ours), rate(raw), ours / raw, ourName);
}

// A document number with a counter of so many digits after it: line keys and the like.
inline std::string keyOf(const std::string& number, int counter, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, counter);
    return number + buf;
}

}  // namespace bench
