// Runs every example of README.md and docs/*.md and compares what it prints
// with what the text shows, so that the documents cannot drift from the
// program; and checks that their links to files of the tree lead somewhere.
//
// An example is a fenced block opened with ```console at the start of a
// line. In it:
//   - a line that starts with "$ " is a command, run by bash; a command line
//     that ends with a backslash goes on on the next line;
//   - "# exit N" at the end of a command (a shell comment) is the exit status
//     it must end with; without it, 0;
//   - the lines after a command, up to the next command or the end of the
//     block, are its standard output. Standard error is not compared: an
//     example that shows a message writes `2>&1` on its command line, as a
//     reader would to see it in the same place;
//   - a line "..." in the output stands for any run of lines, none included.
// Trailing blanks of each line and blank lines at the end of an output are
// not compared. Other fenced blocks (```sh, ```json, plain ```) are not run.
//
// A fenced block whose info string names a file of the tree after its
// language, such as ```cpp tests/external_library/trays.h, quotes that file:
// its lines must stand in the file as they are, in a row (trailing blanks
// aside), so that a quote cannot go stale when the file changes. Quotes are
// not refreshed: copy the lines again from the file.
//
// The commands of one document run in turn, in one scratch folder of their
// own, so a later example can read a file that an earlier one wrote. The
// folder holds build/bin, a link to the build's bin folder, and that folder
// is first on PATH: an example may call `build/bin/qzhostprog` as a reader
// does from the top of the tree, or `qzhostprog`. A file that an example
// writes goes under build/ (build/eq.jsonl), which a reader's `git status`
// does not list; one written beside it fails the test.
//
// Update mode, QZ_DOCS_UPDATE=1: each output and exit status shown is
// rewritten from the real run, in place. An output without "..." is replaced
// whole. One with "..." keeps its elisions: the lines before the first
// "..." are taken again from the head of the new output and those after the
// last from its tail, line for line; a line between two elisions is looked
// for, in order, by its first word (a rule name, say), and a block whose
// lines cannot all be found is left alone and reported. After a change to
// the program's output:
//
//   QZ_DOCS_UPDATE=1 build/bin/qztests --gtest_filter='Docs/*'
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/qz_platform.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"

namespace {

namespace fs = std::filesystem;

struct Example {
    std::size_t commandLine;  // 0-based line of the "$ " line
    std::size_t lastCommandLine;
    std::string command;      // the text bash runs
    int exitCode = 0;
    std::size_t outputBegin;  // lines [outputBegin, outputEnd) of the file
    std::size_t outputEnd;
    std::vector<std::string> output;
};

std::string RightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(RightTrimmed(line));
    return lines;
}

void DropTrailingBlanks(std::vector<std::string>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

const std::regex& ExitAnnotation() {
    static const std::regex re(R"(\s+#\s*exit\s+(\d+)\s*$)");
    return re;
}

std::vector<Example> ExamplesOf(const std::vector<std::string>& lines) {
    std::vector<Example> examples;
    bool inConsole = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!inConsole) {
            if (RightTrimmed(line) == "```console") inConsole = true;
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            inConsole = false;
            continue;
        }
        if (line.rfind("$ ", 0) == 0) {
            Example ex;
            ex.commandLine = i;
            ex.command = line.substr(2);
            while (RightTrimmed(lines[i]).ends_with("\\") && i + 1 < lines.size()) ex.command += "\n" + lines[++i];
            ex.lastCommandLine = i;
            std::smatch m;
            const std::string last = lines[i];
            if (std::regex_search(last, m, ExitAnnotation())) ex.exitCode = std::atoi(m[1].str().c_str());
            ex.outputBegin = ex.outputEnd = i + 1;
            examples.push_back(ex);
        } else if (!examples.empty() && examples.back().outputEnd == i) {
            examples.back().output.push_back(RightTrimmed(line));
            examples.back().outputEnd = i + 1;
        }
    }
    for (Example& ex : examples) {
        DropTrailingBlanks(ex.output);
        ex.outputEnd = ex.outputBegin + ex.output.size();  // blank lines before the next command stay
    }
    return examples;
}

