// GameType: the two worlds of levels, carried from level selection down to the database rows.
#pragma once

// Any value other than World2 reads the first world's level files.
enum GameType { World1 = 1, World2 = 2 };
