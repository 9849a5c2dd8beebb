// Test helper: a program that floods its error output at its start. It writes one line, then
// BYTES more bytes in large blocks, passing over writes that fail, and puts into REPORT the
// memory its error output's file holds by then (0 where it is no file). Then it ends with the
// exit code given, or with "runs-on" goes on writing until it is ended.
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void flood(long long bytes) {
    static const char line[] = "flood begins\n";
    (void)!::write(STDERR_FILENO, line, sizeof line - 1);
    const std::vector<char> block(4096, 'x');
    for (long long left = bytes; left > 0;) {
        const size_t n = size_t(std::min<long long>(left, (long long)block.size()));
        (void)!::write(STDERR_FILENO, block.data(), n);
        left -= (long long)n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stdout, "usage: %s REPORT BYTES (EXITCODE | runs-on)\n", argv[0]);
        return 2;
    }
    flood(std::atoll(argv[2]));
    struct stat st {};
    const long long held =
        ::fstat(STDERR_FILENO, &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_blocks * 512 : 0;
    if (FILE* report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%lld\n", held);
        std::fclose(report);
    }
    if (std::strcmp(argv[3], "runs-on") != 0)
        return std::atoi(argv[3]);
    for (;;)
        flood(1024 * 1024);
}
