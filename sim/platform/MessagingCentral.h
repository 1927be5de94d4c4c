#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "sim/radio/Radio.h"
#include "sim/radio/RadioCentral.h"

namespace Kavu::Sim {

// A platform stack stand-in that answers what the radio reports with the receiver's text messages, as
// the Android plugin and the macOS library both do. How and when a message is delivered is the stand-in's
// own (Answer); so is whether radio work may start (Ready).
class MessagingCentral : public RadioCentral {
public:
    void OnAdvertisement(const AdvertisementReport& report) override;
    void OnConnected(const std::string& address) override;
    void OnDisconnected(const std::string& address, DisconnectReason reason) override;
    void OnServicesDiscovered(const std::string& address, const std::vector<GattService>& services) override;
    void OnMtuChanged(const std::string& address, int mtu) override;
    void OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                    bool enabled) override;
    void OnValue(const std::string& address, const std::string& characteristic,
                 const std::vector<std::uint8_t>& value) override;
    void OnWriteDone(const std::string& address, const std::string& characteristic) override;

protected:
    explicit MessagingCentral(std::shared_ptr<Radio> radio) : _radio(std::move(radio)) {}

    // The platforms' way of passing service lists: UUIDs joined by "|", each in full form.
    static std::vector<std::string> SplitServices(const std::string& joined);

    const std::shared_ptr<Radio>& GetRadio() const { return _radio; }
    // Advertisements are then reported with their signal strength only, without their bytes.
    void SetRssiOnly(bool rssiOnly) { _rssiOnly.store(rssiOnly, std::memory_order_relaxed); }
    // Announces each connected device that serves one of the services as retrieved.
    void AnswerRetrieved(const std::vector<std::string>& services);

    virtual bool Ready() const = 0;
    // Delivers one radio answer to the receiver.
    virtual void Answer(std::string message) = 0;

private:
    const std::shared_ptr<Radio> _radio;
    std::atomic<bool> _rssiOnly{false};
};

}  // namespace Kavu::Sim
