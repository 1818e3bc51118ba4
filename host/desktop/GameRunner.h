// GameRunner: the program's frame loop around the application delegate.
#pragma once

#include "engine/director/FrameLoop.h"
#include "host/common/CommandLine.h"
#include "host/common/InputScript.h"
#include "host/desktop/FrameStats.h"

namespace engine {
class Application;
class View;
} // namespace engine

namespace host {

// Creates the view the flags ask for (a window, or a headless view), launches the delegate and runs
// frames until --frames is reached, the window is closed, SIGINT/SIGTERM arrives or the Director
// ends. A close or a signal first sends the delegate to the background, as a phone does before it
// stops a game. The --input events of frame N are delivered just before frame N runs (frames count
// from 0). After the last frame the --screenshot is written.
class GameRunner {
public:
    GameRunner(const Options& options, InputScript input);

    // The process exit code.
    int run(engine::Application& delegate);

private:
    engine::View* createView() const;
    void deliverInput(long frame) const;
    void runFrame();
    void recordFrame();
    // Writes the screenshot when one is wanted and purges the Director; false when the
    // screenshot could not be written.
    bool finish(bool screenshotWanted);

    const Options& mOptions;
    InputScript mInput;
    engine::View* mView = nullptr;
    engine::FrameLoop mFrameLoop;
    FrameStats mStats;
};

} // namespace host
