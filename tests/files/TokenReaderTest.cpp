// What both readers share: how the token reader meets the bytes of a file.

#include <cstring>
#include <ios>
#include <sstream>
#include <streambuf>
#include <system_error>

#include <gtest/gtest.h>

#include "files/ExchangeText.h"
#include "files/ProjectFile.h"
#include "files/TokenReader.h"

namespace tulve {
namespace {

// A source of `length` copies of one byte (endless when `length` is 0), then
// `tail`, served a mebibyte at a time.
class Source : public std::streambuf
{
public:
    Source(char fill, std::uint64_t length, std::string tail = {})
        : m_block(1 << 20, fill), m_length(length), m_tail(std::move(tail))
    {}

    std::uint64_t Served() const { return m_served; }

protected:
    int_type underflow() override
    {
        if (m_length == 0 || m_served < m_length) {
            std::uint64_t size = m_block.size();
            if (m_length != 0)
                size = std::min(size, m_length - m_served);
            setg(m_block.data(), m_block.data(), m_block.data() + size);
            m_served += size;
            return traits_type::to_int_type(m_block[0]);
        }
        if (!m_tailServed && !m_tail.empty()) {
            m_tailServed = true;
            setg(m_tail.data(), m_tail.data(), m_tail.data() + m_tail.size());
            return traits_type::to_int_type(m_tail[0]);
        }
        return traits_type::eof();
    }

private:
    std::string m_block;
    std::uint64_t m_length;
    std::string m_tail;
    std::uint64_t m_served = 0;
    bool m_tailServed = false;
};

// The same bytes through both readers: as a 2 x 2 x 2 project, and as the
// exchange text of such a design (the project text without its header).
struct BothReaders
{
    Expected<NestedDataset> Project;
    Expected<NestedDataset> Import;
};

BothReaders Read(const std::string& head, const std::string& body)
{
    std::istringstream project(head + body);
    std::istringstream import(body);
    return {ReadProjectFile(project, "survey.prj"), ReadImportFile(import, "data.txt", 2, 2, 2)};
}

TEST(TokenReader, ByteOrderMarkIsSkippedByBothReaders)
{
    const std::string bom = "\xEF\xBB\xBF";
    const auto marked = Read(bom + "2\n2\n2\n", "S1 1 2 3 4\nS2 5 6 7 8\n");
    ASSERT_TRUE(marked.Project) << marked.Project.error().Message;
    EXPECT_EQ(marked.Project.value().SiteReference(0), "S1");
    const auto imported = Read("", bom + "S1 1 2 3 4\nS2 5 6 7 8\n");
    ASSERT_TRUE(imported.Import) << imported.Import.error().Message;
    EXPECT_EQ(imported.Import.value().SiteReference(0), "S1") << "the mark is no part of it";

    // A mark anywhere else, or cut short, is data like any other byte.
    std::istringstream cut("\xEF\xBB"
                           "2\n2\n2\n");
    const auto read = ReadProjectFile(cut, "survey.prj");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Token, "\xEF\xBB"
                                  "2");
    const auto inner = Read("", "S1 1 2 3 4\n" + bom + "S2 5 6 7 8\n");
    ASSERT_TRUE(inner.Import);
    EXPECT_EQ(inner.Import.value().SiteReference(1), bom + "S2");
}

// The text in a wide encoding, little- or big-endian, with or without its mark.
std::string Widened(const std::string& text, int width, bool bigEndian, bool mark)
{
    std::string out;
    auto put = [&](char32_t c) {
        for (int b = 0; b < width; ++b) {
            const int shift = 8 * (bigEndian ? width - 1 - b : b);
            out.push_back(static_cast<char>((c >> shift) & 0xFF));
        }
    };
    if (mark)
        put(0xFEFF);
    for (const char c : text)
        put(static_cast<unsigned char>(c));
    return out;
}

TEST(TokenReader, WideTextIsRefusedByItsEncodingsName)
{
    struct Case
    {
        int width;
        bool bigEndian;
        bool mark;
    };
    const Case cases[] = {{2, false, true}, {2, true, true}, {2, false, false}, {2, true, false},
                          {4, false, true}, {4, true, true}, {4, false, false}, {4, true, false}};
    for (const Case& c : cases) {
        const std::string encoding = c.width == 2 ? "UTF-16" : "UTF-32";
        SCOPED_TRACE(encoding + (c.bigEndian ? " BE" : " LE") + (c.mark ? " with mark" : ""));
        const auto read = Read(Widened("2\n2\n2\n", c.width, c.bigEndian, c.mark),
                               Widened("S1 1 2 3 4\nS2 5 6 7 8\n", c.width, c.bigEndian, c.mark));
        ASSERT_FALSE(read.Project);
        EXPECT_EQ(read.Project.error().Message,
                  "survey.prj is " + encoding + " text; save it as UTF-8 or plain text.");
        const auto imported =
            Read("", Widened("S1 1 2 3 4\nS2 5 6 7 8\n", c.width, c.bigEndian, c.mark));
        ASSERT_FALSE(imported.Import);
        EXPECT_EQ(imported.Import.error().Message,
                  "data.txt is " + encoding + " text; save it as UTF-8 or plain text.");
    }
    // NUL bytes elsewhere are junk of one byte each, named as such.
    std::istringstream junk(std::string("2\n\0\0\0\0", 6));
    const auto read = ReadProjectFile(junk, "survey.prj");
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().Message.find("found \"\\x00\\x00\\x00\\x00\""), std::string::npos)
        << read.error().Message;
}

