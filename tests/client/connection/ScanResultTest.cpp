/*
 * Pins down when two scan results count as the same device, and which of their fields enter the
 * hash.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/client/connection/GattScanner.h"

namespace {

using ScanResult = Kavu::GattScanner::ScanResult;

TEST(ScanResultTest, EqualByAddressOrByThisResultsNonEmptyName) {
    struct Case {
        ScanResult left;
        ScanResult right;
        bool equal;
    };
    // Each result lists name, address and a third text that takes no part in the comparison. One
    // shared address is enough, and so is a shared name, but two empty names do not match: "" at
    // AA and "" at BB differ. Both comparisons are case-sensitive.
    const Case cases[] = {
        {{"Watch", "AA", ""}, {"Watch", "AA", "adv"}, true}, {{"Watch", "AA", ""}, {"Other", "AA", ""}, true},
        {{"Watch", "AA", ""}, {"Watch", "BB", ""}, true},    {{"", "AA", ""}, {"", "BB", ""}, false},
        {{"", "AA", ""}, {"Watch", "BB", ""}, false},        {{"Watch", "AA", ""}, {"", "BB", ""}, false},
        {{"Watch", "AA", ""}, {"watch", "BB", ""}, false},   {{"", "aa", ""}, {"", "AA", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.address + "/" + c.left.name + " vs " + c.right.address + "/" + c.right.name);
        EXPECT_EQ(c.left == c.right, c.equal);
    }
}

TEST(ScanResultTest, HashIsTheSumOfAddressAndNameHashes) {
    const ScanResult result{"Watch", "AA", "adv"};
    const std::hash<std::string> text;
    EXPECT_EQ(std::hash<ScanResult>{}(result), text("AA") + text("Watch"));
    // Only the third text differs, so the hashes must agree.
    EXPECT_EQ(std::hash<ScanResult>{}(result), std::hash<ScanResult>{}({"Watch", "AA", "other"}));
    EXPECT_NE(std::hash<ScanResult>{}(result), std::hash<ScanResult>{}({"Other", "AA", "adv"}));
}

}  // namespace
