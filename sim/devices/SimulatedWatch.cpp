/*
 * Builds a watch from its configuration and records what is written to its input characteristic.
 * The base class streams the source's payloads on the output characteristic, while OnWrite stamps,
 * parses and stores the incoming writes. The stored writes and their count share one mutex, as
 * readers may be on another thread.
 */
#include "sim/devices/SimulatedWatch.h"

#include "sdk/client/protocol/GattServices.h"
#include "sim/scenario/ScenarioSource.h"

namespace Kavu::Sim {

namespace {

// The interaction service is only advertised; the protocol service is the one listed in the
// device's services.
PeripheralProfile ProfileOf(const WatchConfig& config) {
    return {.address = config.address,
            .name = config.name,
            .nameOnlyInAdvertisement = config.nameOnlyInAdvertisement,
            .advertisedServices = {GattServices::InteractionServiceUUID},
            .services = {SimulatedWatch::ProtocolService()},
            .rssi = config.rssi};
}

}  // namespace

GattService SimulatedWatch::ProtocolService() {
    return {GattServices::ProtobufServiceUUID,
            {{GattServices::ProtobufOutputUUID, GattCharacteristic::Notify},
             {GattServices::ProtobufInputUUID,
              GattCharacteristic::Write | GattCharacteristic::WriteWithoutResponse}}};
}

SimulatedWatch::SimulatedWatch(Clock& clock, WatchConfig config, std::shared_ptr<UpdateSource> source)
    : StreamingPeripheral(ProfileOf(config), clock, config.updateRate, GattServices::ProtobufOutputUUID,
                          source ? std::move(source) : std::make_shared<ScenarioSource>()),
      _clock(clock),
      _inputsKept(config.inputsKept) {}

std::vector<ReceivedInput> SimulatedWatch::ReceivedInputs() const {
    std::lock_guard lock(_mutex);
    return {_inputs.begin(), _inputs.end()};
}

std::size_t SimulatedWatch::InputsReceived() const {
    std::lock_guard lock(_mutex);
    return _inputsReceived;
}

void SimulatedWatch::OnWrite(const PeripheralLink&, const std::string& characteristic,
                             std::vector<std::uint8_t> value) {
    if (characteristic != GattServices::ProtobufInputUUID) return;
    ReceivedInput input{.at = _clock.Now(), .bytes = std::move(value), .message = std::nullopt};
    Proto::InputUpdate message;
    // Bytes that do not parse are still kept, with the message left empty.
    if (message.ParseFromArray(input.bytes.data(), static_cast<int>(input.bytes.size())))
        input.message = std::move(message);
    std::lock_guard lock(_mutex);
    ++_inputsReceived;
    // Counting comes first, so writes that are not kept still count. Keeping none must return
    // here: the size test below would match 0 == 0 and pop an empty deque. With two kept, a third
    // write pushes out the first.
    if (_inputsKept == 0) return;
    if (_inputs.size() == _inputsKept) _inputs.pop_front();
    _inputs.push_back(std::move(input));
}

}  // namespace Kavu::Sim
