// Appends to a view's bytes on a second thread and decodes the new text there, a piece at
// a time as the appending goes on, for the view's thread to show while it goes on
// (DecodedPieceChannel). The view's thread must not touch the bytes meanwhile: they are
// the second thread's until Pieces().Next() gives nullptr, or until this is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <thread>

#include "vcl/qt/text/DecodedPieceChannel.h"
#include "vcl/qt/text/TMemoGlyphNewcomers.h"
#include "vcl/text/ByteText.h"

namespace vcl {

class BackgroundAppend {
 public:
  // Appends to bytes, calling rowsWritten whenever the bytes so far stay as they are.
  using Append = std::function<void(ByteText& bytes, const std::function<void()>& rowsWritten)>;

  // Starts append on bytes, decoding from byte decodeFrom on (where a character starts) in
  // pieces of about pieceSize bytes.
  BackgroundAppend(ByteText& bytes, std::size_t decodeFrom, std::size_t pieceSize,
                   const TMemoGlyphNewcomers& newcomers, Append append);
  // Stops taking pieces and waits for the second thread, which ends the appending at its
  // next rows (keeping what it appended) and decodes no more.
  ~BackgroundAppend();
  BackgroundAppend(const BackgroundAppend&) = delete;
  BackgroundAppend& operator=(const BackgroundAppend&) = delete;

  // The decoded pieces in turn, closed with what the appending threw, if anything, once
  // every byte is decoded.
  DecodedPieceChannel& Pieces() { return pieces_; }

 private:
  void Run();
  // Decodes the bytes from decoded_ on, while a whole piece is there or, with all, to the end.
  void Decode(std::string_view text, bool all);

  ByteText& bytes_;
  // The bytes' revision before the appending.
  std::uint64_t revision_;
  std::size_t decoded_;
  std::size_t pieceSize_;
  TMemoGlyphNewcomers newcomers_;
  Append append_;
  DecodedPieceChannel pieces_;
  std::thread thread_;
};

}  // namespace vcl
