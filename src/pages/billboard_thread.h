// CBillBoardTH: the user-interface thread of the billboard show. It makes
// the CBillboard on the thread, so the popup and its timer belong there and
// the pictures keep changing while the wizard's thread is busy; the show's
// end ends the thread. Stop (and the destructor) end a show still running:
// the thread's loop quits, the window is destroyed on the thread and the
// thread is waited for.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pages/billboard.h"
#include "platform/platform.h"

namespace pages {

class CBillBoardTH : public platform::UiThreadWork {
 public:
  CBillBoardTH(platform::Platform& platform, BillboardSettings settings,
               std::function<void(const std::string&)> log);
  ~CBillBoardTH() override;
  CBillBoardTH(const CBillBoardTH&) = delete;
  CBillBoardTH& operator=(const CBillBoardTH&) = delete;

  // Starts the thread; the show begins on it at once.
  void Start();
  void Stop();
  // Whether the thread's work is over: the show ended or was stopped.
  bool ended() const { return thread_ && thread_->Ended(); }
  // The show, once the thread has made it; null before. It stays readable
  // after its window has gone, until this object goes.
  const CBillboard* show() const { return show_.load(); }

  void Begin(platform::Ui& ui) override;
  void End() override;

 private:
  platform::Platform& platform_;
  BillboardSettings settings_;
  std::function<void(const std::string&)> log_;
  // The services as the thread sees them: its own Ui, the rest shared.
  std::optional<platform::Platform> threadPlatform_;
  std::unique_ptr<CBillboard> owned_;
  std::atomic<const CBillboard*> show_ = nullptr;
  std::unique_ptr<platform::UiThread> thread_;
};

}  // namespace pages
