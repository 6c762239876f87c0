// Files written behind the reader on a thread of their own: the data waiting
// is bounded, steps keep their order, and the first failure stops the rest.
#include "archive/write_behind.h"

#include <atomic>
#include <condition_variable>
#include <thread>

#include "compress_fixture.h"

using namespace compress_test;

namespace {

// Creation waits until the test opens the gate, so the writer falls behind.
class GatedFiles : public SpyFiles {
 public:
  using SpyFiles::SpyFiles;
  std::FILE* CreateForWriting(const std::string& path, bool ownFolder) override {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
    lock.unlock();
    return SpyFiles::CreateForWriting(path, ownFolder);
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class WriteBehindTest : public CompressTest {};

TEST_F(WriteBehindTest, AWriterThatFallsBehindHoldsBackTheCallerAndKeepsTheOrder) {
  GatedFiles gated(P().files);
  constexpr size_t kChunk = 64 * 1024;
  constexpr size_t kAllowance = 4 * kChunk;
  constexpr int kChunks = 20;
  const std::string path = runFolder_ + "F1_big.bin";
  const std::string expected = Noise(kChunk * kChunks, 9);
  std::atomic<int> handedOver{0};
  {
    archive::WriteBehind behind(gated, kAllowance);
    std::thread caller([&] {
      ASSERT_TRUE(behind.Create(1, path));
      for (int i = 0; i < kChunks; ++i) {
        ASSERT_TRUE(behind.Write(1, expected.data() + i * kChunk, kChunk));
        ++handedOver;
      }
      ASSERT_TRUE(behind.Finish(1, std::nullopt, platform::kAttrNormal));
    });
    // The writer is stuck on the creation: the caller gets no further than
    // the allowance.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(handedOver.load(), static_cast<int>(kAllowance / kChunk));
    gated.Open();
    caller.join();
    EXPECT_TRUE(behind.Drain());
    EXPECT_EQ(behind.FilesCreated(), 1);
    EXPECT_EQ(behind.Problem(), "");
  }
  EXPECT_EQ(Read(path), expected);
}

TEST_F(WriteBehindTest, TheFirstFailureStopsEveryLaterStepAndIsNamed) {
  WriteHost(Host(runFolder_ + "F2_b.txt"), "old");
  ASSERT_TRUE(Files().SetAttributes(runFolder_ + "F2_b.txt", platform::kAttrReadOnly));
  archive::WriteBehind behind(Files());
  ASSERT_TRUE(behind.Create(1, runFolder_ + "F1_a.txt"));
  ASSERT_TRUE(behind.Write(1, "a", 1));
  ASSERT_TRUE(behind.Finish(1, std::nullopt, platform::kAttrNormal));
  // Refused by the system: learnt only on the writer's thread.
  behind.Create(2, runFolder_ + "F2_b.txt");
  behind.Write(2, "new", 3);
  behind.Finish(2, std::nullopt, platform::kAttrNormal);
  behind.Create(3, runFolder_ + "F3_c.txt");
  behind.Write(3, "c", 1);
  behind.Abandon(3);
  EXPECT_FALSE(behind.Drain());
  EXPECT_FALSE(behind.Create(4, runFolder_ + "F4_d.txt"));
  EXPECT_FALSE(behind.Write(3, "more", 4));
  EXPECT_TRUE(behind.Failed());
  EXPECT_EQ(behind.Problem(), "cannot create " + runFolder_ + "F2_b.txt");
  EXPECT_EQ(behind.FilesCreated(), 1);
  EXPECT_EQ(Read(runFolder_ + "F1_a.txt"), "a");
  EXPECT_EQ(Read(runFolder_ + "F2_b.txt"), "old");
  EXPECT_FALSE(Files().Exists(runFolder_ + "F3_c.txt"));
  EXPECT_FALSE(Files().Exists(runFolder_ + "F4_d.txt"));
}

}  // namespace
