// libmp3lame behind an RAII handle.
#include "sound/Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace assets {

namespace {

// Turns a buffer of mono float samples into a complete MP3 in memory. encode sets up a LAME
// handle, encodes all samples in one call, flushes, then patches the info frame over the start of
// the output. LameDeleter closes the handle on return and when an exception is thrown.
struct LameDeleter {
    void operator()(lame_global_flags* gfp) const { lame_close(gfp); }
};

}  // namespace

std::vector<uint8_t> Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps) {
    std::unique_ptr<lame_global_flags, LameDeleter> gfp(lame_init());
    if (!gfp) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gfp.get(), sampleRate);
    lame_set_out_samplerate(gfp.get(), sampleRate);
    lame_set_num_channels(gfp.get(), 1);
    lame_set_mode(gfp.get(), MONO);
    lame_set_brate(gfp.get(), kbps);
    lame_set_quality(gfp.get(), 5);
    lame_set_bWriteVbrTag(gfp.get(), 1);
    if (lame_init_params(gfp.get()) < 0) throw std::runtime_error("lame_init_params failed");

    // Room for 1.25 bytes a sample plus 7200, LAME's worst case, and 16384 more for the flush;
    // 44100 samples get 78709 bytes.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 + 16384);
    int n = static_cast<int>(samples.size());
    int written = lame_encode_buffer_ieee_float(gfp.get(), samples.data(), samples.data(), n, out.data(),
                                                static_cast<int>(out.size()));
    if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
    // The flush appends after the bytes already written, so it is given only the remaining space.
    int flushed = lame_encode_flush(gfp.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.resize(size_t(written + flushed));
    // The first frame was written as a placeholder for the info frame; fill it in.
    std::vector<uint8_t> tag(8192);
    // Fetched after the flush, when the totals the info frame records are final.
    size_t tagSize = lame_get_lametag_frame(gfp.get(), tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    return out;
}

}  // namespace assets
