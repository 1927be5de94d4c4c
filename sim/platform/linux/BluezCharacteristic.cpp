/*
 * Serves one GATT characteristic on the bus and pairs client calls with the radio's later answers.
 * Reads, writes with response, StartNotify and AcquireNotify park their sdbus Result in a pending
 * member; OnValue, OnWriteDone and OnNotificationStateChanged take it out and reply. The radio
 * request and the parking share one hold of _mutex, so an answer on the other thread cannot look
 * for an entry before it is there. This needs a radio that answers later, not from inside the
 * request, because the mutex is not recursive. Shared sessions and an acquired socket exclude each
 * other.
 */
#include "sim/platform/linux/BluezCharacteristic.h"

#include "sim/platform/linux/BluezNames.h"
#include "util/CopyUnder.h"

namespace Kavu::Sim {

using namespace BluezNames;

namespace {

const std::vector<std::string> kValueChanged{"Value"};

sdbus::Error NotConnected() {
    return sdbus::Error(kNotConnected, "Not Connected");
}

}  // namespace

// _acquirable reads the member _characteristic because the parameter has been moved from by then;
// this works only while _characteristic is declared before _acquirable.
BluezCharacteristic::BluezCharacteristic(sdbus::IConnection& connection, std::shared_ptr<Radio> radio,
                                         Place place, GattCharacteristic characteristic, int mtu,
                                         bool offerAcquireNotify)
    : _connection(connection),
      _radio(std::move(radio)),
      _place(std::move(place)),
      _characteristic(std::move(characteristic)),
      _acquirable(offerAcquireNotify && _characteristic.Has(GattCharacteristic::Notify)),
      _mtu(mtu) {
    _object = sdbus::createObject(_connection, _place.path);
    auto& o = *_object;
    // A handler that takes a Result may return without replying; the call stays open until
    // returnResults or returnError is called on that Result, possibly from another thread.
    o.registerMethod("ReadValue")
        .onInterface(kGattCharacteristic)
        .withInputParamNames("options")
        .withOutputParamNames("value")
        .implementedAs([this](sdbus::Result<std::vector<std::uint8_t>>&& result, const Options& options) {
            ReadValue(std::move(result), options);
        });
    o.registerMethod("WriteValue")
        .onInterface(kGattCharacteristic)
        .withInputParamNames("value", "options")
        .implementedAs([this](sdbus::Result<>&& result, const std::vector<std::uint8_t>& value,
                              const Options& options) { WriteValue(std::move(result), value, options); });
    o.registerMethod("StartNotify")
        .onInterface(kGattCharacteristic)
        .implementedAs([this](sdbus::Result<>&& r) { StartNotify(std::move(r)); });
    // StopNotify takes no Result, so it replies when the handler returns, and an sdbus::Error
    // thrown from it becomes the error reply.
    o.registerMethod("StopNotify").onInterface(kGattCharacteristic).implementedAs([this] { StopNotify(); });
    o.registerMethod("AcquireNotify")
        .onInterface(kGattCharacteristic)
        .withInputParamNames("options")
        .withOutputParamNames("fd", "mtu")
        .implementedAs([this](sdbus::Result<sdbus::UnixFd, std::uint16_t>&& result, const Options& options) {
            AcquireNotify(std::move(result), options);
        });
    o.registerProperty("UUID").onInterface(kGattCharacteristic).withGetter([this] { return Uuid(); });
    o.registerProperty("Service").onInterface(kGattCharacteristic).withGetter([this] {
        return sdbus::ObjectPath(_place.servicePath);
    });
    o.registerProperty("Value").onInterface(kGattCharacteristic).withGetter([this] { return Value(); });
    o.registerProperty("Notifying").onInterface(kGattCharacteristic).withGetter([this] {
        return Notifying();
    });
    // The property is missing when acquiring is not on offer, which a client can see before it
    // tries. AcquireNotify itself is registered either way and then refuses with NotSupported.
    if (_acquirable)
        o.registerProperty("NotifyAcquired").onInterface(kGattCharacteristic).withGetter([this] {
            return NotifyAcquired();
        });
    o.registerProperty("Flags").onInterface(kGattCharacteristic).withGetter([this] { return Flags(); });
    o.registerProperty("MTU").onInterface(kGattCharacteristic).withGetter([this] { return Mtu(); });
    // Comes last because the handlers use the members set up above and can be called once the
    // object is registered.
    o.finishRegistration();
}

BluezCharacteristic::~BluezCharacteristic() {
    // Unregistering waits for a handler that runs, so nothing is added to what is failed below.
    _object.reset();
    // Pending results move into locals, so the lock covers only the swaps and the error replies go
    // out after it is released.
    std::vector<sdbus::Result<>> starts;
    std::optional<sdbus::Result<sdbus::UnixFd, std::uint16_t>> acquire;
    std::deque<sdbus::Result<std::vector<std::uint8_t>>> reads;
    std::deque<std::optional<sdbus::Result<>>> writes;
    {
        std::lock_guard lock(_mutex);
        starts.swap(_pendingStarts);
        acquire.swap(_pendingAcquire);
        reads.swap(_pendingReads);
        writes.swap(_pendingWrites);
        _acquired.reset();
    }
    for (auto& start : starts) start.returnError(NotConnected());
    if (acquire) acquire->returnError(NotConnected());
    for (auto& read : reads) read.returnError(NotConnected());
    // An empty entry belongs to a write without response, whose caller has its reply already.
    for (auto& write : writes)
        if (write) write->returnError(NotConnected());
}

// The constructor registers the object without a signal; this tells clients that follow the object
// manager. The signal carries property values read through the getters, so _mutex must not be held
// here.
void BluezCharacteristic::Announce() {
    _object->emitInterfacesAddedSignal({kGattCharacteristic});
}

void BluezCharacteristic::Withdraw() {
    _object->emitInterfacesRemovedSignal({kGattCharacteristic});
}

// Names come out in table order whatever the order of the bits: a characteristic with Notify and
// Read gives "read", "notify".
std::vector<std::string> BluezCharacteristic::Flags() const {
    static const std::pair<std::uint32_t, const char*> kFlags[] = {
        {GattCharacteristic::Read, "read"},
        {GattCharacteristic::WriteWithoutResponse, "write-without-response"},
        {GattCharacteristic::Write, "write"},
        {GattCharacteristic::Notify, "notify"},
        {GattCharacteristic::Indicate, "indicate"},
    };
    std::vector<std::string> flags;
    for (const auto& [bit, name] : kFlags)
        if (_characteristic.Has(bit)) flags.emplace_back(name);
    return flags;
}

std::vector<std::uint8_t> BluezCharacteristic::Value() const {
    return Util::CopyUnder(_mutex, _value);
}

bool BluezCharacteristic::Notifying() const {
    return Util::CopyUnder(_mutex, _notifying);
}

// _acquired is set as soon as the radio accepts the request, so a pending acquire still counts as
// not acquired until the client gets its descriptor.
bool BluezCharacteristic::NotifyAcquired() const {
    std::lock_guard lock(_mutex);
    return _acquired && !_pendingAcquire;
}

std::uint16_t BluezCharacteristic::Mtu() const {
    std::lock_guard lock(_mutex);
    return static_cast<std::uint16_t>(_mtu);
}

// Works only inside a handler, while the bus still has the call as its current message, so callers
// fetch the name first.
std::string BluezCharacteristic::Sender() const {
    const sdbus::Message* message = _object->getCurrentlyProcessedMessage();
    return message ? message->getSender() : std::string();
}

// Looks at the link after the refusal to choose the error: a link that is not connected gives
// NotConnected, otherwise the request itself was not permitted. Callers release _mutex first.
sdbus::Error BluezCharacteristic::Refused() const {
    if (_radio->StateOf(_place.address) != LinkState::Connected) return NotConnected();
    return sdbus::Error(kNotPermitted, "Operation is not permitted");
}

// sd-bus fills in the signal by calling the property getters on this thread, and several of them
// take _mutex. A caller that still held it would deadlock.
void BluezCharacteristic::EmitChanged(const std::vector<std::string>& properties) {
    _object->emitPropertiesChangedSignal(kGattCharacteristic, properties);
}

void BluezCharacteristic::ReadValue(sdbus::Result<std::vector<std::uint8_t>>&& result, const Options&) {
    if (!_characteristic.Has(GattCharacteristic::Read))
        return result.returnError(sdbus::Error(kNotPermitted, "Read not permitted"));
    std::unique_lock lock(_mutex);
    if (!_radio->Read(_place.address, _place.serviceUuid, Uuid())) {
        lock.unlock();
        return result.returnError(Refused());
    }
    _pendingReads.push_back(std::move(result));
}

void BluezCharacteristic::WriteValue(sdbus::Result<>&& result, const std::vector<std::uint8_t>& value,
                                     const Options& options) {
    // Without a "type" option the kind follows the flags: a characteristic that has only
    // WriteWithoutResponse defaults to "command" and passes the check below, while an explicit
    // "request" on it is refused.
    std::string type = _characteristic.Has(GattCharacteristic::Write) ? "request" : "command";
    if (const auto found = options.find("type"); found != options.end()) {
        // The signature is checked first because get would throw on a variant that holds something
        // other than a string.
        if (found->second.peekValueType() != "s")
            return result.returnError(sdbus::Error(kInvalidArguments, "Invalid arguments in method call"));
        type = found->second.get<std::string>();
    }
    if (type != "request" && type != "command")
        return result.returnError(sdbus::Error(kInvalidArguments, "Invalid arguments in method call"));
    const bool withResponse = type == "request";
    const auto needed = withResponse ? GattCharacteristic::Write : GattCharacteristic::WriteWithoutResponse;
    if (!_characteristic.Has(needed))
        return result.returnError(sdbus::Error(kNotPermitted, "Write not permitted"));
    std::unique_lock lock(_mutex);
    if (!_radio->Write(_place.address, _place.serviceUuid, Uuid(), value, withResponse)) {
        lock.unlock();
        return result.returnError(Refused());
    }
    if (withResponse) {
        _pendingWrites.emplace_back(std::move(result));
        return;
    }
    // The radio reports this write as done too, so it needs a place in the queue; without it that
    // report would answer the next write with response.
    _pendingWrites.emplace_back(std::nullopt);
    lock.unlock();
    // A write without response is done once it is queued for the link.
    result.returnResults();
}

void BluezCharacteristic::StartNotify(sdbus::Result<>&& result) {
    if (!_characteristic.Has(GattCharacteristic::Notify | GattCharacteristic::Indicate))
        return result.returnError(sdbus::Error(kNotSupported, "Operation is not supported"));
    const std::string sender = Sender();
    std::unique_lock lock(_mutex);
    if (_acquired) {
        lock.unlock();
        return result.returnError(sdbus::Error(kNotPermitted, "Notify acquired"));
    }
    // Only the first session asks the radio. Later ones either join notifications that are already
    // on or wait in _pendingStarts for the same answer. A client that starts twice still has one
    // session, since the set keeps a sender once.
    const bool first = _sessions.empty();
    _sessions.insert(sender);
    // Can also be true for a first session, when the last one stopped and the radio has not
    // reported it yet. OnNotificationStateChanged then sees that notifications are wanted and
    // turns them on again.
    if (_notifying) {
        lock.unlock();
        return result.returnResults();
    }
    _pendingStarts.push_back(std::move(result));
    if (first && !_radio->SetNotifications(_place.address, _place.serviceUuid, Uuid(), true)) {
        _sessions.clear();
        // Refused takes the failed starts out under the lock and answers them after it, so none is
        // left waiting for a report that will not come.
        std::vector<sdbus::Result<>> failed;
        failed.swap(_pendingStarts);
        lock.unlock();
        for (auto& start : failed) start.returnError(Refused());
    }
}

void BluezCharacteristic::StopNotify() {
    const std::string sender = Sender();
    std::lock_guard lock(_mutex);
    if (_sessions.erase(sender) == 0) throw sdbus::Error(kFailed, "No notify session started");
    // _notifying stays as it is until the radio reports the change, so values that arrive before
    // that are still published.
    if (_sessions.empty()) _radio->SetNotifications(_place.address, _place.serviceUuid, Uuid(), false);
}

void BluezCharacteristic::AcquireNotify(sdbus::Result<sdbus::UnixFd, std::uint16_t>&& result,
                                        const Options&) {
    if (!_acquirable) return result.returnError(sdbus::Error(kNotSupported, "Operation is not supported"));
    std::unique_lock lock(_mutex);
    // The test on _acquired also turns away a second caller while the first is still waiting for
    // its descriptor.
    if (_acquired || !_sessions.empty()) {
        lock.unlock();
        return result.returnError(sdbus::Error(kNotPermitted, "Notify acquired"));
    }
    if (!_radio->SetNotifications(_place.address, _place.serviceUuid, Uuid(), true)) {
        lock.unlock();
        return result.returnError(Refused());
    }
    // Setting the socket now reserves the characteristic; the reply waits for the radio to report
    // notifications as enabled.
    _acquired = std::make_unique<NotifySocket>();
    _pendingAcquire.emplace(std::move(result));
}

// A pending acquire is left alone, because its caller has yet to be answered and
// OnNotificationStateChanged will need the socket.
bool BluezCharacteristic::DropAcquiredLocked() {
    if (!_acquired || _pendingAcquire) return false;
    _acquired.reset();
    _radio->SetNotifications(_place.address, _place.serviceUuid, Uuid(), false);
    return true;
}

void BluezCharacteristic::OnMtuChanged(int mtu) {
    {
        std::lock_guard lock(_mutex);
        _mtu = mtu;
    }
    EmitChanged({"MTU"});
}

void BluezCharacteristic::OnNotificationStateChanged(bool enabled) {
    std::vector<sdbus::Result<>> starts;
    std::optional<sdbus::Result<sdbus::UnixFd, std::uint16_t>> acquire;
    std::optional<sdbus::UnixFd> fd;
    std::uint16_t mtu = 0;
    bool changed = false;
    {
        std::lock_guard lock(_mutex);
        // A report of "disabled" during a pending acquire falls through both branches: it can stem
        // from an earlier subscription that was just ended, and the acquire goes on waiting for
        // "enabled".
        if (_pendingAcquire && enabled) {
            acquire.swap(_pendingAcquire);
            // UnixFd duplicates the descriptor, so the reply below still has an open one after the
            // peer end is released.
            fd.emplace(_acquired->PeerFd());
            _acquired->ReleasePeer();
            mtu = static_cast<std::uint16_t>(_mtu);
        } else if (_acquired == nullptr) {
            // A session started or stopped meanwhile asks the radio again.
            const bool wanted = !_sessions.empty();
            if (wanted != enabled)
                _radio->SetNotifications(_place.address, _place.serviceUuid, Uuid(), wanted);
            // Example: the last session stops and a new one starts before the radio reports. The
            // report has enabled false and wanted true, so notifications are requested again,
            // _notifying drops to false, and the next report sets it back to true.
            changed = _notifying != (enabled && wanted);
            _notifying = enabled && wanted;
            if (_notifying) starts.swap(_pendingStarts);
        }
    }
    if (acquire) {
        acquire->returnResults(*fd, mtu);
        EmitChanged({"NotifyAcquired"});
    }
    for (auto& start : starts) start.returnResults();
    if (changed) EmitChanged({"Notifying"});
}

void BluezCharacteristic::OnValue(const std::vector<std::uint8_t>& value) {
    std::optional<sdbus::Result<std::vector<std::uint8_t>>> read;
    bool released = false;
    bool notified = false;
    {
        std::lock_guard lock(_mutex);
        // A waiting read takes the value first, oldest read first, and such a value is not also
        // published as a notification.
        if (!_pendingReads.empty()) {
            read.emplace(std::move(_pendingReads.front()));
            _pendingReads.pop_front();
            _value = value;
        } else if (_acquired && !_pendingAcquire) {
            // A failed Send ends the subscription, and clients then learn that NotifyAcquired is
            // false.
            if (!_acquired->Send(value)) released = DropAcquiredLocked();
        } else if (_notifying) {
            _value = value;
            notified = true;
        }
    }
    if (read) read->returnResults(value);
    if (notified) EmitChanged(kValueChanged);
    if (released) EmitChanged({"NotifyAcquired"});
}

// Relies on the radio reporting writes in the order they were made. With a request, a command and
// a request queued, the first report answers the first caller, the second only removes the empty
// entry, and the third answers the last caller.
void BluezCharacteristic::OnWriteDone() {
    std::optional<sdbus::Result<>> write;
    {
        std::lock_guard lock(_mutex);
        if (_pendingWrites.empty()) return;
        write = std::move(_pendingWrites.front());
        _pendingWrites.pop_front();
    }
    if (write) write->returnResults();
}

int BluezCharacteristic::UnreadNotifications() const {
    std::lock_guard lock(_mutex);
    return _acquired && !_pendingAcquire ? _acquired->Unread() : 0;
}

}  // namespace Kavu::Sim