// Whether `actual` from line a on is `expected` from line e on, where a line
// "..." stands for any run of lines.
bool Matches(const std::vector<std::string>& expected, std::size_t e, const std::vector<std::string>& actual,
             std::size_t a) {
    for (; e < expected.size(); ++e, ++a) {
        if (expected[e] == "...") {
            for (std::size_t skip = a; skip <= actual.size(); ++skip)
                if (Matches(expected, e + 1, actual, skip)) return true;
            return false;
        }
        if (a >= actual.size() || expected[e] != actual[a]) return false;
    }
    return a == actual.size();
}

std::string FirstWord(const std::string& line) {
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find(' ', begin) - begin);
}

// The shown output refreshed from `actual`, keeping its elisions; nothing
// when a line between two elisions is not found (see the top of the file).
std::optional<std::vector<std::string>> Refreshed(const std::vector<std::string>& shown,
                                                  const std::vector<std::string>& actual) {
    std::vector<std::vector<std::string>> parts(1);
    for (const std::string& line : shown) {
        if (line == "...")
            parts.emplace_back();
        else
            parts.back().push_back(line);
    }
    if (parts.size() == 1) return actual;
    const std::size_t head = parts.front().size(), tail = parts.back().size();
    if (head + tail > actual.size()) return std::nullopt;
    std::vector<std::string> out(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(head));
    std::size_t at = head;
    const std::size_t tailBegin = actual.size() - tail;
    for (std::size_t p = 1; p + 1 < parts.size(); ++p) {
        out.push_back("...");
        for (const std::string& line : parts[p]) {
            const std::string word = FirstWord(line);
            while (at < tailBegin && FirstWord(actual[at]) != word) ++at;
            if (at == tailBegin) return std::nullopt;
            out.push_back(actual[at++]);
        }
    }
    out.push_back("...");
    out.insert(out.end(), actual.begin() + static_cast<std::ptrdiff_t>(tailBegin), actual.end());
    if (!Matches(out, 0, actual, 0)) return std::nullopt;
    return out;
}

// A fenced block that quotes a file of the tree.
struct Quote {
    std::size_t line;  // 0-based line of the opening fence
    std::string file;  // relative to the top of the tree
    std::vector<std::string> text;
};

std::vector<Quote> QuotesOf(const std::vector<std::string>& lines) {
    static const std::regex opening(R"(^```[A-Za-z0-9_+-]+ +(\S+)\s*$)");
    std::vector<Quote> quotes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, opening)) continue;
        Quote quote{i, m[1].str(), {}};
        for (++i; i < lines.size() && !lines[i].starts_with("```"); ++i) quote.text.push_back(RightTrimmed(lines[i]));
        quotes.push_back(quote);
    }
    return quotes;
}

// What is wrong with `quote` as a quote of a file of lines `held`, or
// nothing when its lines stand there in a row.
std::optional<std::string> QuoteFault(const std::vector<std::string>& quote, std::vector<std::string> held) {
    if (quote.empty()) return "it quotes nothing";
    for (std::string& line : held) line = RightTrimmed(line);
    if (std::search(held.begin(), held.end(), quote.begin(), quote.end()) != held.end()) return std::nullopt;
    for (const std::string& line : quote)
        if (std::find(held.begin(), held.end(), line) == held.end()) return "the file has no line \"" + line + "\"";
    return "the file has its lines, but not in this order";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

fs::path SourceDir() { return QZ_SOURCE_DIR; }

std::vector<std::string> Documents() {
    std::vector<std::string> docs{"README.md"};
    std::vector<std::string> pages;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "docs", ec))
        if (entry.path().extension() == ".md") pages.push_back("docs/" + entry.path().filename().string());
    std::sort(pages.begin(), pages.end());
    docs.insert(docs.end(), pages.begin(), pages.end());
    return docs;
}

