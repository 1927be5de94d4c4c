/*
 * Exercises the JNI side of the bridge against a real Java virtual machine and a probe class
 * written for these tests. The fixture declares the probe's return types, and Call then sends C++
 * values through JNI and hands back the converted result. Failures surface as an empty JavaValue
 * plus a log line, which is why those tests open a LogCapture before the call. The remaining tests
 * cover class lookup, local references and thread attachment, where the machine's own view is
 * asked through probe methods.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "JvmEnvironment.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaObject.h"
#include "engine/android/jni/JniClass.h"
#include "engine/android/jni/JniRuntime.h"
#include "engine/core/LogCapture.h"

namespace {

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

constexpr std::string_view kProbe = "com.kavu.test.BridgeProbe";

class JniBridge : public ::testing::Test {
protected:
    std::shared_ptr<JniClass> probe = Probe();

    // JNI finds a method by name and full signature, return type included, and the C++ arguments
    // cannot supply that last part. A method left undeclared, such as fail, is looked up as
    // returning void.
    static std::shared_ptr<JniClass> Probe() {
        auto probe = JniRuntime::Current()->Class(kProbe);
        for (const char* method : {"echo", "codePoints", "loneSurrogate", "see", "name"})
            probe->DeclareReturnType(method, "Ljava/lang/String;");
        for (const char* method : {"twice", "stillReachable", "threadId", "nullLength"})
            probe->DeclareReturnType(method, "I");
        for (const char* method : {"not", "threadLives"}) probe->DeclareReturnType(method, "Z");
        probe->DeclareReturnType("reversed", "[B");
        probe->DeclareReturnType("create", "Lcom/kavu/test/BridgeProbe;");
        return probe;
    }

    // The vector owns the arguments for the length of the call, since CallStatic only sees a span
    // of them.
    JavaValue Call(std::string_view method, std::vector<JavaValue> arguments = {}) {
        return probe->CallStatic(method, arguments);
    }
};

struct TextCase {
    const char* name;
    // A std::string rather than a C string, because the text may contain a NUL.
    std::string text;
    const char* codePoints;
};

void PrintTo(const TextCase& text, std::ostream* os) {
    *os << text.name;
}

class JniTextCrossing : public JniBridge, public ::testing::WithParamInterface<TextCase> {};

// Modified UTF-8 would turn U+0000 and a character beyond U+FFFF into other bytes.
TEST_P(JniTextCrossing, CrossesBothWaysAsItWas) {
    const TextCase& text = GetParam();
    // Asks Java what it actually received. The echo alone could pass if both directions made the
    // same mistake and cancelled out.
    EXPECT_EQ(Call("codePoints", {text.text}), JavaValue(std::string(text.codePoints)));
    EXPECT_EQ(Call("echo", {text.text}), JavaValue(text.text));
}

// Texts with a NUL pass their length explicitly, as a bare literal would stop at it: "W", the NUL
// and a four-byte character make 6.
INSTANTIATE_TEST_SUITE_P(
    Texts, JniTextCrossing,
    ::testing::Values(TextCase{"Empty", "", ""}, TextCase{"Ascii", "Kavu", "U+004B U+0061 U+0076 U+0075"},
                      TextCase{"Nul", std::string("a\0b", 3), "U+0061 U+0000 U+0062"},
                      TextCase{"Emoji", "\xF0\x9F\x98\x80", "U+1F600"},
                      TextCase{"TwoAndThreeBytes", "\xC3\xA9\xE4\xB8\xAD", "U+00E9 U+4E2D"},
                      TextCase{"NameWithBoth", std::string("W\0\xF0\x9F\x98\x80", 6),
                               "U+0057 U+0000 U+1F600"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    std::string text;
};

void PrintTo(const InvalidCase& text, std::ostream* os) {
    *os << text.name;
}

class JniInvalidTextCrossing : public JniBridge, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(JniInvalidTextCrossing, IsRefusedWithALogLineAndTheCallNotMade) {
    LogCapture log;
    // An empty value rather than an empty string shows that the method was not run on damaged
    // text.
    EXPECT_EQ(Call("codePoints", {GetParam().text}), JavaValue{});
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    EXPECT_TRUE(log.Contains("BridgeProbe.codePoints not called"));
}

// In turn: a continuation byte with no lead byte, a four-byte sequence with three bytes present,
// U+0000 spelled in two bytes (which modified UTF-8 would accept), and a surrogate, which UTF-8
// may not encode.
INSTANTIATE_TEST_SUITE_P(Texts, JniInvalidTextCrossing,
                         ::testing::Values(InvalidCase{"LoneContinuation", "a\x80"},
                                           InvalidCase{"CutShort", "\xF0\x9F\x98"},
                                           InvalidCase{"Overlong", "\xC0\x80"},
                                           InvalidCase{"EncodedSurrogate", "\xED\xA0\xBD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniBridge, AStringWithAnUnpairedSurrogateFromJavaIsRefusedWithALogLine) {
    LogCapture log;
    // The same strictness in the other direction: half a surrogate pair has no valid UTF-8 form,
    // so the result is dropped.
    EXPECT_EQ(Call("loneSurrogate"), JavaValue{});
    EXPECT_TRUE(log.Contains("unpaired surrogate"));
}

TEST_F(JniBridge, EveryValueTypeCrossesAndComesBack) {
    EXPECT_EQ(Call("not", {true}), JavaValue(false));
    EXPECT_EQ(Call("twice", {-21}), JavaValue(-42));
    // Java's bytes are signed, so 255 travels as -1 and has to come back as 255.
    EXPECT_EQ(Call("reversed", {std::vector<std::uint8_t>{1, 0, 255}}),
              JavaValue(std::vector<std::uint8_t>{255, 0, 1}));
    // An empty array stays an empty array and does not turn into an empty JavaValue.
    EXPECT_EQ(Call("reversed", {std::vector<std::uint8_t>{}}), JavaValue(std::vector<std::uint8_t>{}));

    // std::get throws if create returned anything but an object, which fails the test here.
    const auto object = std::get<std::shared_ptr<JavaObject>>(Call("create", {std::string("probe")}));
    EXPECT_EQ(object->Call("name", {}), JavaValue(std::string("probe")));
}

struct FaultyCall {
    const char* name;
    const char* method;
    std::vector<JavaValue> arguments;
    // A part of the expected log line, matched with Contains.
    const char* logged;
};

void PrintTo(const FaultyCall& call, std::ostream* os) {
    *os << call.name;
}

class JniFaultyCall : public JniBridge, public ::testing::WithParamInterface<FaultyCall> {};

// Neither a crash nor an exception left pending: the thread's next call works.
TEST_P(JniFaultyCall, IsLoggedAndFailsAndTheNextCallWorks) {
    const FaultyCall& call = GetParam();
    LogCapture log;
    EXPECT_EQ(Call(call.method, call.arguments), JavaValue{});
    EXPECT_TRUE(log.Contains(call.logged)) << call.logged;
    EXPECT_EQ(Call("twice", {2}), JavaValue(4));
}

// The signature looked up is built from the arguments given and the declared return type. Passing
// true to twice therefore searches for twice(Z)I, which does not exist, and the undeclared vanish
// is searched for as vanish()V. The last case passes a null object pointer, which is caught before
// any lookup in Java.
INSTANTIATE_TEST_SUITE_P(
    Calls, JniFaultyCall,
    ::testing::Values(
        FaultyCall{"Throws",
                   "fail",
                   {std::string("boom")},
                   "com.kavu.test.BridgeProbe.fail threw java.lang.IllegalStateException: boom"},
        FaultyCall{"NullDereference",
                   "nullLength",
                   {},
                   "BridgeProbe.nullLength threw java.lang.NullPointerException"},
        FaultyCall{"NoSuchMethod", "vanish", {}, "BridgeProbe.vanish()V threw java.lang.NoSuchMethodError"},
        FaultyCall{
            "WrongArgumentType", "twice", {true}, "BridgeProbe.twice(Z)I threw java.lang.NoSuchMethodError"},
        FaultyCall{"NoJavaObject", "echo", {std::shared_ptr<JavaObject>()}, "an argument is no Java object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniBridge, AClassMissingFromTheClassPathIsNamedInAnErrorLine) {
    LogCapture log;
    EXPECT_EQ(JavaBridge::FindClass("com.kavu.ble.Missing"), nullptr);
    EXPECT_TRUE(log.Contains("The Java class com.kavu.ble.Missing is not on the class path"));
    // JNI wants slashes in class names, so the machine's own error shows the converted form of the
    // dotted name.
    EXPECT_TRUE(log.Contains("java.lang.NoClassDefFoundError: com/kavu/ble/Missing"));
}

class StandIn : public JavaClass {
public:
    // Answers 7 to any method, so a call that reaches this class cannot be mistaken for one that
    // reached the probe.
    JavaValue CallStatic(std::string_view, std::span<const JavaValue>) override { return 7; }
};

TEST_F(JniBridge, ARegisteredStandInHidesTheMachinesClassOfThatName) {
    EXPECT_NE(JavaBridge::FindClass(kProbe), nullptr);
    JavaBridge::RegisterClass(std::string(kProbe), std::make_shared<StandIn>());
    EXPECT_EQ(JavaBridge::FindClass(kProbe)->CallStatic("twice", {}), JavaValue(7));
    JavaBridge::UnregisterClass(kProbe);
    // The machine's class comes back as the very same JniClass object, not merely an equal one.
    EXPECT_EQ(JavaBridge::FindClass(kProbe), probe);
}

// A timer thread never returns to Java, so whatever a call leaves among its local references stays
// reachable until the thread ends.
TEST_F(JniBridge, ManyCallsFromAThreadThatNeverReturnsToJavaKeepNoLocalReferences) {
    constexpr int kCalls = 100'000;
    int reachable = -1;
    std::thread([&] {
        // Every call passes a string and gets one back, so even one reference kept per call would
        // leave about 100,000 strings reachable, far above the limit of 10.
        for (int i = 0; i < kCalls; ++i) Call("see", {std::string("notification")});
        reachable = std::get<int>(Call("stillReachable"));
    }).join();
    EXPECT_LT(reachable, 10);
}

TEST_F(JniBridge, AThreadIsAttachedByItsFirstCallAndDetachedWhenItEnds) {
    bool attachedFirst = true, attachedAfter = false, livesWhileAttached = false;
    int id = -1;
    std::thread([&] {
        attachedFirst = JavaBridge::IsCurrentThreadAttached();
        JavaBridge::AttachCurrentThread();
        // The second attach must not upset the pairing with the single detach at the end of the
        // thread.
        JavaBridge::AttachCurrentThread();
        attachedAfter = JavaBridge::IsCurrentThreadAttached();
        id = std::get<int>(Call("threadId"));
        // Shows that threadLives can answer true for this id; without that, the false after the
        // join would prove nothing.
        livesWhileAttached = std::get<bool>(Call("threadLives", {id}));
    }).join();
    EXPECT_FALSE(attachedFirst);
    EXPECT_TRUE(attachedAfter);
    EXPECT_TRUE(livesWhileAttached);
    // Asked from the main thread once join has returned, by which time the ended thread must
    // already be detached.
    EXPECT_EQ(Call("threadLives", {id}), JavaValue(false));
    EXPECT_TRUE(JavaBridge::IsCurrentThreadAttached());  // the machine's own main thread stays
}

TEST_F(JniBridge, ASecondMachineInTheProcessIsRefused) {
    // The environment's machine is already running, and the refusal comes as a C++ exception
    // rather than a log line.
    EXPECT_THROW(JniRuntime::Start({}), std::runtime_error);
}

}  // namespace
