#include "engine/android/jni/JniText.h"

#include "engine/core/EngineLog.h"
#include "util/Utf16.h"

namespace {

// Reused by every conversion on the thread.
thread_local std::u16string t_units;

}  // namespace

jstring JniText::ToJava(JNIEnv* env, std::string_view text) {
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
    t_units.resize(static_cast<std::size_t>(env->GetStringLength(text)));
    env->GetStringRegion(text, 0, static_cast<jsize>(t_units.size()),
                         reinterpret_cast<jchar*>(t_units.data()));
    if (Kavu::Util::Utf16::ToUtf8Exactly(t_units, out)) return true;
    EngineLog::Error("A Java string with an unpaired surrogate has no UTF-8 form");
    return false;
}
