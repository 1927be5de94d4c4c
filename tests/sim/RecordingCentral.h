/*
 * Turns the radio's callbacks into lines of text, so that a test can compare what happened as
 * plain strings. The callbacks build the event's text and pass it to Note, which puts the clock's
 * time in front and appends the line under a mutex. Take hands over what has gathered so far. The
 * clock is held by reference and must outlive this object.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/radio/RadioCentral.h"
#include "util/Base64.h"

// A central that writes what the radio reports as "<ms> <event> <details>" lines.
class RecordingCentral : public Kavu::Sim::RadioCentral {
public:
    explicit RecordingCentral(const Clock& clock) : _clock(clock) {}

    // Swaps the list for an empty one under the lock, so no line is returned twice and an event
    // that comes in later lands in the next call's result.
    std::vector<std::string> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_events, {});
    }

    void OnAdvertisement(const Kavu::Sim::AdvertisementReport& report) override {
        Note("advertisement " + report.address);
    }
    void OnConnected(const std::string& address) override { Note("connected " + address); }
    void OnDisconnected(const std::string& address, Kavu::Sim::DisconnectReason reason) override {
        // Indexed by the reason's numeric value, so the texts must stay in the order of the
        // enumerators and a new reason needs its own entry here.
        static const char* const reasons[] = {"requested", "by peripheral", "link loss", "connect failed"};
        Note("disconnected " + address + " " + reasons[static_cast<int>(reason)]);
    }
    void OnServicesDiscovered(const std::string& address,
                              const std::vector<Kavu::Sim::GattService>& services) override {
        // Writes the number of services, not their UUIDs.
        Note("services " + address + " " + std::to_string(services.size()));
    }
    void OnMtuChanged(const std::string& address, int mtu) override {
        Note("mtu " + address + " " + std::to_string(mtu));
    }
    void OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                    bool enabled) override {
        Note("notifying " + address + " " + characteristic + (enabled ? " on" : " off"));
    }
    void OnValue(const std::string& address, const std::string& characteristic,
                 const std::vector<std::uint8_t>& value) override {
        // Base64 keeps arbitrary bytes printable and on one line.
        Note("value " + address + " " + characteristic + " " + Kavu::Util::Base64::Encode(value));
    }
    void OnWriteDone(const std::string& address, const std::string& characteristic) override {
        Note("written " + address + " " + characteristic);
    }

private:
    void Note(const std::string& event) {
        std::lock_guard lock(_mutex);
        // The cast drops the fraction of a millisecond: an event at 16'667 us is written as 16.
        _events.push_back(
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(_clock.Now()).count()) +
            " " + event);
    }

    const Clock& _clock;
    std::mutex _mutex;
    std::vector<std::string> _events;
};
