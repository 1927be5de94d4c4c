/*
 * Keeps a Java object alive through a global reference and passes calls on it to its class, which
 * finds the method and makes the call.
 */
#include "engine/android/jni/JniObject.h"

#include "engine/android/jni/JniClass.h"
#include "engine/android/jni/JniRuntime.h"

JniObject::JniObject(std::shared_ptr<JniClass> javaClass, JNIEnv* env, jobject object)
    : _class(std::move(javaClass)), _object(env->NewGlobalRef(object)) {}

JniObject::~JniObject() {
    // Env() attaches the thread when needed, so the last owner may let go on a thread Java has not
    // seen before.
    if (JNIEnv* env = _class->Runtime().Env()) env->DeleteGlobalRef(_object);
}

JavaValue JniObject::Call(std::string_view method, std::span<const JavaValue> arguments) {
    return _class->Invoke(_object, method, arguments);
}
