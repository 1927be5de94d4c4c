#pragma once

#include <jni.h>

// Local references made inside one call, released when it ends: a thread that never returns to Java (a
// timer thread, the main loop) would otherwise keep every one of them.
class JniLocalFrame {
public:
    static constexpr jint kCapacity = 16;

    explicit JniLocalFrame(JNIEnv* env) : _env(env), _pushed(env->PushLocalFrame(kCapacity) == 0) {}
    ~JniLocalFrame() {
        if (_pushed) _env->PopLocalFrame(nullptr);
    }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

    // False when the machine had no room (an OutOfMemoryError is then pending).
    bool Pushed() const { return _pushed; }

private:
    JNIEnv* _env;
    bool _pushed;
};
