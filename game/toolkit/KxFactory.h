// Builds objects of one type in blocks of a KxMemoryPool and takes them back.
#pragma once

#include "toolkit/KxMemoryPool.h"

#include <new>

// Objects made here never go through operator delete: deleteObject runs the destructor in place
// and puts the block back on the pool's free list.
template <typename T> class KxFactory {
public:
    static constexpr int kExpandCount = 32;

    explicit KxFactory(int initialCount = kExpandCount) : _pool(initialCount) {}

    T* newObject() {
        if (_pool.isEmpty()) {
            _pool.expandFreeList(kExpandCount);
        }
        void* block = _pool.takeBlock();
        return new (block) T();
    }

    void deleteObject(T* object) {
        if (object == nullptr) {
            return;
        }
        object->~T();
        _pool.giveBack(object);
    }

    const KxMemoryPool<T>& getPool() const { return _pool; }

private:
    KxMemoryPool<T> _pool;
};
