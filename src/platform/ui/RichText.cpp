/*
 * Parse walks the markup once and turns it into plain text plus runs that each give one style to a
 * stretch of it. At each '<' it lets ApplyTag try to read a tag; a known tag changes State or, for
 * noparse, emits raw text, and anything refused falls through as ordinary text. Append writes the
 * text and opens a new run only when the current style differs from the last run's. Strip reuses
 * Parse and keeps the plain text, while Escape wraps each '<' so that Parse gives it back
 * literally.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace plat {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Only A to Z are folded, so tags match in either case ("<COLOR=Red>") whatever the locale, and
// UTF-8 bytes compare unchanged.
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
    // The needle's size is added to i rather than subtracted from hay.size(), which would wrap
    // around for a hay shorter than the needle.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        if (Same(hay.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

// A stack of tag values that never allocates. Text that sets a value row after row without closing
// it (<align=right> on every line of a readout) must still get the newest value, so a push onto a
// full stack forgets the oldest value instead of the new one.
template <class T>
struct TagStack {
    std::array<T, 16> items{};
    int depth = 0;
    void Push(const T& v) {
        if (depth == int(items.size())) {
            // With 16 items held, the 17th push moves items 1 to 15 down to 0 to 14 and writes the
            // new value at 15.
            std::move(items.begin() + 1, items.end(), items.begin());
            --depth;
        }
        items[size_t(depth++)] = v;
    }
    void Pop() {
        if (depth > 0) --depth;
    }
    bool empty() const { return depth == 0; }
    // Callers must check empty() first: at depth 0 the index would wrap around.
    const T& top() const { return items[size_t(depth - 1)]; }
};

// The tags open at the current point. Bold and italic carry no value, so a count is enough: in
// "<b><b>x</b>y</b>" the y is still bold. dirty means that a tag has been applied since the style
// was last compared with the last run.
struct State {
    int bold = 0;
    int italic = 0;
    TagStack<Color> color;
    TagStack<TextLength> size;
    TagStack<TextAlign> align;
    TagStack<TextLength> lineHeight;
    bool dirty = true;

    // Values without an open tag keep their defaults, so two styles with the same open values
    // compare equal and Append can merge their text.
    RichStyle Style() const {
        RichStyle s;
        s.bold = bold > 0;
        s.italic = italic > 0;
        if ((s.hasColor = !color.empty())) s.color = color.top();
        if ((s.hasSize = !size.empty())) s.size = size.top();
        if ((s.hasAlign = !align.empty())) s.align = align.top();
        if ((s.hasLineHeight = !lineHeight.empty())) s.lineHeight = lineHeight.top();
        return s;
    }
};

// Runs are opened by text, not by tags, so none is empty and together they cover plain without
// gaps. "a<b>b</b>c" gives runs of length 1 starting at 0, 1 and 2.
void Append(RichTextDoc& out, State& st, std::string_view text) {
    if (text.empty()) return;
    if (st.dirty || out.runs.empty()) {
        RichStyle s = st.Style();
        // Tags that cancel out do not split a run: "a<b></b>c" stays one run of length 2. The
        // start is read before the text is appended.
        if (out.runs.empty() || !(out.runs.back().style == s)) out.runs.push_back(RichRun{out.plain.size(), 0, s});
        st.dirty = false;
    }
    out.plain.append(text);
    out.runs.back().length += text.size();
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// The suffix picks the unit and the number is kept as written: "150%" gives 150 Percent, "1.5em"
// gives 1.5 Em, and "40" and "40px" both give 40 Pixels. out is written only on success.
bool ParseLength(std::string_view v, TextLength& out) {
    TextLength::Unit unit = TextLength::Unit::Pixels;
    if (v.size() > 1 && v.back() == '%') {
        unit = TextLength::Unit::Percent;
        v.remove_suffix(1);
    } else if (v.size() > 2 && Same(v.substr(v.size() - 2), "em")) {
        unit = TextLength::Unit::Em;
        v.remove_suffix(2);
    } else if (v.size() > 2 && Same(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    // from_chars does not accept a leading plus sign.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The end check refuses trailing characters, as in "12abc"; from_chars also reads "inf" and
    // "nan", which isfinite turns away.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f)) return false;
    out = TextLength{f, unit};
    return true;
}

bool ParseAlign(std::string_view v, TextAlign& out) {
    static const std::pair<const char*, TextAlign> names[] = {{"left", TextAlign::Left},
                                                              {"center", TextAlign::Center},
                                                              {"right", TextAlign::Right},
                                                              {"justified", TextAlign::Justified},
                                                              {"flush", TextAlign::Flush}};
    for (auto& [n, a] : names) {
        if (Same(v, n)) {
            out = a;
            return true;
        }
    }
    return false;
}

// Applies the tag that starts at s[at] ('<'); false when it is not a tag we know, so it shows.
bool ApplyTag(std::string_view s, size_t at, State& st, RichTextDoc& out, size_t& consumed) {
    size_t close = s.find('>', at + 1);
    if (close == std::string_view::npos) return false;
    size_t nextOpen = s.find('<', at + 1);
    // With no further '<', nextOpen is npos, the largest size_t, so the test lets the tag through.
    if (nextOpen < close) return false;  // "a < b <i>" : this '<' is text
    std::string_view body = s.substr(at + 1, close - at - 1);
    // Counts both brackets: "<b>" at 0 has close 2 and consumes 3. Parse reads this only when the
    // result is true.
    consumed = close - at + 1;
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
    bool hasValue = eq != std::string_view::npos;
    if (name.empty()) return false;

    // A known closing tag is consumed even when nothing is open, a stray "</noparse>" included.
    // One with a value, such as "</b=1>", is shown as text.
    if (closing) {
        if (hasValue) return false;
        if (Same(name, "b")) st.bold = st.bold > 0 ? st.bold - 1 : 0;
        else if (Same(name, "i")) st.italic = st.italic > 0 ? st.italic - 1 : 0;
        else if (Same(name, "color")) st.color.Pop();
        else if (Same(name, "size")) st.size.Pop();
        else if (Same(name, "align")) st.align.Pop();
        else if (Same(name, "line-height")) st.lineHeight.Pop();
        else if (Same(name, "noparse")) {}
        else return false;
        st.dirty = true;
        return true;
    }
    if (Same(name, "b") || Same(name, "i")) {
        if (hasValue) return false;
        ++(Same(name, "b") ? st.bold : st.italic);
    } else if (Same(name, "color")) {
        Color c;
        if (!RichText::ParseColor(value, c)) return false;
        st.color.Push(c);
    } else if (Same(name, "size")) {
        TextLength l;
        // A negative size is refused, whereas line-height below accepts one.
        if (!ParseLength(value, l) || l.value < 0) return false;
        st.size.Push(l);
    } else if (Same(name, "align")) {
        TextAlign a;
        if (!ParseAlign(value, a)) return false;
        st.align.Push(a);
    } else if (Same(name, "line-height")) {
        TextLength l;
        if (!ParseLength(value, l)) return false;
        st.lineHeight.Push(l);
    } else if (Same(name, "noparse")) {
        if (hasValue) return false;
        // Everything up to the closing tag is text.
        size_t end = FindNoCase(s, "</noparse>", close + 1);
        std::string_view raw = s.substr(close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1);
        // Appended here, under the style in force, because handing the text back to Parse would
        // apply the tags inside it.
        Append(out, st, raw);
        // 10 is the length of "</noparse>". In "<noparse><b></noparse>" close is 8 and end is 12,
        // so raw is "<b>" and 22 characters are consumed. Without a closing tag the rest of the
        // source is taken.
        consumed = (end == std::string_view::npos ? s.size() : end + 10) - at;
        return true;
    } else {
        return false;
    }
    st.dirty = true;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    static const std::pair<const char*, Color> names[] = {
        {"black", Color::black()},   {"blue", Color::blue()},
        {"cyan", Color::cyan()},     {"gray", Color{0.5f, 0.5f, 0.5f, 1}},
        {"green", Color::green()},   {"grey", Color{0.5f, 0.5f, 0.5f, 1}},
        {"magenta", Color::magenta()}, {"orange", Color{1, 0.5f, 0, 1}},
        {"purple", Color{0.627f, 0.125f, 0.941f, 1}}, {"red", Color::red()},
        {"white", Color::white()},   {"yellow", Color{1, 1, 0, 1}},
    };
    for (auto& [n, c] : names) {
        if (Same(v, n)) {
            out = c;
            return true;
        }
    }
    // Names are tried first; whatever is left must start with '#'.
    if (v.empty() || v.front() != '#') return false;
    std::string_view hex = v.substr(1);
    if (hex.size() == 3 || hex.size() == 4) {
        // Alpha stays 1 when only three digits are given.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size(); ++i) {
            int d = Hex(hex[i]);
            if (d < 0) return false;
            // A short digit stands for itself doubled, and d * 17 equals d * 16 + d: 8 becomes
            // 0x88, which is 136, or about 0.533.
            ch[i] = float(d * 17) / 255.0f;
        }
        out = Color{ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    return (hex.size() == 6 || hex.size() == 8) && Color::TryParseHtml(hex, out);
}

void RichText::Parse(std::string_view s, RichTextDoc& out) {
    out.plain.clear();
    out.runs.clear();
    // The state lives for one call, so a tag left open lasts to the end of this text and does not
    // leak into the next.
    State st;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t consumed = 0;
            if (ApplyTag(s, i, st, out, consumed)) {
                i += consumed;
                continue;
            }
        }
        // Plain text up to the next '<' in one go.
        size_t next = s.find('<', i + 1);
        // The search starts at i + 1, so a refused '<' is itself part of the text and the loop
        // always advances. "a < b" is appended as "a " and then "< b".
        size_t n = (next == std::string_view::npos ? s.size() : next) - i;
        Append(out, st, s.substr(i, n));
        i += n;
    }
}

std::string RichText::Strip(std::string_view source) {
    RichTextDoc doc;
    Parse(source, doc);
    // A member of a local is not moved implicitly on return, so without the move the string would
    // be copied.
    return std::move(doc.plain);
}

std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the '<' is wrapped: "<b>" becomes "<noparse><</noparse>b>". Wrapping the whole text
        // once would let a "</noparse>" inside it end the protection early.
        if (c == '<') out += "<noparse><</noparse>";
        else out += c;
    }
    return out;
}

}  // namespace plat
