// BoardPreview: a level's starting board as the game shows it, once the opening has ended and the
// first turn is ready, rendered headless to a PNG.
#pragma once

#include <string>

class BotSession;

class BoardPreview {
public:
    // False when the level cannot be played or the PNG cannot be written.
    static bool write(BotSession& session, int world, int level, const std::string& file);
};
