// libFuzzer target: the texture container reader must survive any bytes, with and without a key.
#include <cstddef>
#include <cstdint>

#include "engine/textures/TextureContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::TextureKey key{{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}};
    std::string error;
    engine::TextureContainer::decode(data, size, nullptr, &error);
    engine::TextureContainer::decode(data, size, &key, &error);
    return 0;
}
