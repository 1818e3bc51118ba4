// AutoreleasePool: releases queued by autorelease(), paid at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void addObject(RefCounted* object);
    // Releases every queued object once; objects autoreleased while draining are drained too.
    void drain();
    bool contains(const RefCounted* object) const;
    size_t size() const { return mObjects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<RefCounted*> mObjects;
};

} // namespace engine
