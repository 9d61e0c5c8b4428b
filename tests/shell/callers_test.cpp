// Every function a header under src/ declares is called from src/: one that only tests
// reach is either a second copy of work the program does another way, untested there, or
// work nobody needs. Read from the sources as text, name by name, as the include check is.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// ASCII by hand: the C library's classes follow the locale the suite runs under.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits and '_' build words and numbers; a non-ASCII byte is none of these, so it falls
// to the last branch of tokensOf as a one-byte mark token.
bool wordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
}

bool isWord(const std::string& t)
{
    // A word starts with a letter or '_', so number tokens such as 0 or 3.5 are never taken as
    // declared names or counted as uses.
    return !t.empty() && wordChar(t[0]) && !isDigit(t[0]);
}

// The code's words and marks, without comments, literals and preprocessor lines; the
// #define lines are kept aside for the names they paste together.
Tokens tokensOf(const std::string& text, std::vector<std::string>& defines)
{
    Tokens out;
    const size_t n = text.size();
    // Stays true across spaces and comments until a token is read, so a '#' after indentation or a
    // block comment still starts a preprocessor line.
    bool lineStart = true;
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        // The newline is left unread, so the newline branch still sets lineStart for the next
        // line.
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            i = i == std::string::npos ? n : i;
        } else if (text.compare(i, 2, "/*") == 0) {
            // An unclosed block comment runs to the end of the text.
            i = text.find("*/", i + 2);
            i = i == std::string::npos ? n : i + 2;
        } else if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#' && lineStart) {
            // A directive runs to the first newline with no backslash before it, so a continued
            // #define is kept whole in defines. Its final newline is left for the newline branch.
            const size_t start = i;
            for (;;) {
                const size_t end = text.find('\n', i);
                if (end == std::string::npos) {
                    i = n;
                    break;
                }
                i = end;
                if (text[end - 1] != '\\')
                    break;
                ++i;
            }
            defines.push_back(text.substr(start, i - start));
        } else if (c == '"' || c == '\'') {
            // A string or character literal becomes one "" token, skipping two characters at a
            // backslash, so brackets or quotes inside it open nothing. An unclosed literal carries
            // i past n and ends the loop.
            size_t j = i + 1;
            while (j < n && text[j] != c)
                j += text[j] == '\\' ? 2 : 1;
            i = j + 1;
            out.emplace_back("\"\"");
            lineStart = false;
        } else {
            size_t j = i + 1;
            // A token that starts with a digit also takes digit separators and dots, so 1'000
            // stays one token and its quote is not read as a character literal.
            const bool number = isDigit(c);
            if (wordChar(c)) {
                while (j < n && (wordChar(text[j]) || (number && (text[j] == '\'' || text[j] == '.'))))
                    ++j;
            } else if (text.compare(i, 2, "::") == 0 || text.compare(i, 2, "->") == 0 || text.compare(i, 2, "&&") == 0) {
                j = i + 2;
            }
            static const std::unordered_set<std::string> rawPrefixes = {"R", "u8R", "uR", "UR", "LR"};
            // A raw string is a prefix word followed directly by a quote. It ends at ')' plus the
            // delimiter written before '(' plus a quote, so R"x(a)")x" ends only at )x".
            if (j < n && text[j] == '"' && rawPrefixes.contains(text.substr(i, j - i))) {
                const size_t open = text.find('(', j);
                const std::string close = ")" + text.substr(j + 1, open - j - 1) + "\"";
                const size_t end = text.find(close, open);
                j = end == std::string::npos ? n : end + close.size();
                out.emplace_back("\"\"");
            } else {
                out.push_back(text.substr(i, j - i));
            }
            i = j;
            lineStart = false;
        }
    }
    return out;
}

// Counts depth for the one bracket kind at open and ignores the other kinds. With ( a ( b ) ) at
// 0, depth runs 1,1,2,2,1,0 and 5 is returned. An unmatched bracket gives the last index, so a
// caller's +1 reaches size() and its loop stops.
size_t closing(const Tokens& t, size_t open)
{
    const std::string o = t[open];
    const std::string c = o == "(" ? ")" : o == "{" ? "}" : "]";
    int depth = 0;
    for (size_t j = open; j < t.size(); ++j) {
        depth += t[j] == o ? 1 : t[j] == c ? -1 : 0;
        if (depth == 0)
            return j;
    }
    return t.size() - 1;
}

bool isKeyword(const std::string& w)
{
    // A word in this set never names a declaration, so if (, while (, sizeof ( and emit x( are
    // passed over by declarationsIn.
    static const std::unordered_set<std::string> words = {
        "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
        "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield",
        "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export",
        "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
        "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private", "protected", "public",
        "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
        "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
        "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
        "while", "emit", "Q_EMIT"};
    return words.contains(w);
}

// Words that, standing before a name and its '(', make it a call rather than a declaration.
bool startsExpression(const std::string& w)
{
    static const std::unordered_set<std::string> words = {
        "return", "else", "case", "throw", "new", "delete", "co_return", "co_yield", "co_await", "sizeof",
        "alignof", "decltype", "typeid", "not", "and", "or", "emit", "Q_EMIT", "goto", "do", "operator"};
    return words.contains(w);
}

