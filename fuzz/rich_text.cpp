// Rich-text markup: any text parses into runs that cover the plain text, and escaped text always
// shows as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::RichTextDoc doc;
    plat::RichText::Parse(text, doc);
    for (const plat::RichRun& run : doc.runs) {
        if (run.start > doc.plain.size() || run.length > doc.plain.size() - run.start) __builtin_trap();
    }
    if (plat::RichText::Strip(text) != doc.plain) __builtin_trap();
    if (plat::RichText::Strip(plat::RichText::Escape(text)) != text) __builtin_trap();
    plat::Color c;
    plat::RichText::ParseColor(text, c);
    return 0;
}
