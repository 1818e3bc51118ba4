// The popcomb page's program: the page passes its URL parameters as flags (--seed, --input, ...),
// with the data root mounted and loaded and the resources in place.
#include "app/AppDelegate.h"
#include "engine/platform/HostMethods.h"
#include "host/common/Launch.h"
#include "host/common/ProgramSetup.h"
#include "host/web/BrowserLibActivity.h"
#include "host/web/PersistentData.h"
#include "host/web/WebRunner.h"

namespace {

// Lives as long as the page: main() returns while the browser keeps calling the frame loop.
AppDelegate* delegate = nullptr;
web::WebRunner* runner = nullptr;

} // namespace

int main(int argc, char** argv) {
    auto read = host::Launch::read(argc, argv);
    if (const int* exitCode = std::get_if<int>(&read))
        return *exitCode;
    host::Launch& launch = std::get<host::Launch>(read);
    const host::Options& options = launch.options();
    web::PersistentData::install();
    if (!host::ProgramSetup::configure(options, "/resources"))
        return 1;
    web::BrowserLibActivity::registerMethods(engine::HostMethods::instance());
    launch.chooseStartLevel();

    delegate = new AppDelegate();
    runner = new web::WebRunner(options, launch.takeInput(), *delegate);
    return runner->start(options.width, options.height) ? 0 : 1;
}
