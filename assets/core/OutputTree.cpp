// Writing files of the resource tree only when they change.
#include "core/OutputTree.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets {

namespace {

// Compares new content with the file on disk before touching it: holds does the check for both
// write and replaceIfDifferent. Differing content is swapped in by renaming a temporary file, so
// the target itself is not opened for writing here.
std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool holds(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // With an error code a missing path gives false instead of an exception, and the caller then
    // puts the file in place.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // Different sizes settle the question without reading the file.
    if (std::filesystem::file_size(path, ec) != bytes.size()) return false;
    return readAll(path) == bytes;
}

}  // namespace

void OutputTree::write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::path target = pathOf(relative);
    if (holds(target, bytes)) {
        ++mUnchanged;
        return;
    }
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        // The inner block closes the stream, flushing its data, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, target);
    ++mWritten;
}

void OutputTree::write(const std::string& relative, const std::string& text) {
    // Text is stored byte for byte, without newline conversion.
    write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool replaceIfDifferent(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    if (holds(target, readAll(temporary))) {
        std::filesystem::remove(temporary);
        return false;
    }
    std::filesystem::rename(temporary, target);
    return true;
}

}  // namespace assets
