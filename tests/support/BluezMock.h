#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/ChildProcess.h"

class PrivateBus;

// python3-dbusmock's bluez5 template as org.bluez on a private bus, with what a GATT central needs added
// through the mock's generic API. It minds the mock's ways: GATT objects added with AddObject are
// announced here with InterfacesAdded as BlueZ would, and Connect sets Connected and ServicesResolved
// as BlueZ does once service discovery ends (the template's sets neither).
class BluezMock {
public:
    using Properties = std::map<std::string, sdbus::Variant>;

    // A method's code in the mock: Python, with self, args and the dbus module; values must be D-Bus types.
    struct Method {
        std::string name;
        std::string inSignature;
        std::string outSignature;
        std::string code;
    };

    // Starts the mock and waits until it owns org.bluez. Throws std::runtime_error when it does not.
    explicit BluezMock(const PrivateBus& bus);

    // Ends the mock: BlueZ leaves the bus.
    void Stop();

    std::string AddAdapter(const std::string& name = "hci0");
    void RemoveAdapter(const std::string& name = "hci0");
    // A device seen by the adapter, advertising the services (lower case UUIDs).
    std::string AddDevice(const std::string& address, const std::string& name,
                          const std::vector<std::string>& services = {}, const std::string& adapter = "hci0");
    // Through the adapter's RemoveDevice.
    void RemoveDevice(const std::string& device, const std::string& adapter = "hci0");

    std::string AddService(const std::string& device, const std::string& uuid);
    // flags as BlueZ lists them ("notify", "write-without-response", ...). acquirable: AcquireNotify is
    // offered, handing out a socket that Notify(..., OnSocket) writes to.
    std::string AddCharacteristic(const std::string& service, const std::string& uuid,
                                  const std::vector<std::string>& flags, bool acquirable);

    // Replaces a method of an object (or adds one).
    void SetMethod(const std::string& path, const std::string& interface, const Method& method);
    // The next call of that method fails with the BlueZ error (e.g. "org.bluez.Error.InProgress"); the
    // ones after it do what the method did before.
    void FailOnce(const std::string& path, const std::string& interface, const Method& method,
                  const std::string& error);
    // The methods as this fixture gives them, to pass to FailOnce.
    static Method Connect();
    static Method StartNotify();
    static Method WriteValue();

    void UpdateProperties(const std::string& path, const std::string& interface,
                          const Properties& properties);
    // A notification: Value through PropertiesChanged (the StartNotify way), or on the acquired socket.
    void NotifyByValue(const std::string& characteristic, const std::vector<std::uint8_t>& bytes);
    void NotifyOnSocket(const std::string& characteristic, const std::vector<std::uint8_t>& bytes);
    // Closes the mock's end of the acquired socket.
    void CloseSocket(const std::string& characteristic);
    // Link loss as BlueZ shows it.
    void LoseLink(const std::string& device);

    sdbus::Variant Property(const std::string& path, const std::string& interface, const std::string& name);
    // The arguments of each call of the method on that object, oldest first.
    std::vector<std::vector<sdbus::Variant>> Calls(const std::string& path, const std::string& method);

private:
    sdbus::IProxy& Object(const std::string& path);
    void AddObject(const std::string& path, const std::string& interface, const Properties& properties,
                   const std::vector<Method>& methods);

    std::unique_ptr<Kavu::Util::ChildProcess> _mock;
    std::unique_ptr<sdbus::IConnection> _connection;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> _objects;
    std::map<std::string, int> _children;  // GATT objects made so far per parent, for their paths
    int _failures = 0;
};
