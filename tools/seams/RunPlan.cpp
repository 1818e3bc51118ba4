// RunPlan: the commands and the script header of a run.
#include "seams/RunPlan.h"

#include <cstdio>
#include <sstream>

// Builds the shell command that plays a plan's game again, writes the comment header of a saved
// script, and reads a plan back from that header. The "# seams:" line is the part read back, so
// its word and number pairs must match what the reader looks for.
std::string RunPlan::popcombCommand(const std::string& program, const std::string& scriptFile) const {
    std::string command = program + " --headless --seed " + std::to_string(seed);
    if (level > 0)
        command += " --level " + std::to_string(world) + ":" + std::to_string(level);
    // The shell runs mktemp each time the command is used, so every replay starts from a new,
    // empty data folder.
    return command + " --data-dir \"$(mktemp -d)\" --input " + scriptFile;
}

std::string RunPlan::header(long frames) const {
    char text[256];
    // World 2, level 12 adds " --level 2:12"; level 0 adds nothing. The temporary string behind
    // c_str lives until the call ends.
    std::snprintf(
        text, sizeof text,
        "# popcomb --headless --seed %ld%s --frames %ld --data-dir EMPTY_FOLDER --input THIS_FILE\n"
        "# seams: seed %ld world %d level %d frames %ld\n",
        seed, level > 0 ? (" --level " + std::to_string(world) + ":" + std::to_string(level)).c_str() : "",
        frames, seed, world, level, frames);
    return text;
}

bool RunPlan::fromHeader(const std::vector<std::string>& lines, RunPlan& plan) {
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string hash;
        std::string tag;
        in >> hash >> tag;
        if (hash != "#" || tag != "seams:")
            continue;
        std::string word;
        while (in >> word) {
            long value = 0;
            // A word without a number ends the reading with false, though fields read before it
            // are already changed in the plan.
            if (!(in >> value))
                return false;
            // Unknown words are skipped with their number, and fields the header does not name
            // keep their values.
            if (word == "seed")
                plan.seed = value;
            else if (word == "world")
                plan.world = static_cast<int>(value);
            else if (word == "level")
                plan.level = static_cast<int>(value);
            else if (word == "frames")
                plan.frames = value;
        }
        return true;
    }
    return false;
}
