// The board's turn state.
#pragma once

enum BoardState : int {
    Building = 0,
    Flying = 1,
    Ready = 2,
    PushingUp = 3,
    Won = 4,
    Lost = 5,
    Pushing = 6,
    MagicRunning = 7,
};
