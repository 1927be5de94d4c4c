/*
 * Covers the bridge's class lookup and value passing with C++ objects in place of Java ones.
 * Classes are registered by name, found again, and called through the same interfaces a virtual
 * machine's classes implement. Registrations and the runtime pointer are static state shared by
 * the process, so the first and last tests undo what they set. The last test puts a fake machine
 * behind the bridge to pin down which source wins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaObject.h"

namespace {

// An object that answers every call with its first argument and keeps what it was given.
class EchoObject : public JavaObject {
public:
    // Method names accumulate over calls, while received holds only the latest arguments. Both are
    // copied, because the view and the span belong to the caller. A call without arguments answers
    // with an empty value.
    JavaValue Call(std::string_view method, std::span<const JavaValue> arguments) override {
        methods.emplace_back(method);
        received.assign(arguments.begin(), arguments.end());
        return arguments.empty() ? JavaValue{} : arguments.front();
    }
    std::vector<std::string> methods;
    std::vector<JavaValue> received;
};

// A singleton class: getInstance returns the same object every time, other static methods return null.
class SingletonClass : public JavaClass {
public:
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue>) override {
        // Converted to the base pointer type because that is the alternative JavaValue holds and
        // the one callers ask for with get_if.
        if (method == "getInstance") return std::shared_ptr<JavaObject>(instance);
        return {};
    }
    std::shared_ptr<EchoObject> instance = std::make_shared<EchoObject>();
};

constexpr const char* kName = "com.example.Singleton";

TEST(JavaBridgeTest, FindsOnlyRegisteredClassesByExactName) {
    EXPECT_EQ(JavaBridge::FindClass(kName), nullptr);
    auto first = std::make_shared<SingletonClass>();
    JavaBridge::RegisterClass(kName, first);
    EXPECT_EQ(JavaBridge::FindClass(kName), first);
    // Lookup is case-sensitive, and a package prefix does not match either.
    EXPECT_EQ(JavaBridge::FindClass("com.example.singleton"), nullptr);
    EXPECT_EQ(JavaBridge::FindClass("com.example"), nullptr);

    auto second = std::make_shared<SingletonClass>();
    // Registering a name a second time replaces the first class without an error.
    JavaBridge::RegisterClass(kName, second);
    EXPECT_EQ(JavaBridge::FindClass(kName), second);

    JavaBridge::UnregisterClass(kName);
    EXPECT_EQ(JavaBridge::FindClass(kName), nullptr);
    JavaBridge::UnregisterClass(kName);  // unknown names are ignored
}

TEST(JavaBridgeTest, InstanceCallsCarryEveryJavaValueType) {
    auto javaClass = std::make_shared<SingletonClass>();
    JavaBridge::RegisterClass(kName, javaClass);

    const JavaValue instance = JavaBridge::FindClass(kName)->CallStatic("getInstance", {});
    // Gives null if the value holds another type. The pointer refers into instance, which
    // therefore has to stay alive while object is used.
    const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&instance);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get(), javaClass->instance.get());

    // One argument each of string, bool, int and byte array; 0 and 255 are the ends of the byte
    // range.
    const std::vector<JavaValue> arguments{std::string("AA:BB"), true, 512,
                                           std::vector<std::uint8_t>{0, 255}};
    const JavaValue answer = (*object)->Call("androidWriteCharacteristic", arguments);
    EXPECT_EQ(answer, JavaValue(std::string("AA:BB")));
    EXPECT_EQ(javaClass->instance->methods, std::vector<std::string>{"androidWriteCharacteristic"});
    EXPECT_EQ(javaClass->instance->received, arguments);
}

// A virtual machine that knows one class and keeps which threads attached.
class FakeRuntime : public JavaRuntime {
public:
    std::shared_ptr<JavaClass> FindClass(std::string_view qualifiedName) override {
        return qualifiedName == kName ? javaClass : nullptr;
    }
    // Only counts. It leaves attached as it is, so the test can tell a forwarded call from a state
    // change.
    void AttachCurrentThread() override { ++attaches; }
    bool IsCurrentThreadAttached() override { return attached; }

    std::shared_ptr<SingletonClass> javaClass = std::make_shared<SingletonClass>();
    int attaches = 0;
    bool attached = false;
};

TEST(JavaBridgeTest, WithAMachineClassesComeFromItUnlessAStandInIsRegisteredAndAttachingIsItsOwn) {
    FakeRuntime runtime;
    // The bridge keeps a pointer to this local object, so it must be reset to nullptr before the
    // test ends.
    JavaBridge::SetRuntime(&runtime);
    EXPECT_EQ(JavaBridge::FindClass(kName), runtime.javaClass);
    EXPECT_EQ(JavaBridge::FindClass("com.example.Other"), nullptr);
    auto standIn = std::make_shared<SingletonClass>();
    JavaBridge::RegisterClass(kName, standIn);
    // A registered class is preferred to the machine's class of the same name.
    EXPECT_EQ(JavaBridge::FindClass(kName), standIn);
    JavaBridge::UnregisterClass(kName);

    EXPECT_FALSE(JavaBridge::IsCurrentThreadAttached());  // the machine's word, even on the main thread
    JavaBridge::AttachCurrentThread();
    EXPECT_EQ(runtime.attaches, 1);
    JavaBridge::SetRuntime(nullptr);
    // Without a machine the bridge goes back to its own bookkeeping, in which the main thread
    // counts as attached.
    EXPECT_TRUE(JavaBridge::IsCurrentThreadAttached());
}

}  // namespace
