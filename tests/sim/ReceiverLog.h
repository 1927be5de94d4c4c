/*
 * Accepts OnBluetoothMessage calls sent to the component and appends each text, stamped with the
 * engine clock, to a public list that a test can read, copy as plain texts or clear between
 * phases.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

// Stands on "BluetoothLEReceiver" and keeps every OnBluetoothMessage text with its delivery time.
class ReceiverLog : public Component {
public:
    struct Delivery {
        std::chrono::microseconds at;
        std::string text;
    };

    std::vector<Delivery> deliveries;

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Delivery& delivery : deliveries) texts.push_back(delivery.text);
        return texts;
    }

protected:
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override {
        // Any other method name is turned down with false and leaves no delivery.
        if (method != "OnBluetoothMessage") return false;
        // A call without an argument is kept as the text "<null>", so it still counts as a
        // delivery and stays apart from an empty text.
        deliveries.push_back({Time::clock().Now(), std::string(argument.value_or("<null>"))});
        return true;
    }
};
