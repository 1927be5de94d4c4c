#pragma once

#include <mutex>
#include <string>
#include <string_view>

// A platform library loaded at run time by its name, as the native BLE libraries are: opened on first use
// from any thread and kept open for the life of the process. A missing library or function is logged
// once at Error in the engine's log; it never ends the program.
class NativeLibrary {
public:
    explicit NativeLibrary(std::string name) : _name(std::move(name)) {}
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    // The file the platform's loader looks for: on this system "lib" + name + ".so".
    static std::string FileName(std::string_view name);

    const std::string& Name() const { return _name; }

    // The address of an exported function, or null (logged) when the library or the function is missing.
    void* Resolve(const char* function);

private:
    void Open();

    const std::string _name;
    std::once_flag _opened;
    void* _handle = nullptr;
};
