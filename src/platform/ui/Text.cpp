/*
 * Holds a text and its parsed form, which is built on demand. The setters only mark the parsed
 * form stale, and plainText and runs call Parse before they return it, so several changes between
 * two reads cost one parse.
 */
#include "platform/ui/Text.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void Text::DescribeFields(TypeBuilder<Text>& t) {
    DescribeGraphicFields(t);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("text", &Text::text_);
    t.Field("richText", &Text::richText_);
}

void Text::set_text(std::string_view text) {
    // Setting the same text again keeps the parsed result.
    if (text == text_) return;
    text_.assign(text);
    parsed_ = false;
}

void Text::set_richText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    parsed_ = false;
}

void Text::Parse() const {
    if (parsed_) return;
    if (richText_) {
        RichText::Parse(text_, doc_);
    } else {
        doc_.plain.assign(text_);
        doc_.runs.clear();
        // Markup is left as it stands, under one unstyled run over the whole text. Empty text gets
        // no run, as in RichText::Parse.
        if (!text_.empty()) doc_.runs.push_back(RichRun{0, text_.size(), RichStyle{}});
    }
    parsed_ = true;
}

const std::string& Text::plainText() const {
    Parse();
    // Refers to the cached document, whose contents change at the next parse.
    return doc_.plain;
}

const std::vector<RichRun>& Text::runs() const {
    Parse();
    return doc_.runs;
}

void Text::Register(TypeRegistry& types) {
    plat::Register<Text>(types, &Text::DescribeFields);
}

}  // namespace plat
