/*
 * Parses one HTTP/1.x answer from a ByteSource through a 64 KiB buffer whose unread bytes lie
 * between begin_ and end_. ReadHead must run first: it reads status lines and headers through
 * ReadLine and Fill, skips 1xx answers, and DecideFraming then sets framing_ and remaining_ or
 * chunk_ for ReadBody. ReadBody hands out body bytes through ReadRaw, which drains the buffer
 * before asking the source, or through ReadChunked's state machine. Fail keeps the first reason
 * and sets failed_, after which ReadBody returns -1.
 */
#include "platform/sim/http_response_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/windows_text.h"

namespace platform::sim {

namespace {

// Far larger than kMaxLine, so ReadLine's own limit refuses a long line before Fill ever finds the
// buffer full of one.
constexpr size_t kBufferSize = 64 * 1024;
// Reads at least this large skip the buffer when it is empty.
constexpr size_t kDirectRead = 16 * 1024;
// Chunk sizes and lengths above this are refused: no body this long exists.
constexpr uint64_t kMaxBodyLength = uint64_t(1) << 62;

bool IsTokenChar(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  return std::strchr("()<>@,;:\\\"/[]?={}", c) == nullptr;
}

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A decimal length with nothing around it, bounded.
std::optional<uint64_t> ParseLength(const std::string& text) {
  // At most 18 digits, so value * 10 + digit stays below 2^63 and cannot overflow. Signs, blanks
  // and an empty value are refused.
  if (text.empty() || text.size() > 18) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

HttpResponseReader::HttpResponseReader(ByteSource& source)
    : source_(source), buffer_(kBufferSize) {}

int64_t HttpResponseReader::Fail(const std::string& why) {
  if (!failed_) error_ = why;
  failed_ = true;
  return -1;
}

// Appends received bytes after end_. It first rewinds a drained buffer to zero or moves unread
// bytes down when the tail is full. Once closed_ or failed_ is set, it returns false without
// touching the source.
bool HttpResponseReader::Fill() {
  if (closed_ || failed_) return false;
  if (begin_ == end_) begin_ = end_ = 0;
  if (end_ == buffer_.size()) {
    if (begin_ == 0) return false;  // a full buffer: the caller's limit decides
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const int64_t got = source_.Receive(buffer_.data() + end_, buffer_.size() - end_);
  if (got < 0) {
    Fail("the connection failed");
    return false;
  }
  if (got == 0) {
    closed_ = true;
    return false;
  }
  end_ += size_t(std::min<int64_t>(got, int64_t(buffer_.size() - end_)));
  return true;
}

// The search resumes where the last one stopped, so a line arriving in pieces is scanned once. A
// bare LF also ends a line. Example: "Server: x\r\n" finds LF at 10, drops the CR to give length
// 9, and moves begin_ by 11.
bool HttpResponseReader::ReadLine(std::string* line, size_t limit) {
  size_t scanned = begin_;
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const void* found = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    if (found != nullptr) {
      size_t length = size_t(static_cast<const char*>(found) - start);
      const size_t consumed = length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      if (length > limit) return false;
      line->assign(start, length);
      begin_ += consumed;
      return true;
    }
    // Pending bytes without an LF that already exceed limit plus one CR fail before more is read;
    // with limit 8192, 8194 bytes are refused.
    if (end_ - begin_ > limit + 1) return false;
    scanned = end_;
    const size_t before = begin_;
    if (!Fill()) return false;
    // Fill may have moved the unread bytes down by before - begin_, so scanned moves with them:
    // begin_ 100 and end_ 65536 become 0 and 65436, and scanned becomes 65436.
    scanned -= before - begin_;  // the buffer may have moved down
  }
}

// "HTTP/1.1 200" (12 characters) is the shortest form accepted; after the code comes the end or a
// space. Codes below 100, such as 099, are refused.
bool HttpResponseReader::ParseStatusLine(const std::string& line) {
  // "HTTP/1.1 200 OK": the version, three digits, an optional reason.
  if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0 || !std::isdigit(uint8_t(line[5])) ||
      line[6] != '.' || !std::isdigit(uint8_t(line[7])) || line[8] != ' ')
    return false;
  int code = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (!std::isdigit(uint8_t(line[i]))) return false;
    code = code * 10 + (line[i] - '0');
  }
  if (line.size() > 12 && line[12] != ' ') return false;
  if (code < 100) return false;
  status_ = code;
  return true;
}

// Each line costs its length plus 2 for CR LF against budget, so no line may be longer than what
// remains. Names must be non-empty tokens, and any broken rule fails the whole answer.
bool HttpResponseReader::ParseHeaders(size_t budget) {
  headers_.clear();
  std::string line;
  for (;;) {
    if (!ReadLine(&line, std::min(kMaxLine, budget))) {
      Fail(failed_ ? error_ : "the answer's headers are cut short or too long");
      return false;
    }
    if (line.size() + 2 > budget) {
      Fail("the answer's headers are too long");
      return false;
    }
    budget -= line.size() + 2;
    if (line.empty()) return true;
    if (line[0] == ' ' || line[0] == '\t') {
      Fail("a folded header line");
      return false;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      Fail("a header line without a name");
      return false;
    }
    for (size_t i = 0; i < colon; ++i) {
      if (!IsTokenChar(uint8_t(line[i]))) {
        Fail("a header name with a character no name has");
        return false;
      }
    }
    if (headers_.size() == kMaxHeaders) {
      Fail("more headers than an answer may have");
      return false;
    }
    headers_.emplace_back(line.substr(0, colon), TrimBlanks(line.substr(colon + 1)));
  }
}

std::optional<std::string> HttpResponseReader::Header(const std::string& name) const {
  for (const auto& [key, value] : headers_)
    if (SameProfileName(key, name)) return value;
  return std::nullopt;
}

// 204 and 304 have no body. Otherwise Transfer-Encoding wins over Content-Length. Repeated lengths
// must agree: "10" and "10" pass, "10" and "12" fail. With neither header, the body runs until the
// connection closes.
bool HttpResponseReader::DecideFraming() {
  contentLength_.reset();
  if (status_ == 204 || status_ == 304) {
    framing_ = Framing::kNone;
    return true;
  }
  std::optional<std::string> coding;
  std::optional<uint64_t> length;
  for (const auto& [key, value] : headers_) {
    if (SameProfileName(key, "Transfer-Encoding")) {
      // Repeated headers join in order: "gzip" then "chunked" give "gzip,chunked", whose last
      // coding is chunked.
      coding = coding ? *coding + "," + value : value;
    } else if (SameProfileName(key, "Content-Length")) {
      std::optional<uint64_t> v = ParseLength(value);
      if (!v || (length && *length != *v) || *v > kMaxBodyLength) {
        Fail("an unreadable or contradictory Content-Length");
        return false;
      }
      length = v;
    }
  }
  if (coding) {
    // The last coding frames the body; only chunks are one we can end.
    const size_t comma = coding->rfind(',');
    const std::string last =
        TrimBlanks(comma == std::string::npos ? *coding : coding->substr(comma + 1));
    // Any other last coding, such as in "chunked, gzip", leaves the body to end at close.
    framing_ = LowerName(last) == "chunked" ? Framing::kChunked : Framing::kUntilClose;
    chunk_ = ChunkState::kSize;
    return true;
  }
  if (length) {
    framing_ = Framing::kLength;
    contentLength_ = length;
    remaining_ = *length;
    return true;
  }
  framing_ = Framing::kUntilClose;
  return true;
}

// Reads at most kMaxInterimAnswers + 1 heads, dropping each 1xx one. Status lines are charged to
// one budget that starts at kMaxHead. Each failure also copies error_ into why.
bool HttpResponseReader::ReadHead(std::string* why) {
  size_t budget = kMaxHead;
  for (int interim = 0; interim <= kMaxInterimAnswers; ++interim) {
    std::string line;
    if (!ReadLine(&line, kMaxLine)) {
      Fail(failed_ ? error_
           : closed_ && begin_ == end_ && interim == 0
               ? "the server closed the connection without an answer"
               : "the status line is cut short or too long");
      *why = error_;
      return false;
    }
    if (!ParseStatusLine(line)) {
      Fail("not an HTTP answer");
      *why = error_;
      return false;
    }
    if (line.size() + 2 > budget) {
      Fail("the answer's headers are too long");
      *why = error_;
      return false;
    }
    budget -= line.size() + 2;
    if (!ParseHeaders(budget)) {
      *why = error_;
      return false;
    }
    if (status_ >= 200) {
      if (!DecideFraming()) {
        *why = error_;
        return false;
      }
      return true;
    }
    // 1xx: an interim answer, the real one follows.
  }
  Fail("too many interim answers");
  *why = error_;
  return false;
}

// Gives at most min(size, limit) bytes, with buffered bytes first. When the buffer is empty,
// requests of 16 KiB or more receive straight into the caller's buffer and smaller ones refill it.
// Returns 0 after close and -1 on failure.
int64_t HttpResponseReader::ReadRaw(char* buffer, size_t size, uint64_t limit) {
  size = size_t(std::min<uint64_t>(size, limit));
  if (size == 0) return 0;
  if (begin_ == end_) {
    if (closed_) return 0;
    if (size >= kDirectRead) {
      const int64_t got = source_.Receive(buffer, size);
      if (got < 0) return Fail("the connection failed");
      if (got == 0) closed_ = true;
      return std::min<int64_t>(got, int64_t(size));
    }
    if (!Fill()) return failed_ ? -1 : 0;
  }
  const size_t n = std::min(size, end_ - begin_);
  std::memcpy(buffer, buffer_.data() + begin_, n);
  begin_ += n;
  return int64_t(n);
}

// A size line is hex, optionally followed by blanks and a ';' extension: "1a;x=y" gives 26 data
// bytes, and "0" leads to the trailers. After the data, kDataEnd uses limit 0 so that only an
// empty CR LF or LF line passes.
int64_t HttpResponseReader::ReadChunked(char* buffer, size_t size) {
  std::string line;
  for (;;) {
    switch (chunk_) {
      case ChunkState::kSize: {
        if (!ReadLine(&line, kMaxLine)) return Fail(failed_ ? error_ : "a chunk size is cut short");
        // Hex digits, then optional extensions after ";".
        size_t i = 0;
        uint64_t value = 0;
        while (i < line.size() && HexDigit(line[i]) >= 0) {
          // A 16th digit fails, so a size has at most 60 bits and value * 16 cannot overflow.
          if (i == 15) return Fail("a chunk size too large");
          value = value * 16 + uint64_t(HexDigit(line[i]));
          ++i;
        }
        if (i == 0) return Fail("a chunk without its size");
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] != ';') return Fail("a chunk size with text after it");
        remaining_ = value;
        chunk_ = value == 0 ? ChunkState::kTrailers : ChunkState::kData;
        break;
      }
      case ChunkState::kData: {
        const int64_t got = ReadRaw(buffer, size, remaining_);
        if (got < 0) return -1;
        if (got == 0) return Fail("a chunk is cut short");
        remaining_ -= uint64_t(got);
        if (remaining_ == 0) chunk_ = ChunkState::kDataEnd;
        return got;
      }
      case ChunkState::kDataEnd:
        if (!ReadLine(&line, 0)) return Fail(failed_ ? error_ : "a chunk runs past its size");
        chunk_ = ChunkState::kSize;
        break;
      case ChunkState::kTrailers: {
        size_t budget = kMaxHead;
        for (size_t count = 0;; ++count) {
          if (!ReadLine(&line, kMaxLine) || count > kMaxHeaders || line.size() + 2 > budget)
            return Fail(failed_ ? error_ : "the trailers are cut short or too long");
          budget -= line.size() + 2;
          if (line.empty()) break;
        }
        chunk_ = ChunkState::kDone;
        return 0;
      }
      case ChunkState::kDone:
        return 0;
    }
  }
}

// A length-framed body that ends early fails; until-close framing returns 0 when the peer closes.
int64_t HttpResponseReader::ReadBody(char* buffer, size_t size) {
  if (failed_) return -1;
  if (size == 0) return 0;
  switch (framing_) {
    case Framing::kNone:
      return 0;
    case Framing::kLength: {
      if (remaining_ == 0) return 0;
      const int64_t got = ReadRaw(buffer, size, remaining_);
      if (got < 0) return -1;
      if (got == 0) return Fail("the body is shorter than its Content-Length");
      remaining_ -= uint64_t(got);
      return got;
    }
    case Framing::kUntilClose:
      return ReadRaw(buffer, size, UINT64_MAX);
    case Framing::kChunked:
      return ReadChunked(buffer, size);
  }
  return -1;
}

}  // namespace platform::sim
