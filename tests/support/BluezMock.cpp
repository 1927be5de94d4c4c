/*
 * Starts a python-dbusmock process as org.bluez on a private bus and shapes its objects over
 * D-Bus. Adapters and devices come from the mock's BlueZ template, while services and
 * characteristics are made by AddObject with Python method bodies sent as text. Calls go through
 * Object, which keeps one proxy per path on a single connection. A parent has to exist before its
 * children are added, because paths are built from the parent's path.
 */
#include "tests/support/BluezMock.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "tests/support/PrivateBus.h"

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kMock = "org.freedesktop.DBus.Mock";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
// Not BlueZ's: the test's own levers on a characteristic.
constexpr const char* kLevers = "org.kavu.MockLevers";

// The number becomes at least four hex digits: "service" and 10 give "service000a".
std::string Numbered(const char* kind, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04x", kind, number);
    return text;
}

}  // namespace

BluezMock::BluezMock(const PrivateBus& bus) {
    using Kavu::Util::ChildProcess;
    // The mock looks for the system bus, and this variable points it at the private one instead of
    // the machine's own.
    _mock = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--template", "bluez5", "--system"},
        ChildProcess::Output::Discarded, ChildProcess::Errors::Kept,
        std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=" + bus.Address()});
    _connection = sdbus::createSessionBusConnectionWithAddress(bus.Address());
    auto daemon = sdbus::createProxy(*_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Asks the bus itself, which answers before the mock is there. An attempt follows about every
    // 10 ms, for up to 30 seconds, and a mock process that has ended stops the wait early.
    for (bool owned = false; !owned; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        daemon->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(kBluez)
            .storeResultsTo(owned);
        if (!owned && (std::chrono::steady_clock::now() > deadline || !_mock->Running()))
            throw std::runtime_error("the BlueZ mock did not come up on the private bus");
    }
}

void BluezMock::Stop() {
    // The cached proxies go before the process they talk to; the bus connection stays open.
    _objects.clear();
    _mock.reset();
}

sdbus::IProxy& BluezMock::Object(const std::string& path) {
    // operator[] puts in a null pointer for a new path, which is then filled. The returned
    // reference stays valid until Stop clears the map, since the proxy itself lives on the heap.
    std::unique_ptr<sdbus::IProxy>& proxy = _objects[path];
    if (!proxy) proxy = sdbus::createProxy(*_connection, kBluez, path);
    return *proxy;
}

std::string BluezMock::AddAdapter(const std::string& name) {
    std::string path;
    Object("/")
        .callMethod("AddAdapter")
        .onInterface("org.bluez.Mock")
        .withArguments(name, "kavu-test")
        .storeResultsTo(path);
    return path;
}

void BluezMock::RemoveAdapter(const std::string& name) {
    // With no results to store, sdbus-c++ sends the call when this statement ends and waits for
    // the reply; an error reply throws sdbus::Error.
    Object("/").callMethod("RemoveAdapter").onInterface("org.bluez.Mock").withArguments(name);
}

std::string BluezMock::AddDevice(const std::string& address, const std::string& name,
                                 const std::vector<std::string>& services, const std::string& adapter) {
    std::string path;
    Object("/")
        .callMethod("AddDevice")
        .onInterface("org.bluez.Mock")
        .withArguments(adapter, address, name)
        .storeResultsTo(path);
    // The device must exist by now, as AddMethod is sent to its own path. This puts the fixture's
    // Connect in place of the template's.
    SetMethod(path, kDevice, Connect());
    if (!services.empty()) UpdateProperties(path, kDevice, {{"UUIDs", sdbus::Variant(services)}});
    return path;
}

void BluezMock::RemoveDevice(const std::string& device, const std::string& adapter) {
    Object("/org/bluez/" + adapter)
        .callMethod("RemoveDevice")
        .onInterface("org.bluez.Adapter1")
        .withArguments(sdbus::ObjectPath(device));
}

void BluezMock::AddObject(const std::string& path, const std::string& interface, const Properties& properties,
                          const std::vector<Method>& methods) {
    // The mock takes methods as structs of four strings, in this order: name, input signature,
    // output signature, code.
    std::vector<sdbus::Struct<std::string, std::string, std::string, std::string>> table;
    for (const Method& method : methods)
        table.emplace_back(method.name, method.inSignature, method.outSignature, method.code);
    Object("/").callMethod("AddObject").onInterface(kMock).withArguments(path, interface, properties, table);
    // The mock announces nothing; BlueZ does.
    const std::map<std::string, Properties> interfaces{{interface, properties}};
    // EmitSignal takes the arguments as variants, and the signature in the call tells how to send
    // them: first the new path, then its interfaces with their properties.
    const std::vector<sdbus::Variant> arguments{sdbus::Variant(sdbus::ObjectPath(path)),
                                                sdbus::Variant(interfaces)};
    Object("/")
        .callMethod("EmitSignal")
        .onInterface(kMock)
        .withArguments("org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "oa{sa{sv}}", arguments);
}

std::string BluezMock::AddService(const std::string& device, const std::string& uuid) {
    // Services are numbered 000a, 001a, 002a and so on under one device. The count starts at 0 and
    // is not reset by RemoveDevice, so a device added again goes on from where it was.
    const std::string path = device + "/" + Numbered("service", 0x0a + 0x10 * _children[device]++);
    AddObject(path, "org.bluez.GattService1",
              {{"UUID", sdbus::Variant(uuid)},
               {"Primary", sdbus::Variant(true)},
               {"Device", sdbus::Variant(sdbus::ObjectPath(device))}},
              {});
    return path;
}

std::string BluezMock::AddCharacteristic(const std::string& service, const std::string& uuid,
                                         const std::vector<std::string>& flags, bool acquirable) {
    // Characteristics are numbered 000b, 000d, 000f within their service. Another service starts
    // at 000b again, which is no clash because the service is part of the path.
    const std::string path = service + "/" + Numbered("char", 0x0b + 2 * _children[service]++);
    Properties properties{{"UUID", sdbus::Variant(uuid)},
                          {"Service", sdbus::Variant(sdbus::ObjectPath(service))},
                          {"Flags", sdbus::Variant(flags)},
                          {"Notifying", sdbus::Variant(false)},
                          {"MTU", sdbus::Variant(std::uint16_t{247})},
                          {"Value", sdbus::Variant(std::vector<std::uint8_t>{})}};
    // ReadValue returns the current Value property, so bytes sent by NotifyByValue are also what a
    // later read gets.
    std::vector<Method> methods{
        {"ReadValue", "a{sv}", "ay", "ret = self.Get('org.bluez.GattCharacteristic1', 'Value')"},
        WriteValue(),
        StartNotify(),
        {"StopNotify", "", "",
         "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(False)})"}};
    // The property and the method come together, so a characteristic that is not acquirable shows
    // neither.
    if (acquirable) {
        properties.emplace("NotifyAcquired", sdbus::Variant(false));
        // SOCK_SEQPACKET keeps one send as one packet. The mock's end is stored on the object for
        // the levers to use; UnixFd holds its own duplicate of the other end, so that can be
        // closed here.
        methods.push_back({"AcquireNotify", "a{sv}", "hq",
                           "import socket\n"
                           "ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)\n"
                           "self.notify_socket = ours\n"
                           "ret = (dbus.types.UnixFd(theirs), dbus.UInt16(247))\n"
                           "theirs.close()\n"});
    }
    AddObject(path, kCharacteristic, properties, methods);
    // Both levers use notify_socket, which exists only once AcquireNotify has been called; before
    // that they fail.
    SetMethod(path, kLevers, {"SendOnSocket", "ay", "", "self.notify_socket.send(bytes(args[0]))"});
    SetMethod(path, kLevers, {"CloseSocket", "", "", "self.notify_socket.close()"});
    return path;
}

BluezMock::Method BluezMock::Connect() {
    // Both properties change in one update, so a client does not see a connected device whose
    // services are still unresolved.
    return {"Connect", "", "",
            "self.UpdateProperties('org.bluez.Device1', {'Connected': dbus.Boolean(True), "
            "'ServicesResolved': dbus.Boolean(True)})"};
}

BluezMock::Method BluezMock::StartNotify() {
    return {"StartNotify", "", "",
            "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(True)})"};
}

BluezMock::Method BluezMock::WriteValue() {
    // The empty code does nothing with the bytes; a test finds them through Calls.
    return {"WriteValue", "aya{sv}", "", ""};
}

void BluezMock::SetMethod(const std::string& path, const std::string& interface, const Method& method) {
    Object(path)
        .callMethod("AddMethod")
        .onInterface(kMock)
        .withArguments(interface, method.name, method.inSignature, method.outSignature, method.code);
}

void BluezMock::FailOnce(const std::string& path, const std::string& interface, const Method& method,
                         const std::string& error) {
    // A flag of its own on the mock object, so that several failures can be armed at once.
    const std::string flag = "kavu_failed_" + std::to_string(++_failures);
    // The first call finds no flag, sets it and raises; later calls skip the block and go on to
    // the method's own code. The flag must be set before the raise, or the failure would repeat
    // for good.
    std::string code = "if not getattr(self, '" + flag + "', False):\n    setattr(self, '" + flag +
                       "', True)\n    raise dbus.exceptions.DBusException('refused by the test', name='" +
                       error + "')\n";
    code += method.code.empty() ? "pass\n" : method.code + "\n";
    // This replaces the method, so arming the same one twice before a call still gives a single
    // failure.
    SetMethod(path, interface, {method.name, method.inSignature, method.outSignature, code});
}

void BluezMock::UpdateProperties(const std::string& path, const std::string& interface,
                                 const Properties& properties) {
    Object(path).callMethod("UpdateProperties").onInterface(kMock).withArguments(interface, properties);
}

void BluezMock::NotifyByValue(const std::string& characteristic, const std::vector<std::uint8_t>& bytes) {
    // Notifying is not consulted: the change goes out even if StartNotify was not called.
    UpdateProperties(characteristic, kCharacteristic, {{"Value", sdbus::Variant(bytes)}});
}

void BluezMock::NotifyOnSocket(const std::string& characteristic, const std::vector<std::uint8_t>& bytes) {
    Object(characteristic).callMethod("SendOnSocket").onInterface(kLevers).withArguments(bytes);
}

void BluezMock::CloseSocket(const std::string& characteristic) {
    Object(characteristic).callMethod("CloseSocket").onInterface(kLevers);
}

void BluezMock::LoseLink(const std::string& device) {
    // The device and its GATT objects stay on the bus; just the two properties change.
    UpdateProperties(device, kDevice,
                     {{"Connected", sdbus::Variant(false)}, {"ServicesResolved", sdbus::Variant(false)}});
}

sdbus::Variant BluezMock::Property(const std::string& path, const std::string& interface,
                                   const std::string& name) {
    sdbus::Variant value;
    Object(path)
        .callMethod("Get")
        .onInterface("org.freedesktop.DBus.Properties")
        .withArguments(interface, name)
        .storeResultsTo(value);
    return value;
}

std::vector<std::vector<sdbus::Variant>> BluezMock::Calls(const std::string& path,
                                                          const std::string& method) {
    // The mock returns a timestamp and the arguments for a call, and the timestamp is dropped
    // below. Calls that an armed failure refused are listed too.
    std::vector<sdbus::Struct<std::uint64_t, std::vector<sdbus::Variant>>> calls;
    Object(path).callMethod("GetMethodCalls").onInterface(kMock).withArguments(method).storeResultsTo(calls);
    std::vector<std::vector<sdbus::Variant>> arguments;
    for (auto& call : calls) arguments.push_back(std::get<1>(call));
    return arguments;
}
