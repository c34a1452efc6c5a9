// A name server that never answers, for one family of host names: this
// getaddrinfo stands before the C library's (in the executable, or
// preloaded) and holds a name under ".silent.test" for ten seconds before
// it fails, as two resolver attempts of five seconds do; every other name
// goes to the real one.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr const char* kSilentSuffix = ".silent.test";
constexpr int kSilentSeconds = 10;

std::atomic<int> silent_calls{0};

bool silent(const char* node) {
    if (!node) return false;
    size_t n = std::strlen(node), s = std::strlen(kSilentSuffix);
    return n > s && std::strcmp(node + n - s, kSilentSuffix) == 0;
}

} // namespace

extern "C" {

// How many lookups of a silent name have begun: a test waits for the first.
int silent_resolver_calls() { return silent_calls.load(); }

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    if (silent(node)) {
        ++silent_calls;
        ::sleep(kSilentSeconds);
        return EAI_AGAIN;
    }
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, res) : EAI_SYSTEM;
}

} // extern "C"
