#include "container/double_buffering.h"

#include <cstring>
#include <stdexcept>

#include "container/errors.h"

namespace container {

CDoubleBuffering::CDoubleBuffering(std::ifstream& in, char* buffer, int size, int dataLen)
    : in_(in), buffer_(buffer), size_(size), half_(size / 2), dataLen_(dataLen) {
  if (size % 2 != 0) throw std::runtime_error(errors::kBufferOddSize);
  if (!in.is_open() || in.bad()) throw std::runtime_error(errors::kBufferBadStream);
  if (dataLen < 1 || dataLen > half_) throw std::runtime_error(errors::kBufferIllegalConstruction);
  nextHalf_ = 0;
  RefillNextHalf();
  pos_ = 0;
}

void CDoubleBuffering::RefillNextHalf() {
  if (eof_) return;
  // A stream that already failed (for example a read before this object
  // that ran past the end) gives nothing more.
  std::streamsize got = 0;
  if (in_.good()) {
    in_.read(buffer_ + nextHalf_ * half_, half_);
    got = in_.gcount();
  }
  avail_ += static_cast<int>(got);
  if (got < half_) eof_ = true;
  nextHalf_ ^= 1;
}

int CDoubleBuffering::GetData(char* out, int dataLen) {
  if (dataLen == -1) dataLen = dataLen_;
  if (dataLen < 1 || dataLen > half_) throw std::runtime_error(errors::kBufferIllegalDataLen);
  if (finished_) return 0;
  // The loaded bytes end at a half boundary and are fewer than dataLen <=
  // half, so they lie in the other half: the next one is free to refill.
  if (avail_ < dataLen) RefillNextHalf();
  const int n = avail_ < dataLen ? avail_ : dataLen;
  const int first = n < size_ - pos_ ? n : size_ - pos_;
  std::memcpy(out, buffer_ + pos_, static_cast<std::size_t>(first));
  if (n > first) std::memcpy(out + first, buffer_, static_cast<std::size_t>(n - first));
  pos_ = (pos_ + n) % size_;
  avail_ -= n;
  if (n < dataLen) finished_ = true;
  return n;
}

}  // namespace container
