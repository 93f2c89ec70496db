#include "generator/Make3DText.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/Cp932Text.h"
#include "support/Reference3DText.h"
#include "support/ReferenceText.h"
#include "vcl/errors/Exception.h"

namespace {

using testing_support::ReferenceAppend;
using testing_support::Sjis;

// A grey map whose pixel (i, j) has the value depth(i, j) in all three bytes.
vcl::TBitmap GreyMap(int width, int height, const std::function<int(int, int)>& depth) {
  vcl::TBitmap map(width, height);
  for (int i = 0; i < height; ++i) {
    std::uint8_t* row = map.ScanLine(i);
    for (int j = 0; j < width; ++j) {
      const auto d = static_cast<std::uint8_t>(depth(i, j));
      row[3 * j] = row[3 * j + 1] = row[3 * j + 2] = d;
    }
  }
  return map;
}

vcl::TBitmap Flat(int width, int height, int d) {
  return GreyMap(width, height, [d](int, int) { return d; });
}

std::string Generate(const vcl::TBitmap& map, const std::string& text,
                     const std::string& initial = "", int runs = 1) {
  vcl::ByteText output;
  output.SetTextStr(initial);
  for (int r = 0; r < runs; ++r) generator::Make3DText(map, text, output);
  return std::string(output.GetTextStr());
}

struct Example {
  const char* name;
  vcl::TBitmap map;
  std::string text;
  std::string initial;
  int runs;
  std::string output;  // the whole output view afterwards
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

class Make3DTextExample : public testing::TestWithParam<Example> {};

TEST_P(Make3DTextExample, GivesTheRows) {
  const Example& e = GetParam();
  EXPECT_EQ(Generate(e.map, e.text, e.initial, e.runs), e.output);
}

const std::string kAiueo = Sjis("あいうえお");
const std::string kLetters = "abcdefghijklmnopqrst";
auto columns15To20(int d) {
  return GreyMap(30, 1, [d](int, int j) { return j >= 15 && j <= 20 ? d : 0; });
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Make3DTextExample,
    testing::Values(
        Example{
            "BlackRowsCarryTheCursor", Flat(12, 2, 0), kAiueo, "Memo_Output\r\n", 1,
            "Memo_Output\r\n" + Sjis("あいうえおあいうえおあい\r\nうえおあいうえおあいうえ\r\n")},
        Example{"White255", columns15To20(255), kLetters, "", 1,
                "abcdefghijklmnopqrstabcdefghijghijghijghijcdefghijghijghijgh\r\n"},
        Example{"Grey58", columns15To20(58), kLetters, "", 1,
                "abcdefghijklmnopqrstabcdefghijopqrstabcdefcdefghijopqrstabcd\r\n"},
        Example{"NarrowMapCopiesNothing", Flat(7, 2, 255), kAiueo, "", 1,
                Sjis("あいうえおあい\r\nうえおあいうえ\r\n")},
        Example{"Column10CopiesColumn0", Flat(11, 1, 255), kAiueo, "", 1,
                Sjis("あいうえおあいうえおあ\r\n")},
        Example{"Column11CopiesColumn9", Flat(12, 1, 255), kAiueo, "", 1,
                Sjis("あいうえおあいうえおあお\r\n")},
        Example{"CrLfInOneSliceIsBlank", Flat(12, 1, 0), Sjis("あい\r\nうえ"), "", 1,
                Sjis("あい　うえあい　うえあい\r\n")},
        Example{"OddLineSplitsCrLf", Flat(12, 1, 0), "abc\r\nd", "", 1,
                "abc\r\n\r\ndabc\r\n\r\ndabc\r\n\r\ndababc\r\n\r\n"},
        Example{"OddTextEndsInOneByteSlice", Flat(12, 1, 0), "abc", "", 1,
                "abcabcabcabcabcabc\r\n"},
        // "a" + lead byte, then a lone 0xA0: the first row's LF becomes the second byte.
        Example{"LeadByteTakesTheRowsLf", Flat(1, 2, 0), "a\x82\xA0", "", 1, "a\x82\n\xA0\r\n"},
        Example{"TwoRuns", Flat(12, 2, 0), kAiueo, "", 2,
                Sjis("あいうえおあいうえおあい\r\nうえおあいうえおあいうえ\r\n"
                     "あいうえおあいうえおあい\r\nうえおあいうえおあいうえ\r\n")},
        Example{"ContinuesALastLine", Flat(3, 1, 0), "ab", "xyz", 1, "xyzababab\r\n"},
        Example{"EmptyMapWithEmptyText", vcl::TBitmap(), "", "Memo_Output\r\n", 1,
                "Memo_Output\r\n"},
        Example{"EmptyMapWithText", vcl::TBitmap(), kAiueo, "", 1, ""},
        // Rows without pixels still end in a line break, and draw nothing.
        Example{"ZeroWidthRows", vcl::TBitmap(0, 2), "", "", 1, "\r\n\r\n"}),
    [](const testing::TestParamInfo<Example>& p) { return p.param.name; });

TEST(Make3DText, EmptyTextWithAMapIsARangeErrorAndAppendsNothing) {
  vcl::ByteText output;
  output.SetTextStr("Memo_Output\r\n");
  const auto revision = output.Revision();
  try {
    generator::Make3DText(Flat(3, 2, 0), "", output);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.kind(), vcl::Exception::Kind::RangeError);
    EXPECT_STREQ(e.what(), "範囲チェックエラー");
  }
  EXPECT_EQ(output.GetTextStr(), "Memo_Output\r\n");
  EXPECT_EQ(output.Revision(), revision);
}

TEST(Make3DText, FullOutputEndsTheRunAtThatCellKeepingWhatCameBefore) {
  vcl::ByteText output(25);
  try {
    generator::Make3DText(Flat(30, 1, 0), "abcdefghijklmnopqrst", output);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.kind(), vcl::Exception::Kind::MemoTooLarge);
  }
  // Twelve glyphs fit in 25 bytes; the thirteenth does not.
  EXPECT_EQ(output.GetTextStr(), "abcdefghijklmnopqrstabcd");
}

