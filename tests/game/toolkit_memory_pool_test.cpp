// KxMemoryPool / KxFactory: free-list reuse, growth by 33 blocks, destructors run in place.
#include "toolkit/KxFactory.h"
#include "toolkit/KxMemoryPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The static counter moves only in the constructor and destructor, so it shows whether KxFactory
// really runs both on its blocks. It is shared by the tests of this file, so a test that leaves an
// object undeleted would shift the counts of the next one.
struct Counted {
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() { --live; }
    double payload[4] = {};
};

TEST(KxMemoryPoolTest, StartsWithOneBlockMoreThanAskedAndHandsOutDistinctBlocks) {
    KxMemoryPool<Counted> pool(32);
    EXPECT_EQ(pool.getBlockCount(), 33u);
    std::set<void*> blocks;
    // Takes exactly the 33 blocks the pool starts with. The set drops duplicates, so a size of 33
    // proves that no block was handed out twice.
    for (int i = 0; i < 33; ++i) {
        blocks.insert(pool.takeBlock());
    }
    EXPECT_EQ(blocks.size(), 33u);
    EXPECT_TRUE(pool.isEmpty());
    for (void* block : blocks) {
        pool.giveBack(block);
    }
    EXPECT_FALSE(pool.isEmpty());
}

TEST(KxMemoryPoolTest, BlocksSmallerThanAPointerStillLink) {
    KxMemoryPool<char> pool(3);
    void* first = pool.takeBlock();
    void* second = pool.takeBlock();
    EXPECT_NE(first, second);
    // A returned block goes to the head of the free list, so the next takeBlock must yield the
    // same address.
    pool.giveBack(first);
    EXPECT_EQ(pool.takeBlock(), first);
    pool.giveBack(second);
    pool.giveBack(first);
}

TEST(KxFactoryTest, FortyFreedAndFortyCreatedAllocateNoNewBlock) {
    KxFactory<Counted> factory;
    EXPECT_EQ(factory.getPool().getBlockCount(), 33u);

    std::vector<Counted*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(factory.newObject());
    }
    // The 34th object found the list empty and grew it by 32 + 1 blocks.
    EXPECT_EQ(factory.getPool().getBlockCount(), 66u);
    EXPECT_EQ(Counted::live, 40);

    // Keeps the addresses for comparison after the deletes. They are looked up later but never
    // dereferenced while the blocks are free.
    std::set<Counted*> freed(objects.begin(), objects.end());
    for (Counted* object : objects) {
        factory.deleteObject(object);
    }
    EXPECT_EQ(Counted::live, 0);

    objects.clear();
    for (int i = 0; i < 40; ++i) {
        objects.push_back(factory.newObject());
        EXPECT_TRUE(freed.count(objects.back()) == 1) << "object " << i << " did not reuse a freed block";
    }
    EXPECT_EQ(factory.getPool().getBlockCount(), 66u);
    for (Counted* object : objects) {
        factory.deleteObject(object);
    }
}

TEST(KxFactoryTest, TheLastFreedBlockIsReusedFirst) {
    KxFactory<Counted> factory;
    Counted* a = factory.newObject();
    Counted* b = factory.newObject();
    factory.deleteObject(a);
    factory.deleteObject(b);
    // Free blocks come back last in, first out: b was freed after a, so b is on top.
    EXPECT_EQ(factory.newObject(), b);
    EXPECT_EQ(factory.newObject(), a);
    factory.deleteObject(a);
    factory.deleteObject(b);
}

} // namespace
