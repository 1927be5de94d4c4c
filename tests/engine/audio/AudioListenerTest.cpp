/*
 * Exercises the listener's one static volume: the untouched default is read before anything is
 * set, then out-of-range values come back clamped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"

namespace {

TEST(AudioListenerTest, MasterVolumeStartsFullAndStaysInsideZeroToOne) {
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    for (const auto& [set, read] : {std::pair{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}}) {
        AudioListener::SetVolume(set);
        EXPECT_EQ(AudioListener::Volume(), read) << set;
    }
}

}  // namespace
