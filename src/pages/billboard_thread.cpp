#include "pages/billboard_thread.h"

namespace pages {

CBillBoardTH::CBillBoardTH(platform::Platform& platform, BillboardSettings settings,
                           std::function<void(const std::string&)> log)
    : platform_(platform), settings_(std::move(settings)), log_(std::move(log)) {}

CBillBoardTH::~CBillBoardTH() {
  Stop();
}

void CBillBoardTH::Start() {
  if (thread_) return;  // the show runs once
  thread_ = platform_.ui.StartUiThread(*this);
}

void CBillBoardTH::Stop() {
  if (!thread_ || thread_->Ended()) return;
  thread_->Stop();
  // A show cut short says where, so a log shows it ended with the run.
  const CBillboard* cut = show();
  if (log_ && cut) log_("billboard stopped at picture " + std::to_string(cut->current()));
}

void CBillBoardTH::Begin(platform::Ui& ui) {
  const platform::Platform& p = platform_;
  threadPlatform_.emplace(platform::Platform{p.files, p.profile, p.registry, p.system, p.process,
                                             p.events, ui, p.shell, p.services, p.widgets,
                                             p.backdrop, p.http});
  owned_ = std::make_unique<CBillboard>(*threadPlatform_, settings_, log_);
  owned_->Start();
  show_ = owned_.get();
}

void CBillBoardTH::End() {
  // The window belongs to this thread: it goes here, before the thread.
  if (owned_) owned_->Close();
}

}  // namespace pages
