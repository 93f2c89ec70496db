#include "vcl/qt/text/BackgroundAppend.h"

#include <algorithm>
#include <utility>

#include "vcl/qt/text/Cp932Codec.h"
#include "vcl/qt/text/Cp932PieceDecoder.h"

namespace vcl {

namespace {

// Thrown through the appending when the view's thread takes no more pieces.
struct Cancelled {};

}  // namespace

BackgroundAppend::BackgroundAppend(ByteText& bytes, std::size_t decodeFrom, std::size_t pieceSize,
                                   const TMemoGlyphNewcomers& newcomers, Append append)
    : bytes_(bytes),
      revision_(bytes.Revision()),
      decoded_(decodeFrom),
      pieceSize_(std::max<std::size_t>(pieceSize, 1)),
      newcomers_(newcomers),
      append_(std::move(append)) {
  // The codec is built on the view's thread, before anything else can use it.
  Cp932Codec::Instance();
  thread_ = std::thread([this] { Run(); });
}

BackgroundAppend::~BackgroundAppend() {
  pieces_.Cancel();
  thread_.join();
}

void BackgroundAppend::Run() {
  std::exception_ptr error;
  try {
    append_(bytes_, [this] { Decode(bytes_.GetTextStr(), false); });
  } catch (const Cancelled&) {
    pieces_.Close(nullptr);
    return;
  } catch (...) {
    error = std::current_exception();
  }
  // What was appended before an error stays, and is shown too.
  try {
    Decode(bytes_.GetTextStr(), true);
  } catch (const Cancelled&) {
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  pieces_.Close(error);
}

void BackgroundAppend::Decode(std::string_view text, bool all) {
  // Bytes decoded from before the end (a lead byte waiting there) show anew only when
  // something was appended to them.
  if (bytes_.Revision() == revision_) return;
  while (decoded_ < text.size() && (all || text.size() - decoded_ >= pieceSize_)) {
    DecodedPieceChannel::Piece* piece = pieces_.Free();
    if (piece == nullptr) throw Cancelled{};
    decoded_ += Cp932PieceDecoder::DecodeInto(text.substr(decoded_), pieceSize_, piece->text);
    newcomers_.Find(piece->text, piece->newcomers);
    piece->bytesEnd = decoded_;
    pieces_.Put();
  }
}

}  // namespace vcl
