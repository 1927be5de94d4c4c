/*
 * Calls Java methods through JNI for one class, static or on an object. Invoke checks the
 * environment and argument count, Find turns the argument types into a descriptor and caches the
 * method ID, and Call converts the arguments, makes the call and converts the result. JNI needs
 * the return type in the signature, so a method that doesn't return void must have it declared
 * before its first lookup. Failures give an empty JavaValue. The method cache and declared types
 * are shared between threads under a mutex, which is not held during JNI calls.
 */
#include "engine/android/jni/JniClass.h"

#include <array>
#include <string>
#include <variant>

#include "engine/android/jni/JniBytes.h"
#include "engine/android/jni/JniException.h"
#include "engine/android/jni/JniLocalFrame.h"
#include "engine/android/jni/JniObject.h"
#include "engine/android/jni/JniRuntime.h"
#include "engine/android/jni/JniText.h"
#include "engine/core/EngineLog.h"

namespace {

// Sizes the fixed argument array in Call, so Invoke must refuse longer lists before getting there.
constexpr std::size_t kMostArguments = 8;
constexpr std::string_view kString = "Ljava/lang/String;";
constexpr std::string_view kBytes = "[B";

// Reused by every lookup on the thread, so that a known method costs no allocation.
thread_local std::string t_key;

// Appends the JNI descriptor of the argument's type; false for an object that is not a Java one.
bool AppendDescriptor(const JavaValue& argument, std::string& out) {
    struct Descriptor {
        std::string& out;
        // A null carries no type, so it only matches a parameter declared as Object, not one
        // declared as String.
        bool operator()(std::monostate) const { return out += "Ljava/lang/Object;", true; }
        bool operator()(const std::string&) const { return out += kString, true; }
        bool operator()(bool) const { return out += 'Z', true; }
        bool operator()(int) const { return out += 'I', true; }
        bool operator()(const std::vector<std::uint8_t>&) const { return out += kBytes, true; }
        bool operator()(const std::shared_ptr<JavaObject>& object) const {
            // The cast also gives null for an empty pointer, so a null object reference is refused
            // here as well.
            const auto* javaObject = dynamic_cast<const JniObject*>(object.get());
            if (!javaObject) return false;
            out += 'L';
            // The object's own class name goes into the signature; JNI matches it exactly, so a
            // parameter declared as a base class or interface is not found.
            for (const char c : javaObject->Class().QualifiedName()) out += c == '.' ? '/' : c;
            out += ';';
            return true;
        }
    };
    return std::visit(Descriptor{out}, argument);
}

// The argument as JNI passes it; new references belong to the caller's local frame. False if it cannot
// cross (text that is not UTF-8, no room in the machine).
bool ToJni(JNIEnv* env, const JavaValue& argument, jvalue& out) {
    struct Convert {
        JNIEnv* env;
        jvalue& out;
        bool operator()(std::monostate) const { return out.l = nullptr, true; }
        bool operator()(const std::string& text) const {
            return (out.l = JniText::ToJava(env, text)) != nullptr;
        }
        bool operator()(bool value) const { return out.z = value ? JNI_TRUE : JNI_FALSE, true; }
        bool operator()(int value) const { return out.i = value, true; }
        bool operator()(const std::vector<std::uint8_t>& bytes) const {
            return (out.l = JniBytes::ToJava(env, bytes)) != nullptr;
        }
        bool operator()(const std::shared_ptr<JavaObject>& object) const {
            // Find has already refused null pointers and objects of other kinds, which this
            // dereference and cast rely on.
            out.l = static_cast<const JniObject&>(*object).Handle();
            return true;
        }
    };
    return std::visit(Convert{env, out}, argument);
}

// "Lcom/example/Thing;" to "com.example.Thing".
std::string ClassNameOf(std::string_view descriptor) {
    // Drops the leading 'L' and the closing ';'.
    std::string name(descriptor.substr(1, descriptor.size() - 2));
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

}  // namespace

JniClass::JniClass(JniRuntime& runtime, std::string qualifiedName, jclass javaClass)
    : _runtime(runtime), _qualifiedName(std::move(qualifiedName)), _class(javaClass) {}

JniClass::~JniClass() {
    if (JNIEnv* env = _runtime.Env()) env->DeleteGlobalRef(_class);
}

// Applies to every overload of the name, static or not, but only to those not yet looked up: a
// cached method keeps the return type it was found with.
void JniClass::DeclareReturnType(std::string_view method, std::string descriptor) {
    std::lock_guard lock(_mutex);
    _returnTypes.insert_or_assign(std::string(method), std::move(descriptor));
}

JavaValue JniClass::CallStatic(std::string_view method, std::span<const JavaValue> arguments) {
    return Invoke(nullptr, method, arguments);
}

// A null target means a static call, here and in Call.
JavaValue JniClass::Invoke(jobject target, std::string_view method, std::span<const JavaValue> arguments) {
    JNIEnv* env = _runtime.Env();
    if (!env) return {};
    if (arguments.size() > kMostArguments) {
        EngineLog::Error(_qualifiedName + "." + std::string(method) + ": too many arguments for the bridge");
        return {};
    }
    const Method* found = Find(env, target == nullptr, method, arguments);
    return found ? Call(env, target, *found, method, arguments) : JavaValue{};
}

const JniClass::Method* JniClass::Find(JNIEnv* env, bool isStatic, std::string_view method,
                                       std::span<const JavaValue> arguments) {
    // For a static "scan" taking a string and an int, the key becomes "static
    // scan(Ljava/lang/String;I)". The parameters start at index 11, so with the default return
    // type the signature is "(Ljava/lang/String;I)V". The prefix keeps static and instance methods
    // of the same name apart.
    std::string& key = t_key;
    key.assign(isStatic ? "static " : "");
    key.append(method);
    const std::size_t parameters = key.size();
    key += '(';
    for (const JavaValue& argument : arguments)
        if (!AppendDescriptor(argument, key)) {
            EngineLog::Error(_qualifiedName + "." + std::string(method) + ": an argument is no Java object");
            return nullptr;
        }
    key += ')';
    std::string returnType = "V";
    {
        std::lock_guard lock(_mutex);
        // The pointer is used after the lock is released, so entries must stay in place and must
        // not be erased.
        if (auto known = _methods.find(key); known != _methods.end()) return &known->second;
        if (auto declared = _returnTypes.find(method); declared != _returnTypes.end())
            returnType = declared->second;
    }
    const std::string name(method);
    const std::string signature = key.substr(parameters) + returnType;
    const jmethodID id = isStatic ? env->GetStaticMethodID(_class, name.c_str(), signature.c_str())
                                  : env->GetMethodID(_class, name.c_str(), signature.c_str());
    // A failed lookup is not cached, so the next call tries again and reports again.
    if (JniException::Report(env, "Looking up " + _qualifiedName + "." + name + signature) || !id)
        return nullptr;
    std::lock_guard lock(_mutex);
    // Another thread may have added the same method in the meantime; try_emplace then keeps the
    // existing entry, and pointers to it stay good.
    return &_methods.try_emplace(key, Method{id, std::move(returnType)}).first->second;
}

JavaValue JniClass::Call(JNIEnv* env, jobject target, const Method& method, std::string_view name,
                         std::span<const JavaValue> arguments) {
    // Frees the local references made for arguments and result on every return path, so repeated
    // calls on a long-lived native thread don't pile them up.
    const JniLocalFrame frame(env);
    std::array<jvalue, kMostArguments> values{};
    bool converted = frame.Pushed();
    for (std::size_t i = 0; converted && i < arguments.size(); ++i)
        converted = ToJni(env, arguments[i], values[i]);
    if (!converted) {
        JniException::Report(env, "Passing the arguments of " + _qualifiedName + "." + std::string(name));
        // Logged in addition to the exception report, since a conversion can fail without Java
        // having thrown.
        EngineLog::Error(_qualifiedName + "." + std::string(name) + " not called: an argument cannot cross");
        return {};
    }
    const jvalue* args = values.data();
    JavaValue result;
    jobject object = nullptr;
    // The first character of the descriptor picks the JNI call; the default branch is for
    // references, which start with 'L' or '['.
    switch (method.returnType.front()) {
        case 'V':
            target ? env->CallVoidMethodA(target, method.id, args)
                   : env->CallStaticVoidMethodA(_class, method.id, args);
            break;
        case 'Z':
            result = (target ? env->CallBooleanMethodA(target, method.id, args)
                             : env->CallStaticBooleanMethodA(_class, method.id, args)) == JNI_TRUE;
            break;
        case 'I':
            result = static_cast<int>(target ? env->CallIntMethodA(target, method.id, args)
                                             : env->CallStaticIntMethodA(_class, method.id, args));
            break;
        default:
            object = target ? env->CallObjectMethodA(target, method.id, args)
                            : env->CallStaticObjectMethodA(_class, method.id, args);
            break;
    }
    // Must come before the result is used: after a throw the returned value means nothing, and
    // most JNI functions may not be called while an exception is pending.
    if (env->ExceptionCheck()) {
        JniException::Report(env, _qualifiedName + "." + std::string(name));
        return {};
    }
    // Void, boolean and int results leave here, and so does a null reference, which becomes the
    // empty value.
    if (!object) return result;
    const std::string_view type = method.returnType;
    if (type == kString) {
        std::string text;
        if (JniText::FromJava(env, static_cast<jstring>(object), text)) result = std::move(text);
    } else if (type == kBytes) {
        result = JniBytes::FromJava(env, static_cast<jbyteArray>(object));
    } else if (type.front() == 'L') {
        // The object is wrapped under the declared return type, not its runtime class, and while
        // the frame still holds the local reference. If that class can't be found, the result
        // stays empty.
        if (auto javaClass = _runtime.Class(ClassNameOf(type)))
            result =
                std::shared_ptr<JavaObject>(std::make_shared<JniObject>(std::move(javaClass), env, object));
    }
    return result;
}
