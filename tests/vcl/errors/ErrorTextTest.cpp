#include "vcl/errors/ErrorText.h"

#include <gtest/gtest.h>

#include "vcl/errors/Exception.h"

namespace {

struct StopCase {
  const char* message;
  const char* shown;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class ErrorDisplayTextTest : public testing::TestWithParam<StopCase> {};

TEST_P(ErrorDisplayTextTest, AppendsFullStopAfterBytesAbove2E) {
  EXPECT_EQ(vcl::ErrorDisplayText(GetParam().message), GetParam().shown);
}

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
  EXPECT_TRUE(vcl::Exception::Abort().IsSilent());
  EXPECT_FALSE(vcl::Exception::RangeError().IsSilent());
}

TEST(Exception, OpenErrorTakesThePathLiterally) {
  EXPECT_STREQ(vcl::Exception::FOpenError("/home/ユーザー/a b.txt").what(),
               "ファイル /home/ユーザー/a b.txt は開けません");
  // A path holding format characters stays as it is.
  EXPECT_STREQ(vcl::Exception::FOpenError("/tmp/%s%d%n").what(),
               "ファイル /tmp/%s%d%n は開けません");
  EXPECT_EQ(vcl::Exception::FOpenError("x").kind(), vcl::Exception::Kind::FOpenError);
}

}  // namespace
