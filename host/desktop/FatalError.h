// FatalError: a start-up failure told where the player looks.
#pragma once

#include <string>

namespace host {

class FatalError {
public:
    // "popcomb: <message>" on standard error; a windowed run (not headless) also shows it in SDL's
    // message box, since a program started from a desktop menu has no terminal. The box is the
    // program's only one: everything after start-up answers inside the game.
    static void report(const std::string& message, bool headless);
};

} // namespace host
