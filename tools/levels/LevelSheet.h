// LevelSheet: a contact sheet of a world's starting boards, each drawn from its level file as
// coloured cells (one colour per kind), numbered, in rows of kColumns.
#pragma once

#include <string>

class LevelSheet {
public:
    static constexpr int kColumns = 20;
    static constexpr double kCell = 9.0;

    // Levels first..last of `world`, read through the file search paths; false when the PNG cannot
    // be written. A level whose file cannot be read is left as a crossed-out box.
    static bool write(int world, int first, int last, const std::string& file);
};
