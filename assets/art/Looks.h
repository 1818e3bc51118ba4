// The shared look of the game's pictures: glossy bubbles, panels, buttons, coins, stars, sky.
#pragma once

#include <string>

#include "core/Painter.h"
#include "core/Rng.h"

namespace assets {

enum class ButtonStyle { Primary, Secondary, Disabled, Pressed, SecondaryPressed };

class Looks {
public:
    // A glossy sphere: radial body, darker rim, outline and specular highlight.
    static void bubble(Painter& p, double cx, double cy, double r, Color base, double alpha = 1.0);
    // The colour-blind glyph of bubble colour 1..7, white at 40 %.
    static void glyph(Painter& p, int colour, double cx, double cy, double size, double alpha = 0.4);
    static void highlight(Painter& p, double cx, double cy, double r, double alpha = 0.75);

    // Rounded dark panel with the light border.
    static void panel(Painter& p, double x, double y, double w, double h, double radius);
    // A title band across the top of a panel.
    static void panelTitle(Painter& p, const std::string& title, double cx, double cy, double w, double h);
    static void button(Painter& p, double x, double y, double w, double h, double radius, ButtonStyle style);
    static void roundButton(Painter& p, double cx, double cy, double r, ButtonStyle style);
    static void coin(Painter& p, double cx, double cy, double r);
    static void goldStar(Painter& p, double cx, double cy, double r, bool filled);
    static void plate(Painter& p, double x, double y, double w, double h, bool enabled);
    // The evening sky with a faint honeycomb and soft bokeh.
    static void sky(Painter& p, double w, double h, uint64_t seed);
    static void honeycomb(Painter& p, double w, double h, double cell, Color line);
    // White text with the dark outline, as on every plate.
    static void label(Painter& p, const std::string& s, double cx, double cy, double size);
    // The smallest text a picture carries, in design points: about 11 CSS pixels on a phone 360
    // pixels wide, where the design's 720 points are shown.
    static constexpr double kSmallestText = 22;
    // A caption centred on (cx, cy) at `size`, never below kSmallestText; wider than `maxWidth` it is
    // narrowed (its height kept) to fit.
    static void caption(Painter& p, const std::string& s, double cx, double cy, double size, double maxWidth,
                        Color fill, double outlineWidth = 2);
    static void sparkle(Painter& p, double cx, double cy, double r, Color c);
};

} // namespace assets
