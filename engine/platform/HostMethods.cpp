// HostMethods: registration and synchronous calls of host methods.
#include "engine/platform/HostMethods.h"

#include "engine/base/Log.h"

namespace engine {

// Keeps host functions in a map keyed by class path, method name and signature, and calls them
// synchronously. Each registerMethod overload ties one function type to one signature constant,
// and add() refuses any other signature. The signature in a key therefore tells which alternative
// the variant holds. The call methods look up with the same constants, so their std::get always
// matches the stored type.
HostMethods& HostMethods::instance() {
    static HostMethods methods;
    return methods;
}

bool HostMethods::add(Key key, const char* expectedSignature, Method method) {
    const std::string& signature = std::get<2>(key);
    // For example, a std::function<void()> registered as "(II)V" stops here and leaves the map
    // unchanged; stored, it would make std::get throw in the two-integer callVoid.
    if (signature != expectedSignature) {
        log("HostMethods: %s.%s registered as \"%s\" but its function has the signature \"%s\"",
            std::get<0>(key).c_str(), std::get<1>(key).c_str(), signature.c_str(), expectedSignature);
        return false;
    }
    // Calling an empty std::function throws std::bad_function_call, so one is refused here,
    // whichever of the four types it has.
    if (std::visit([](const auto& function) { return !function; }, method)) {
        log("HostMethods: %s.%s registered without a function", std::get<0>(key).c_str(),
            std::get<1>(key).c_str());
        return false;
    }
    // The key is moved only now, because the log lines above still read its parts.
    mMethods[std::move(key)] = std::move(method);
    return true;
}

bool HostMethods::registerMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature, std::function<void()> method) {
    return add({classPath, name, signature}, kVoidSignature, std::move(method));
}

bool HostMethods::registerMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature, std::function<void(int, int)> method) {
    return add({classPath, name, signature}, kVoidIntIntSignature, std::move(method));
}

// A lambda that returns int and takes nothing also converts to std::function<void()>, so callers
// must pass a std::function<int()> to pick this overload.
bool HostMethods::registerMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature, std::function<int()> method) {
    return add({classPath, name, signature}, kIntSignature, std::move(method));
}

bool HostMethods::registerMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature, std::function<void(const std::string&)> method) {
    return add({classPath, name, signature}, kVoidStringSignature, std::move(method));
}

// The pointer leads into the map and lasts until that entry is removed; registering other keys
// does not move it.
const HostMethods::Method* HostMethods::find(const std::string& classPath, const std::string& name,
                                             const char* signature) const {
    const auto found = mMethods.find(Key{classPath, name, signature});
    return found == mMethods.end() ? nullptr : &found->second;
}

bool HostMethods::has(const std::string& classPath, const std::string& name,
                      const std::string& signature) const {
    return mMethods.count(Key{classPath, name, signature}) != 0;
}

bool HostMethods::callVoid(const std::string& classPath, const std::string& name) const {
    const Method* method = find(classPath, name, kVoidSignature);
    if (method == nullptr)
        return false;
    const auto function =
        std::get<std::function<void()>>(*method); // a copy: the call may change the registry
    function();
    return true;
}

bool HostMethods::callVoid(const std::string& classPath, const std::string& name, int a, int b) const {
    const Method* method = find(classPath, name, kVoidIntIntSignature);
    if (method == nullptr)
        return false;
    // Copied for the same reason as above: a method that clears the registry or replaces itself
    // would otherwise destroy the function while it runs.
    const auto function = std::get<std::function<void(int, int)>>(*method);
    function(a, b);
    return true;
}

// A method that returns 0 gives an optional holding 0, which differs from the nullopt of a missing
// method.
std::optional<int> HostMethods::callInt(const std::string& classPath, const std::string& name) const {
    const Method* method = find(classPath, name, kIntSignature);
    if (method == nullptr)
        return std::nullopt;
    const auto function = std::get<std::function<int()>>(*method);
    return function();
}

bool HostMethods::callVoid(const std::string& classPath, const std::string& name, const std::string& text) const {
    const Method* method = find(classPath, name, kVoidStringSignature);
    if (method == nullptr)
        return false;
    const auto function = std::get<std::function<void(const std::string&)>>(*method);
    function(text);
    return true;
}

void HostMethods::clear() {
    mMethods.clear();
}

} // namespace engine
