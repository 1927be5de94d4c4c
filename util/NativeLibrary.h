#pragma once

#include <string>
#include <string_view>

namespace Kavu::Util {

// A shared library loaded at run time by its name, as the platforms' native BLE libraries are, and its
// exported functions looked up by name. Stays loaded for the life of the process: function addresses
// taken from it may be in use on any thread until the end.
class NativeLibrary {
public:
    // Loads "Name" under the platform's file name for it (libName.so here), searched where the program's
    // libraries are searched.
    explicit NativeLibrary(std::string_view name);
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    static std::string FileName(std::string_view name);

    bool Loaded() const { return _handle != nullptr; }
    // Why loading failed; empty when it did not.
    const std::string& LoadError() const { return _loadError; }

    // The exported function of that name, or null when the library or the function is missing.
    template <class Function>
    Function* Find(std::string_view symbol) const {
        return reinterpret_cast<Function*>(FindSymbol(symbol));
    }

private:
    void* FindSymbol(std::string_view symbol) const;

    void* _handle = nullptr;
    std::string _loadError;
};

}  // namespace Kavu::Util
