// A child process for the unlock record's crash test: writes the unlocks
// of slots FROM to TO into the storage folder DIR, and prints "ready" once
// set up, then "ok K" or "failed K" as each write returns.
//   unlock_writer DIR [FROM TO] [FSIZE]
// FSIZE limits the size of any file the process writes (a full disk).
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ads/unlock_record.h"
#include "platform/storage.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    lirik::Storage storage(argv[1]);
    const int from = argc > 3 ? std::atoi(argv[2]) : 1, to = argc > 3 ? std::atoi(argv[3]) : 20;
    if (argc > 4) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of killing
        const rlim_t limit = std::strtoull(argv[4], nullptr, 10);
        rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int k = from; k <= to; ++k) {
        const bool ok = lirik::ads::write_unlock(storage, k);
        std::printf("%s %d\n", ok ? "ok" : "failed", k);
        std::fflush(stdout);
    }
    return 0;
}
