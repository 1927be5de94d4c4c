/*
 * Copies byte arrays between C++ vectors and Java with one region call each way.
 */
#include "engine/android/jni/JniBytes.h"

jbyteArray JniBytes::ToJava(JNIEnv* env, std::span<const std::uint8_t> bytes) {
    const jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    // A failed allocation leaves a Java exception pending, so nothing is copied and the caller
    // gets the null.
    if (array)
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

std::vector<std::uint8_t> JniBytes::FromJava(JNIEnv* env, jbyteArray array) {
    if (!array) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                            reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}
