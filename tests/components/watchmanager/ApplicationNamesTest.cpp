// An application's own classes under the names of the watch protocol's messages, in the global namespace:
// the SDK's public headers must not bring the generated ones in, nor protobuf at all, and the linked
// library must not define them there (the destructor out of line would then be defined twice).
struct Update {
    ~Update();
    int frame = 0;
};
Update::~Update() = default;
struct Gesture {};
struct InputUpdate {};
struct SensorFrame {};
struct Vec3 {};

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/Watch.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/KavuGestureEvent.h"
#include "sdk/components/KavuMotionEvent.h"
#include "sdk/components/KavuTouchEvent.h"
#include "sdk/components/WatchManager.h"
#include "sdk/components/WatchTracker.h"

#ifdef GOOGLE_PROTOBUF_VERSION
#error "a public header of the SDK includes protobuf"
#endif

namespace {

TEST(ApplicationNamesTest, AnApplicationsOwnUpdateLivesBesideTheSdk) {
    const Update update{.frame = 3};
    const Kavu::Watch watch;
    EXPECT_EQ(update.frame, 3);
    EXPECT_FALSE(watch.IsConnected());
}

}  // namespace
