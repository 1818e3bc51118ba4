// Application: the game's delegate: the engine calls it at launch and on background/foreground.
#include "engine/director/Application.h"

#include "engine/platform/Language.h"

namespace engine {
namespace {

Application* gInstance = nullptr;

} // namespace

Application::Application() {
    gInstance = this;
}

Application::~Application() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

Application* Application::getInstance() {
    return gInstance;
}

void Application::initGLContextAttrs() {}

int Application::getCurrentLanguage() const {
    return deviceLanguage();
}

} // namespace engine
