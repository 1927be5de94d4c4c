#pragma once

#include <jni.h>

#include <string>

// Text across JNI. The machine's own conversions use modified UTF-8, which writes U+0000 as two bytes and
// a character beyond U+FFFF as two three-byte surrogates; these go through UTF-16 instead, so that a
// device name holding either arrives as it was. Text that cannot cross (invalid UTF-8, an unpaired
// surrogate) is refused with an error line. Thread-safe; steady use allocates only the Java strings.
class JniText {
public:
    // A new local reference; null for text that is not valid UTF-8 or when the machine has no room.
    static jstring ToJava(JNIEnv* env, const std::string& text);
    // Replaces out with the string's UTF-8; false for null or for a string with an unpaired surrogate.
    static bool FromJava(JNIEnv* env, jstring text, std::string& out);
};