// What a caller reads when told that rows were written is a start of the final text that
// ends where a character of it ends, whatever the line-break rule did to the rows.
TEST(Make3DText, RowsWrittenSeeStartsOfTheFinalTextEndingAfterACharacter) {
  std::mt19937 random(7);
  const vcl::TBitmap map =
      GreyMap(23, 9, [&](int, int) { return static_cast<int>(random() % 256); });
  // Plain rows, rows the rule changes (lone CR, LF and lead bytes) and a view ending in a
  // lead byte.
  for (const std::string& text : {Sjis("いろはにほへと"), std::string("a\rb\n\x82xy\x81")}) {
    for (const char* initial : {"", "ab\x82"}) {
      vcl::ByteText output;
      output.SetTextStr(initial);
      std::vector<std::string> seen;
      generator::Make3DText(map, text, output, [&] { seen.emplace_back(output.GetTextStr()); });
      const std::string final(output.GetTextStr());
      EXPECT_EQ(final, Generate(map, text, initial));
      std::vector<bool> characterEnds(final.size() + 1, false);
      for (std::size_t at = 0; at < final.size();) {
        at += vcl::IsLeadByte(final[at]) && at + 1 < final.size() ? 2u : 1u;
        characterEnds[at] = true;
      }
      ASSERT_EQ(seen.size(), 9u);
      EXPECT_EQ(seen.back(), final);
      for (const std::string& start : seen) {
        EXPECT_EQ(final.compare(0, start.size(), start), 0);
        EXPECT_TRUE(characterEnds[start.size()]) << start.size();
      }
    }
  }
}

TEST(Make3DText, AnErrorFromRowsWrittenEndsTheRunKeepingTheRows) {
  vcl::ByteText output;
  int calls = 0;
  EXPECT_THROW(generator::Make3DText(Flat(12, 5, 0), "abcd", output,
                                     [&] {
                                       if (++calls == 2) throw std::runtime_error("stop");
                                     }),
               std::runtime_error);
  EXPECT_EQ(output.GetTextStr(), Generate(Flat(12, 2, 0), "abcd"));
}

TEST(Make3DText, MapWiderThanTheRowBufferRepeatsItsPeriod) {
  const int width = static_cast<int>(generator::RowCapacity) + 1000;
  const std::string out = Generate(Flat(width, 2, 0), kAiueo);
  ASSERT_EQ(out.size(), 2 * (2 * static_cast<std::size_t>(width) + 2));
  const std::string firstTen = Sjis("あいうえおあいうえお");
  for (std::size_t j = 0; j < static_cast<std::size_t>(width); j += 10) {
    const std::size_t n = std::min<std::size_t>(20, 2 * (static_cast<std::size_t>(width) - j));
    ASSERT_EQ(out.compare(2 * j, n, firstTen, 0, n), 0) << "column " << j;
  }
}

// What a run leaves in a view that held `initial` and holds at most `capacity` bytes, and
// the error that ended it, if any.
testing_support::Reference3DTextResult RunInto(const vcl::TBitmap& map, const std::string& text,
                                               const std::string& initial, std::size_t capacity,
                                               bool throughAppends) {
  using End = testing_support::Reference3DTextResult::End;
  vcl::ByteText output(capacity);
  output.SetTextStr(initial);
  End end = End::Done;
  try {
    if (throughAppends) {
      generator::Make3DTextWith(map, text, [&output](std::string_view s) { output.Append(s); });
    } else {
      generator::Make3DText(map, text, output);
    }
  } catch (const vcl::Exception& e) {
    end = e.kind() == vcl::Exception::Kind::RangeError ? End::RangeError : End::MemoTooLarge;
  }
  return {std::string(output.GetTextStr()), end};
}

