// DesktopServices: which services are in use.
#include "host/desktop/DesktopServices.h"

#include "host/desktop/SdlDesktopServices.h"

namespace host {
namespace {

// Holds the one set of desktop services in use, creating SDL's on first access.
std::unique_ptr<DesktopServices>& installed() {
    static std::unique_ptr<DesktopServices> services = std::make_unique<SdlDesktopServices>();
    return services;
}

} // namespace

DesktopServices& DesktopServices::current() {
    return *installed();
}

std::unique_ptr<DesktopServices> DesktopServices::replace(std::unique_ptr<DesktopServices> services) {
    // The old services go to the caller, who decides how long references from current() to them
    // stay valid.
    std::unique_ptr<DesktopServices> previous = std::move(installed());
    installed() = services ? std::move(services) : std::make_unique<SdlDesktopServices>();
    return previous;
}

} // namespace host
