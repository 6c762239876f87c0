// Texts from the web against the test server: a variable's value with
// FetchWebText, the password probe's first bytes with ProbeUrl.
#include "web/web_text.h"

#include <gtest/gtest.h>

#include "support/sim_run_hooks.h"
#include "web_fixture.h"

namespace {

using testsupport::HttpReply;

class WebText : public webtest::WebTest {};

TEST_F(WebText, FetchGivesTheBodyOrNothing) {
  server.Serve("/version.txt", testsupport::TextReply("4.2.1"));
  HttpReply chunked = testsupport::TextReply("chunked text");
  chunked.framing = HttpReply::Framing::kChunked;
  chunked.pieceSize = 5;
  server.Serve("/chunked.txt", chunked);
  HttpReply shortBody = testsupport::TextReply("cut");
  shortBody.announcedLength = 10;
  server.Serve("/short.txt", shortBody);
  HttpReply hugeReply;
  hugeReply.patternBytes = 200000;
  server.Serve("/huge.txt", hugeReply);
  server.Serve("/error.txt", testsupport::TextReply("<html>oops</html>", 500));
  platform::Http& http = platform().http;
  EXPECT_EQ(web::FetchWebText(http, Url("/version.txt")), "4.2.1");
  EXPECT_EQ(web::FetchWebText(http, Url("/chunked.txt")), "chunked text");
  // An error page or a cut body is no value: the caller's default holds.
  EXPECT_EQ(web::FetchWebText(http, Url("/missing.txt")), "");
  EXPECT_EQ(web::FetchWebText(http, Url("/error.txt")), "");
  EXPECT_EQ(web::FetchWebText(http, Url("/short.txt")), "");
  EXPECT_EQ(web::FetchWebText(http, "http://nowhere.example/x"), "");
  std::vector<std::string> lines;
  const std::string huge = web::FetchWebText(
      http, Url("/huge.txt"), [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(huge, webtest::Pattern(web::kMaxWebText));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cut at 65536 bytes"), std::string::npos);
  EXPECT_EQ(server.Requests().front().headers.at("accept"), "text/*");
}

// The probe opens the whole address as the "Velmont" agent and keeps at
// most 10 bytes, up to a zero byte. An address it cannot open says so in a
// message box and gives nothing.
TEST_F(WebText, ProbeReadsTheFirstTenBytes) {
  std::vector<std::string> prompts;
  std::optional<int> answer;
  testsupport::RecordPrompts(scratch.machine(), prompts, answer);
  server.Serve("/check?p=Secret", testsupport::TextReply("secret-and-more"));
  server.Serve("/zero", testsupport::TextReply(std::string("ab\0cd", 5)));
  HttpReply slow = testsupport::TextReply("0123456789");
  slow.pieceSize = 3;
  slow.pieceDelayMs = 10;
  server.Serve("/slow", slow);
  EXPECT_EQ(web::ProbeUrl(platform(), Url("/check?p=Secret")), "secret-and");
  EXPECT_EQ(web::ProbeUrl(platform(), Url("/zero")), "ab");
  EXPECT_EQ(web::ProbeUrl(platform(), Url("/slow")), "0123456789");
  EXPECT_EQ(server.Requests().front().headers.at("user-agent"), "Velmont");
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(web::ProbeUrl(platform(), "http://nowhere.example/check"), "");
  EXPECT_EQ(web::ProbeUrl(platform(), "gopher://downloads.example/check"), "");
  EXPECT_EQ(prompts, (std::vector<std::string>{"|Can't open URL, try later.",
                                               "|Can't open URL, try later."}));
}

}  // namespace
