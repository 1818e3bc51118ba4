// Screens put together from the generated frames at the places and scales the game uses, for
// reviewing the pictures together on the contact sheet.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "art/FrameRecipe.h"

namespace assets {

// How a frame is put on a mock-up: anchor, scale, strip cell, rotation.
struct Placed {
    double anchorX = 0.5, anchorY = 0.5, scaleX = 1, scaleY = 1;
    int cell = 0;
    int columns = 1, rows = 1;
    double rotation = 0; // degrees clockwise
    double opacity = 1;
};

class Mockups {
public:
    Mockups(const std::vector<AtlasRecipe>& atlases, const std::vector<FrameRecipe>& plain);

    // Named 720 x 1280 screens.
    std::vector<std::pair<std::string, Surface>> screens();

private:
    // Draws a frame at a design point (origin bottom left).
    void place(Painter& p, const std::string& name, double x, double y, Placed how);
    void place(Painter& p, const std::string& name, double x, double y, double anchorX = 0.5,
               double anchorY = 0.5, double scale = 1);
    // A character-map label.
    void label(Painter& p, const std::string& map, const std::string& text, double x, double y,
               double anchorX, double scale);
    double frameWidth(const std::string& name) const;
    double frameHeight(const std::string& name) const;

    void game(Painter& p, int world);
    void winDialog(Painter& p);
    void pauseDialog(Painter& p);
    void failDialog(Painter& p);
    void reviveOffer(Painter& p);
    void mainMenu(Painter& p);
    void levelList(Painter& p);
    void helpPage(Painter& p);
    void dim(Painter& p, double alpha);

    std::map<std::string, const FrameRecipe*> mFrames;
    std::map<std::string, Surface> mRendered;
};

} // namespace assets
