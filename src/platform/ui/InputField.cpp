/*
 * Edits one line of UTF-8 text in whole code points and reports changes and the end of an edit.
 * Typing and Backspace alter the text directly, while the setters go through Set, which cuts to
 * the limit first. Focus is tied to the event system's selection, and each can set off the other.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventSystem.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

bool IsContinuation(char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The first `limit` code points of s.
std::string_view Cut(std::string_view s, int limit) {
    if (limit <= 0) return s;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The cut falls before the lead byte one past the limit: "héy" with limit 2 stops at byte
        // 3 and keeps "hé" whole.
        if (!IsContinuation(s[i]) && count++ == size_t(limit)) return s.substr(0, i);
    }
    return s;
}
}  // namespace

void InputField::DescribeFields(TypeBuilder<InputField>& t) {
    DescribeSelectableFields(t);
    t.Field("text", &InputField::text_);
    t.Field("characterLimit", &InputField::limit_);
    t.Field("onValueChanged", &InputField::valueChangedCalls);
    t.Field("onEndEdit", &InputField::endEditCalls);
}

void InputField::Changed() {
    Ref<InputField> self(this);
    // Listeners get a copy: one of them may set the text again.
    const std::string now = text_;
    onValueChanged.Raise(now);
    if (self) BoundCall::InvokeAll(valueChangedCalls, now);
}

void InputField::Set(std::string_view text, bool notify) {
    text = Cut(text, limit_);
    // Compared after the cut, so text differing only beyond the limit changes nothing and notifies
    // nobody.
    if (text == text_) return;
    text_.assign(text);
    if (notify) Changed();
}

void InputField::set_characterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    // Lowering the limit may trim the text and notify; raising it leaves the text alone.
    Set(text_, true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before selecting, because selection calls OnSelect, which comes back here and must find
    // the field focused.
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, since deselecting below re-enters through OnDeselect and would otherwise end
    // the edit twice.
    focused_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
        es->SetSelectedGameObject(nullptr);
    }
    Ref<InputField> self(this);
    const std::string now = text_;
    onEndEdit.Raise(now);
    if (self) BoundCall::InvokeAll(endEditCalls, now);
}

void InputField::TypeText(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    Ref<InputField> self(this);
    size_t i = 0;
    // Listeners run after each added character and may destroy the field.
    while (self && i < utf8.size()) {
        size_t len = 1;
        while (i + len < utf8.size() && IsContinuation(utf8[i + len])) ++len;
        std::string_view ch = utf8.substr(i, len);
        i += len;
        if (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7f) continue;
        if (limit_ > 0 && CodePoints(text_) >= size_t(limit_)) continue;
        text_.append(ch);
        Changed();
    }
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(text_[end])) --end;
    // Removes the last character from its lead byte on, so a two-byte "é" goes in one step.
    text_.erase(end);
    Changed();
}

void InputField::Awake() {
    Selectable::Awake();
    // Loading fills the text without going through Set, so the limit is applied here, without
    // notifying.
    text_.resize(Cut(text_, limit_).size());
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends its edit, and the end-edit listeners hear of it.
    DeactivateInputField();
}

void InputField::Register(TypeRegistry& types) {
    plat::Register<InputField>(types, &InputField::DescribeFields);
}

}  // namespace plat
