/*
 * Checks the dial number that Phone keeps for all its fields, and how keys and edits reach the
 * texts. A click on a key goes through AddCharToDial to the shared number, and enabled Phone
 * components then write the whole number to their text. AddField and AddKey build these parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Text.h"
#include "shell/apps/AddCharToDial.h"
#include "shell/apps/Phone.h"
#include "shell/input/Clickable.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class PhoneTest : public ShellSceneFixture {
protected:
    Text& field = AddField("Field");

    Text& AddField(const std::string& name) {
        Text& text = Add<Text>(name);
        // Phone sits on the text's own object, so deactivating that object also stops its updates.
        AddTo<Phone>(text.Object(), [&](Phone& phone) { phone.numberText = &text; });
        return text;
    }
    Clickable& AddKey(const std::string& number) {
        Clickable& clickable = Add<Clickable>("Key " + number);
        AddTo<AddCharToDial>(clickable.Object(), [&](AddCharToDial& key) {
            key.clickable = &clickable;
            // The number is a string, so one key can add several characters, such as "00".
            key.number = number;
        });
        return clickable;
    }
};

TEST_F(PhoneTest, KeysClickedInOrderShowTheirNumbersInEveryField) {
    Text& second = AddField("Second");
    Clickable& one = AddKey("1");
    Clickable& two = AddKey("2");
    Clickable& three = AddKey("3");
    one.Click();
    two.Click();
    three.Click();
    EXPECT_EQ(field.Content(), "123");
    EXPECT_EQ(second.Content(), "123");
}

TEST_F(PhoneTest, AKeyAppendsAllItsCharacters) {
    Clickable& zeros = AddKey("00");
    zeros.Click();
    EXPECT_EQ(Phone::DialNumber(), "00");
}

TEST_F(PhoneTest, RemoveLastNumberTakesOneCharacterAndNothingFromAnEmptyNumber) {
    Phone::AddNumberToString("123");
    Phone::RemoveLastNumber();
    EXPECT_EQ(field.Content(), "12");

    Phone::ClearDialNumber();
    EXPECT_EQ(field.Content(), "");
    // Writing a marker directly into the text shows whether a removal from the empty number still
    // triggers an update.
    field.SetContent("untouched");
    Phone::RemoveLastNumber();  // raises no update
    EXPECT_EQ(field.Content(), "untouched");
    EXPECT_EQ(Phone::DialNumber(), "");
}

TEST_F(PhoneTest, RemoveLastNumberTakesAWholeCodePoint) {
    // In UTF-8 these characters take 1, 2, 3 and 4 bytes. Removing the last one must drop 4 bytes,
    // from 10 to 6, then 3, then 2; cutting one byte would leave a broken sequence.
    Phone::AddNumberToString("1\u00e9\u20ac\U0001F4DE");
    Phone::RemoveLastNumber();
    EXPECT_EQ(Phone::DialNumber(), "1\u00e9\u20ac");
    Phone::RemoveLastNumber();
    EXPECT_EQ(Phone::DialNumber(), "1\u00e9");
    Phone::RemoveLastNumber();
    EXPECT_EQ(Phone::DialNumber(), "1");
}

TEST_F(PhoneTest, ADisabledFieldKeepsTheOldNumberUntilTheNextChangeAfterEnabling) {
    Phone::AddNumberToString("1");
    field.Object().SetActive(false);
    Phone::AddNumberToString("2");
    field.Object().SetActive(true);
    // The number is already "12", but enabling does not refresh the text.
    EXPECT_EQ(field.Content(), "1");
    Phone::AddNumberToString("3");
    // The update writes the full number, so the missed 2 appears as well.
    EXPECT_EQ(field.Content(), "123");
}

}  // namespace