// at is the name's token index, which read uses to keep the declaring occurrence out of the use
// counts. overrides records an 'override' after the parameters.
struct Declared {
    size_t at;
    std::string name;
    bool overrides;
};

// The functions declared or defined outside any function body: a name after a type (a
// word, '>', '*', '&'), its parameters, then ';', a body, an initialiser list or '= 0'.
std::vector<Declared> declarationsIn(const Tokens& t)
{
    std::vector<Declared> found;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // A candidate is a non-keyword word directly followed by '('.
        if (!isWord(t[i]) || isKeyword(t[i]) || t[i + 1] != "(")
            continue;
        // Steps back over A::B:: qualifiers and a destructor's '~', so in Form1::x( the token
        // judged is the one before Form1.
        ptrdiff_t b = ptrdiff_t(i) - 1;
        while (b >= 1 && t[b] == "::" && isWord(t[b - 1]))
            b -= 2;
        if (b >= 0 && t[b] == "~")
            --b;
        const std::string before = b >= 0 ? t[b] : "";
        // Before the name there must be a type's end: a word that does not open an expression, or
        // '>', '*', '&' or '&&'. So return g(1) and a = g(1) are calls. A name at the very start,
        // with nothing before it, is skipped too.
        if (!(isWord(before) && !startsExpression(before)) && before != ">" && before != "*" && before != "&"
            && before != "&&")
            continue;
        // Past the parameters, qualifiers, a noexcept(...) and a trailing return type are stepped
        // over, and 'override' is noted on the way.
        size_t k = closing(t, i + 1) + 1;
        bool overrides = false;
        while (k < t.size()) {
            const std::string& q = t[k];
            if (q == "const" || q == "volatile" || q == "&" || q == "&&" || q == "final" || q == "mutable") {
                ++k;
            } else if (q == "override") {
                overrides = true;
                ++k;
            } else if (q == "noexcept") {
                ++k;
                if (k < t.size() && t[k] == "(")
                    k = closing(t, k) + 1;
            } else if (q == "->") {
                // The trailing return type runs to the body, ';' or '=', stepping over bracketed
                // parts whole, so auto t() -> std::optional<int>; reaches ';'.
                for (++k; k < t.size() && t[k] != "{" && t[k] != ";" && t[k] != "=";)
                    k = t[k] == "(" || t[k] == "[" ? closing(t, k) + 1 : k + 1;
            } else {
                break;
            }
        }
        if (k >= t.size())
            continue;
        const std::string& q = t[k];
        // Besides '= 0', only '= default' and '= delete' end a declaration. Any other '=', as in a
        // variable's initialiser, does not.
        const bool pure = q == "=" && k + 1 < t.size() && (t[k + 1] == "0" || t[k + 1] == "default" || t[k + 1] == "delete");
        // A call followed by ',' or ')', such as QWidget(p) in an initialiser list, ends here.
        if (q != ";" && q != "{" && q != ":" && !pure)
            continue;
        found.push_back({i, t[i], overrides});
        if (q == ":") { // a constructor's initialiser list, then its body
            // The body is the first '{' right after ')' or '}', so a brace initialiser such as
            // a_{make(1)} is stepped over whole and not taken for the body.
            for (++k; k < t.size() && !(t[k] == "{" && (t[k - 1] == ")" || t[k - 1] == "}"));)
                k = (t[k] == "(" || t[k] == "{") ? closing(t, k) + 1 : k + 1;
        }
        // Jumping past the whole body keeps calls and local objects inside it, such as QFile
        // file(p);, from being read as declarations. Class bodies are not jumped, so members are
        // found.
        i = k < t.size() && t[k] == "{" ? closing(t, k) : k;
    }
    return found;
}

using Uses = std::unordered_map<std::string, int>;

