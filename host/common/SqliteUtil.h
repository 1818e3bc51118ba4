// SqliteUtil: the host class that puts the packaged progress database in place.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace host {

class SqliteUtil {
public:
    static constexpr const char* kClassPath = "com/popcomb/game/SqliteUtil";

    static void registerMethods(engine::HostMethods& methods);

    // copySqlite: <resource root>/bub to <data root>/databases/bub, only when that file is absent.
    static void copySqlite();
    // Copies `packaged` to `target` unless `target` exists; never overwrites, even in a race.
    // Answers whether a copy was made.
    static bool copyIfAbsent(const std::string& packaged, const std::string& target);
};

} // namespace host
