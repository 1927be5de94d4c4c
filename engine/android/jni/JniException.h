#pragma once

#include <jni.h>

#include <string_view>

// A Java exception left pending by a JNI call becomes an error line in the engine's log and is cleared,
// so that it neither crashes the caller nor poisons the thread's next call.
class JniException {
public:
    // Whether an exception was pending; if so it is logged as thrown during what was being done.
    static bool Report(JNIEnv* env, std::string_view during);
};
