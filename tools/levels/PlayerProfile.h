// PlayerProfile: how a bot player aims and how long it thinks. The expert sees far and aims true;
// the casual player has some hours of play: it weighs both launcher bubbles and exchanges when that
// does better, aims within a degree or two and takes a second and a half per shot;
// the novice plays the way a first-time player does: a handful of directions, only the bubble in
// the launcher, no exchange, a few degrees of error and a long look before each shot.
#pragma once

#include <optional>
#include <string>

struct PlayerProfile {
    std::string name = "expert";
    // Directions tried per shot, evenly spread over the aim band.
    int candidates = 121;
    // Whether the next bubble is weighed too (and exchanged in when it does better).
    bool exchanges = true;
    // Spread of the aiming error, in degrees.
    float aimError = 0.8f;
    // Frames the player waits before each shot (a world-2 board sinks meanwhile).
    int thinkFrames = 60;

    static PlayerProfile expert();
    static PlayerProfile novice();
    static PlayerProfile casual();
    // "expert", "casual" or "novice"; nothing for any other name.
    static std::optional<PlayerProfile> named(const std::string& name);
};
