#include "vcl/text/ByteText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/BmpBuilder.h"
#include "support/ReferenceText.h"
#include "vcl/errors/Exception.h"
#include "vcl/text/ByteTextAppender.h"

namespace {

using testing_support::ReferenceAppend;
using testing_support::ReferenceNormalize;
using namespace std::string_literals;

struct LineBreakCase {
  std::string text;
  std::string normalised;
};

void PrintTo(const LineBreakCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text) << " -> " << testing::PrintToString(c.normalised);
}

// A byte string of up to maxLength bytes drawn from alphabet.
std::string RandomPiece(std::mt19937& random, const std::string& alphabet, std::size_t maxLength) {
  std::string piece;
  const std::size_t length = random() % (maxLength + 1);
  for (std::size_t k = 0; k < length; ++k) piece += alphabet[random() % alphabet.size()];
  return piece;
}

class SetTextStrTest : public testing::TestWithParam<LineBreakCase> {};

TEST_P(SetTextStrTest, NormalisesLineBreaks) {
  vcl::ByteText view;
  view.SetTextStr(GetParam().text);
  EXPECT_EQ(view.GetTextStr(), GetParam().normalised);
  EXPECT_EQ(ReferenceNormalize(GetParam().text), GetParam().normalised);
  EXPECT_EQ(vcl::ByteText::Normalize(GetParam().text), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetTextStrTest,
    testing::Values(LineBreakCase{"", ""}, LineBreakCase{"a\r\nb", "a\r\nb"},
                    LineBreakCase{"a\nb\n", "a\r\nb\r\n"}, LineBreakCase{"a\rb\r", "a\r\nb\r\n"},
                    LineBreakCase{"\n\r", "\r\n\r\n"}, LineBreakCase{"\r\r\n\n", "\r\n\r\n\r\n"},
                    // The byte after a lead byte is its second byte, even CR or LF.
                    LineBreakCase{"\x82\r\n", "\x82\r\r\n"}, LineBreakCase{"\x82\n", "\x82\n"},
                    LineBreakCase{"\xE0\r", "\xE0\r"}, LineBreakCase{"\x82\x82\r", "\x82\x82\r\n"},
                    // 0xA0 and 0xFD are no lead bytes; a lone lead byte at the end stays.
                    LineBreakCase{"\xA0\r\xFD\n", "\xA0\r\n\xFD\r\n"},
                    LineBreakCase{"\x81\x40\x81", "\x81\x40\x81"},
                    LineBreakCase{"a\0\rb"s, "a\0\r\nb"s}));

TEST(ByteText, SettingAnEqualTextDoesNothing) {
  vcl::ByteText view;
  view.SetTextStr("a\r\nb");
  const auto revision = view.Revision();
  view.MarkShown();
  view.SetTextStr("a\r\nb");
  view.SetTextStr("a\nb");  // normalises to the same text
  view.Append("");
  EXPECT_EQ(view.Revision(), revision);
  EXPECT_EQ(view.ChangedFrom(), view.Size());
  view.SetTextStr("a\r\nc");
  EXPECT_NE(view.Revision(), revision);
  EXPECT_EQ(view.ChangedFrom(), 3u);
}

TEST(ByteText, TextOverCapacityIsRefusedAndTheTextStays) {
  vcl::ByteText view(8);
  view.SetTextStr("abc\x82");
  const auto revision = view.Revision();
  for (const std::string& text : {"123456789"s, "1234567\n"s /* 9 bytes once normalised */}) {
    try {
      view.SetTextStr(text);
      FAIL() << "accepted " << text;
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.kind(), vcl::Exception::Kind::MemoTooLarge);
      EXPECT_STREQ(e.what(), "文字列の大きさが メモ の制限を越えました");
    }
  }
  // Appending "\xA0\n\n" gives 4 + 5 bytes: refused, and the lead byte still waits.
  EXPECT_THROW(view.Append("\xA0\n\n"), vcl::Exception);
  EXPECT_THROW(view.Append("123456789"), vcl::Exception);
  EXPECT_EQ(view.GetTextStr(), "abc\x82");
  EXPECT_EQ(view.Revision(), revision);
  view.Append("\n\n");
  EXPECT_EQ(view.GetTextStr(), "abc\x82\n\r\n");
  view.SetTextStr("123456\n");  // exactly the capacity once normalised
  EXPECT_EQ(view.GetTextStr(), "123456\r\n");
}

