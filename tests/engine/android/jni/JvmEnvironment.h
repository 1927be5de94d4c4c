#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/platform/android/jvm/JvmMachine.h"

// Starts the process's Java virtual machine before the first test, with the probe class beside the plugin.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string probeJar = KAVU_BRIDGE_PROBE_JAR;
        Kavu::Sim::JvmMachine::Get(std::span(&probeJar, 1));
    }
};