TEST(TokenReader, EveryKindOfLineEndCountsAsOneLine)
{
    // The bad token stands on line 5 however the lines end.
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (const char* end : ends) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text;
        for (const char* line : {"2", "2", "2", "S1 1 2 3 4", "S2 5 x 7 8"})
            text += std::string(line) + end;
        std::istringstream in(text);
        const auto read = ReadProjectFile(in, "survey.prj");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Line, 5);
        EXPECT_EQ(read.error().Message.rfind("survey.prj: line 5, site 2 (S2)", 0), 0u)
            << read.error().Message;
    }
    std::istringstream mixed("2\r\n\r\r2\n\n2\rS1 x");
    const auto read = ReadProjectFile(mixed, "survey.prj");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Line, 7);
}

TEST(TokenReader, OverLongTokenEndsTheReadAtOnce)
{
    // An endless run of NUL bytes, as /dev/zero gives, in each place a token
    // can stand: it must end the read right after the limit, not be read on.
    struct Case
    {
        const char* where;
        std::string head;
        const char* says;
    };
    const Case cases[] = {
        {"header", "", "expected the number of sites"},
        {"reference", "2\n2\n2\n", "expected the reference of site 1"},
        {"value", "2\n2\n2\nS1 ", "expected value 1 of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::stringbuf head(c.head);
        Source zeros('\0', 0);
        // The head first, then the endless source.
        struct Chain : std::streambuf
        {
            std::streambuf* First;
            std::streambuf* Second;
            int_type underflow() override
            {
                int_type c = First->sgetc();
                if (traits_type::eq_int_type(c, traits_type::eof()))
                    return Second->sgetc();
                return c;
            }
            int_type uflow() override
            {
                int_type c = First->sbumpc();
                if (traits_type::eq_int_type(c, traits_type::eof()))
                    return Second->sbumpc();
                return c;
            }
        } chain;
        chain.First = &head;
        chain.Second = &zeros;
        std::istream in(&chain);
        const auto read = ReadProjectFile(in, "zero");
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().Message.find(c.says), std::string::npos) << read.error().Message;
        EXPECT_NE(read.error().Message.find("a word of more than 65536 characters; reading "
                                            "stopped there"),
                  std::string::npos)
            << read.error().Message;
        EXPECT_LE(zeros.Served(), 2u << 20) << "read on past the limit";
    }
    // A token of exactly the limit is still a token.
    const std::string longest(TokenReader::kMaxTokenLength, 'a');
    const auto limit = Read("", longest + " 1 2 3 4\nS2 5 6 7 8\n");
    ASSERT_TRUE(limit.Import) << limit.Import.error().Message;
    EXPECT_EQ(limit.Import.value().SiteReference(0), longest);
}

