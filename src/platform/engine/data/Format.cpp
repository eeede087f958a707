/*
 * Expands format strings with items such as {0,8:F2} and formats single values. FormatInto copies
 * plain text and hands an opening brace to AppendItem, which parses index, width and spec;
 * AppendValue then writes the argument, and AppendNumber picks a standard letter or a custom
 * pattern. Finite numbers, except in hexadecimal, first become decimal digits with a scale, and
 * any rounding to a spec happens on those digits. The helpers append to the caller's string and
 * keep no state between calls.
 */
#include "platform/engine/data/Format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

constexpr int kMaxWidth = 999999;  // alignment beyond this is treated as a malformed item

// A number as decimal digits: value = 0.dig x 10^scale. No leading or trailing zeros; zero has
// no digits. Formatting works on these digits so that halves round away from zero on the
// decimal value people see, not on the binary one.
struct Number {
    char dig[48] = {};
    // Digits before the decimal point, negative when zeros follow it: 1234.5 is 12345 with scale
    // 4, and 0.05 is 5 with scale -1.
    int scale = 0;
    bool negative = false;
};

void StripTrailingZeros(Number& n) {
    int i = 0;
    while (n.dig[i]) ++i;
    while (i > 0 && n.dig[i - 1] == '0') --i;
    n.dig[i] = 0;
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// The scale is set before trailing zeros go, so 1200 becomes the digits 12 with scale 4 and the
// writers put the zeros back.
Number FromUnsigned(unsigned long long v, bool negative) {
    Number n;
    char tmp[24];
    int len = 0;
    do {
        tmp[len++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < len; ++i) n.dig[i] = tmp[len - 1 - i];
    n.dig[len] = 0;
    n.scale = len;
    n.negative = negative;
    StripTrailingZeros(n);
    return n;
}

Number FromInt(long long v) {
    // Negating in unsigned arithmetic also works for the lowest long long, whose magnitude does
    // not fit a long long.
    unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return FromUnsigned(mag, v < 0);
}

// The double's value to `precision` significant digits (the number of digits the value can claim).
Number FromDouble(double v, int precision) {
    Number n;
    if (v == 0) return n;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    int len = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') n.dig[len++] = *p;
    }
    n.dig[len] = 0;
    // The exponent counts from behind the first digit but the scale from in front of it, so
    // 1.2345e+03 gives scale 4.
    n.scale = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    n.negative = v < 0;
    StripTrailingZeros(n);
    return n;
}

// Keeps `pos` digits, rounding the rest half away from zero.
void Round(Number& n, int pos) {
    // A negative pos never matches i, so the value falls to zero, while pos 0 can still round up:
    // 0.6 becomes 1.
    int i = 0;
    while (i < pos && n.dig[i]) ++i;
    // Nines in front of the cut are dropped and the carry goes to the digit before them. 999 kept
    // to two digits has no such digit, so it becomes 1 with scale 4, that is 1000.
    if (i == pos && pos >= 0 && n.dig[i] >= '5') {
        while (i > 0 && n.dig[i - 1] == '9') --i;
        if (i > 0) {
            ++n.dig[i - 1];
        } else {
            ++n.scale;
            n.dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.dig[i - 1] == '0') --i;
    }
    // -0.004 at two decimals ends here and loses its sign, which is why the minus is written after
    // rounding.
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    n.dig[i] = 0;
}

void AppendExponent(std::string& out, int e, char expChar) {
    out += expChar;
    out += e < 0 ? '-' : '+';
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", std::abs(e));
    out += buf;
}

// "G": fixed or scientific, whichever is shorter for the digits kept.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has -4 and becomes 1E-05. Setting digPos
    // to 1 leaves one digit before the point.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = n.dig;
    if (n.negative) out += '-';
    if (digPos > 0) {
        do {
            out += *dig ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (*dig || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (*dig) out += *dig++;
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar);
}

// "F" and "N": integer digits (grouped by three for "N"), then exactly `decimals` decimals.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped) {
    // The sign is left to the caller, and n must already be rounded to `decimals`, since digits
    // beyond them are cut off here.
    int digPos = n.scale;
    const char* dig = n.dig;
    if (digPos > 0) {
        for (int i = 0; i < digPos; ++i) {
            out += *dig ? *dig++ : '0';
            int left = digPos - 1 - i;
            if (grouped && left > 0 && left % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (digPos < 0) {
            int zeros = std::min(-digPos, decimals);
            out.append(size_t(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += *dig ? *dig++ : '0';
    }
}

void AppendHex(std::string& out, unsigned long long bits, int minDigits, bool upper) {
    const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[20];
    int len = 0;
    do {
        tmp[len++] = hex[bits & 15];
        bits >>= 4;
    } while (bits);
    for (int i = len; i < minDigits; ++i) out += '0';
    while (len > 0) out += tmp[--len];
}

void AppendDecimal(std::string& out, const Number& n, int minDigits) {
    if (n.negative) out += '-';
    // Zero has scale 0 but prints one digit, so it counts as one here and D3 gives 000. The sign
    // stands before the padding: -5 becomes -005.
    int count = std::max(n.scale, 1);
    for (int i = count; i < minDigits; ++i) out += '0';
    if (n.scale == 0) {
        out += '0';
        return;
    }
    const char* dig = n.dig;
    for (int i = 0; i < n.scale; ++i) out += *dig ? *dig++ : '0';
}

// A pattern of '0' (digit or zero), '#' (digit if significant), '.', ',' (grouping, or a
// division by 1000 when it stands just before the point), '%', quoted or escaped literal text.
void AppendCustom(std::string& out, Number n, std::string_view f) {
    // The first pass only measures the pattern, in placeholders counted from the left. For
    // #,##0.00 it finds digitCount 6, decimalPos 4, firstDigit 3 and lastDigit 6.
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool thousandSeps = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char ch = f[i];
        switch (ch) {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == INT_MAX) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect. Adjacent
                // ones are counted together, and one at a later place shows that the earlier run
                // was grouping.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                // Quoted text must be skipped exactly as in the second pass, or a 0 inside it
                // would count as a placeholder.
                for (++i; i < f.size() && f[i] != ch; ++i) {
                }
                break;
            case '\\':
                if (i + 1 < f.size()) ++i;
                break;
            default:
                break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // A run of commas right before the point divides by 1000 for each comma: 1500000 under
        // 0,,.0 gives 1.5.
        if (thousandPos == decimalPos) {
            scaleAdjust -= thousandCount * 3;
        } else {
            thousandSeps = true;
        }
    }
    // Zero must keep scale 0, so it is not shifted. Rounding follows the percent and comma shifts,
    // so that it keeps as many decimals of the shown value as the pattern has placeholders for.
    if (n.dig[0]) {
        n.scale += scaleAdjust;
        Round(n, n.scale + digitCount - decimalPos);
    }
    // From here on places are counted from the point: 1 is the units place, 0 the first decimal
    // and -1 the second. For #,##0.00 firstDigit becomes 1 and lastDigit -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;  // integer zeros required
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;     // minus decimal zeros required
    int digPos = std::max(n.scale, decimalPos);
    int adjust = n.scale - decimalPos;  // > 0: more integer digits than placeholders
    // The integer digits that will be printed, so 12 gets no comma under #,##0 but becomes 0,012
    // under 0,000.
    int groupedDigits = std::max(firstDigit, digPos + std::min(adjust, 0));

    auto separator = [&](int pos) {
        int p = pos - 1;
        if (thousandSeps && p >= 3 && p % 3 == 0 && p < groupedDigits) out += ',';
    };

    if (n.negative) out += '-';
    bool decimalWritten = false;
    const char* cur = n.dig;
    for (size_t i = 0; i < f.size(); ++i) {
        char ch = f[i];
        // The point also triggers this, for a pattern with no placeholder before it: 12.5 under
        // .00 gives 12.50.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // The first placeholder takes every extra integer digit.
            for (; adjust > 0; --adjust, --digPos) {
                out += *cur ? *cur++ : '0';
                separator(digPos);
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                // The number starts further right than this placeholder, so it prints a required
                // zero or, with c at 0, nothing. Behind the point the zero is needed: 0.05 under
                // #.## gives .05.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    // Past the last digit, zeros continue until the last 0 placeholder is served:
                    // 1.5 gives 1.50 under 0.00 but 1.5 under 0.##.
                    c = *cur ? *cur++ : (digPos > lastDigit ? '0' : 0);
                }
                if (c) {
                    out += c;
                    separator(digPos);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if a 0 demands a decimal or digits remain, so 5 under
                // 0.## is just 5.
                if (lastDigit < 0 || (decimalPos < digitCount && *cur)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                for (++i; i < f.size() && f[i] != ch; ++i) out += f[i];
                break;
            case '\\':
                if (i + 1 < f.size()) out += f[++i];
                break;
            default:
                out += ch;
                break;
        }
    }
}

// Accepts one letter and at most two digits, with precision -1 when there are none. Specs such as
// 0.00 or F100 fail and are read as custom patterns.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
    if (spec.empty() || spec.size() > 3) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return false;
        precision = (precision < 0 ? 0 : precision * 10) + (spec[i] - '0');
    }
    letter = c;
    return true;
}

void AppendNumber(std::string& out, const FormatArg& v, std::string_view spec) {
    const bool isDouble = v.kind() == FormatArg::Kind::Double;
    if (isDouble) {
        double d = v.asDouble();
        if (std::isnan(d)) {
            out += "NaN";
            return;
        }
        if (std::isinf(d)) {
            out += d > 0 ? "Infinity" : "-Infinity";
            return;
        }
    }
    // Significant digits a type can claim. The 20 for integers covers the largest 64-bit value, so
    // plain G neither rounds them nor turns scientific.
    const int defaultDigits = !isDouble ? 20 : v.isFloat() ? 7 : 15;
    auto number = [&](int digits) {
        if (v.kind() == FormatArg::Kind::Int) return FromInt(v.asInt());
        if (v.kind() == FormatArg::Kind::UInt) return FromUnsigned(v.asUInt(), false);
        return FromDouble(v.asDouble(), digits);
    };

    char letter = 'G';
    int precision = -1;
    if (!spec.empty() && !ParseStandard(spec, letter, precision)) {
        AppendCustom(out, number(defaultDigits), spec);
        return;
    }
    char upper = letter >= 'a' ? char(letter - 'a' + 'A') : letter;
    if (isDouble && (upper == 'D' || upper == 'X')) {
        // Integer-only specs on a fraction read as the plain value.
        upper = letter = 'G';
        precision = -1;
    }
    switch (upper) {
        case 'D':
            AppendDecimal(out, number(defaultDigits), precision);
            return;
        case 'X': {
            unsigned long long bits = v.asUInt();
            if (v.kind() == FormatArg::Kind::Int) {
                long long i = v.asInt();
                // Negative values show as the two's complement of their own width.
                bits = (i >= INT_MIN && i <= INT_MAX)
                           ? static_cast<unsigned long long>(static_cast<unsigned>(i))
                           : static_cast<unsigned long long>(i);
            }
            AppendHex(out, bits, precision, letter == 'X');
            return;
        }
        case 'G': {
            int digits = precision < 1 ? defaultDigits : precision;
            // Asking for more than the default converts with 9 digits for a float or 17 for a
            // double, enough to identify the exact binary value; otherwise 0.1 stays 0.1.
            int convert = (isDouble && precision > defaultDigits) ? (v.isFloat() ? 9 : 17) : defaultDigits;
            Number n = number(convert);
            Round(n, digits);
            AppendGeneral(out, n, digits, letter == 'G' ? 'E' : 'e');
            return;
        }
        case 'F':
        case 'N':
        case 'P': {
            int decimals = precision < 0 ? 2 : precision;
            // F2 turns 2.675 into 2.68, although the double lies slightly below it, because
            // rounding sees the 15-digit decimal 2.675.
            Number n = number(defaultDigits);
            // Percent shifts the scale before rounding, so 0.1234 shows 12.34%. For zero this
            // leaves a false scale of 2, which Round resets.
            if (upper == 'P') n.scale += 2;
            Round(n, n.scale + decimals);
            if (n.negative) out += '-';
            AppendFixed(out, n, decimals, upper != 'F');
            if (upper == 'P') out += '%';
            return;
        }
        default:
            AppendCustom(out, number(defaultDigits), spec);
            return;
    }
}

void AppendValue(std::string& out, const FormatArg& v, std::string_view spec) {
    switch (v.kind()) {
        case FormatArg::Kind::String:
            out += v.asString();
            return;
        case FormatArg::Kind::Bool:
            out += v.asInt() ? "True" : "False";
            return;
        case FormatArg::Kind::Int:
        case FormatArg::Kind::UInt:
        case FormatArg::Kind::Double:
            AppendNumber(out, v, spec);
            return;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses the item at fmt[pos] == '{' and appends it. Returns false when it is malformed; an
// index without an argument is copied as written.
bool AppendItem(std::string& out, std::string_view fmt, size_t pos, std::span<const FormatArg> args,
                size_t& end) {
    const size_t len = fmt.size();
    size_t p = pos + 1;
    if (p >= len || !IsDigit(fmt[p])) return false;
    size_t index = 0;
    for (; p < len && IsDigit(fmt[p]); ++p) {
        index = index * 10 + size_t(fmt[p] - '0');
        if (index > 1000000) return false;
    }
    while (p < len && fmt[p] == ' ') ++p;
    int width = 0;
    bool left = false;
    if (p < len && fmt[p] == ',') {
        ++p;
        while (p < len && fmt[p] == ' ') ++p;
        if (p < len && fmt[p] == '-') {
            left = true;
            ++p;
        }
        if (p >= len || !IsDigit(fmt[p])) return false;
        for (; p < len && IsDigit(fmt[p]); ++p) {
            width = width * 10 + (fmt[p] - '0');
            if (width > kMaxWidth) return false;
        }
    }
    while (p < len && fmt[p] == ' ') ++p;

    std::string_view spec;
    std::string unescaped;  // only when the format item holds "{{" or "}}"
    bool escaped = false;
    if (p < len && fmt[p] == ':') {
        size_t start = ++p;
        for (;;) {
            if (p >= len) return false;
            char c = fmt[p];
            if (c == '{' || c == '}') {
                // A doubled brace stands for one literal brace in the spec, and a lone closing
                // brace ends it: 5 through {0:0}}} gives 5}.
                bool doubled = p + 1 < len && fmt[p + 1] == c;
                if (!doubled) {
                    if (c == '{') return false;
                    break;
                }
                if (!escaped) unescaped.assign(fmt.substr(start, p - start));
                escaped = true;
                unescaped += c;
                p += 2;
                continue;
            }
            if (escaped) unescaped += c;
            ++p;
        }
        spec = escaped ? std::string_view(unescaped) : fmt.substr(start, p - start);
    }
    // Every failing return up to here comes before out is touched, so the caller can copy the
    // brace and go on.
    if (p >= len || fmt[p] != '}') return false;
    end = p + 1;
    if (index >= args.size()) {
        out.append(fmt.substr(pos, end - pos));
        return true;
    }
    // Width counts chars, so a multi-byte character takes several. Right alignment inserts its
    // spaces at `before`, once the length is known.
    size_t before = out.size();
    AppendValue(out, args[index], spec);
    size_t written = out.size() - before;
    if (size_t(width) > written) {
        size_t pad = size_t(width) - written;
        if (left) {
            out.append(pad, ' ');
        } else {
            out.insert(before, pad, ' ');
        }
    }
    return true;
}

}  // namespace

std::string FormatV(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    FormatInto(out, fmt, args);
    return out;
}

void FormatInto(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
    // The old text is replaced, not extended, so fmt must not be a view into out.
    out.clear();
    size_t pos = 0;
    const size_t len = fmt.size();
    while (pos < len) {
        char ch = fmt[pos];
        if (ch == '}') {
            // "}}" is a brace; a lone one is kept as written.
            out += '}';
            pos += (pos + 1 < len && fmt[pos + 1] == '}') ? 2 : 1;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < len && fmt[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        size_t end = 0;
        if (AppendItem(out, fmt, pos, args, end)) {
            pos = end;
        } else {
            // Only the brace is consumed, so the rest of a malformed item is scanned again as
            // ordinary text, and a later item inside it still expands.
            out += '{';
            ++pos;
        }
    }
}

std::string FormatValue(const FormatArg& value, std::string_view spec) {
    std::string out;
    AppendValue(out, value, spec);
    return out;
}

}  // namespace plat
