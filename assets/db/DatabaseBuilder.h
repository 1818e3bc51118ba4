// Builds the packaged SQLite database from the schema script.
#pragma once

#include <filesystem>

namespace assets {

class DatabaseBuilder {
public:
    // Runs schema into a fresh database at a temporary path beside target, then replaces
    // target with it unless target already holds the same bytes. Throws on an SQLite error.
    static void build(const std::filesystem::path& schema, const std::filesystem::path& target);
};

}  // namespace assets
