// Free-list pool of raw blocks, each big enough for one T; blocks are kept until the pool goes.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <new>

// A singly linked list of free blocks: the first word of a free block points to the next one.
// The pool only grows; every block still free when the pool is destroyed is given back then.
// Blocks handed out and never given back are the caller's to return before the pool goes.
template <typename T> class KxMemoryPool {
public:
    // Starts with initialCount + 1 blocks (see expandFreeList).
    explicit KxMemoryPool(int initialCount) { expandFreeList(initialCount); }
    ~KxMemoryPool() {
        while (_head != nullptr) {
            FreeBlock* next = _head->next;
            ::operator delete(static_cast<void*>(_head));
            _head = next;
        }
    }
    KxMemoryPool(const KxMemoryPool&) = delete;
    KxMemoryPool& operator=(const KxMemoryPool&) = delete;

    // Allocates count + 1 new blocks, links them and makes the first the head. The list must be empty.
    void expandFreeList(int count) {
        assert(_head == nullptr && "KxMemoryPool: expandFreeList needs an empty free list");
        for (int i = 0; i <= count; ++i) {
            auto* block = static_cast<FreeBlock*>(::operator new(kBlockSize));
            block->next = _head;
            _head = block;
        }
        _blockCount += static_cast<std::size_t>(count) + 1;
    }

    bool isEmpty() const { return _head == nullptr; }

    // Unlinks the head block. The list must not be empty.
    void* takeBlock() {
        assert(_head != nullptr && "KxMemoryPool: takeBlock on an empty free list");
        FreeBlock* block = _head;
        _head = block->next;
        return block;
    }

    // Pushes a block that came from takeBlock back onto the head of the list.
    void giveBack(void* memory) {
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = _head;
        _head = block;
    }

    // Blocks allocated from the system over the pool's life.
    std::size_t getBlockCount() const { return _blockCount; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kBlockSize = std::max(sizeof(T), sizeof(FreeBlock));
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "KxMemoryPool: over-aligned type");

    FreeBlock* _head = nullptr;
    std::size_t _blockCount = 0;
};
