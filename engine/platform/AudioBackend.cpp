// AudioBackend: the interface's out-of-line destructor.
#include "engine/platform/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine
