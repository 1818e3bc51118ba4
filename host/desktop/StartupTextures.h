// StartupTextures: the pictures the start-up loading screen loads, decoded while the game starts.
#pragma once

namespace host {

// The texture cache's worker decodes the loading picture first, then the start-up atlases and the
// label images, while the main thread opens the window and sets the game up; the loading screen's
// own loads then take the decoded pixels (all of them decoded, it gives way to the main menu
// before its first frame). Call once, after SDL's video has started (no thread of ours may run while
// it starts) and the resource root is set.
class StartupTextures {
public:
    static void prefetch();
};

} // namespace host
