#pragma once
// A one-line text entry. Clicking it gives it the focus; typing goes to the focused field;
// submitting or moving the focus elsewhere ends the edit.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/Selectable.h"

namespace plat {

class InputField : public Selectable {
public:
    KORVANE_COMPONENT(InputField)
    static void DescribeFields(TypeBuilder<InputField>& t);

    const std::string& text() const { return text_; }
    // Cut to the character limit; listeners hear of a change.
    void set_text(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    // In characters (UTF-8 code points); 0 = no limit.
    int characterLimit() const { return limit_; }
    void set_characterLimit(int limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit when it was focused

    // What the player types, while focused and interactable: each character that fits is added
    // and heard on its own; control characters are skipped.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    std::vector<BoundCall> valueChangedCalls;  // "onValueChanged": the method gets the text
    std::vector<BoundCall> endEditCalls;       // "onEndEdit"

    void OnPointerClick(const PointerEventData&) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void Awake() override;
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    void Changed();
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace plat
