/*
 * Implements the functions that the Java plugin calls, and the table that turns a host id into a
 * radio central. The functions that take an id look up the host, convert their strings and forward
 * to the central or its radio; with no host or an unreadable string they do nothing. Register
 * binds them to the Java class, while Add and Remove keep the table under its mutex. SendMessage
 * skips the table and posts to the engine, remembering its two repeated names.
 */
#include "sim/platform/android/jvm/KavuBlePluginNatives.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/jni/JniBytes.h"
#include "engine/android/jni/JniException.h"
#include "engine/android/jni/JniText.h"
#include "engine/core/Engine.h"
#include "sim/platform/android/jvm/JvmRadioCentral.h"

namespace Kavu::Sim {

namespace {

// Ids start at 1, as Add increments lastId first, and Remove does not give them back, so a late
// call with an old id does not land on a newer host. The weak pointers leave ownership of a
// central with its host.
struct Hosts {
    std::mutex mutex;
    jint lastId = 0;
    std::map<jint, std::weak_ptr<JvmRadioCentral>> served;
};

Hosts& TheHosts() {
    static Hosts hosts;
    return hosts;
}

// The host of that id, kept alive for the call; null once it has ended.
std::shared_ptr<JvmRadioCentral> Host(jint id) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    const auto found = hosts.served.find(id);
    // An id still listed whose central is already destroyed gives null as well, just like an
    // unknown one. The mutex is released on return, so the radio work that follows runs outside
    // it.
    return found == hosts.served.end() ? nullptr : found->second.lock();
}

// An empty optional means that the conversion failed, which keeps it apart from an empty string
// that was converted properly.
std::optional<std::string> Text(JNIEnv* env, jstring text) {
    std::string out;
    if (!JniText::FromJava(env, text, out)) return std::nullopt;
    return out;
}

void AnswerAfterStartup(JNIEnv* env, jclass, jint id, jstring message) {
    const auto host = Host(id);
    auto text = Text(env, message);
    if (host && text) host->AnswerAfterStartup(std::move(*text));
}

void StopRadio(JNIEnv*, jclass, jint id) {
    if (const auto host = Host(id)) {
        host->GetRadio()->StopScan();
        host->GetRadio()->DisconnectAll();
    }
}

void RequestMtu(JNIEnv* env, jclass, jint id, jstring address, jint mtu) {
    const auto host = Host(id);
    const auto text = Text(env, address);
    if (host && text) host->GetRadio()->RequestMtu(*text, mtu);
}

void StartScan(JNIEnv* env, jclass, jint id, jstring services, jboolean rssiOnly) {
    const auto host = Host(id);
    const auto text = Text(env, services);
    if (!host || !text) return;
    // Set before the scan starts, so that the reports of this scan find the flag already in place.
    host->SetRssiOnly(rssiOnly == JNI_TRUE);
    host->GetRadio()->StartScan(JvmRadioCentral::SplitServices(*text));
}

void RetrieveConnected(JNIEnv* env, jclass, jint id, jstring services) {
    const auto host = Host(id);
    const auto text = Text(env, services);
    if (host && text) host->AnswerRetrieved(JvmRadioCentral::SplitServices(*text));
}

void StopScan(JNIEnv*, jclass, jint id) {
    if (const auto host = Host(id)) host->GetRadio()->StopScan();
}

void DisconnectAll(JNIEnv*, jclass, jint id) {
    if (const auto host = Host(id)) host->GetRadio()->DisconnectAll();
}

void Connect(JNIEnv* env, jclass, jint id, jstring address) {
    const auto host = Host(id);
    const auto text = Text(env, address);
    if (host && text) host->GetRadio()->Connect(*text);
}

void Disconnect(JNIEnv* env, jclass, jint id, jstring address) {
    const auto host = Host(id);
    const auto text = Text(env, address);
    if (host && text) host->GetRadio()->Disconnect(*text);
}

void Read(JNIEnv* env, jclass, jint id, jstring address, jstring service, jstring characteristic) {
    const auto host = Host(id);
    const auto a = Text(env, address), s = Text(env, service), c = Text(env, characteristic);
    if (host && a && s && c) host->GetRadio()->Read(*a, *s, *c);
}

void Write(JNIEnv* env, jclass, jint id, jstring address, jstring service, jstring characteristic,
           jbyteArray data, jboolean withResponse) {
    const auto host = Host(id);
    const auto a = Text(env, address), s = Text(env, service), c = Text(env, characteristic);
    // The array does not pass through Text, so its null check is made here; an empty array is not
    // null and is still written.
    if (!host || !a || !s || !c || !data) return;
    host->GetRadio()->Write(*a, *s, *c, JniBytes::FromJava(env, data), withResponse == JNI_TRUE);
}

void SetNotifications(JNIEnv* env, jclass, jint id, jstring address, jstring service, jstring characteristic,
                      jboolean enable) {
    const auto host = Host(id);
    const auto a = Text(env, address), s = Text(env, service), c = Text(env, characteristic);
    if (host && a && s && c) host->GetRadio()->SetNotifications(*a, *s, *c, enable == JNI_TRUE);
}

void Log(JNIEnv* env, jclass, jint id, jstring text) {
    const auto host = Host(id);
    auto line = Text(env, text);
    if (host && line) host->AddLogLine(std::move(*line));
}

// A name the plugin passes as the same constant String every time: converted once, then known by
// identity, which costs one JNI call instead of three. The constant lives as long as the class, and so
// does the reference kept to it.
class ConstantText {
public:
    // The string's text, converted into buffer when it is not the constant; false if it cannot be read.
    bool Read(JNIEnv* env, jstring text, std::string& buffer, std::string_view& out) {
        // Pairs with the release in Remember: a thread that sees the pointer also sees the
        // finished Known behind it.
        const Known* known = _known.load(std::memory_order_acquire);
        if (known && env->IsSameObject(known->string, text)) {
            // This view stays valid, since a published Known is not freed. The view of buffer
            // given out further down lasts only until the caller changes that buffer.
            out = known->text;
            return true;
        }
        if (!JniText::FromJava(env, text, buffer)) return false;
        // The first string read becomes the constant for good. Later strings that are other
        // objects, even with equal text, are converted on each call and not remembered.
        if (!known) Remember(env, text, buffer);
        out = buffer;
        return true;
    }

private:
    // Not changed after publication, so threads read it without a lock.
    struct Known {
        jobject string;
        std::string text;
    };

