#include "engine/android/jni/JniText.h"

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "util/Utf16.h"

namespace {

// Reused by every conversion on the thread.
thread_local std::u16string t_units;

// Text whose modified UTF-8 is its UTF-8: ASCII without U+0000. The machine's own conversions then serve,
// and they are the faster ones.
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
    });
}

}  // namespace

jstring JniText::ToJava(JNIEnv* env, const std::string& text) {
    if (IsPlainAscii(text)) return env->NewStringUTF(text.c_str());
    if (!Kavu::Util::Utf16::FromUtf8Exactly(text, t_units)) {
        EngineLog::Error("Text that is not valid UTF-8 cannot become a Java string");
        return nullptr;
    }
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(t_units.data()), static_cast<jsize>(t_units.size()));
}

bool JniText::FromJava(JNIEnv* env, jstring text, std::string& out) {
    if (!text) {
        EngineLog::Error("A null Java string where text was expected");
        return false;
    }
    const jsize length = env->GetStringLength(text);
    // As many bytes of modified UTF-8 as characters: every one is U+0001..U+007F.
    if (env->GetStringUTFLength(text) == length) {
        // The machine ends what it writes with a zero, which the string's terminator takes.
        out.resize(static_cast<std::size_t>(length));
        env->GetStringUTFRegion(text, 0, length, out.data());
        return true;
    }
    t_units.resize(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(t_units.data()));
    if (Kavu::Util::Utf16::ToUtf8Exactly(t_units, out)) return true;
    EngineLog::Error("A Java string with an unpaired surrogate has no UTF-8 form");
    return false;
}
