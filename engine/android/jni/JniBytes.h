#pragma once

#include <jni.h>

#include <cstdint>
#include <span>
#include <vector>

// Byte arrays across JNI, copied whole. Thread-safe.
class JniBytes {
public:
    // A new local reference holding the bytes; null when the machine has no room.
    static jbyteArray ToJava(JNIEnv* env, std::span<const std::uint8_t> bytes);
    // The array's bytes; none for null.
    static std::vector<std::uint8_t> FromJava(JNIEnv* env, jbyteArray array);
};
