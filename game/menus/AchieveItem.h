// One row of the achieve table as the achievements list reads it.
#pragma once

struct AchieveItem {
    int id = 0;
    int idx = 0;
    int state = 0;
};