    void Remember(JNIEnv* env, jstring text, const std::string& converted) {
        // The reference passed in is local and ends with the native call, so a global one is
        // needed to compare against in later calls and on other threads.
        auto* known = new Known{env->NewGlobalRef(text), converted};
        const Known* none = nullptr;
        // Two threads can both find nothing remembered. One wins the exchange; the other releases
        // its own global reference and copy, and its caller goes on with the text in its buffer.
        if (!_known.compare_exchange_strong(none, known, std::memory_order_acq_rel)) {
            env->DeleteGlobalRef(known->string);
            delete known;
        }
    }

    std::atomic<const Known*> _known{nullptr};
};

ConstantText g_receiver;
ConstantText g_method;
// One pair per thread, so threads converting at the same time do not overwrite each other's text.
thread_local std::string t_receiver, t_method;

void SendMessage(JNIEnv* env, jclass, jstring receiver, jstring method, jstring message) {
    std::string_view object, name;
    std::string text;
    if (!g_receiver.Read(env, receiver, t_receiver, object) || !g_method.Read(env, method, t_method, name) ||
        !JniText::FromJava(env, message, text))
        return;
    // The views may point into the thread's buffers, which the next call can overwrite, so the
    // post gets strings of its own.
    Engine::Post(std::string(object), std::string(name), std::move(text));
}

template <class Function>
JNINativeMethod Native(const char* name, const char* signature, Function* function) {
    // JNINativeMethod has non-const char pointers, hence the casts. The function's type is lost
    // here too, so a signature text and its C++ parameters must be changed together.
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

bool KavuBlePluginNatives::Register(JNIEnv* env, jclass pluginClass) {
    // Left open after the id and three strings, for each user to finish: write adds [BZ)V, a byte
    // array and a boolean with no result.
    constexpr const char* s3 = "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;";
    const std::string read = std::string(s3) + ")V";
    const std::string write = std::string(s3) + "[BZ)V";
    const std::string notify = std::string(s3) + "Z)V";
    // The table points into read, write and notify through c_str(), so those strings must live
    // until RegisterNatives returns.
    const std::array natives = {
        Native("answerAfterStartup", "(ILjava/lang/String;)V", AnswerAfterStartup),
        Native("stopRadio", "(I)V", StopRadio),
        Native("requestMtu", "(ILjava/lang/String;I)V", RequestMtu),
        Native("startScan", "(ILjava/lang/String;Z)V", StartScan),
        Native("retrieveConnected", "(ILjava/lang/String;)V", RetrieveConnected),
        Native("stopScan", "(I)V", StopScan),
        Native("disconnectAll", "(I)V", DisconnectAll),
        Native("connect", "(ILjava/lang/String;)V", Connect),
        Native("disconnect", "(ILjava/lang/String;)V", Disconnect),
        Native("read", read.c_str(), Read),
        Native("write", write.c_str(), Write),
        Native("setNotifications", notify.c_str(), SetNotifications),
        Native("log", "(ILjava/lang/String;)V", Log),
        Native("sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", SendMessage),
    };
    const jint result = env->RegisterNatives(pluginClass, natives.data(), static_cast<jint>(natives.size()));
    // Report is evaluated first, so a Java exception is reported whatever the result code says.
    return !JniException::Report(env, "Registering the plugin's native methods") && result == JNI_OK;
}

jint KavuBlePluginNatives::Add(std::shared_ptr<JvmRadioCentral> central) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    // Stored as a weak pointer: the caller must hold on to the central for as long as it is to be
    // served.
    hosts.served.emplace(++hosts.lastId, std::move(central));
    return hosts.lastId;
}

void KavuBlePluginNatives::Remove(jint id) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    // A native call that already holds its host runs to its end; only later look-ups fail. An
    // unknown id changes nothing.
    hosts.served.erase(id);
}

}  // namespace Kavu::Sim
