// KeyCode: the key codes keyboard listeners receive.
#pragma once

namespace engine {

// Only the codes the game and the desktop view use are named; the values follow the common mobile
// numbering (the back key is 6).
enum class KeyCode : int {
    None = 0,
    Pause = 1,
    ScrollLock = 2,
    Print = 3,
    SysReq = 4,
    Break = 5,
    Back = 6,
    Tab = 8,
    Return = 35,
    Escape = 6, // on desktop Escape is the back key
    Menu = 15,
    Space = 59,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
    Enter = 164,
};

} // namespace engine
