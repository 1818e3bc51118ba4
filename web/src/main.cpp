// The popcomb page's program: the page passes its URL parameters as flags (--seed, --input, ...),
// with the data root mounted and loaded and the resources in place.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "engine/platform/HostMethods.h"
#include "host/CommandLine.h"
#include "host/InputScript.h"
#include "host/ProgramSetup.h"
#include "web/src/BrowserLibActivity.h"
#include "web/src/PersistentData.h"
#include "web/src/WebRunner.h"

namespace {

// Lives as long as the page: main() returns while the browser keeps calling the frame loop.
AppDelegate* delegate = nullptr;
web::WebRunner* runner = nullptr;

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = host::CommandLine::parse(arguments);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "popcomb: %s\n", error->c_str());
        return 2;
    }
    const host::Options& options = std::get<host::Options>(parsed);
    host::InputScript input;
    if (!options.inputFile.empty()) {
        auto loaded = host::InputScript::load(options.inputFile);
        if (const auto* error = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "popcomb: %s\n", error->c_str());
            return 2;
        }
        input = std::move(std::get<host::InputScript>(loaded));
    }
    web::PersistentData::install();
    if (!host::ProgramSetup::configure(options, "/resources"))
        return 1;
    web::BrowserLibActivity::registerMethods(engine::HostMethods::instance());
    if (options.level)
        SceneFlow::setStartLevel(options.level->world == 2 ? World2 : World1, options.level->level);

    delegate = new AppDelegate();
    runner = new web::WebRunner(options, std::move(input), *delegate);
    return runner->start(options.width, options.height) ? 0 : 1;
}
