/*
 * Turns a DecoyConfig into a peripheral that looks like a candidate while scanning but misbehaves
 * as configured. The behaviour separately selects the served service, the streamed characteristic
 * and the repeated payload, and the constructor hands all three to StreamingPeripheral. A new
 * behaviour has to be considered in each of these choices, or the device may notify on a
 * characteristic it does not serve.
 */
#include "sim/devices/DecoyDevice.h"

#include <memory>
#include <string>

#include "sdk/client/protocol/GattServices.h"
#include "sim/devices/RepeatingSource.h"
#include "sim/devices/SimulatedWatch.h"
#include "util/Uuid.h"
#include "watch_output.pb.h"

namespace Kavu::Sim {

namespace {

const std::string kHeartRateService = Util::Uuid::Full("180d");
const std::string kHeartRateMeasurement = Util::Uuid::Full("2a37");

PeripheralProfile ProfileOf(const DecoyConfig& config) {
    const bool protocol = config.behaviour != DecoyBehaviour::NoProtocol;
    const GattService heartRate{kHeartRateService, {{kHeartRateMeasurement, GattCharacteristic::Notify}}};
    // The interaction service is advertised for every behaviour, so the advertised services alone
    // do not tell the decoys apart.
    return {.address = config.address,
            .name = config.name,
            .nameOnlyInAdvertisement = config.nameOnlyInAdvertisement,
            .advertisedServices = {GattServices::InteractionServiceUUID},
            .services = {protocol ? SimulatedWatch::ProtocolService() : heartRate},
            .rssi = config.rssi,
            .answersConnections = config.behaviour != DecoyBehaviour::NeverAnswers};
}

std::vector<std::uint8_t> PayloadOf(DecoyBehaviour behaviour) {
    switch (behaviour) {
        case DecoyBehaviour::Declines: {
            Proto::Update update;
            update.add_signals(Proto::Update::DISCONNECT);
            const std::string bytes = update.SerializeAsString();
            return {bytes.begin(), bytes.end()};
        }
        case DecoyBehaviour::NoProtocol:
            // Heart-rate measurement: 8-bit format, 72 beats a minute.
            return {0x00, 72};
        // NeverAnswers lands here as well, though its profile has answersConnections set to false.
        default:
            // A length-delimited field whose length never ends: no protobuf message parses from it.
            return {0x0a, 0xff, 0xff};
    }
}

std::string StreamedCharacteristic(DecoyBehaviour behaviour) {
    return behaviour == DecoyBehaviour::NoProtocol ? kHeartRateMeasurement : GattServices::ProtobufOutputUUID;
}

}  // namespace

// The config is read several times across these arguments, so moving from it in one could leave
// another with emptied strings. The payload is built once, here, and does not follow later config
// changes.
DecoyDevice::DecoyDevice(Clock& clock, DecoyConfig config)
    : StreamingPeripheral(ProfileOf(config), clock, config.notificationRate,
                          StreamedCharacteristic(config.behaviour),
                          std::make_shared<RepeatingSource>(PayloadOf(config.behaviour))) {}

}  // namespace Kavu::Sim
