// StartupTextures: the pictures the start-up loading screen loads, decoded while the window opens.
#pragma once

namespace host {

// Opening a window and its GL context keeps the main thread busy for most of the start; the
// texture cache's worker decodes the loading picture and the start-up atlases meanwhile, and the
// loading screen's own loads then take the decoded pixels. Call once, before the view is made,
// after the resource root is set.
class StartupTextures {
public:
    static void prefetch();
};

} // namespace host
