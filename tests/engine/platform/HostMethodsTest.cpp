// The host-method registry: lookup by class, name and signature; synchronous calls.
#include "engine/platform/HostMethods.h"

#include <gtest/gtest.h>

#include "support/CapturedLog.h"

namespace {

using engine::HostMethods;

constexpr const char* kClass = "com/popcomb/game/GameLibActivity";

// Empties the shared registry on both sides of each test. The clear in TearDown matters because
// registered lambdas capture locals of the test body by reference, and the registry outlives those
// locals.
class HostMethodsTest : public ::testing::Test {
protected:
    void SetUp() override { host.clear(); }
    void TearDown() override { host.clear(); }
    HostMethods& host = HostMethods::instance();
};

TEST_F(HostMethodsTest, RegisteredMethodsOfEachSignatureAreFoundAndCalled) {
    int voidCalls = 0;
    std::vector<std::pair<int, int>> pairs;
    ASSERT_TRUE(host.registerMethod(kClass, "share", "()V", std::function<void()>([&] { ++voidCalls; })));
    ASSERT_TRUE(
        host.registerMethod("com/popcomb/game/AppActivity", "submitScore", "(II)V",
                            std::function<void(int, int)>([&](int a, int b) { pairs.emplace_back(a, b); })));
    ASSERT_TRUE(host.registerMethod(kClass, "getAwardCoins", "()I", std::function<int()>([] { return -4; })));

    EXPECT_TRUE(host.has(kClass, "share", "()V"));
    EXPECT_TRUE(host.callVoid(kClass, "share"));
    EXPECT_TRUE(host.callVoid(kClass, "share"));
    EXPECT_EQ(voidCalls, 2);

    EXPECT_TRUE(host.has("com/popcomb/game/AppActivity", "submitScore", "(II)V"));
    EXPECT_TRUE(host.callVoid("com/popcomb/game/AppActivity", "submitScore", 1234, 1));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1234, 1}}));

    EXPECT_TRUE(host.has(kClass, "getAwardCoins", "()I"));
    // A negative result is an ordinary value, since callInt reports a missing method with an empty
    // optional.
    EXPECT_EQ(host.callInt(kClass, "getAwardCoins"), -4);
}

TEST_F(HostMethodsTest, MissingMethodsAndOtherSignaturesAreReportedAsMissing) {
    ASSERT_TRUE(host.registerMethod(kClass, "share", "()V", std::function<void()>([] {})));
    ASSERT_TRUE(host.registerMethod(kClass, "getAwardCoins", "()I", std::function<int()>([] { return 3; })));

    EXPECT_FALSE(host.has(kClass, "rate", "()V"));
    EXPECT_FALSE(host.callVoid(kClass, "rate"));
    EXPECT_FALSE(host.callVoid("com/popcomb/game/AppActivity", "submitScore", 1, 0));
    EXPECT_FALSE(host.callInt(kClass, "getCoins").has_value());
    EXPECT_FALSE(host.callVoid("com/other/GameLibActivity", "share"));

    // Same name, other signature.
    EXPECT_FALSE(host.has(kClass, "share", "()I"));
    EXPECT_FALSE(host.callInt(kClass, "share").has_value());
    EXPECT_FALSE(host.callVoid(kClass, "share", 1, 2));
    // callVoid does not run an int method and discard its result; the return type is part of the
    // match.
    EXPECT_FALSE(host.callVoid(kClass, "getAwardCoins"));

    host.clear();
    EXPECT_FALSE(host.callVoid(kClass, "share"));
    EXPECT_FALSE(host.callInt(kClass, "getAwardCoins").has_value());
}

TEST_F(HostMethodsTest, ASignatureThatDoesNotFitTheFunctionIsRefused) {
    testsupport::CapturedLog log;
    EXPECT_FALSE(host.registerMethod(kClass, "share", "(II)V", std::function<void()>([] {})));
    EXPECT_FALSE(host.registerMethod(kClass, "getAwardCoins", "()V", std::function<int()>([] { return 1; })));
    // This signature would fit, but an empty std::function has nothing to call and is refused as
    // well.
    EXPECT_FALSE(host.registerMethod(kClass, "rate", "()V", std::function<void()>()));
    EXPECT_FALSE(host.has(kClass, "share", "(II)V"));
    EXPECT_FALSE(host.has(kClass, "share", "()V"));
    EXPECT_FALSE(host.has(kClass, "rate", "()V"));
    // One line for each refusal and none from the has calls, so a look-up that misses must stay
    // silent.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(HostMethodsTest, AMethodMayChangeTheRegistryWhileItRuns) {
    int calls = 0;
    host.registerMethod(kClass, "share", "()V", std::function<void()>([&] {
                            ++calls;
                            // This removes the entry whose function is still running, so callVoid
                            // must keep the function alive by itself until it returns. The call
                            // still counts as made, and only the next one finds nothing.
                            host.clear();
                        }));
    EXPECT_TRUE(host.callVoid(kClass, "share"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host.callVoid(kClass, "share"));
}

} // namespace