// Appends byte strings dense in CR, LF and lead bytes, several in a row, and compares the
// view after each with setting the whole text anew; also checks that nothing before
// ChangedFrom() moved. Every other view is small, so that some texts do not fit: those are
// refused and the view keeps what it had.
TEST(ByteText, AppendEqualsSettingTheWholeText) {
  const std::string alphabet =
      "\r\n\x82\xE0\x9F\xFC\xA0\x40"
      "a";
  std::mt19937 random(20261215);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t capacity =
        round % 2 == 0 ? vcl::ByteText::kDefaultCapacity : 4 + random() % 20;
    vcl::ByteText view(capacity);
    std::string expected;
    std::string shown;
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int step = 0; step < steps; ++step) {
      const std::string piece = RandomPiece(random, alphabet, 5);
      const bool set = random() % 10 == 0;
      const std::string next = set ? ReferenceNormalize(piece) : ReferenceAppend(expected, piece);
      if (next.size() > capacity) {
        EXPECT_THROW(set ? view.SetTextStr(piece) : view.Append(piece), vcl::Exception);
      } else {
        set ? view.SetTextStr(piece) : view.Append(piece);
        expected = next;
      }
      ASSERT_EQ(view.GetTextStr(), expected) << "round " << round << " step " << step;
      const std::size_t from = view.ChangedFrom();
      ASSERT_LE(from, shown.size());
      ASSERT_EQ(view.GetTextStr().substr(0, from), std::string_view(shown).substr(0, from));
      view.MarkShown();
      shown = expected;
    }
  }
}

// The same through one appender kept alive over a whole run of appends.
TEST(ByteTextAppender, RunOfAppendsEqualsSettingTheWholeTextEachTime) {
  const std::string alphabet =
      "\r\n\x82\xE0\xA0\x40"
      "a";
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    vcl::ByteText view(40);
    std::string expected;
    {
      vcl::ByteTextAppender appender(view);
      if (round % 2 == 0) appender.Reserve(random() % 30);
      for (int step = 0; step < 12; ++step) {
        const std::string piece = RandomPiece(random, alphabet, 3);
        const std::string next = ReferenceAppend(expected, piece);
        if (next.size() > view.Capacity()) {
          EXPECT_THROW(appender.Append(piece), vcl::Exception);
        } else {
          appender.Append(piece);
          expected = next;
        }
      }
    }
    ASSERT_EQ(view.GetTextStr(), expected) << "round " << round;
  }
}

// Bytes the rule leaves alone go in as they are, with room made for them, or, when they do
// not fit, not at all: nothing is written and the text stays.
TEST(ByteTextAppender, AppendAsIsTakesBytesWholeOrNotAtAll) {
  vcl::ByteText view(64);
  view.SetTextStr("ab");  // room for 4 bytes
  const std::string whole = "\x82\r\x82\n\r\n" + std::string(34, 'x');
  {
    vcl::ByteTextAppender appender(view);
    int writes = 0;
    const auto appendAsIs = [&](const std::string& bytes) {
      return appender.AppendAsIs(bytes.size(), [&](char* out) {
        ++writes;
        bytes.copy(out, bytes.size());
      });
    };
    EXPECT_TRUE(appendAsIs(whole));
    EXPECT_FALSE(appendAsIs(std::string(23, 'y')));  // one byte over
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(appendAsIs(std::string(22, 'z')));  // exactly full
    EXPECT_FALSE(appender.EndsInLead());
  }
  EXPECT_EQ(view.GetTextStr(), "ab" + whole + std::string(22, 'z'));
}

