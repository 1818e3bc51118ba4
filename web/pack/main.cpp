// popcomb-web-pack: writes the browser build's copy of the resource tree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "WebPack.h"

namespace {

void usage() {
    std::fprintf(stderr, "usage: popcomb-web-pack --resources DIR --out DIR [--threads N]\n"
                         "With POPCOMB_TEXTURE_KEY set the textures are read and written enciphered.\n");
}

} // namespace

int main(int argc, char** argv) {
    std::string source, out;
    // hardware_concurrency() may return 0 when the count is unknown, so the default is raised to
    // at least 1 and capped at 8: 0 gives 1, 16 gives 8. An explicit --threads has only the lower
    // bound, so "abc" or -3 becomes 1.
    int threads = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag in last place has no value, so it matches no branch below and ends in the usage
        // text instead of reading past argv.
        const bool hasValue = i + 1 < argc;
        if (arg == "--resources" && hasValue)
            source = argv[++i];
        else if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--threads" && hasValue)
            threads = std::max(1, std::atoi(argv[++i]));
        else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    // Catches omitted flags as well as ones passed an empty string.
    if (source.empty() || out.empty()) {
        usage();
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    webpack::WebPack pack(source, out, engine::TextureKey::fromEnvironment());
    const bool ok = pack.run(threads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("popcomb-web-pack: %d files written, %d unchanged, %.1f s\n", pack.written(),
                pack.unchanged(), seconds);
    // Exit status 1 means the run failed; 2 is kept for bad arguments.
    return ok ? 0 : 1;
}
