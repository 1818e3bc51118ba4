// Mirroring the resource tree for the browser build, textures re-encoded losslessly.
#include "WebPack.h"

#include <webp/encode.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/textures/TextureContainer.h"

namespace webpack {

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty vector, the same as an empty file.
// packTexture relies on this when there is no earlier copy.
std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ending is 8 characters long, and the name must be longer, so a file called just .pvr.ccz is
// copied as it is.
bool isTexture(const fs::path& relative) {
    const std::string name = relative.filename().string();
    return name.size() > 8 && name.compare(name.size() - 8, 8, ".pvr.ccz") == 0;
}

// Slowest, smallest lossless setting; `exact` keeps the colour of fully transparent pixels, so
// the decoded pixels are the source's byte for byte.
std::vector<uint8_t> encodeLossless(const engine::DecodedTexture& texture) {
    WebPConfig config;
    WebPPicture picture;
    // An empty result stands for failure here and below; packTexture checks for it.
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 9) || !WebPPictureInit(&picture))
        return {};
    config.exact = 1;
    // run already spreads the textures over its workers, so each encode stays on one thread.
    config.thread_level = 0;
    // Must be set before the import: otherwise the pixels are converted to YUV, which loses
    // colour.
    picture.use_argb = 1;
    picture.width = texture.width;
    picture.height = texture.height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    std::vector<uint8_t> out;
    // The stride is in bytes, four per pixel.
    if (WebPPictureImportRGBA(&picture, texture.rgba.data(), texture.width * 4) &&
        WebPEncode(&config, &picture)) {
        out.assign(writer.mem, writer.mem + writer.size);
    }
    // Reached whether or not the encode worked. The bytes were copied into out first, because
    // clearing the writer frees its memory.
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return out;
}

bool samePixels(const engine::DecodedTexture& a, const std::optional<engine::DecodedTexture>& b) {
    return b && a.width == b->width && a.height == b->height && a.rgba == b->rgba;
}

} // namespace

WebPack::WebPack(fs::path source, fs::path out, std::optional<engine::TextureKey> key)
    : mSource(std::move(source)), mOut(std::move(out)), mKey(key) {}

// Lists the files, lets the workers pack them, then clears out leftovers. The workers do all the
// packing, so threads must be at least 1.
bool WebPack::run(int threads) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(mSource, ec)) {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), mSource));
    }
    // An empty source also stops here, before removeStale could find every output file without a
    // source and delete it.
    if (ec || files.empty()) {
        std::fprintf(stderr, "popcomb-web-pack: cannot read the resources in %s\n", mSource.c_str());
        return false;
    }
    // The textures take seconds each: they go first, one per thread.
    std::stable_partition(files.begin(), files.end(), isTexture);
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The shared counter hands each index to one worker only. A failed file turns ok false
            // but the rest are still packed.
            for (size_t i = next++; i < files.size(); i = next++) {
                if (!packFile(files[i]))
                    ok = false;
            }
        });
    }
    // All workers must be done before removeStale, which would take a .tmp file still being
    // written for a leftover.
    for (auto& worker : workers)
        worker.join();
    removeStale();
    return ok;
}

bool WebPack::packFile(const fs::path& relative) {
    if (isTexture(relative))
        return packTexture(relative);
    return write(relative, readAll(mSource / relative));
}

// Writes a new copy only after decoding it again and matching it with the source.
bool WebPack::packTexture(const fs::path& relative) {
    const engine::TextureKey* key = mKey ? &*mKey : nullptr;
    const std::vector<uint8_t> original = readAll(mSource / relative);
    std::string error;
    auto source = engine::TextureContainer::decode(original.data(), original.size(), key, &error);
    if (!source) {
        std::fprintf(stderr, "popcomb-web-pack: %s: %s\n", relative.c_str(), error.c_str());
        return false;
    }
    // A copy from an earlier run that still shows the same pixels is kept as it is.
    const std::vector<uint8_t> previous = readAll(mOut / relative);
    // Pixels are compared, not bytes, which spares the slow encode when nothing visible changed.
    if (samePixels(*source,
                   engine::TextureContainer::decode(previous.data(), previous.size(), key, nullptr))) {
        ++mUnchanged;
        return true;
    }
    const std::vector<uint8_t> webp = encodeLossless(*source);
    std::vector<uint8_t> packed =
        engine::TextureContainer::encodeWebp(webp, source->width, source->height, key);
    if (webp.empty() ||
        !samePixels(*source, engine::TextureContainer::decode(packed.data(), packed.size(), key, &error))) {
        std::fprintf(stderr, "popcomb-web-pack: %s: the WebP copy does not give the same pixels\n",
                     relative.c_str());
        return false;
    }
    return write(relative, packed);
}

// Equal bytes leave the target untouched. Otherwise the data goes to a temporary file that is
// renamed over the target, so an interrupted write leaves the old copy whole.
bool WebPack::write(const fs::path& relative, const std::vector<uint8_t>& bytes) {
    const fs::path target = mOut / relative;
    if (fs::exists(target) && readAll(target) == bytes) {
        ++mUnchanged;
        return true;
    }
    std::error_code ec;
    // A failure here is not checked on its own; it shows when the temporary file cannot be opened.
    fs::create_directories(target.parent_path(), ec);
    fs::path temporary = target;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "popcomb-web-pack: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::fprintf(stderr, "popcomb-web-pack: cannot write %s: %s\n", target.c_str(), ec.message().c_str());
        return false;
    }
    ++mWritten;
    return true;
}

// Collects first and removes afterwards, so the tree does not change under the iterator. Only
// regular files go; emptied folders stay.
void WebPack::removeStale() {
    std::vector<fs::path> stale;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(mOut, ec)) {
        const fs::path relative = fs::relative(entry.path(), mOut);
        if (entry.is_regular_file() && !fs::exists(mSource / relative))
            stale.push_back(entry.path());
    }
    for (const auto& path : stale)
        fs::remove(path, ec);
}

} // namespace webpack
