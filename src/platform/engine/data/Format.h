#pragma once
// Composite formatting in the style the game's texts use: "{0}", "{1:00}", "{0:x2}",
// "{0:D2}", "{0:0.00}", and numeric pattern strings such as "000" or "0.00".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat {

class FormatArg {
public:
    enum class Kind { Int, UInt, Double, String, Bool };
    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v), float_(true) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    FormatArg(const char* v) : kind_(Kind::String), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::String), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::String), s_(v) {}

    Kind kind() const { return kind_; }
    long long asInt() const { return i_; }
    unsigned long long asUInt() const { return u_; }
    double asDouble() const { return d_; }
    std::string_view asString() const { return s_; }
    // A float is shown with its own precision (7 digits) rather than a double's (15).
    bool isFloat() const { return float_; }

private:
    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    std::string_view s_;
    bool float_ = false;
};

// Replaces each "{index[,alignment][:spec]}" by the argument; "{{" and "}}" are literal braces.
// A bad index or malformed item is kept as written rather than thrown.
std::string FormatV(std::string_view fmt, std::span<const FormatArg> args);

// The same into a caller's string (cleared first), which keeps its capacity: a line formatted
// again and again allocates nothing once the string is big enough.
void FormatInto(std::string& out, std::string_view fmt, std::span<const FormatArg> args);

template <class... A>
void FormatTo(std::string& out, std::string_view fmt, const A&... a) {
    if constexpr (sizeof...(A) == 0) {
        FormatInto(out, fmt, {});
    } else {
        const FormatArg arr[] = {FormatArg(a)...};
        FormatInto(out, fmt, arr);
    }
}

template <class... A>
std::string Format(std::string_view fmt, const A&... a) {
    if constexpr (sizeof...(A) == 0) {
        return FormatV(fmt, {});
    } else {
        const FormatArg arr[] = {FormatArg(a)...};
        return FormatV(fmt, arr);
    }
}

// One value with a numeric spec: standard ("D2", "x2", "X4", "F1", "N0", "P0", "G") or a custom
// pattern ("000", "0.00", "#.##", "#,##0", "0%", literal text in quotes). An empty spec gives the
// default text: integers plain, doubles with up to 15 significant digits, floats 7, "True"/"False".
// Halves round away from zero. Strings and bools ignore the format specifier.
std::string FormatValue(const FormatArg& value, std::string_view spec);

}  // namespace plat
