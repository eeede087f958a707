/*
 * Drives a text field with simulated typing and pointer presses, then checks its text, its focus
 * and the events it raises. The fixture caps the field at six characters and records changes and
 * ended edits in two lists, which the tests compare with exact sequences. Text set from code and
 * text typed are held to the same limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

using namespace plat;

namespace {

class InputFieldTest : public uitest::UiTest {
protected:
    InputFieldTest() : canvas(MakeCanvas("C", {0, 0, 2})), field(Make<InputField>(canvas, "Code", {0, 50})) {
        field->set_characterLimit(6);
        changed = field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        ended = field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
    }
    // The world goes first: a focused field still ends its edit as it is switched off.
    ~InputFieldTest() override { world_.reset(); }
    Canvas* canvas;
    InputField* field;
    // The end-edit handler still writes here while the world is torn down. The destructor body
    // runs before these members are destroyed; cleanup left to the base class would come after.
    std::vector<std::string> changes, ends;
    Subscription changed, ended;
};

TEST_F(InputFieldTest, TypingStopsAtTheLimitAndSubmitEndsTheEdit) {
    field->TypeText("12");  // not focused: nothing
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(ui.Type("C/Code", "1234567"));
    EXPECT_EQ(field->text(), "123456");
    // One event for each character accepted; the 7 is refused and raises none.
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "123", "1234", "12345", "123456"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"123456"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    Make<Button>(canvas, "Other", {0, -50});
    ASSERT_TRUE(ui.Type("C/Code", "ab\n\tc", false));  // control characters are not text
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(field->isFocused());
    field->Backspace();
    EXPECT_EQ(field->text(), "ab");
    ASSERT_TRUE(ui.Click("C/Other"));
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, LimitCountsCharactersNotBytes) {
    field->set_text("Émilie-Zoë");
    // É takes two bytes in UTF-8, so these six characters are seven bytes; a byte count would lose
    // the last letter.
    EXPECT_EQ(field->text(), "Émilie");
    ASSERT_TRUE(ui.Type("C/Code", "x", false));
    field->Backspace();
    EXPECT_EQ(field->text(), "Émili");
    field->SetTextWithoutNotify("ñññññññ");
    EXPECT_EQ(field->text(), "ññññññ");
    // The refused x and the silent set leave no entry, so only the direct set and the backspace
    // are heard.
    EXPECT_EQ(changes, (std::vector<std::string>{"Émilie", "Émili"}));
}

}  // namespace
