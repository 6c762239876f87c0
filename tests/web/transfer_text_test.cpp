// The download's texts follow their tables, and addresses split as the
// system always split them.
#include "web/transfer_text.h"

#include <gtest/gtest.h>

#include "web/web_address.h"

namespace {

// FormatRate takes kilobytes per second. Below 1 it prints whole bytes (0.5 gives 512), from 1 to
// under 10 it prints two decimals, and from 10 up it prints none (1234.6 rounds to 1235).
// FormatSize switches to KB with one decimal at 1024 bytes and to MB with two decimals at 1048576,
// so 5 << 32 bytes reads 20480.00 MB.
TEST(TransferText, RatesSizesAndTimesFollowTheirTables) {
  EXPECT_EQ(web::FormatRate(0.5), "512 Bytes/Sec");
  EXPECT_EQ(web::FormatRate(0.999), "1023 Bytes/Sec");
  EXPECT_EQ(web::FormatRate(1), "1.00 KB/Sec");
  EXPECT_EQ(web::FormatRate(9.994), "9.99 KB/Sec");
  EXPECT_EQ(web::FormatRate(10), "10 KB/Sec");
  EXPECT_EQ(web::FormatRate(1234.6), "1235 KB/Sec");
  EXPECT_EQ(web::FormatSize(0), "0 Bytes");
  EXPECT_EQ(web::FormatSize(1023), "1023 Bytes");
  EXPECT_EQ(web::FormatSize(1024), "1.0 KB");
  EXPECT_EQ(web::FormatSize(1048575), "1024.0 KB");
  EXPECT_EQ(web::FormatSize(1048576), "1.00 MB");
  EXPECT_EQ(web::FormatSize(5ull << 32), "20480.00 MB");
  EXPECT_EQ(web::FormatTimeLeft(0), "0 sec");
  EXPECT_EQ(web::FormatTimeLeft(59), "59 sec");
  EXPECT_EQ(web::FormatTimeLeft(60), "1 min");
  EXPECT_EQ(web::FormatTimeLeft(125), "2 min 5 sec");
  // 1572864 bytes is exactly 1.50 MB, and 3355443 rounds to 3.20 MB. Without a time left or a
  // total, the time reads "unknown" and the "of ..." part is dropped.
  EXPECT_EQ(web::FormatProgress(125, 1572864, 3355443), "2 min 5 sec (1.50 MB of 3.20 MB copied)");
  EXPECT_EQ(web::FormatProgress(std::nullopt, 2048, std::nullopt), "unknown (2.0 KB copied)");
}

TEST(TransferText, AddressesSplitIntoHostPortAndObject) {
  // Host, port, secure flag and object are joined with "|" so that each case compares in a single
  // string.
  auto split = [](const std::string& address) {
    const platform::HttpTarget t = web::SplitAddress(address);
    return t.host + "|" + std::to_string(t.port) + "|" + (t.secure ? "s" : "") + "|" + t.object;
  };
  EXPECT_EQ(split("http://downloads.example/dir/file.zip"), "downloads.example|80||dir/file.zip");
  EXPECT_EQ(split("downloads.example/file.zip"), "downloads.example|80||file.zip");
  // Every "http://" goes, wherever it stands.
  EXPECT_EQ(split("http://a.example/http://b"), "a.example|80||b");
  // With no slash after the scheme, all that is left becomes the object, and the host stays empty.
  EXPECT_EQ(split("http://downloads.example"), "|80||downloads.example");
  EXPECT_EQ(split("https://secure.example/f?x=1"), "secure.example|443|s|f?x=1");
  EXPECT_EQ(split("http://a.example:8080/f"), "a.example|8080||f");
  EXPECT_EQ(split("https://a.example:8443/"), "a.example|8443|s|");
  // A port that is no port stays in the name, which nothing resolves.
  EXPECT_EQ(split("http://a.example:99999/f"), "a.example:99999|80||f");
  EXPECT_EQ(split("http://a.example:x/f"), "a.example:x|80||f");
  // The file name is what follows the last slash, so an address ending in a slash names no file.
  EXPECT_EQ(web::AddressFileName("http://a.example/dir/setup.zip"), "setup.zip");
  EXPECT_EQ(web::AddressFileName("http://a.example/dir/"), "");
}

}  // namespace
