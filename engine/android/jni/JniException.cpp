/*
 * Turns a pending Java exception into one log line: Report takes the exception, clears it, and has
 * Describe ask it for its text. Clearing comes before that question because JNI permits hardly any
 * calls while an exception is pending.
 */
#include "engine/android/jni/JniException.h"

#include <string>

#include "engine/android/jni/JniText.h"
#include "engine/core/EngineLog.h"

namespace {

// The exception's own toString(): its class and message.
std::string Describe(JNIEnv* env, jthrowable thrown) {
    const jclass type = env->GetObjectClass(thrown);
    const jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    const auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    std::string description;
    // toString() may itself throw or give null; each such failure ends in the fixed text with
    // nothing left pending.
    if (env->ExceptionCheck() || !text || !JniText::FromJava(env, text, description)) {
        env->ExceptionClear();
        description = "an exception that cannot be described";
    }
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(type);
    return description;
}

}  // namespace

bool JniException::Report(JNIEnv* env, std::string_view during) {
    if (!env->ExceptionCheck()) return false;
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    EngineLog::Error(std::string(during) + " threw " + Describe(env, thrown));
    env->DeleteLocalRef(thrown);
    return true;
}
