// AutoreleasePool: releases queued by autorelease(), paid at the end of every frame.
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/RefCounted.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(RefCounted* object) {
    mObjects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others: drain until empty.
    while (!mObjects.empty()) {
        std::vector<RefCounted*> batch;
        batch.swap(mObjects);
        for (RefCounted* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const RefCounted* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

} // namespace engine
