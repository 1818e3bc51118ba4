// SampleScene: a small scene that shows the engine at work (coloured quads, a spinning sprite).
#pragma once

namespace engine {

class Scene;

namespace testing {

// Built from textures made in code, so it needs no resource files.
Scene* createSampleScene();

} // namespace testing

} // namespace engine
