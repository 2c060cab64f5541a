#include "platform/core/PluralRule.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace ecto {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Recursive descent over the expression, one function per precedence level. Every way down
// (a parenthesis, a unary operator, a ternary branch) counts against kMaxDepth, and so does
// every node's height in the tree (a long chain "n+n+...+n" is parsed in a loop but evaluated
// by recursion), so neither parsing nor evaluation can run deep.
class PluralRuleParser {
public:
    using Op = PluralRule::Op;
    explicit PluralRuleParser(std::string_view text) : _text(text) {}

    // The whole text as one expression, into `nodes` (root last); false when it is not one.
    bool Run(std::vector<PluralRule::Node>& nodes) {
        const int root = Ternary();
        SkipSpace();
        if (root < 0 || _pos != _text.size()) return false;
        nodes = std::move(_nodes);
        return true;
    }

private:
    void SkipSpace() {
        while (_pos < _text.size() && IsSpace(_text[_pos])) ++_pos;
    }
    // Takes `token` when the text continues with it (after spaces).
    bool Take(std::string_view token) {
        SkipSpace();
        if (_text.substr(_pos, token.size()) != token) return false;
        _pos += token.size();
        return true;
    }

    // One more parenthesis, unary operator or ternary branch on the way down; a failed parse
    // is abandoned whole, so only the successful paths step back up.
    bool Deeper() { return ++_nest <= PluralRule::kMaxDepth; }

    int Add(Op op, int a = 0, int b = 0, int c = 0, unsigned long value = 0) {
        if (a < 0 || b < 0 || c < 0 || _nodes.size() >= PluralRule::kMaxNodes) return -1;
        const int operands = op == Op::Number || op == Op::N     ? 0
                             : op == Op::Not || op == Op::Negate ? 1
                             : op == Op::If                      ? 3
                                                                 : 2;
        int height = 1;
        if (operands >= 1) height = std::max(height, 1 + _height[a]);
        if (operands >= 2) height = std::max(height, 1 + _height[b]);
        if (operands >= 3) height = std::max(height, 1 + _height[c]);
        if (height > PluralRule::kMaxDepth) return -1;
        PluralRule::Node node;
        node.op = op;
        node.a = static_cast<uint16_t>(a);
        node.b = static_cast<uint16_t>(b);
        node.c = static_cast<uint16_t>(c);
        node.value = value;
        _nodes.push_back(node);
        _height.push_back(height);
        return static_cast<int>(_nodes.size()) - 1;
    }

    // cond ? a : b, right associative; the branches are whole expressions again.
    int Ternary() {
        int node = Binary(0);
        if (node >= 0 && Take("?")) {
            if (!Deeper()) return -1;
            const int yes = Ternary();
            const int no = yes >= 0 && Take(":") ? Ternary() : -1;
            node = Add(Op::If, node, yes, no);
            --_nest;
        }
        return node;
    }

    // The binary levels, loosest first; a level's operators are tried longest first so that
    // "<=" is not read as "<".
    struct Level {
        std::string_view tokens[4];
        Op ops[4];
    };
    static constexpr Level kLevels[] = {
        {{"||"}, {Op::Or}},
        {{"&&"}, {Op::And}},
        {{"==", "!="}, {Op::Eq, Op::Ne}},
        {{"<=", ">=", "<", ">"}, {Op::Le, Op::Ge, Op::Lt, Op::Gt}},
        {{"+", "-"}, {Op::Add, Op::Sub}},
        {{"*", "/", "%"}, {Op::Mul, Op::Div, Op::Mod}},
    };

    int Binary(size_t level) {
        if (level == std::size(kLevels)) return Unary();
        int left = Binary(level + 1);
        while (left >= 0) {
            const Level& l = kLevels[level];
            size_t i = 0;
            while (i < 4 && !l.tokens[i].empty() && !Take(l.tokens[i])) ++i;
            if (i == 4 || l.tokens[i].empty()) break;
            left = Add(l.ops[i], left, Binary(level + 1));
        }
        return left;
    }
    int Unary() {
        const bool isNot = Take("!");
        if (!isNot && !Take("-")) return Primary();
        if (!Deeper()) return -1;
        const int node = Add(isNot ? Op::Not : Op::Negate, Unary());
        --_nest;
        return node;
    }

