// CDoubleBuffering: reads a stream through a buffer of m_iSize bytes whose
// two halves are refilled alternately, and hands out consecutive pieces of
// it ("buffered reading"). The buffer belongs to the caller.
#pragma once

#include <fstream>

namespace container {

class CDoubleBuffering {
 public:
  // Checks, in order: size odd; stream not open or bad; dataLen below 1 or
  // above size / 2. Then reads the first half.
  CDoubleBuffering(std::ifstream& in, char* buffer, int size, int dataLen);

  // Copies the next dataLen bytes of the stream (-1: the construction value)
  // to out and returns their number: dataLen, or the rest when the stream
  // ends inside the piece (after which, as for an empty stream, it returns 0).
  int GetData(char* out, int dataLen = -1);

 private:
  void RefillNextHalf();

  std::ifstream& in_;
  char* buffer_;
  int size_;
  int half_;
  int dataLen_;
  int pos_ = 0;       // next byte to hand out
  int avail_ = 0;     // bytes loaded from pos_ on (circularly) not yet handed out
  int nextHalf_ = 1;  // the half refilled next; the loaded bytes end where it starts
  bool eof_ = false;  // the stream reported its end: nothing more is read
  bool finished_ = false;
};

}  // namespace container

using container::CDoubleBuffering;
