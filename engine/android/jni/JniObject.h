#pragma once

#include <jni.h>

#include <memory>
#include <span>
#include <string_view>

#include "engine/android/JavaObject.h"

class JniClass;

// A Java object held by a global reference, its methods those of its class (declared return types
// included). Thread-safe: every call runs on the calling thread, attached first when needed.
class JniObject : public JavaObject {
public:
    // Takes a new global reference to object.
    JniObject(std::shared_ptr<JniClass> javaClass, JNIEnv* env, jobject object);
    ~JniObject() override;
    JniObject(const JniObject&) = delete;
    JniObject& operator=(const JniObject&) = delete;

    jobject Handle() const { return _object; }
    const JniClass& Class() const { return *_class; }

    JavaValue Call(std::string_view method, std::span<const JavaValue> arguments) override;

private:
    const std::shared_ptr<JniClass> _class;
    const jobject _object;
};