// Texts that exercise every way a glyph meets the line-break rule: whole double-byte
// characters (some with CR or LF as second byte), single bytes, lone CR and LF, CR LF
// split across glyphs, lead bytes left dangling, odd lengths.
std::string RandomText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {Sjis("あ"), Sjis("い"), "\x82\r", "\x82\n",
                                                   "\xE0\xA0", "ab",       "\r\n",   "\r",
                                                   "\n",       "a",        "\x82",   "\xA0"};
  std::string text;
  const int length = static_cast<int>(random() % 14);
  // Mostly whole characters and pairs of plain single bytes in some texts, so that whole
  // rows of plain glyphs come up.
  const bool mostlyWhole = random() % 2 == 0;
  for (int k = 0; k <= length; ++k) {
    const std::size_t pick =
        mostlyWhole && random() % 8 != 0 ? random() % 6 : random() % kPieces.size();
    text += kPieces[pick];
  }
  return text;
}

TEST(Make3DText, RandomRunsGiveWhatThePlainAlgorithmGives) {
  using testing_support::Reference3DText;
  std::mt19937 random(42);
  const std::vector<std::string> initials = {"", "Memo_Output\r\n", "xyz", "a\x82", "ab\r"};
  for (int round = 0; round < 2000; ++round) {
    // Widths around the first copied column and the pairs after it, and wider ones.
    const int width = random() % 2 == 0 ? 8 + static_cast<int>(random() % 8)
                                        : 1 + static_cast<int>(random() % 60);
    const int height = 1 + static_cast<int>(random() % 4);
    std::vector<int> depths;
    for (int k = 0; k < width * height; ++k) depths.push_back(static_cast<int>(random() % 256));
    const vcl::TBitmap map =
        GreyMap(width, height, [&](int i, int j) { return depths[std::size_t(i * width + j)]; });
    const std::string text = RandomText(random);
    const std::string& initial = initials[random() % initials.size()];

    // Half the runs fill the view at a random point of the output.
    std::size_t capacity = vcl::ByteText::kDefaultCapacity;
    if (random() % 2 == 0) {
      const std::size_t full = Reference3DText(map, text, initial).text.size();
      const std::size_t start = vcl::ByteText::Normalize(initial).size();
      capacity = start + random() % (full - start + 1);
    }
    const auto expected = Reference3DText(map, text, initial, capacity);
    for (const bool throughAppends : {false, true}) {
      const auto got = RunInto(map, text, initial, capacity, throughAppends);
      ASSERT_EQ(got.text, expected.text)
          << "round " << round << (throughAppends ? " through appends" : "");
      ASSERT_EQ(got.end, expected.end)
          << "round " << round << (throughAppends ? " through appends" : "");
    }
  }
}

// The rows follow a closed form: with G slices in the text, cell (i, j) for j < 10 shows
// slice (i * W + j) mod G, cell 10 what cell 0 shows, a later cell j what cell
// j - (10 - d div 29) shows; slices starting with CR show as the ideographic space.
TEST(Make3DText, RowsFollowTheClosedForm) {
  std::mt19937 random(42);
  const std::string alphabet = "ab\r\n\x82\xE0\xA0";
  for (int round = 0; round < 300; ++round) {
    const int width = 1 + static_cast<int>(random() % 40);
    const int height = 1 + static_cast<int>(random() % 4);
    std::vector<int> depths;
    for (int k = 0; k < width * height; ++k) depths.push_back(static_cast<int>(random() % 256));
    const vcl::TBitmap map =
        GreyMap(width, height, [&](int i, int j) { return depths[std::size_t(i * width + j)]; });
    std::string text;
    const std::size_t length = 1 + random() % 25;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];

    const std::size_t slices = (length + 1) / 2;
    std::string expected;
    for (int i = 0; i < height; ++i) {
      std::vector<std::string> row;
      for (int j = 0; j < width; ++j) {
        std::string glyph;
        if (j < 10) {
          glyph = text.substr(2 * (std::size_t(i * width + j) % slices), 2);
          if (glyph[0] == '\r') glyph = "\x81\x40";
        } else if (j == 10) {
          glyph = row[0];
        } else {
          glyph = row[std::size_t(j - (10 - depths[std::size_t(i * width + j)] / 29))];
        }
        row.push_back(glyph);
        expected = ReferenceAppend(expected, glyph);
      }
      expected = ReferenceAppend(expected, "\n");
    }
    ASSERT_EQ(Generate(map, text), expected) << "round " << round;
  }
}

}  // namespace
