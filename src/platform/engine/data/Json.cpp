#include "platform/engine/data/Json.h"

#include <nlohmann/json.hpp>

namespace plat {
namespace {

std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset where nesting first exceeds the limit, or npos. Strings and comments are skipped so
// brackets inside them do not count.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;  // the parser reports it
            i = end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    if (size_t at = TooDeepAt(text); at != std::string_view::npos) {
        error = Where(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const Json::parse_error& e) {
        // byte is one past the offending character.
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) {
            if (auto colon = what.find(": ", p); colon != std::string::npos) what = what.substr(colon + 2);
        }
        error = Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
        return false;
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e999") has no position in the report.
        error = e.what();
        return false;
    }
}

}  // namespace plat
