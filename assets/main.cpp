// popcomb-assets: writes the game's resource tree, or a contact sheet of every picture.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "AssetBuild.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: popcomb-assets --out DIR --source DIR [--threads N]\n"
                 "       popcomb-assets --contact-sheet FILE.png\n"
                 "       popcomb-assets --key-stamp FILE   (records a fingerprint of the key setting)\n"
                 "       popcomb-assets --drafts DIR   (every level's drafts, for popcomb-levels tune)\n"
                 "With POPCOMB_TEXTURE_KEY set (32 hex digits) the .pvr.ccz textures are enciphered.\n");
}

// Cairo and fontconfig keep font caches for the life of the process; release them at exit so
// leak checkers see a clean run.
struct FontCaches {
    // Cairo goes first because its cached font faces hold fontconfig objects, which must be
    // released before FcFini tears the library down.
    ~FontCaches() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace

int main(int argc, char** argv) {
    // Declared before everything else in main so it is destroyed last, on every return path, once
    // the build object is gone.
    FontCaches caches;
    std::string out, source, sheet;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 cores
    // become 4. The cap covers only this default: --threads 12 gives 12, while 0 or a non-number
    // gives 1.
    int threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last without its value matches no branch below and ends in the usage
        // text with exit code 2.
        bool hasValue = i + 1 < argc;
        // --key-stamp and --drafts run as soon as they are met, so later arguments go unread; the
        // other options are only recorded until the loop ends.
        if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--source" && hasValue)
            source = argv[++i];
        else if (arg == "--contact-sheet" && hasValue)
            sheet = argv[++i];
        else if (arg == "--key-stamp" && hasValue)
            return assets::AssetBuild::writeKeyStamp(argv[++i]) ? 0 : 1;
        else if (arg == "--drafts" && hasValue)
            return assets::AssetBuild::writeDrafts(argv[++i]) ? 0 : 1;
        else if (arg == "--threads" && hasValue)
            threads = std::max(1, std::atoi(argv[++i]));
        else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    // A contact sheet takes precedence: --out and --source are ignored when given with it.
    if (!sheet.empty()) {
        if (!assets::AssetBuild::writeContactSheet(sheet)) {
            std::fprintf(stderr, "popcomb-assets: cannot write %s\n", sheet.c_str());
            return 1;
        }
        return 0;
    }
    if (out.empty() || source.empty()) {
        usage();
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    assets::AssetBuild build(out, source, engine::TextureKey::fromEnvironment());
    bool ok = build.run(threads);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Printed for a failed run too; only the exit code tells the two apart.
    std::printf("popcomb-assets: %d files written, %d unchanged, %.1f s\n", build.tree().written(),
                build.tree().unchanged(), seconds);
    return ok ? 0 : 1;
}
