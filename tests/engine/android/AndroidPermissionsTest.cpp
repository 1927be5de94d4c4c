/*
 * Checks the in-process substitute for Android's runtime permissions, where a preset answer
 * decides what a query and a request return. State is static and kept per permission name: an
 * answer, and a count of requests. The table walks each answer through query, request and second
 * request, and the last test changes the answer in between. Each case expects a count of 0 at its
 * start, so no state may carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/android/AndroidPermissions.h"

namespace {

constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
constexpr const char* kCamera = "android.permission.CAMERA";

struct PermissionCase {
    const char* label;
    // When empty, SetAnswer is not called at all, so the case tests the built-in default.
    std::optional<AndroidPermissions::Answer> answer;  // nothing: the default
    bool grantedBefore;
    bool grantedAfterRequest;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.label;
}

class AndroidPermissionsTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(AndroidPermissionsTest, AnswerDecidesWhetherTheRequestGrants) {
    const PermissionCase& c = GetParam();
    if (c.answer) AndroidPermissions::SetAnswer(kFineLocation, *c.answer);

    EXPECT_EQ(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation), c.grantedBefore);
    // Querying is not asking: the check just above leaves the count at 0.
    EXPECT_EQ(AndroidPermissions::RequestCount(kFineLocation), 0);

    AndroidPermissions::RequestUserPermission(kFineLocation);
    EXPECT_EQ(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation), c.grantedAfterRequest);
    // A repeated request is counted again but changes nothing about the outcome, for a grant and a
    // refusal alike.
    AndroidPermissions::RequestUserPermission(kFineLocation);
    EXPECT_EQ(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation), c.grantedAfterRequest);
    EXPECT_EQ(AndroidPermissions::RequestCount(kFineLocation), 2);

    // Other permissions keep their own answer and count.
    EXPECT_TRUE(AndroidPermissions::HasUserAuthorizedPermission(kCamera));
    EXPECT_EQ(AndroidPermissions::RequestCount(kCamera), 0);
}

// Default and Granted hold from the outset, GrantedOnRequest goes from false to true at the first
// request, and Denied stays false however often it is asked.
INSTANTIATE_TEST_SUITE_P(
    Answers, AndroidPermissionsTest,
    ::testing::Values(PermissionCase{"Default", std::nullopt, true, true},
                      PermissionCase{"Granted", AndroidPermissions::Answer::Granted, true, true},
                      PermissionCase{"GrantedOnRequest", AndroidPermissions::Answer::GrantedOnRequest, false,
                                     true},
                      PermissionCase{"Denied", AndroidPermissions::Answer::Denied, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AndroidPermissionsChangeTest, ChangingTheAnswerLaterTakesEffect) {
    AndroidPermissions::SetAnswer(kFineLocation, AndroidPermissions::Answer::Denied);
    AndroidPermissions::RequestUserPermission(kFineLocation);
    EXPECT_FALSE(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation));

    // The user grants it in the system settings after having been asked.
    AndroidPermissions::SetAnswer(kFineLocation, AndroidPermissions::Answer::GrantedOnRequest);
    // No new request is made here. The one made while the answer was Denied still counts, so
    // GrantedOnRequest grants at once.
    EXPECT_TRUE(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation));
    AndroidPermissions::SetAnswer(kFineLocation, AndroidPermissions::Answer::Denied);
    // A grant can also be withdrawn: the query follows the current answer and does not remember
    // the earlier true.
    EXPECT_FALSE(AndroidPermissions::HasUserAuthorizedPermission(kFineLocation));
}

}  // namespace
