// popcomb-record OUT [--seed N] [--shots N] [--player expert|novice] [--resources DIR]: plays both worlds
// from a fresh data folder and writes the touches as an --input script whose first line is the command that
// replays it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "host/common/ProgramSetup.h"
#include "replay/ReplayRecorder.h"

namespace {

struct RecordOptions {
    std::string out;
    long seed = 7;
    int shots = 220;
    std::string resources = POPCOMB_DEFAULT_RESOURCES;
    std::string player = "expert";
};

// An option that comes last without its value matches none of the value branches. It starts with
// two dashes, so it is not taken as the output name either and parsing fails; a second plain word
// fails in the same way.
bool parse(const std::vector<std::string>& arguments, RecordOptions& options) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (word == "--seed" && hasValue) {
            options.seed = std::strtol(arguments[++i].c_str(), nullptr, 10);
        } else if (word == "--shots" && hasValue) {
            // Text that is not a number becomes 0 here and is turned down by the shots > 0 test at
            // the end.
            options.shots = std::atoi(arguments[++i].c_str());
        } else if (word == "--player" && hasValue) {
            options.player = arguments[++i];
        } else if (word == "--resources" && hasValue) {
            options.resources = arguments[++i];
        } else if (options.out.empty() && word.rfind("--", 0) != 0) {
            options.out = word;
        } else {
            return false;
        }
    }
    // Testing the player name here is what allows main() to dereference the result of named()
    // without a check.
    return !options.out.empty() && options.shots > 0 && PlayerProfile::named(options.player);
}

} // namespace

int main(int argc, char** argv) {
    RecordOptions options;
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(
            stderr,
            "usage: popcomb-record OUT [--seed N] [--shots N] [--player expert|novice] [--resources DIR]\n");
        return 2;
    }
    // mkdtemp() overwrites the six X characters in place, so the string must be writable, and
    // afterwards it holds the real folder name that is configured and later removed.
    std::string data = (std::filesystem::temp_directory_path() / "popcomb-record-XXXXXX").string();
    if (::mkdtemp(data.data()) == nullptr) {
        std::fprintf(stderr, "popcomb-record: cannot make a data folder\n");
        return 1;
    }
    // The touches go to a temporary file first, because the header of the script needs the frame
    // and win counts, which are known only after playing.
    std::FILE* body = std::tmpfile();
    host::Options program;
    program.headless = true;
    program.seed = options.seed;
    program.dataDir = data;
    program.resources = options.resources;
    bool played = false;
    long frames = 0;
    int shots = 0;
    int wins = 0;
    // If the temporary file or the setup fails, played stays false and the run ends in the error
    // branch below, after the clean-up.
    if (body && host::ProgramSetup::configure(program, options.resources)) {
        // The same start as popcomb --headless: the delegate launches on a headless view.
        engine::testing::HeadlessHarness harness;
        // Declared after the harness, so it is destroyed before it. Both are gone before the
        // caches are emptied below.
        AppDelegate delegate;
        delegate.initGLContextAttrs();
        if (delegate.applicationDidFinishLaunching()) {
            ReplayRecorder recorder(harness, *PlayerProfile::named(options.player), body);
            played = recorder.play(options.shots);
            frames = recorder.frames();
            shots = recorder.shotsFired();
            wins = recorder.wins();
        }
    }
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    std::error_code ignored;
    // Runs for failed recordings as well, so no data folder is left behind on that path. The error
    // code keeps a failed removal from throwing and does not affect the result.
    std::filesystem::remove_all(data, ignored);
    if (!played) {
        std::fprintf(stderr, "popcomb-record: the game got stuck after %ld frames, %d shots\n", frames,
                     shots);
        return 1;
    }
    // Opened only after a successful recording, so a game that got stuck leaves an existing script
    // of that name untouched.
    std::FILE* out = std::fopen(options.out.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "popcomb-record: cannot write %s\n", options.out.c_str());
        return 1;
    }
    // The replay needs the same seed, and the frame total makes it run as long as the recording
    // did, past the last touch.
    std::fprintf(out, "# popcomb --headless --seed %ld --frames %ld --input THIS_FILE\n", options.seed,
                 frames);
    std::fprintf(out,
                 "# %d shots, %d levels won; written by popcomb-record --seed %ld --shots %d --player %s\n",
                 shots, wins, options.seed, options.shots, options.player.c_str());
    // Goes back to the start; C also requires a repositioning between writing a stream and reading
    // it.
    std::rewind(body);
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, body)) > 0)
        std::fwrite(buffer, 1, got, out);
    std::fclose(body);
    // Closing flushes what is still buffered, so a write error can show up only here, and its
    // result decides the exit code.
    const bool written = std::fclose(out) == 0;
    std::printf("%s: %d shots, %d wins, %ld frames\n", options.out.c_str(), shots, wins, frames);
    return written ? 0 : 1;
}
