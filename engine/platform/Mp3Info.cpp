// Mp3Info: MP3 durations through libmpg123.
#include "engine/platform/Mp3Info.h"

#include <memory>
#include <mpg123.h>

namespace engine {
namespace {

// Measures an MP3 as its sample count divided by its sample rate. The handle belongs to a
// unique_ptr with this deleter, so each early return closes and frees it.
struct Mpg123Closer {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, Mpg123Closer>;

} // namespace

std::optional<double> Mp3Info::durationSeconds(const std::string& path) {
    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return std::nullopt;
    // Silence the library's own stderr messages; callers log what failed.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK)
        return std::nullopt;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Reads as far as the first audio frame; the rate check also guards the division below.
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return std::nullopt;
    // Must precede mpg123_length(), which may otherwise return an estimate.
    if (mpg123_scan(handle.get()) != MPG123_OK)
        return std::nullopt;
    const off_t samples = mpg123_length(handle.get());
    if (samples < 0)
        return std::nullopt;
    // The length counts samples per channel, so `channels` plays no part: 441000 at 44100 Hz is 10
    // seconds.
    return static_cast<double>(samples) / static_cast<double>(rate);
}

} // namespace engine