// Texts long enough to go through the block-wise path, from alphabets that give long runs
// of lead bytes before a CR or LF, breaks at every position of a 16-byte block, and long
// stretches without any break; both as a whole text and appended after every kind of end.
TEST(ByteText, LongTextsFollowTheRuleByteForByte) {
  const std::string alphabets[] = {
      "\r\n\x82\xE0\x9F\xFC\xA0\x40"
      "a",
      "\x82\x82\x82\x82\xE0\xFC\x81\x9F\r\n",
      "\x82\xE0\x40\xA0"
      "abcdefghijklmnop\r",
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\x82\n",
  };
  std::mt19937 random(932);
  for (const std::string& alphabet : alphabets) {
    for (int round = 0; round < 1500; ++round) {
      const std::string text = RandomPiece(random, alphabet, 400);
      vcl::ByteText view;
      view.SetTextStr(text);
      ASSERT_EQ(view.GetTextStr(), ReferenceNormalize(text)) << testing::PrintToString(text);
      ASSERT_EQ(vcl::ByteText::Normalize(text), ReferenceNormalize(text));
      // Whether the text ends in a lead byte starting a character decides this LF.
      view.Append("\n");
      ASSERT_EQ(view.GetTextStr(), ReferenceAppend(ReferenceNormalize(text), "\n"));

      const std::string before = RandomPiece(random, alphabet, 3);
      vcl::ByteText appended;
      appended.SetTextStr(before);
      appended.Append(text);
      ASSERT_EQ(appended.GetTextStr(), ReferenceAppend(ReferenceNormalize(before), text))
          << testing::PrintToString(before) << " + " << testing::PrintToString(text);
    }
  }
}

// Files of several read pieces: what ends one piece and starts the next (a CR before an
// LF, a CR or LF as the second byte of a character, a lead byte) must come out as in the
// whole text, and so must the end of the file.
TEST(ByteText, LoadFromFileAcrossReadPiecesEqualsTheWholeText) {
  constexpr std::size_t kPiece = vcl::ByteText::kLoadPiece;
  const std::string alphabet =
      "\r\n\x82\xE0\xA0\x40"
      "ab";
  const std::string seams[] = {"\r|\n",       "\x82|\r\n", "\x82\r|\n", "\x82|\n", "a\r|a",
                               "\x82|\x82\r", "\r|\r\n",   "|\n",       "\r|"};
  const std::string ends[] = {"", "\r", "\x82", "\x82\r", "\n", "\x82\x82\r"};
  std::mt19937 random(2026);
  int file = 0;
  for (const std::string& seam : seams) {
    for (const std::string& end : ends) {
      std::string content;
      for (std::size_t boundary = kPiece; boundary <= 2 * kPiece; boundary += kPiece) {
        const std::size_t split = seam.find('|');
        const std::size_t start = boundary - split;
        while (content.size() < start) content += alphabet[random() % alphabet.size()];
        content.resize(start);
        content += seam.substr(0, split) + seam.substr(split + 1);
      }
      content += RandomPiece(random, alphabet, 300) + end;
      vcl::ByteText view;
      view.SetTextStr("previous");
      view.LoadFromFile(
          testing_support::WriteTempFile("pieces" + std::to_string(file++) + ".txt", content));
      const std::string expected = ReferenceNormalize(content);
      ASSERT_EQ(view.GetTextStr().size(), expected.size()) << testing::PrintToString(seam);
      ASSERT_TRUE(view.GetTextStr() == expected)
          << testing::PrintToString(seam) << " " << testing::PrintToString(end);
      // A lead byte left at the end takes the next appended byte as its second byte.
      view.Append("\n");
      ASSERT_TRUE(view.GetTextStr() == ReferenceAppend(expected, "\n"))
          << testing::PrintToString(end);
    }
  }
}

}  // namespace
