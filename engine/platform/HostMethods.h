// HostMethods: the static methods of the host application, the desktop stand-in for the phone's
// Java bridge. Methods are keyed by class path, method name and signature; four signatures exist.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

namespace engine {

class HostMethods {
public:
    static constexpr const char* kVoidSignature = "()V";
    static constexpr const char* kVoidIntIntSignature = "(II)V";
    static constexpr const char* kIntSignature = "()I";
    static constexpr const char* kVoidStringSignature = "(Ljava/lang/String;)V";

    static HostMethods& instance();

    // Each overload accepts only its own signature string and returns false (with a log line)
    // for another one. Registering an existing key replaces that method.
    bool registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        std::function<void()> method);
    bool registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        std::function<void(int, int)> method);
    bool registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        std::function<int()> method);
    bool registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        std::function<void(const std::string&)> method);

    bool has(const std::string& classPath, const std::string& name, const std::string& signature) const;

    // Synchronous calls; false or nullopt when no method with that signature is registered.
    bool callVoid(const std::string& classPath, const std::string& name) const;
    bool callVoid(const std::string& classPath, const std::string& name, int a, int b) const;
    std::optional<int> callInt(const std::string& classPath, const std::string& name) const;
    bool callVoid(const std::string& classPath, const std::string& name, const std::string& text) const;

    void clear();

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    using Method = std::variant<std::function<void()>, std::function<void(int, int)>, std::function<int()>,
                                std::function<void(const std::string&)>>;

    HostMethods() = default;
    bool add(Key key, const char* expectedSignature, Method method);
    const Method* find(const std::string& classPath, const std::string& name, const char* signature) const;

    std::map<Key, Method> mMethods;
};

} // namespace engine