// A macro that pastes its argument to a suffix ("#define CLICK(c) ... c##_Click()")
// writes the whole name wherever it is used.
void countPastedNames(const std::vector<std::string>& defines, const Tokens& t, Uses& uses)
{
    // Only one-parameter function-like macros match. Group 1 is the macro, 2 its parameter, and 3
    // the rest, including the newlines of continued lines.
    static const QRegularExpression define(QStringLiteral(R"(^#\s*define\s+(\w+)\((\w+)\)(.*)$)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (const std::string& d : defines) {
        const auto m = define.match(QString::fromStdString(d));
        if (!m.hasMatch())
            continue;
        const std::string macro = m.captured(1).toStdString();
        // Each param##suffix in the body gives a suffix, and every MACRO( in the tokens counts the
        // first argument token plus that suffix. CLICK(Command4) with c##_Click counts
        // Command4_Click once.
        const QRegularExpression pasted(QStringLiteral(R"(\b%1\s*##\s*(\w+))").arg(m.captured(2)));
        for (auto s = pasted.globalMatch(m.captured(3)); s.hasNext();) {
            const std::string suffix = s.next().captured(1).toStdString();
            for (size_t j = 0; j + 2 < t.size(); ++j)
                if (t[j] == macro && t[j + 1] == "(")
                    ++uses[t[j + 2] + suffix];
        }
    }
}

// What the check reads of one source: the functions it declares and every other word.
struct Reading {
    std::vector<Declared> declared;
    // Names written after class or struct, forward declarations and enum class included; a
    // declared name that matches one is treated as called, as a constructor is.
    std::unordered_set<std::string> classes;
    Uses uses;
};

Reading read(const std::string& text)
{
    Reading r;
    std::vector<std::string> defines;
    const Tokens t = tokensOf(text, defines);
    r.declared = declarationsIn(t);
    // A definition in a .cpp is also a declaration here, so Form1::x() { ... } does not count as a
    // use of x; only other occurrences do.
    std::unordered_set<size_t> declaring;
    for (const Declared& d : r.declared)
        declaring.insert(d.at);
    for (size_t j = 0; j < t.size(); ++j) {
        if ((t[j] == "class" || t[j] == "struct") && j + 1 < t.size() && isWord(t[j + 1]))
            r.classes.insert(t[j + 1]);
        if (isWord(t[j]) && !declaring.contains(j))
            ++r.uses[t[j]];
    }
    // Pasted names are added after the plain word counts.
    countPastedNames(defines, t, r.uses);
    return r;
}

TEST(Layering, TheCallerCheckTellsDeclarationsFromCalls)
{
    // Each row pairs code with the names expected as declared, in order. In int f(int a = g(1));,
    // only f is expected, since g follows '='.
    const struct {
        const char* code;
        const char* declared; // names, a '+' after an override
    } rows[] = {
        {"int f(int a = g(1));", "f"},
        {"QString Form1::x() const { return g(1); }", "x"},
        {"std::vector<int> h() noexcept; const QString& k(); Foo* m() &&;", "h k m"},
        {"auto t() -> std::optional<int>; void u() = delete; virtual bool v() const = 0;", "t u v"},
        {"void showEvent(QShowEvent* e) override;", "showEvent+"},
        {"explicit Foo(QWidget* p = nullptr) : QWidget(p), a_{make(1)} { b(); }", "Foo"},
        {"static const QString s = QStringLiteral(\"w()\"); std::function<void(int)> cb; Q_OBJECT", ""},
        {"// void commented();\n#define M(x) void x()\nconst char* r = R\"(void raw();)\";", ""},
        {"void w() { if (a) c(); else d(); QFile file(p); }", "w"},
    };
    for (const auto& row : rows) {
        QStringList names;
        // The names are joined with spaces, '+' marking an override, to compare with the row's
        // string.
        for (const Declared& d : read(row.code).declared)
            names << QString::fromStdString(d.name) + (d.overrides ? "+" : "");
        EXPECT_EQ(names.join(u' '), QString::fromUtf8(row.declared)) << row.code;
    }
    // A handler wired through a pasting macro is called where the macro is used.
    EXPECT_EQ(read("#define CLICK(c) connect(c, [this] { c##_Click(); })\nvoid wire() { CLICK(Command4); }")
                  .uses["Command4_Click"],
              1);
}

// Called by design though nothing in the program calls them: the two sample procedures.
const std::unordered_set<std::string> kSamplesNobodyRuns = {"imzaSayfasiAc", "ornekirsaliyeyukle"};

TEST(Layering, EveryFunctionAHeaderDeclaresHasACallerInTheProgram)
{
    const QDir src(QStringLiteral(KUVELA_SOURCE_DIR "/src"));
    std::map<std::string, QString> declared; // name -> the header declaring it
    std::unordered_set<std::string> classes;
    Uses uses;
    // Headers and sources in every subdirectory are read; uses are gathered from both.
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const Reading r = read(f.readAll().toStdString());
        // Only headers supply declarations, and overrides are left out. emplace keeps the first
        // header met for a name declared in several.
        for (const Declared& d : r.declared)
            // An override is called through its base.
            if (path.endsWith(u".h") && !d.overrides)
                declared.emplace(d.name, src.relativeFilePath(path));
        classes.insert(r.classes.begin(), r.classes.end());
        for (const auto& [word, count] : r.uses)
            uses[word] += count;
    }
    // An empty or failed scan would otherwise pass with nothing checked.
    ASSERT_GT(declared.size(), 500u) << "the headers were not found";
    QStringList uncalled;
    // The match is by name alone: the same word anywhere in src/ outside a declaration counts as a
    // call, whatever it refers to. A class name, a ForTests ending, or one of the two samples also
    // passes.
    for (const auto& [name, header] : declared)
        if (!uses.contains(name) && !classes.contains(name) && !name.ends_with("ForTests")
            && !kSamplesNobodyRuns.contains(name))
            uncalled << header + ": " + QString::fromStdString(name);
    // Sorted so the failure message lists names in a stable order.
    uncalled.sort();
    EXPECT_TRUE(uncalled.isEmpty()) << "declared, and called by nothing in src/ (the program's road calls it, "
                                       "or it goes, or a look only tests take ends in ForTests):\n"
                                    << uncalled.join(u'\n').toStdString();
}

} // namespace
