/*
 * Tests the static helpers of Gatt and the life of the one shared receiver. InitSceneObject puts a
 * BluetoothDeviceScript on an object named BluetoothLEReceiver and keeps a reference to it,
 * WithReceiver runs a function on it, and DestroyReceiver removes the object and clears the
 * reference. The tests compare that reference with what a lookup by name finds after setup,
 * repeated setup, a scene load and destruction.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/DummyGatt.h"
#include "sdk/client/transport/Gatt.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Exposes the protected join that every backend's scan uses.
struct JoiningGatt : DummyGatt {
    using Gatt::JoinServiceUuids;
};

// The lock covers only the reading of the pointer, so a caller that uses the result relies on the
// receiver not being destroyed meanwhile.
BluetoothDeviceScript* Receiver() {
    std::lock_guard lock(Gatt::ReceiverMutex());
    return Gatt::bluetoothDeviceScript();
}

}  // namespace

TEST(Gatt, FullUUIDExpandsOnlyFourCharacterUuids) {
    // Length alone decides: 180d keeps its letter case and is set between 0000 and the fixed tail,
    // while inputs of 0, 3, 5 or 36 characters come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"180d", "0000180d-0000-1000-8000-00805F9B34FB"},
        {"180D", "0000180D-0000-1000-8000-00805F9B34FB"},
        {"f9d60371-0000-1000-8000-00805f9b34fb", "f9d60371-0000-1000-8000-00805f9b34fb"},
        {"180d0", "180d0"},
        {"180", "180"},
        {"", ""},
    };
    for (const auto& [uuid, expected] : cases) EXPECT_EQ(Gatt::FullUUID(uuid), expected) << uuid;
}

TEST(Gatt, JoinServiceUuidsSeparatesWithBars) {
    EXPECT_EQ(JoiningGatt::JoinServiceUuids({}), "");
    const std::string one[] = {"U1"};
    EXPECT_EQ(JoiningGatt::JoinServiceUuids(one), "U1");
    const std::string two[] = {"U1", "U2"};
    EXPECT_EQ(JoiningGatt::JoinServiceUuids(two), "U1|U2");
}

TEST_F(EngineFixture, InitSceneObjectCreatesOnePersistentReceiverAndReplacesOnlyItsTwoCallbacks) {
    EXPECT_EQ(Receiver(), nullptr);
    std::vector<std::string> calls;
    Gatt::InitSceneObject([&] { calls.push_back("first"); }, nullptr);
    SceneObject* object = SceneObject::Find("BluetoothLEReceiver");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    BluetoothDeviceScript* receiver = Receiver();
    ASSERT_EQ(receiver, object->GetComponent<BluetoothDeviceScript>());
    // This callback is a marker: it is still there after the second InitSceneObject only if that
    // call leaves the other fields alone.
    Gatt::WithReceiver([](BluetoothDeviceScript& r) {
        r.ConnectedPeripheralAction = Share<std::string_view>([](std::string_view) {});
    });

    Gatt::InitSceneObject([&] { calls.push_back("second"); },
                          [&](std::string_view error) { calls.push_back(std::string(error)); });
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), object);
    EXPECT_EQ(Receiver(), receiver);
    EXPECT_EQ(object->GetComponents<BluetoothDeviceScript>().size(), 1u);
    EXPECT_NE(receiver->ConnectedPeripheralAction, nullptr);
    // The journal must start with "second" alone, which shows that the first callback was replaced
    // and not kept beside the new one.
    Call(receiver->InitializedAction);
    Call(receiver->ErrorAction, "boom");
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "boom"}));

    // Puts the persistent flag to use: the object and its component must be the same ones after a
    // scene load.
    engine.LoadScene();
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), object);
    EXPECT_EQ(Receiver(), receiver);
}

TEST_F(EngineFixture, InitSceneObjectTakesAReceiverAlreadyOnTheObject) {
    SceneObject& object = SceneObject::Create("BluetoothLEReceiver");
    // The component is added by hand before setup, so InitSceneObject has to adopt it instead of
    // adding another.
    auto& existing = object.AddComponent<BluetoothDeviceScript>();
    Gatt::InitSceneObject(nullptr, nullptr);
    EXPECT_EQ(Receiver(), &existing);
    EXPECT_EQ(existing.InitializedAction, nullptr);
}

TEST_F(EngineFixture, DestroyingTheReceiverClearsTheReferenceAndTheNextInitCreatesAFreshOne) {
    JoiningGatt backend;
    backend.DestroyReceiver();  // none yet: nothing happens
    Gatt::InitSceneObject(nullptr, nullptr);
    backend.DestroyReceiver();
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), nullptr);
    EXPECT_EQ(Receiver(), nullptr);
    // Without a receiver WithReceiver returns false and does not run the function, so the FAIL
    // inside is not reached.
    EXPECT_FALSE(Gatt::WithReceiver([](BluetoothDeviceScript&) { FAIL() << "no receiver to store into"; }));

    Gatt::InitSceneObject(nullptr, nullptr);
    ASSERT_NE(Receiver(), nullptr);
    EXPECT_NE(SceneObject::Find("BluetoothLEReceiver"), nullptr);
}

TEST_F(EngineFixture, AReceiverThatIsNotTheSharedOneLeavesItAloneWhenDestroyed) {
    Gatt::InitSceneObject(nullptr, nullptr);
    BluetoothDeviceScript* shared = Receiver();
    SceneObject& other = SceneObject::Create("other");
    other.SetActive(false);  // never woken: only its destructor runs
    other.AddComponent<BluetoothDeviceScript>();
    SceneObject::Destroy(other);
    // Here the component alone is destroyed, on an object that was not deactivated, so the shared
    // reference is tested against that path as well.
    SceneObject::Destroy(SceneObject::Create("third").AddComponent<BluetoothDeviceScript>());
    EXPECT_EQ(Receiver(), shared);
}
