/*
 * Pins down how the bridge tracks attachment per thread and that its class registry can be used
 * from several threads at once. Results are gathered in locals inside the threads and checked on
 * the main thread after joining.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/android/JavaBridge.h"

namespace {

TEST(JavaThreadAttachTest, MainThreadIsAttachedFromTheStart) {
    EXPECT_TRUE(JavaBridge::IsCurrentThreadAttached());
    JavaBridge::AttachCurrentThread();
    EXPECT_TRUE(JavaBridge::IsCurrentThreadAttached());
}

TEST(JavaThreadAttachTest, AttachingHoldsForTheCallingThreadOnly) {
    bool attachedBefore = true;
    bool attachedAfter = false;
    bool attachedAgain = false;
    std::thread([&] {
        attachedBefore = JavaBridge::IsCurrentThreadAttached();
        JavaBridge::AttachCurrentThread();
        // Attaching twice is allowed and leaves the thread attached.
        JavaBridge::AttachCurrentThread();
        attachedAfter = JavaBridge::IsCurrentThreadAttached();
    }).join();
    bool otherAttached = true;
    // A fresh thread starts unattached, even though an earlier one has attached and ended.
    std::thread([&] { otherAttached = JavaBridge::IsCurrentThreadAttached(); }).join();
    attachedAgain = JavaBridge::IsCurrentThreadAttached();

    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(attachedAfter);
    EXPECT_FALSE(otherAttached);
    EXPECT_TRUE(attachedAgain);
}

class NoMethods : public JavaClass {
public:
    JavaValue CallStatic(std::string_view, std::span<const JavaValue>) override { return {}; }
};

TEST(JavaThreadAttachTest, ClassesAreRegisteredAndFoundFromManyThreads) {
    std::atomic<int> found{0};
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Each thread uses its own name, so a lookup can fail only through interference
            // between threads.
            const std::string name = "com.example.C" + std::to_string(i);
            JavaBridge::RegisterClass(name, std::make_shared<NoMethods>());
            for (int round = 0; round < 100; ++round)
                if (JavaBridge::FindClass(name)) ++found;
        });
    // Destroying a jthread joins it, so the count is final here: 4 threads times 100 lookups make
    // 400.
    threads.clear();
    EXPECT_EQ(found.load(), 400);
}

}  // namespace
