// RefCounted: the intrusive reference count every engine object shares.
#include "engine/base/RefCounted.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {
namespace {

// Deletes an object when release brings its count to zero. autorelease adds no reference but
// queues a release of an existing one. This counter is atomic while the per-object count is not,
// so one object must not be retained or released from several threads at once.
std::atomic<int> gLiveObjects{0};

} // namespace

RefCounted::RefCounted() {
    ++gLiveObjects;
}

RefCounted::~RefCounted() {
    --gLiveObjects;
}

void RefCounted::retain() {
    assert(mReferenceCount > 0 && "retain of a destroyed object");
    ++mReferenceCount;
}

void RefCounted::release() {
    assert(mReferenceCount > 0 && "release of a destroyed object");
    if (--mReferenceCount == 0) {
        delete this;
    }
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

int RefCounted::liveObjectCount() {
    return gLiveObjects.load();
}

} // namespace engine
