/*
 * Checks how script text becomes a time-ordered list of user actions, and how names are ranked by
 * closeness to a mistyped one. Good text is parsed and its actions compared by position; bad text
 * has to throw std::invalid_argument with a message that tells where it went wrong. The cases for
 * loading write their files into the test's temporary folder first and then read them back, so the
 * messages can be checked for the file's name as well as the line.
 */
#include "apps/demo/UserScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "apps/demo/ClosestNames.h"

namespace {

using Kind = UserScript::Action::Kind;

TEST(UserScriptTest, ReadsEveryCommandInTimeOrder) {
    // The slide at 1.0 stands below the aim at 2.0 but must come out first, so the list is sorted
    // by time and not kept as written.
    const UserScript script = UserScript::Parse(R"(# comment
2.0 aim  Dialer Icon   # names may hold spaces
1.0 slide 0.25 Haptic Strength Slider
2.0 tap
3 palmup
3 palmdown
4 pinch
4 key
5 linkloss
)");
    const auto& actions = script.Actions();
    // Eight actions from nine lines, as the comment line gives none; the indexing below relies on
    // this count.
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[0].kind, Kind::Slide);
    EXPECT_EQ(actions[0].target, "Haptic Strength Slider");
    EXPECT_FLOAT_EQ(actions[0].fraction, 0.25f);
    EXPECT_EQ(actions[1].kind, Kind::Aim);
    // The extra space before the name and the trailing comment are dropped, while the space inside
    // the name stays.
    EXPECT_EQ(actions[1].target, "Dialer Icon");
    // Same time: the order of the text.
    EXPECT_EQ(actions[2].kind, Kind::Tap);
    EXPECT_EQ(actions[3].kind, Kind::PalmUp);
    EXPECT_EQ(actions[4].kind, Kind::PalmDown);
    EXPECT_EQ(actions[7].kind, Kind::LinkLoss);
    // The description leaves out the time: the line began with 1.0.
    EXPECT_EQ(UserScript::Describe(actions[0]), "slide 0.25 Haptic Strength Slider");
    EXPECT_EQ(UserScript::Describe(actions[2]), "tap");
}

TEST(UserScriptTest, NamesTheLineOfTheFirstError) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"x tap", "expected a time"},       {"-1 tap", "expected a time"},
        {"nan tap", "expected a time"},     {"1", "expected a command"},
        {"1 wave", "unknown command"},      {"1 aim", "expected a widget's name"},
        {"1 slide 1.5 Volume", "fraction"}, {"1 slide Volume", "fraction"},
        {"1 tap twice", "unexpected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            UserScript::Parse(std::string("0 tap\n\n") + c.line + "\n", "tour.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix check.
            EXPECT_EQ(std::string(e.what()).rfind("tour.txt line 3: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// What is not a script is refused, naming the file; a byte-order mark, as some editors write, is not
// part of the first line.
TEST(UserScriptTest, RefusesWhatIsNotAScriptAndSkipsAByteOrderMark) {
    const std::filesystem::path folder = ::testing::TempDir();
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the path is returned. Binary mode keeps the bytes as given.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const struct {
        std::filesystem::path file;
        const char* message;
    } refused[] = {
        {write("empty.txt", ""), "empty.txt: no action in it"},
        {write("comments.txt", "# only a comment\n\n   \n"), "comments.txt: no action in it"},
        {folder, "not a regular file"},
        {folder / "missing.txt", "no such file"},
        {write("binary.txt", "1 \x1b[2J\x89\n"), "binary.txt line 1: unknown command \"\\x1B[2J\\x89\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.string());
        try {
            UserScript::Load(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Searched for anywhere, since the folder's path may precede the file's name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the 1 of "1 tap" would become part of it.
    const UserScript marked = UserScript::Load(write("marked.txt",
                                                     "\xEF\xBB\xBF"
                                                     "1 tap\n2 aim Key 1\n"));
    ASSERT_EQ(marked.Actions().size(), 2u);
    EXPECT_EQ(marked.Actions()[0].kind, Kind::Tap);
    EXPECT_EQ(marked.Where(marked.Actions()[1]), (folder / "marked.txt").string() + " line 2");
}

TEST(ClosestNamesTest, RanksByEditsCaseAside) {
    const std::vector<std::string> names = {"Dialer Icon", "Bubbles Icon", "Key 1", "Key 2", "VR Toggle"};
    const struct {
        const char* name;
        std::vector<std::string> closest;
    } cases[] = {
        {"Dailer Icon", {"Dialer Icon", "Bubbles Icon"}},
        {"dialer icon", {"Dialer Icon", "Bubbles Icon"}},
        {"Key 3", {"Key 1", "Key 2"}},
        {"vr toggel", {"VR Toggle", "Key 1"}},
    };
    // "Key 3" is one edit from both "Key 1" and "Key 2"; such a tie keeps the order of the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClosestNames::To(c.name, names, 2), c.closest);
    }
    EXPECT_EQ(ClosestNames::Distance("", "abc"), 3u);
    // Two substitutions and one insertion: k to s, e to i, and a final g.
    EXPECT_EQ(ClosestNames::Distance("kitten", "sitting"), 3u);
    EXPECT_TRUE(ClosestNames::To("x", {}).empty());
}

TEST(UserScriptTest, TheBuiltInTourParsesAndEndsLocked) {
    const UserScript tour = UserScript::BuiltInTour();
    const auto& actions = tour.Actions();
    // Stops here on an empty tour, as front() and back() need at least one action.
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front().kind, Kind::PalmUp);
    EXPECT_EQ(actions.back().kind, Kind::PalmDown);
}

}  // namespace
