/*
 * Checks the text shown for an error and the messages the exceptions carry. A table of endings
 * shows when ErrorDisplayText adds a full stop, and the remaining tests build exceptions through
 * their named factory functions and compare message, kind and silence. Messages are compared in
 * full, so a changed space or character fails a test.
 */
#include "vcl/errors/ErrorText.h"

#include <gtest/gtest.h>

#include "vcl/errors/Exception.h"

namespace {

struct StopCase {
  const char* message;
  const char* shown;
};

// The quotes make an empty message and a trailing space visible in the test output.
void PrintTo(const StopCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class ErrorDisplayTextTest : public testing::TestWithParam<StopCase> {};

// The ending decides by its byte value, not by whether it is punctuation: "/" is 0x2F and gets a
// full stop, while ".", "-", "!", a space and a line feed are 0x2E or lower and get none. An empty
// message has no last byte and stays empty.
TEST_P(ErrorDisplayTextTest, AppendsFullStopAfterBytesAbove2E) {
  EXPECT_EQ(vcl::ErrorDisplayText(GetParam().message), GetParam().shown);
}

// No name generator is given, so GoogleTest numbers these cases by position; one inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Endings, ErrorDisplayTextTest,
    testing::Values(StopCase{"範囲チェックエラー", "範囲チェックエラー."},  // double-byte
                    StopCase{"ファイル /tmp/a.bmp は開けません",
                             "ファイル /tmp/a.bmp は開けません."},
                    StopCase{"ﾃｽﾄ", "ﾃｽﾄ."},  // half-width katakana: one byte, 0xA1-0xDF
                    StopCase{"Ω", "Ω."},      // double-byte Greek
                    StopCase{"€", "€."},      // not in code page 932: shown as "?", 0x3F
                    StopCase{"Error", "Error."}, StopCase{"code 7", "code 7."},
                    StopCase{"end/", "end/."},   // 0x2F
                    StopCase{"done.", "done."},  // 0x2E
                    StopCase{"a-", "a-"},        // 0x2D
                    StopCase{"x!", "x!"},        // 0x21
                    StopCase{"x ", "x "}, StopCase{"line\n", "line\n"}, StopCase{"", ""}));

TEST(Exception, MessagesAreThePlatformsOwn) {
  EXPECT_STREQ(vcl::Exception::RangeError().what(), "範囲チェックエラー");
  EXPECT_STREQ(vcl::Exception::MemoTooLarge().what(), "文字列の大きさが メモ の制限を越えました");
  EXPECT_STREQ(vcl::Exception::ReadError().what(), "ストリームからの読み込みエラー");
  EXPECT_STREQ(vcl::Exception::InvalidGraphic().what(), "ビットマップイメージが不正です");
  EXPECT_STREQ(vcl::Exception::OutOfResources().what(), "システム リソースが足りません");
  // Silence is a property separate from the text; Abort has it and an ordinary error such as
  // RangeError does not.
  EXPECT_TRUE(vcl::Exception::Abort().IsSilent());
  EXPECT_FALSE(vcl::Exception::RangeError().IsSilent());
}

// The path is put between the fixed words as plain data. Were it used as a format string, the
// "%s%d%n" below would be interpreted instead of shown.
TEST(Exception, OpenErrorTakesThePathLiterally) {
  EXPECT_STREQ(vcl::Exception::FOpenError("/home/ユーザー/a b.txt").what(),
               "ファイル /home/ユーザー/a b.txt は開けません");
  // A path holding format characters stays as it is.
  EXPECT_STREQ(vcl::Exception::FOpenError("/tmp/%s%d%n").what(),
               "ファイル /tmp/%s%d%n は開けません");
  // The kind lets a handler tell errors apart without comparing message text.
  EXPECT_EQ(vcl::Exception::FOpenError("x").kind(), vcl::Exception::Kind::FOpenError);
}

struct PictureMessageCase {
  vcl::Exception error;
  vcl::Exception::Kind kind;
  const char* message;
};

// The picture loads' messages: the path as it is, and sizes in MiB that never show the need
// and the limit alike (the need rounded up, the limit down), in bytes below one MiB.
TEST(Exception, PictureMessagesNameTheFileAndTheSizes) {
  using Kind = vcl::Exception::Kind;
  // 30000000000 bytes are 28610.23 MiB, rounded up to 28610.3. One byte over a MiB shows as 1.1,
  // and one byte under 1.5 MiB as 1.4, since the limit is rounded down. 1048575 is one short of a
  // MiB and stays in bytes. The need is the number passed in, not worked out from the pixels: 1 ×
  // 2 pixels come with over a MiB here.
  const PictureMessageCase cases[] = {
      {vcl::Exception::PictureUnreadable("/tmp/%s a.png", "Unable to read image data"),
       Kind::PictureUnreadable, "Cannot read the picture /tmp/%s a.png: Unable to read image data"},
      {vcl::Exception::PictureTooLargeToLoad("/p.png", 100000, 100000, 30000000000ULL, 1ULL << 30),
       Kind::PictureTooLargeToLoad,
       "The picture /p.png is 100000 × 100000 pixels and needs 28610.3 MiB to load; a height map "
       "can take 1024 MiB"},
      {vcl::Exception::PictureTooLargeToLoad("/p.png", 1, 2, (1ULL << 20) + 1, (3ULL << 19) - 1),
       Kind::PictureTooLargeToLoad,
       "The picture /p.png is 1 × 2 pixels and needs 1.1 MiB to load; a height map can take "
       "1.4 MiB"},
      {vcl::Exception::PictureTooLargeToLoad("/p.png", 3, 4, 1048575, 1000),
       Kind::PictureTooLargeToLoad,
       "The picture /p.png is 3 × 4 pixels and needs 1048575 bytes to load; a height map can take "
       "1000 bytes"},
      {vcl::Exception::NeitherPictureNorText("/a.pdf", "its content is application/pdf"),
       Kind::NeitherPictureNorText,
       "/a.pdf is neither a picture nor a text: its content is application/pdf"},
  };
  for (const PictureMessageCase& c : cases) {
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_STREQ(c.error.what(), c.message);
  }
}

}  // namespace