// The lines of a file as they stand, or nothing when it cannot be read.
std::optional<std::vector<std::string>> FileLines(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DocumentExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(DocumentExamples, QuoteWhatTheFilesHold) {
    const std::optional<std::vector<std::string>> lines = FileLines(SourceDir() / GetParam());
    ASSERT_TRUE(lines) << "cannot read " << GetParam();
    for (const Quote& quote : QuotesOf(*lines)) {
        const std::string where = GetParam() + ":" + std::to_string(quote.line + 1) + ": the quote of " + quote.file;
        const std::optional<std::vector<std::string>> held = FileLines(SourceDir() / quote.file);
        if (!held) {
            ADD_FAILURE() << where << ": no such file";
            continue;
        }
        if (const std::optional<std::string> fault = QuoteFault(quote.text, *held))
            ADD_FAILURE() << where << " is stale: " << *fault << "\n--- shown\n" << Joined(quote.text);
    }
}

TEST_P(DocumentExamples, ShowWhatTheProgramPrints) {
    const fs::path file = SourceDir() / GetParam();
    const std::optional<std::vector<std::string>> read = FileLines(file);
    ASSERT_TRUE(read) << "cannot read " << file;
    const std::vector<std::string>& lines = *read;
    // Every link to a file of the tree, outside the fenced blocks, leads to one.
    static const std::regex link(R"(\]\(([^)#:]+)(#[^)]*)?\))");
    bool fenced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = lines[i].substr(std::min(lines[i].find_first_not_of(' '), lines[i].size()));
        if (text.starts_with("```") && text.find('`', 3) == std::string::npos) fenced = !fenced;
        if (fenced) continue;
        for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), link), end; m != end; ++m)
            EXPECT_TRUE(fs::exists(file.parent_path() / (*m)[1].str()))
                << GetParam() << ":" << i + 1 << ": no file " << (*m)[1].str();
    }

    const std::vector<Example> examples = ExamplesOf(lines);
    const char* updateEnv = std::getenv("QZ_DOCS_UPDATE");
    const bool update = updateEnv && std::string(updateEnv) == "1";

    // The scratch folder, new: work/ (the commands' folder, with build/bin in
    // it) and the script beside it.
    std::string name = GetParam();
    for (char& c : name)
        if (c == '/' || c == '.') c = '_';
    const qztest::FreshFolder fresh("qzdocs-" + name + "-");
    const fs::path scratch = fresh.Path();
    fs::create_directories(scratch / "work" / "build");
    fs::create_symlink(fs::absolute(qztest::BinDir()), scratch / "work" / "build" / "bin");

    // Replacements for update mode: first line -> (end, new lines).
    std::vector<std::pair<std::size_t, std::pair<std::size_t, std::vector<std::string>>>> edits;
    for (const Example& ex : examples) {
        {
            std::ofstream script(scratch / "example.sh");
            script << "export LC_ALL=C\n" << ex.command << "\n";
        }
        std::string out, err, error;
        const int code = qzhost::RunProgram(
            "/bin/bash", {"-c", "cd \"$0\" && PATH=\"$1:$PATH\" exec bash ../example.sh", (scratch / "work").string(),
                          fs::absolute(qztest::BinDir()).string()},
            out, &err, error);
        ASSERT_TRUE(error.empty()) << error;
        std::vector<std::string> actual = Lines(out);
        DropTrailingBlanks(actual);
        const std::string where = GetParam() + ":" + std::to_string(ex.commandLine + 1);
        const bool same = Matches(ex.output, 0, actual, 0) && code == ex.exitCode;
        if (same) continue;
        if (!update) {
            ADD_FAILURE() << where << ": $ " << ex.command << "\nexit status " << code << ", shown " << ex.exitCode
                          << "\n--- shown\n"
                          << Joined(ex.output) << "--- printed\n"
                          << Joined(actual) << "--- standard error\n"
                          << err << "(QZ_DOCS_UPDATE=1 rewrites the shown output from the run)";
            continue;
        }
        const std::optional<std::vector<std::string>> fresh = Refreshed(ex.output, actual);
        if (!fresh) {
            ADD_FAILURE() << where << ": cannot refresh an output with \"...\" from\n" << Joined(actual);
            continue;
        }
        std::string last = std::regex_replace(lines[ex.lastCommandLine], ExitAnnotation(), "");
        if (code != 0) last += "  # exit " + std::to_string(code);
        edits.push_back({ex.lastCommandLine, {ex.lastCommandLine + 1, {last}}});
        edits.push_back({ex.outputBegin, {ex.outputEnd, *fresh}});
    }
    // A reader runs the examples from the top of the tree: a file that one
    // writes goes under build/, where `git status` does not list it.
    for (const auto& entry : fs::directory_iterator(scratch / "work"))
        EXPECT_EQ(entry.path().filename(), "build")
            << GetParam() << ": an example writes " << entry.path().filename()
            << " at the top of the tree; write it under build/";

    if (!edits.empty()) {
        std::vector<std::string> rewritten;
        std::size_t next = 0;
        for (std::size_t i = 0; i < lines.size();) {
            if (next < edits.size() && edits[next].first == i) {
                const auto& [end, replacement] = edits[next].second;
                rewritten.insert(rewritten.end(), replacement.begin(), replacement.end());
                i = end;
                ++next;
                continue;
            }
            rewritten.push_back(lines[i++]);
        }
        std::ofstream outFile(file, std::ios::trunc);
        for (const std::string& l : rewritten) outFile << l << "\n";
        std::cout << "rewrote " << edits.size() / 2 << " example(s) of " << GetParam() << "\n";
    }
}