TEST(TokenReader, ReadErrorIsTheReadersOrdinaryError)
{
    // The stream fails in the header, inside a token, where the last token's
    // end is being sought, and where the project reader looks for anything
    // after the last site.
    const std::string text = "2\n2\n2\nS1 1 2 3 4\nS2 5 6 7 8\n";
    for (std::uint64_t failAfter : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{20},
                                    std::uint64_t{text.size() - 1}, std::uint64_t{text.size()}}) {
        SCOPED_TRACE(failAfter);
        // The text, then the failure.
        struct Failing : std::streambuf
        {
            std::string Text;
            std::uint64_t FailAfter;
            bool Served = false;
            int_type underflow() override
            {
                if (!Served && FailAfter > 0) {
                    Served = true;
                    setg(Text.data(), Text.data(), Text.data() + FailAfter);
                    return traits_type::to_int_type(Text[0]);
                }
                throw std::ios_base::failure("basic_filebuf::underflow error reading the file",
                                             std::error_code(EIO, std::generic_category()));
            }
        } buffer;
        buffer.Text = text;
        buffer.FailAfter = failAfter;
        std::istream in(&buffer);
        const auto read = ReadProjectFile(in, "/proc/self/mem");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().Message, "Cannot read /proc/self/mem: Input/output error.");

        buffer.Served = false;
        buffer.Text = text.substr(6);
        buffer.FailAfter = std::min<std::uint64_t>(failAfter, buffer.Text.size());
        std::istream importing(&buffer);
        const auto import = ReadImportFile(importing, "data.txt", 2, 2, 2);
        ASSERT_FALSE(import);
        EXPECT_EQ(import.error().Message, "Cannot read data.txt: Input/output error.");
    }
}

TEST(TokenReader, ReadErrorAfterTheLastSiteIsNoCompleteProject)
{
    // Every value came in the first block; what follows cannot be read, so
    // whether the file ends there is unknown.
    struct BlockThenFailure : std::streambuf
    {
        std::string Text = "2\n2\n2\nS1 1 2 3 4\nS2 5 6 7 8\n";
        bool Served = false;
        std::streamsize xsgetn(char* out, std::streamsize size) override
        {
            if (Served)
                underflow();
            Served = true;
            const std::size_t n = std::min(Text.size(), static_cast<std::size_t>(size));
            std::memcpy(out, Text.data(), n);
            return static_cast<std::streamsize>(n);
        }
        int_type underflow() override
        {
            throw std::ios_base::failure("read error",
                                         std::error_code(EIO, std::generic_category()));
        }
    } buffer;
    std::istream in(&buffer);
    const auto read = ReadProjectFile(in, "survey.prj");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Message, "Cannot read survey.prj: Input/output error.");
}

TEST(TokenReader, LineNumbersGoBeyondTwoToThe31)
{
    // The rest of a file whose first 2^31 - 3 lines were read: 8 line ends
    // before the bad token take the count past 2^31, where a 32-bit counter
    // has wrapped.
    const std::int64_t first = (std::int64_t{1} << 31) - 2;
    std::istringstream in("\n\n\n\n\n\n\n\nx");
    TokenReader tokens(in, first);
    const auto read = ReadProjectFile(tokens, "long.prj");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Line, first + 8);
    EXPECT_EQ(read.error().Message, "long.prj: line 2147483654: expected the number of sites (a "
                                    "whole number from 2 to 32000), found \"x\".");
}

} // namespace
} // namespace tulve