    int Primary() {
        SkipSpace();
        if (_pos >= _text.size()) return -1;
        const char c = _text[_pos];
        if (c == '(') {
            ++_pos;
            if (!Deeper()) return -1;
            const int inner = Ternary();
            --_nest;
            return inner >= 0 && Take(")") ? inner : -1;
        }
        if (c == 'n') {
            ++_pos;
            // `n` is the one name; "nn" or "n2" is an unknown identifier.
            if (_pos < _text.size() &&
                (IsDigit(_text[_pos]) || std::isalpha(static_cast<unsigned char>(_text[_pos])) || _text[_pos] == '_'))
                return -1;
            return Add(Op::N);
        }
        if (!IsDigit(c)) return -1;
        unsigned long value = 0;
        constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();
        while (_pos < _text.size() && IsDigit(_text[_pos])) {
            const unsigned long digit = static_cast<unsigned long>(_text[_pos] - '0');
            if (value > (kMax - digit) / 10) return -1;
            value = value * 10 + digit;
            ++_pos;
        }
        if (_pos < _text.size() && std::isalpha(static_cast<unsigned char>(_text[_pos]))) return -1;  // "1n", "1u"
        return Add(Op::Number, 0, 0, 0, value);
    }

    std::string_view _text;
    size_t _pos = 0;
    int _nest = 0;
    std::vector<PluralRule::Node> _nodes;
    std::vector<int> _height;  // of each node: the longest way down to a leaf
};

PluralRule::PluralRule() {
    Node n;
    n.op = Op::N;
    Node one;
    one.value = 1;
    Node ne;
    ne.op = Op::Ne;
    ne.a = 0;
    ne.b = 1;
    _nodes = {n, one, ne};
}

std::optional<PluralRule> PluralRule::Parse(std::string_view header) {
    // Fields "name=value" separated by ';' (the expression holds no ';'), in either order, each
    // once; spaces around them and a final ';' are allowed.
    std::optional<unsigned long> count;
    std::optional<std::string_view> expression;
    while (!Trim(header).empty()) {
        const size_t end = header.find(';');
        const std::string_view field = Trim(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        const size_t eq = field.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view name = Trim(field.substr(0, eq));
        const std::string_view value = Trim(field.substr(eq + 1));
        if (name == "nplurals" && !count) {
            if (value.empty() || value.size() > 2) return std::nullopt;
            unsigned long v = 0;
            for (char c : value) {
                if (!IsDigit(c)) return std::nullopt;
                v = v * 10 + static_cast<unsigned long>(c - '0');
            }
            count = v;
        } else if (name == "plural" && !expression) {
            expression = value;
        } else {
            return std::nullopt;
        }
    }
    if (!count || *count < 1 || *count > kMaxForms || !expression) return std::nullopt;
    PluralRule rule;
    if (!PluralRuleParser(*expression).Run(rule._nodes)) return std::nullopt;
    rule._count = *count;
    return rule;
}

unsigned long PluralRule::Form(unsigned long n) const {
    if (_nodes.empty()) return 0;  // only a moved-from rule
    const unsigned long form = Eval(static_cast<uint16_t>(_nodes.size() - 1), n);
    return std::min(form, _count - 1);
}

unsigned long PluralRule::Eval(uint16_t node, unsigned long n) const {
    const Node& e = _nodes[node];
    switch (e.op) {
        case Op::Number:
            return e.value;
        case Op::N:
            return n;
        case Op::Not:
            return !Eval(e.a, n);
        case Op::Negate:
            return 0ul - Eval(e.a, n);
        case Op::If:
            return Eval(e.a, n) ? Eval(e.b, n) : Eval(e.c, n);
        case Op::And:
            return Eval(e.a, n) && Eval(e.b, n);
        case Op::Or:
            return Eval(e.a, n) || Eval(e.b, n);
        default:
            break;
    }
    const unsigned long a = Eval(e.a, n), b = Eval(e.b, n);
    switch (e.op) {
        case Op::Mul:
            return a * b;
        case Op::Div:
            return b ? a / b : 0;
        case Op::Mod:
            return b ? a % b : 0;
        case Op::Add:
            return a + b;
        case Op::Sub:
            return a - b;
        case Op::Lt:
            return a < b;
        case Op::Gt:
            return a > b;
        case Op::Le:
            return a <= b;
        case Op::Ge:
            return a >= b;
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return a != b;
        default:
            return 0;
    }
}

}  // namespace ecto
