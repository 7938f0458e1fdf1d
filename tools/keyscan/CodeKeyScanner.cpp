/*
 * Turns C++ source text into a flat token list, then walks it for an identifier followed directly
 * by an opening parenthesis and picks string literals out of the argument positions that hold a
 * key. Nothing is parsed beyond bracket depth, so a declaration with a matching name is looked at
 * just like a call. Data runs one way, from Tokenize through Arguments to Keys, which appends to
 * the result. An Argument holds pointers into the token vector, so that vector must outlive it and
 * stay unchanged.
 */
#include "tools/keyscan/CodeKeyScanner.h"

#include <cctype>

namespace {

struct Token {
    enum Kind { Identifier, String, Punct, Other } kind;
    std::string text;  // an identifier, a punctuation character, or a string literal's value
    int line;
};

bool IdentStart(char c) {
    // The cast matters: isalpha and its relatives are undefined for negative values, which a plain
    // char can hold for bytes above 0x7F.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    int line = 1;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
            // A raw string: R"delim( ... )delim"; never a key here, but it must not confuse the rest.
            size_t open = s.find('(', i + 2);
            if (open == std::string_view::npos) break;
            // For R"x(a)x" the parenthesis is at i + 3, so the delimiter is the one character x
            // and the closing sequence is )x". A quote or parenthesis inside the body therefore
            // does not end the literal early.
            const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
            size_t end = s.find(close, open + 1);
            if (end == std::string_view::npos) end = n;
            for (size_t k = i; k < end && k < n; ++k)
                if (s[k] == '\n') ++line;
            out.push_back({Token::Other, "", line});
            i = end + close.size();
        } else if (c == '"' || c == '\'') {
            const char quote = c;
            // Kept because a newline inside the literal moves the counter; the token reports where
            // it began.
            const int at = line;
            std::string value;
            ++i;
            while (i < n && s[i] != quote) {
                if (s[i] == '\\' && i + 1 < n) {
                    const char e = s[i + 1];
                    value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                    continue;
                }
                if (s[i] == '\n') ++line;  // an unclosed literal: keep counting lines
                value += s[i++];
            }
            ++i;
            out.push_back({quote == '"' ? Token::String : Token::Other, value, at});
        } else if (IdentStart(c)) {
            size_t j = i;
            while (j < n && IdentChar(s[j])) ++j;
            out.push_back({Token::Identifier, std::string(s.substr(i, j - i)), line});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digit separators belong to the number: in 1'000 a loose apostrophe would open a
            // character literal and swallow the code after it.
            size_t j = i;
            while (j < n && (IdentChar(s[j]) || s[j] == '.' || s[j] == '\'')) ++j;
            out.push_back({Token::Other, std::string(s.substr(i, j - i)), line});
            i = j;
        } else {
            out.push_back({Token::Punct, std::string(1, c), line});
            ++i;
        }
    }
    return out;
}

struct Argument {
    std::vector<const Token*> tokens;
    bool Joined() const {  // built with +: a key made at run time
        for (const Token* t : tokens)
            if (t->kind == Token::Punct && t->text == "+") return true;
        return false;
    }
    bool Is(const char* word) const {
        return tokens.size() == 1 && tokens[0]->kind == Token::Identifier && tokens[0]->text == word;
    }
};

// The arguments of the call whose '(' is tokens[open]; `end` is set past its ')'.
std::vector<Argument> Arguments(const std::vector<Token>& tokens, size_t open, size_t& end) {
    std::vector<Argument> args(1);
    int depth = 0;
    size_t i = open + 1;
    for (; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Punct) {
            const char c = t.text[0];
            // Commas inside nested brackets do not split: f(a, g(b, c)) gives two arguments, since
            // the second comma is met at depth 1.
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) {
                args.emplace_back();
                continue;
            }
        }
        args.back().tokens.push_back(&t);
    }
    // This is the index of the closing parenthesis, or tokens.size() when the call is never
    // closed.
    end = i;
    // An empty call such as Pop() has no arguments, rather than one empty argument.
    if (args.size() == 1 && args[0].tokens.empty()) args.clear();
    return args;
}

void Keys(const Argument& arg, const std::string& file, std::vector<CodeKeyScanner::Use>& out) {
    if (arg.Joined()) return;
    for (const Token* t : arg.tokens)
        if (t->kind == Token::String && !t->text.empty()) out.push_back({t->text, file, t->line});
}

}  // namespace

std::vector<CodeKeyScanner::Use> CodeKeyScanner::Scan(std::string_view source, const std::string& file) {
    std::vector<Use> out;
    const std::vector<Token> tokens = Tokenize(source);
    // Advancing one token at a time, not jumping to the end of a call, lets a lookup nested in
    // another's arguments be found too. Writing the bound as i + 1 also copes with an empty list,
    // where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        if (name.kind != Token::Identifier || tokens[i + 1].kind != Token::Punct || tokens[i + 1].text != "(")
            continue;
        const std::string& f = name.text;
        if (f != "Pop" && f != "Refuse" && f != "GetTraduction" && f != "Translate" && f != "Translated")
            continue;
        size_t end = i + 1;
        const std::vector<Argument> args = Arguments(tokens, i + 1, end);
        if (f == "Translated") {
            if (args.size() >= 2) Keys(args[1], file, out);
        } else if (f != "Translate") {
            if (!args.empty()) Keys(args[0], file, out);
        } else if (args.size() == 1) {
            Keys(args[0], file, out);
        } else if (args.size() == 2) {
            if (!args[1].Is("true") && !args[1].Is("false")) Keys(args[0], file, out);
        } else if (args.size() == 3) {
            Keys(args[0], file, out);
            Keys(args[2], file, out);
        } else if (args.size() == 6) {
            Keys(args[2], file, out);
        }
    }
    return out;
}
