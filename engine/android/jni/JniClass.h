#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "engine/android/JavaClass.h"

class JniRuntime;

// A Java class reached through JNI, held by a global reference. A method's signature is derived from the
// JavaValue types of the arguments of the call (String, boolean, int, byte[], an object of a class of
// this bridge, null as Object) and from its return type, which is "V" (void) unless declared once; method
// ids are looked up on the first call of each signature and kept. A Java exception or a method that does
// not exist is logged and gives an empty result. Thread-safe.
class JniClass : public JavaClass {
public:
    JniClass(JniRuntime& runtime, std::string qualifiedName, jclass javaClass);
    ~JniClass() override;
    JniClass(const JniClass&) = delete;
    JniClass& operator=(const JniClass&) = delete;

    const std::string& QualifiedName() const { return _qualifiedName; }
    jclass Handle() const { return _class; }
    JniRuntime& Runtime() const { return _runtime; }

    // The JNI type descriptor method returns: "Z", "I", "Ljava/lang/String;", "[B", "Lcom/example/Thing;".
    void DeclareReturnType(std::string_view method, std::string descriptor);

    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> arguments) override;
    // An instance method on target, an object of this class.
    JavaValue Invoke(jobject target, std::string_view method, std::span<const JavaValue> arguments);

private:
    struct Method {
        jmethodID id;
        std::string returnType;
    };

    // The method of that name taking the arguments' types, looked up on first use; null if it is missing.
    const Method* Find(JNIEnv* env, bool isStatic, std::string_view method,
                       std::span<const JavaValue> arguments);
    JavaValue Call(JNIEnv* env, jobject target, const Method& method, std::string_view name,
                   std::span<const JavaValue> arguments);

    JniRuntime& _runtime;
    const std::string _qualifiedName;
    const jclass _class;
    std::mutex _mutex;
    std::map<std::string, std::string, std::less<>> _returnTypes;
    // By static flag, name and argument descriptors; entries never move, so a pointer to one stays valid.
    std::map<std::string, Method, std::less<>> _methods;
};