// The elisions, as the comparison and the refresh read them.
TEST(DocumentExampleOutput, ElisionsMatchAnyRunAndSurviveARefresh) {
    using Lines = std::vector<std::string>;
    const Lines printed{"head", "QZ_Eqn1 a", "QZ_Eqn2 b", "QZ_Eqn3 c", "tail"};
    struct Case {
        Lines shown;
        bool matches;
        std::optional<Lines> refreshed;  // from `printed`
    };
    const Case cases[] = {
        {printed, true, printed},
        {{"head", "...", "tail"}, true, Lines{"head", "...", "tail"}},
        {{"...", "QZ_Eqn2 old", "..."}, false, Lines{"...", "QZ_Eqn2 b", "..."}},
        {{"head", "...", "QZ_Eqn1 a", "QZ_Eqn2 b", "QZ_Eqn3 c", "...", "tail"}, true,
         Lines{"head", "...", "QZ_Eqn1 a", "QZ_Eqn2 b", "QZ_Eqn3 c", "...", "tail"}},
        {{"old head", "..."}, false, Lines{"head", "..."}},
        {{"...", "QZ_Eqn9 gone", "..."}, false, std::nullopt},
        {{"head", "tail"}, false, printed},
        // the tail is taken again line for line, whatever it held
        {{"head", "...", "QZ_Eqn1 a", "...", "QZ_Eqn4 d", "tail"}, false,
         Lines{"head", "...", "QZ_Eqn1 a", "...", "QZ_Eqn3 c", "tail"}},
        {{"head", "...", "a", "b", "c", "d", "e", "f"}, false, std::nullopt},  // more shown than printed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.shown));
        EXPECT_EQ(Matches(c.shown, 0, printed, 0), c.matches);
        EXPECT_EQ(Refreshed(c.shown, printed), c.refreshed);
    }
}

// Which fenced blocks quote a file, and when a quote is stale.
TEST(DocumentQuotes, NameTheirFileAndStandThereInARow) {
    using Lines = std::vector<std::string>;
    const std::vector<Quote> quotes = QuotesOf({"```console", "$ qzhostprog", "```", "```sh", "cmake --build build",
                                                "```", "```cpp tests/a.h", "int f();  ", "```", "text",
                                                "```cmake CMakeLists.txt", "project(qz)", "```"});
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(quotes[0].line, 6u);
    EXPECT_EQ(quotes[0].file, "tests/a.h");
    EXPECT_EQ(quotes[0].text, Lines{"int f();"});
    EXPECT_EQ(quotes[1].file, "CMakeLists.txt");
    EXPECT_EQ(quotes[1].text, Lines{"project(qz)"});

    const Lines held{"int f() {", "    return 1;  ", "}", "", "int g();"};
    struct Case {
        Lines quote;
        std::optional<std::string> fault;
    };
    const Case cases[] = {
        {{"int f() {", "    return 1;", "}"}, std::nullopt},
        {{"}", "", "int g();"}, std::nullopt},
        {{"int f() {", "    return 2;", "}"}, "the file has no line \"    return 2;\""},
        {{"return 1;"}, "the file has no line \"return 1;\""},
        {{"int f() {", "}"}, "the file has its lines, but not in this order"},
        {{}, "it quotes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.quote));
        EXPECT_EQ(QuoteFault(c.quote, held), c.fault);
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentExamples, ::testing::ValuesIn(Documents()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

#endif  // _WIN32
