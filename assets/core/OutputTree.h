// The resource tree being written: files are replaced only when their content changes, so a
// rebuild leaves unchanged files (and everything that depends on their time stamps) alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets {

class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root) : mRoot(std::move(root)) {}

    const std::filesystem::path& root() const { return mRoot; }
    std::filesystem::path pathOf(const std::string& relative) const { return mRoot / relative; }

    // Writes bytes to root/relative through a temporary file and a rename, unless the file
    // already holds exactly these bytes. Throws std::runtime_error on an I/O failure.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes);
    void write(const std::string& relative, const std::string& text);

    int written() const { return mWritten; }
    int unchanged() const { return mUnchanged; }

private:
    std::filesystem::path mRoot;
    std::atomic<int> mWritten{0};
    std::atomic<int> mUnchanged{0};
};

// Replaces target by the file at temporary (same folder) unless both hold the same bytes; the
// temporary is removed either way. Returns true when target was replaced.
bool replaceIfDifferent(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace assets
