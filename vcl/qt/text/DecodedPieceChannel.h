// Decoded pieces of a view's new text, handed from the thread that decodes them to the
// view's thread through a few slots used again and again, so that what waits to be shown
// stays small however long the text. One thread puts, one thread takes.
//
// The two sides wake each other as seldom as they can: a putting side that finds every
// slot taken waits for half of them. (A thread woken again and again by another tends to
// be run on that other's processor, and then the two take turns instead of running side
// by side.)
#pragma once

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

namespace vcl {

class DecodedPieceChannel {
 public:
  struct Piece {
    QString text;
    // The characters of text the view had not measured before it.
    QString newcomers;
    // Where in the view's bytes the piece ends.
    std::size_t bytesEnd = 0;
  };

  explicit DecodedPieceChannel(std::size_t count = 16);
  DecodedPieceChannel(const DecodedPieceChannel&) = delete;
  DecodedPieceChannel& operator=(const DecodedPieceChannel&) = delete;

  // The putting side. A slot to fill, waiting while every slot is full; nullptr once the
  // taking side has given up.
  Piece* Free();
  // The slot from Free() is filled.
  void Put();
  // No more pieces will come; error, if any, ended the run that made them.
  void Close(std::exception_ptr error);

  // The taking side. The next piece, waiting until there is one; nullptr when no more come.
  Piece* Next();
  // The piece from Next() is shown; its slot can be filled again.
  void Release();
  // What ended the run, once Next() gave nullptr.
  std::exception_ptr Error() const;
  // Takes no more pieces: Free() gives nullptr from now on.
  void Cancel();

 private:
  // How many slots may be taken before a putting side that found them all taken goes on.
  std::size_t LowWater() const { return slots_.size() / 2; }

  std::vector<Piece> slots_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Pieces put and released so far; slot k % size holds piece k.
  std::size_t put_ = 0;
  std::size_t released_ = 0;
  bool taken_ = false;
  bool waitingForRoom_ = false;
  bool closed_ = false;
  bool cancelled_ = false;
  std::exception_ptr error_;
};

}  // namespace vcl
