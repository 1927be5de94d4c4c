/*
 * Checks how GattImpl::Instance picks a backend, from a registered factory or a built-in choice
 * for the platform, and that it keeps the pick. The tests expect three different backends, so each
 * one relies on starting with none chosen yet and sets the platform before its first Instance
 * call.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "sdk/client/transport/DummyGatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "sdk/client/transport/linux/LinuxGatt.h"
#include "sdk/client/transport/macos/OsxGatt.h"

namespace {

// A type of its own lets dynamic_cast tell this backend from the plain DummyGatt that the other
// factories return.
struct FakeGatt : DummyGatt {};

}  // namespace

TEST(GattImpl, WithoutARegisteredBackendOnLinuxTheBluezBackendIsUsedAndKept) {
    Application::SetPlatform(RuntimePlatform::LinuxEditor);
    Gatt& backend = GattImpl::Instance();
    EXPECT_NE(dynamic_cast<LinuxGatt*>(&backend), nullptr);
    EXPECT_EQ(&GattImpl::Instance(), &backend);
}

TEST(GattImpl, OnMacOSTheMacBackendIsUsed) {
    Application::SetPlatform(RuntimePlatform::OSXPlayer);
    EXPECT_NE(dynamic_cast<OsxGatt*>(&GattImpl::Instance()), nullptr);
}

TEST(GattImpl, TheBackendRegisteredForTheRunningPlatformIsConstructedOnce) {
    int constructed = 0;
    // This factory belongs to a platform that is not running; picking it by mistake would make the
    // cast to FakeGatt below fail.
    GattImpl::RegisterBackend(RuntimePlatform::OSXPlayer, [] { return std::make_unique<DummyGatt>(); });
    GattImpl::RegisterBackend(RuntimePlatform::WindowsEditor, [&] {
        ++constructed;
        return std::make_unique<FakeGatt>();
    });
    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    Gatt& backend = GattImpl::Instance();
    EXPECT_NE(dynamic_cast<FakeGatt*>(&backend), nullptr);

    // Later registrations and platform changes do not replace it.
    GattImpl::RegisterBackend(RuntimePlatform::WindowsEditor, [] { return std::make_unique<DummyGatt>(); });
    Application::SetPlatform(RuntimePlatform::OSXPlayer);
    EXPECT_EQ(&GattImpl::Instance(), &backend);
    EXPECT_EQ(constructed, 1);
}
