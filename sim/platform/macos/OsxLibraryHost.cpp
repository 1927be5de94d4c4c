/*
 * Looks up the library's attach function, creates the stack over the radio and passes it in;
 * destruction passes null, so that the library lets go of it.
 */
#include "sim/platform/macos/OsxLibraryHost.h"

#include <stdexcept>
#include <string>

namespace Kavu::Sim {

OsxLibraryHost::OsxLibraryHost(std::shared_ptr<Radio> radio)
    : _attach(_library.Find<Osx::AttachStackFunction>(Osx::kAttachStackSymbol)),
      _stack(OsxCentral::Create(std::move(radio))) {
    if (!_attach)
        throw std::runtime_error(
            "cannot install the macOS BLE library stand-in: " +
            (_library.Loaded() ? std::string("it has no ") + Osx::kAttachStackSymbol : _library.LoadError()));
    // The function takes a pointer to a shared_ptr of the base type; the library copies it, so a
    // local is enough.
    const std::shared_ptr<Osx::OsxStack> stack = _stack;
    _attach(&stack);
}

OsxLibraryHost::~OsxLibraryHost() {
    _attach(nullptr);
}

}  // namespace Kavu::Sim
