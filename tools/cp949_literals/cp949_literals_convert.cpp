// The conversion of cp949_literals: a C++ source with the characters of its narrow string
// and character literals written as CP949 bytes in octal escapes.
#include "tools/cp949_literals/cp949_literals_convert.h"

#include "platform/cp949.h"

#include <cstdio>

namespace {

bool ToCp949(const std::string& utf8, std::string& out) {
    return Utf8ToCp949(utf8, &out);
}

// Three octal digits always end an escape, so a following digit cannot join it.
std::string Octal(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", c);
        text += escape;
    }
    return text;
}

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Converter {
    explicit Converter(const std::string& text) : in(text) {}
    const std::string& in;
    std::string out;
    std::size_t at = 0;
    std::size_t line = 1;
    std::string error;

    // The literal's body up to its closing quote, non-ASCII runs converted when narrow.
    void Literal(char quote, bool narrow) {
        out += in[at++];
        std::string run;
        auto flush = [&] {
            if (run.empty()) {
                return;
            }
            std::string bytes;
            if (!ToCp949(run, bytes)) {
                error = "line " + std::to_string(line) + ": no CP949 form for \"" + run + "\"";
                bytes = run;
            }
            out += Octal(bytes);
            run.clear();
        };
        while (at < in.size() && in[at] != quote && in[at] != '\n') {
            unsigned char c = static_cast<unsigned char>(in[at]);
            if (narrow && c >= 0x80) {
                run += in[at++];
                continue;
            }
            flush();
            if (in[at] == '\\' && at + 1 < in.size()) {
                out += in[at++];
            }
            out += in[at++];
        }
        flush();
        if (at < in.size()) {
            out += in[at++];
        }
    }

    void RawString(std::size_t quoteAt) {
        std::size_t open = in.find('(', quoteAt);
        if (open == std::string::npos) {
            out += in.substr(at);
            at = in.size();
            return;
        }
        // Built by appends: g++ 12 at -O3 reports a false overlap for ")" + a temporary.
        std::string close(1, ')');
        close.append(in, quoteAt + 1, open - quoteAt - 1);
        close += '"';
        std::size_t end = in.find(close, open);
        end = end == std::string::npos ? in.size() : end + close.size();
        out += in.substr(at, end - at);
        at = end;
    }

    // A number as the preprocessor reads it, with its digit separators (1'000) and the
    // signs of its exponent, so that no separator is taken for a character literal.
    void Number() {
        std::size_t end = at;
        while (end < in.size()) {
            char c = in[end];
            char before = end > at ? in[end - 1] : '\0';
            bool sign = (c == '+' || c == '-') &&
                        (before == 'e' || before == 'E' || before == 'p' || before == 'P');
            bool separator = c == '\'' && end + 1 < in.size() && IsIdentifierChar(in[end + 1]);
            if (!IsIdentifierChar(c) && c != '.' && !sign && !separator) {
                break;
            }
            ++end;
        }
        out += in.substr(at, end - at);
        at = end;
    }

    void Run() {
        while (at < in.size()) {
            char c = in[at];
            if (c == '\n') {
                ++line;
            }
            if (c >= '0' && c <= '9') {
                Number();
            } else if (c == '/' && at + 1 < in.size() && in[at + 1] == '/') {
                std::size_t end = in.find('\n', at);
                end = end == std::string::npos ? in.size() : end;
                out += in.substr(at, end - at);
                at = end;
            } else if (c == '/' && at + 1 < in.size() && in[at + 1] == '*') {
                std::size_t end = in.find("*/", at + 2);
                end = end == std::string::npos ? in.size() : end + 2;
                for (std::size_t i = at; i < end; ++i) {
                    line += in[i] == '\n' ? 1 : 0;
                }
                out += in.substr(at, end - at);
                at = end;
            } else if (c == '"' || c == '\'') {
                Prefixed(c);
            } else if (IsIdentifierChar(c)) {
                std::size_t end = at;
                while (end < in.size() && IsIdentifierChar(in[end])) {
                    ++end;
                }
                if (end < in.size() && (in[end] == '"' || in[end] == '\'')) {
                    std::string prefix = in.substr(at, end - at);
                    out += prefix;
                    at = end;
                    Prefixed(in[at], prefix);
                } else {
                    out += in.substr(at, end - at);
                    at = end;
                }
            } else {
                out += c;
                ++at;
            }
        }
    }

    // A literal after its prefix (L, u8, u, U, R and their combinations, or none).
    void Prefixed(char quote, const std::string& prefix = "") {
        bool raw = !prefix.empty() && prefix.back() == 'R' && quote == '"';
        if (raw) {
            RawString(at);
            return;
        }
        bool narrow = prefix.empty();
        bool knownPrefix =
            narrow || prefix == "L" || prefix == "u8" || prefix == "u" || prefix == "U";
        // Anything else before a quote (a user-defined literal's tail) is not a prefix.
        Literal(quote, narrow || !knownPrefix);
    }
};

} // namespace

bool ConvertLiterals(const std::string& source, std::string* out, std::string* error) {
    Converter converter(source);
    converter.Run();
    *out = converter.out;
    *error = converter.error;
    return converter.error.empty();
}
