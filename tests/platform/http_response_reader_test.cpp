// The sim's reading of HTTP answers, fed byte by byte and whole: what a
// good answer gives, and hostile ones refused instead of guessed at.
#include "platform/sim/http_response_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::sim::HttpResponseReader;

// The answer in pieces of `piece` bytes, then a close (or a failure).
class MemorySource : public platform::sim::ByteSource {
 public:
  MemorySource(std::string bytes, size_t piece, bool failAtEnd = false)
      : bytes_(std::move(bytes)), piece_(piece), failAtEnd_(failAtEnd) {}
  int64_t Receive(char* buffer, size_t size) override {
    if (at_ == bytes_.size()) return failAtEnd_ ? -1 : 0;
    const size_t n = std::min({size, piece_, bytes_.size() - at_});
    bytes_.copy(buffer, n, at_);
    at_ += n;
    return int64_t(n);
  }

 private:
  std::string bytes_;
  size_t piece_;
  bool failAtEnd_;
  size_t at_ = 0;
};

// "status|length|body", "status|-|body" without a length, or "refused: WHY"
// at the head or "failed: WHY" in the body; the same whatever the pieces.
std::string Read(const std::string& answer, bool failAtEnd = false) {
  std::string first;
  for (size_t piece : {size_t(1), size_t(7), answer.size() + 1}) {
    MemorySource source(answer, piece, failAtEnd);
    HttpResponseReader reader(source);
    std::string why, result;
    if (!reader.ReadHead(&why)) {
      result = "refused: " + why;
    } else {
      std::string body;
      char buffer[5];
      int64_t got;
      while ((got = reader.ReadBody(buffer, sizeof buffer)) > 0) body.append(buffer, size_t(got));
      result = got < 0
                   ? "failed: " + reader.error()
                   : std::to_string(reader.status()) + "|" +
                         (reader.contentLength() ? std::to_string(*reader.contentLength()) : "-") +
                         "|" + body;
    }
    if (first.empty()) first = result;
    EXPECT_EQ(result, first) << "in pieces of " << piece;
  }
  return first;
}

TEST(HttpResponseReader, GoodAnswersInEveryFraming) {
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more"), "200|5|hello");
  EXPECT_EQ(Read("HTTP/1.0 200\r\n\r\nto the close"), "200|-|to the close");
  EXPECT_EQ(Read("HTTP/1.1 404 Not Found\nContent-Length: 2\n\nno"), "404|2|no");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5;name=value\r\nhello\r\n1 \r\n!\r\n0\r\nTrailer: x\r\n\r\nleft over"),
            "200|-|hello!");
  // Chunks win over a length; an unknown last coding reads to the close.
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 99\r\ntransfer-encoding: chunked\r\n\r\n"
                 "2\r\nab\r\n0\r\n\r\n"),
            "200|-|ab");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nraw"), "200|-|raw");
  EXPECT_EQ(Read("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 206 Partial\r\nContent-Length: 1\r\n\r\nx"),
            "206|1|x");
  EXPECT_EQ(Read("HTTP/1.1 204 No Content\r\nContent-Length: 4\r\n\r\nnope"), "204|-|");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc"),
            "200|3|abc");
}

TEST(HttpResponseReader, HostileAnswersAreRefused) {
  EXPECT_EQ(Read(""), "refused: the server closed the connection without an answer");
  EXPECT_EQ(Read("SSH-2.0-OpenSSH_9.2\r\n\r\n"), "refused: not an HTTP answer");
  EXPECT_EQ(Read("HTTP/1.1 2000 OK\r\n\r\n"), "refused: not an HTTP answer");
  EXPECT_EQ(Read("HTTP/1.1 099 Low\r\n\r\n"), "refused: not an HTTP answer");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nX: y"),
            "refused: the answer's headers are cut short or too long");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\n folded\r\n\r\n"), "refused: a folded header line");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n"),
            "refused: a header name with a character no name has");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
            "refused: an unreadable or contradictory Content-Length");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"),
            "refused: an unreadable or contradictory Content-Length");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"),
            "refused: an unreadable or contradictory Content-Length");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a') + "\r\n\r\n"),
            "refused: the answer's headers are cut short or too long");
  std::string many = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < 300; ++i) many += "X" + std::to_string(i) + ": v\r\n";
  EXPECT_EQ(Read(many + "\r\n"), "refused: more headers than an answer may have");
  std::string interim;
  for (int i = 0; i < 20; ++i) interim += "HTTP/1.1 100 Continue\r\n\r\n";
  EXPECT_EQ(Read(interim + "HTTP/1.1 200 OK\r\n\r\n"), "refused: too many interim answers");

  // Bodies that break.
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"),
            "failed: the body is shorter than its Content-Length");
  EXPECT_EQ(Read("HTTP/1.1 200 OK\r\n\r\nthen a reset", true), "failed: the connection failed");
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  EXPECT_EQ(Read(chunked + "zz\r\n"), "failed: a chunk without its size");
  EXPECT_EQ(Read(chunked + "5x\r\nhello\r\n0\r\n\r\n"), "failed: a chunk size with text after it");
  EXPECT_EQ(Read(chunked + "1000000000000000\r\n"), "failed: a chunk size too large");
  EXPECT_EQ(Read(chunked + "5\r\nhel"), "failed: a chunk is cut short");
  EXPECT_EQ(Read(chunked + "2\r\nhello\r\n0\r\n\r\n"), "failed: a chunk runs past its size");
  EXPECT_EQ(Read(chunked + "2\r\nhi\r\n"), "failed: a chunk size is cut short");
  EXPECT_EQ(Read(chunked + "0\r\nTrailer: x\r\n"),
            "failed: the trailers are cut short or too long");
}

}  // namespace
