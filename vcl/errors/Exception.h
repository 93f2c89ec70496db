// The platform's errors: one exception class whose kind names the error and whose
// message is the platform's own Japanese text (UTF-8).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  enum class Kind {
    Abort,           // silent: the error display shows nothing
    RangeError,      // 範囲チェックエラー
    MemoTooLarge,    // 文字列の大きさが メモ の制限を越えました
    FOpenError,      // ファイル %s は開けません
    FCreateError,    // ファイル %s を作成できません
    ReadError,       // ストリームからの読み込みエラー
    WriteError,      // ストリームへの書き込みエラー
    InvalidGraphic,  // ビットマップイメージが不正です
    OutOfResources,  // システム リソースが足りません
    // A picture of the text larger than a picture can be; the message (English) names the
    // picture's size and the limit it passes.
    PictureTooLarge,
    // A picture file that cannot be read (not a picture, truncated, corrupt); the message
    // (English) names the file and the reason the picture reader gives.
    PictureUnreadable,
    // A picture file too large to load as a height map; the message (English) names the
    // file, its size in pixels, the memory it needs and the limit.
    PictureTooLargeToLoad,
    // A file from outside that is neither a picture nor a text; the message (English) names
    // the file and what it holds.
    NeitherPictureNorText,
  };

  static constexpr std::string_view kRangeError = "範囲チェックエラー";
  static constexpr std::string_view kMemoTooLarge = "文字列の大きさが メモ の制限を越えました";
  static constexpr std::string_view kFOpenErrorFormat = "ファイル %s は開けません";
  static constexpr std::string_view kFCreateErrorFormat = "ファイル %s を作成できません";
  static constexpr std::string_view kReadError = "ストリームからの読み込みエラー";
  static constexpr std::string_view kWriteError = "ストリームへの書き込みエラー";
  static constexpr std::string_view kInvalidGraphic = "ビットマップイメージが不正です";
  static constexpr std::string_view kOutOfResources = "システム リソースが足りません";

  Exception(Kind kind, const std::string& message);

  static Exception Abort();
  static Exception RangeError();
  static Exception MemoTooLarge();
  static Exception FOpenError(std::string_view fullPath);
  static Exception FCreateError(std::string_view fullPath);
  static Exception ReadError();
  static Exception WriteError();
  static Exception InvalidGraphic();
  static Exception OutOfResources();
  static Exception PictureUnreadable(std::string_view fullPath, std::string_view reason);
  // needed: the bytes the picture needs to load, more than limit.
  static Exception PictureTooLargeToLoad(std::string_view fullPath, long long width,
                                         long long height, unsigned long long needed,
                                         unsigned long long limit);
  static Exception NeitherPictureNorText(std::string_view fullPath, std::string_view why);

  Kind kind() const { return kind_; }
  bool IsSilent() const { return kind_ == Kind::Abort; }

 private:
  Kind kind_;
};

}  // namespace vcl
