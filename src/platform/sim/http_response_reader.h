// Reads one HTTP/1.x answer from a byte stream: the status line and the
// headers, then the body as its framing says (a length, chunks, or until
// the connection closes). The stream is the server's and hostile: every
// line, header count, chunk size and length is bounded, and anything
// malformed fails the answer instead of being guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::sim {

// Where the bytes come from: a socket, a TLS channel, a test's memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes (more than 0), 0 when the peer closed, -1 on
  // failure (reset, time-out, abort).
  virtual int64_t Receive(char* buffer, size_t size) = 0;
};

class HttpResponseReader {
 public:
  static constexpr size_t kMaxLine = 8192;
  static constexpr size_t kMaxHead = 65536;
  static constexpr size_t kMaxHeaders = 200;
  static constexpr int kMaxInterimAnswers = 16;

  explicit HttpResponseReader(ByteSource& source);

  // The status line and headers, past any 1xx interim answers. False with
  // `why` set when the answer is not HTTP, too large or cut short.
  bool ReadHead(std::string* why);

  int status() const { return status_; }
  // The announced length, when the body is framed by one.
  std::optional<uint64_t> contentLength() const { return contentLength_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  // The first header of this name (compared without case).
  std::optional<std::string> Header(const std::string& name) const;

  // Up to `size` bytes of the body (more than 0), 0 at its end, -1 when the
  // body is malformed or cut short, or the stream failed.
  int64_t ReadBody(char* buffer, size_t size);
  // Why the last failure happened.
  const std::string& error() const { return error_; }

 private:
  enum class Framing { kNone, kLength, kChunked, kUntilClose };
  enum class ChunkState { kSize, kData, kDataEnd, kTrailers, kDone };

  bool Fill();
  // One line without its end (CR LF or LF); false when the stream ended or
  // the line is longer than `limit`.
  bool ReadLine(std::string* line, size_t limit);
  bool ParseStatusLine(const std::string& line);
  bool ParseHeaders(size_t budget);
  bool DecideFraming();
  int64_t Fail(const std::string& why);
  int64_t ReadRaw(char* buffer, size_t size, uint64_t limit);
  int64_t ReadChunked(char* buffer, size_t size);

  ByteSource& source_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool closed_ = false;

  int status_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::optional<uint64_t> contentLength_;
  Framing framing_ = Framing::kNone;
  uint64_t remaining_ = 0;  // of the length or of the current chunk
  ChunkState chunk_ = ChunkState::kSize;
  bool failed_ = false;
  std::string error_;
};

}  // namespace platform::sim
