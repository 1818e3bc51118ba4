// RefCounted: the intrusive reference count every engine object shares.
#pragma once

namespace engine {

// A new object starts with one reference, owned by its creator. `create...()` factories hand that
// reference to the autorelease pool, so a caller that keeps the object must retain it. The object
// deletes itself when the last reference is released.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain();
    void release();
    // Queues one release for the end of the current frame; returns this.
    RefCounted* autorelease();
    int getReferenceCount() const { return mReferenceCount; }

    // Objects alive right now (a debug count that lets tests assert nothing leaked).
    static int liveObjectCount();

protected:
    RefCounted();
    virtual ~RefCounted();

private:
    int mReferenceCount = 1;
};

} // namespace engine
