#pragma once

// What other programs did on the machine while a benchmark measured: the processor time they
// took (the machine's busy time less this program's own), the bytes they wrote to the disk that
// holds the benchmark's files (the disk's written sectors less this program's own writes) and
// the load average at the end. A benchmark whose ratio rests on the disk or on a quiet processor
// prints them, and says so when the machine was loaded, so that a ratio over its limit in such a
// run is read for what it is: the limits hold on a quiet machine and stay as they are.
//
// Linux only (/proc, /sys); where a figure cannot be read it is left out.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchHarness.h"

namespace bench {

class MachineLoad {
public:
    // Other programs keeping at least this share of the processors busy on average load the
    // machine.
    static constexpr double kBusyShare = 0.25;
    // Or writing at least this many bytes a second on average to the benchmark's disk; the
    // others' writes include the file system journal's blocks of this program's own commits,
    // which stay at a few MB a second.
    static constexpr double kWrittenPerSecond = 8e6;

    // Starts watching; folder is where the benchmark's files are, whose disk is watched. What
    // the benchmark wrote there before (its company file) is put on the disk first, so that its
    // writing-out neither falls on the measured runs nor counts as the others'.
    explicit MachineLoad(const QString& folder) {
        const QByteArray path = folder.toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
        struct stat st {};
        if (::stat(path.constData(), &st) == 0 && major(st.st_dev) != 0)
            diskStat_ = format("/sys/dev/block/%u:%u/stat", major(st.st_dev), minor(st.st_dev));
        start_ = now();
    }

    // Prints what the others did since the start, in a line of its own, and when they loaded
    // the machine a line saying so ("the machine was loaded during the run: ..."); answers
    // whether they did.
    bool print() const {
        const Snapshot end = now();
        const double wall = end.wall - start_.wall;
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        const double others =
            std::max(0.0, (end.busy - start_.busy) - (end.own - start_.own)) / wall;
        std::string what = format("other programs kept %.1f of %ld processors busy", others, cores);
        double written = 0;
        if (end.diskWritten >= 0 && start_.diskWritten >= 0 && end.ownWritten >= 0 &&
            start_.ownWritten >= 0) {
            const double own = end.ownWritten - start_.ownWritten;
            written = std::max(0.0, (end.diskWritten - start_.diskWritten) - own);
            what += format(
                " and wrote %.0f MB to the disk of the benchmark's files (this program %.0f MB)",
                written / 1e6, own / 1e6);
        }
        // The watched time is the measurements', which may be a small part of a run that spent
        // most of its time making its company; both are said, neither rounded to nothing.
        what += " during the " + figures(wall, "s") + " of the measurements";
        const double run = programSeconds();
        if (run > 0)
            what += ", of the program's " + figures(run, "s") + " so far";
        if (end.load >= 0)
            what += format(" (load average %.2f at its end)", end.load);
        std::printf("machine: %s\n", what.c_str());
        const bool loaded =
            others >= kBusyShare * double(cores) || written / wall >= kWrittenPerSecond;
        if (loaded)
            std::printf(
                "the machine was loaded during the run: %s; a ratio over its limit may be the "
                "load's, the limits are those of a quiet machine\n",
                what.c_str());
        std::fflush(stdout);
        return loaded;
    }

private:
    // The seconds since this program started, 0 when they cannot be read: its start in clock
    // ticks after boot (the 22nd field of /proc/self/stat, counted after the command's name,
    // which may hold spaces) against the time since boot.
    static double programSeconds() {
        std::ifstream statFile("/proc/self/stat");
        std::string stat;
        std::getline(statFile, stat);
        const std::size_t name = stat.rfind(')');
        std::ifstream uptimeFile("/proc/uptime");
        double uptime = 0;
        if (name == std::string::npos || !(uptimeFile >> uptime))
            return 0;
        std::istringstream fields(stat.substr(name + 1));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i)
            if (i == 22)
                return std::max(0.0, uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK)));
        return 0;
    }

    struct Snapshot {
        double wall = 0;          // seconds
        double busy = 0;          // the machine's processor seconds other than idle
        double own = 0;           // this program's processor seconds
        double diskWritten = -1;  // bytes written to the watched disk
        double ownWritten = -1;   // bytes this program wrote to storage
        double load = -1;         // 1-minute load average
    };

    Snapshot now() const {
        Snapshot s;
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        s.wall = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        {
            std::ifstream stat("/proc/stat");
            std::string cpu;
            double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0,
                   steal = 0;
            if (stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal)
                s.busy =
                    (user + nice + system + irq + softirq + steal) / double(sysconf(_SC_CLK_TCK));
        }
        for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage used{};
            getrusage(who, &used);
            for (const timeval& v : {used.ru_utime, used.ru_stime})
                s.own += double(v.tv_sec) + double(v.tv_usec) / 1e6;
        }
        if (!diskStat_.empty()) {
            std::ifstream disk(diskStat_);
            double fields[7] = {};
            if (disk >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >>
                fields[5] >> fields[6])
                s.diskWritten = fields[6] * 512;  // sectors written, always of 512 bytes
            std::ifstream io("/proc/self/io");
            std::string line;
            while (std::getline(io, line))
                if (line.rfind("write_bytes:", 0) == 0)
                    s.ownWritten = std::stod(line.substr(12));
        }
        std::ifstream loadavg("/proc/loadavg");
        if (!(loadavg >> s.load))
            s.load = -1;
        return s;
    }

    std::string diskStat_;
    Snapshot start_;
};

}  // namespace bench
