/*
 * Holds the man pages, read as raw roff text from TULVE_MAN_DIR, against the command line's option
 * table and the program's version. A page is loaded as lines, its OPTIONS section is reduced to a
 * set of plain option names, and names are escaped the other way when a test searches the page for
 * them. The comparisons are textual, so the macro, the blanks and the line breaks of an entry
 * matter as much as its words. The tests of the window's pages are built only where
 * TULVE_WINDOW_PAGES is defined.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliOptions.h"

namespace tulve {
namespace {

std::vector<std::string> Lines(const std::string& page)
{
    // A page that cannot be opened is reported by name, but the test goes on with an empty list of
    // lines.
    std::ifstream in(std::string(TULVE_MAN_DIR) + "/" + page);
    EXPECT_TRUE(in) << page;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// roff writes a minus as \-.
std::string Roff(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += '\\';
        out += c;
    }
    return out;
}

// The options a page's OPTIONS section explains, one per ".TP" entry, as the
// option's name ("--format" for ".B \-\-format json").
std::set<std::string> DocumentedOptions(const std::vector<std::string>& lines)
{
    std::set<std::string> options;
    bool inOptions = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0)
            inOptions = lines[i] == ".SH OPTIONS";
        // A ".TP" on the last line has no entry below it; skipping it keeps lines[i + 1] in range.
        if (!inOptions || lines[i] != ".TP" || i + 1 == lines.size())
            continue;
        std::istringstream entry(lines[i + 1]);
        std::string macro;
        std::string name;
        // Two words are read and the rest dropped: ".B \-\-format json" gives ".B" and
        // "\-\-format", which loses its backslashes below.
        entry >> macro >> name;
        std::string plain;
        for (std::size_t c = 0; c < name.size(); ++c)
            if (name[c] != '\\')
                plain += name[c];
        options.insert(plain);
    }
    return options;
}

TEST(ManPages, CliPageExplainsExactlyTheOptionsOfTheTable)
{
    const std::vector<std::string> lines = Lines("tulve-cli.1");
    std::set<std::string> table;
    for (const CliOption& option : CliOptionTable())
        table.insert(std::string(option.Name));
    // Equal sets work both ways: an undocumented option fails, and so does a documented one that
    // the table lacks.
    EXPECT_EQ(DocumentedOptions(lines), table);

    // The synopsis shows every option that does the work, as --help does.
    std::ostringstream page;
    for (const std::string& line : lines)
        page << line << "\n";
    for (const CliOption& option : CliOptionTable()) {
        SCOPED_TRACE(std::string(option.Name));
        // The closing newline keeps a name from matching as the start of a longer one. An option
        // with a value ends its line after the name; a plain switch closes the bracket there.
        const std::string shown = option.AnswersAlone ? ".B tulve-cli " + Roff(option.Name) + "\n"
                                                      : ".RB [ " + Roff(option.Name) +
                                                            (option.TakesValue() ? "\n" : " ]\n");
        EXPECT_NE(page.str().find(shown), std::string::npos);
    }
}

#ifdef TULVE_WINDOW_PAGES
TEST(ManPages, WindowPageExplainsItsTwoArguments)
{
    EXPECT_EQ(DocumentedOptions(Lines("tulve.1")), (std::set<std::string>{"--help", "--version"}));
    EXPECT_EQ(DocumentedOptions(Lines("tulve-start.1")), std::set<std::string>{});
}

TEST(ManPages, EachPageCarriesTheVersionAndCitesTheOthers)
{
    const std::vector<std::string> pages = {"tulve", "tulve-cli", "tulve-start"};
    for (const std::string& name : pages) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = Lines(name + ".1");
        // front() below needs at least one line, so an empty page ends the test here.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("\"TULVE " TULVE_VERSION "\""), std::string::npos)
            << lines.front();
        std::set<std::string> cited;
        bool inSeeAlso = false;
        for (const std::string& line : lines) {
            if (line.rfind(".SH", 0) == 0)
                inSeeAlso = line == ".SH SEE ALSO";
            else if (inSeeAlso && line.rfind(".BR ", 0) == 0)
                cited.insert(line.substr(4));
        }
        for (const std::string& other : pages) {
            if (other != name) {
                // The comma follows each citation except the last of the list, so both spellings
                // count.
                EXPECT_TRUE(cited.count(Roff(other) + " (1),") || cited.count(Roff(other) + " (1)"))
                    << "does not cite " << other << "(1)";
            }
        }
    }
}
#endif

} // namespace
} // namespace tulve
