/*
 * Describes a service object that its owner constructs, announces, and withdraws before destroying
 * it.
 */
#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Kavu::Sim {

// One org.bluez.GattService1 object of a connected device. Its properties never change.
class BluezService {
public:
    BluezService(sdbus::IConnection& connection, std::string path, std::string uuid, std::string devicePath,
                 std::uint16_t handle);

    const std::string& Path() const { return _path; }
    const std::string& Uuid() const { return _uuid; }
    void Announce();
    void Withdraw();

private:
    const std::string _path;
    const std::string _uuid;
    const std::string _devicePath;
    const std::uint16_t _handle;
    // Declared last and so destroyed first, which ends the getters before the strings they return
    // are gone.
    std::unique_ptr<sdbus::IObject> _object;
};

}  // namespace Kavu::Sim
