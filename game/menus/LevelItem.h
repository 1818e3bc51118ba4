// One row of the bubbles table as the level list reads it.
#pragma once

struct LevelItem {
    int id = 0;
    int level = 0;
    int bestscore = 0;
    int star = 0;
};
