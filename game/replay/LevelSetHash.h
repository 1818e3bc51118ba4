// LevelSetHash: a fingerprint of the 600 level files this build plays, so that a replay made with
// other levels is recognised before it is played.
#pragma once

#include <cstdint>

class LevelSetHash {
public:
    // FNV-1a over every level file in order (a missing file counts as empty); worked out once per
    // resource folder.
    static uint32_t current();

    LevelSetHash() = delete;
};
