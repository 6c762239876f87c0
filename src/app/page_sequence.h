// The wizard's page sequence: the ordered layout names of DIALOGLIST and the
// moves between them. The sequence decides which page comes next; its host
// (the main frame) creates and closes the page windows and runs what is
// bound to a page.
#pragma once

#include <array>
#include <string>

#include "app/run_context.h"

namespace app {

// The list has room for this many names; more are cut with a log line.
constexpr int kMaxPages = 20;
// Pages created outside the list carry this index and count.
constexpr int kOutsidePageIndex = -1;
constexpr int kOutsidePageCount = 50;
// Click codes pages pass for navigation.
constexpr int kClickNext = 1;
constexpr int kClickBack = 2;

class PageSequenceHost {
 public:
  virtual ~PageSequenceHost() = default;
  // Creates the page from the theme folder, makes it the current page and
  // shows it unless `shown` is false.
  virtual void OpenPage(const std::string& layoutName, int index, int count, bool shown) = 0;
  virtual void CloseCurrentPage() = 0;
  // The conditions bound to a page, when it is entered.
  virtual void RunPageConditions(const std::string& layoutName) = 0;
  // The file actions bound to a page, when it is entered.
  virtual void RunPageFileActions(const std::string& layoutName) = 0;
  virtual void RunFinishing() = 0;
};

class PageSequence {
 public:
  PageSequence(RunContext& run, PageSequenceHost& host)
      : run_(run), state_(run.state), host_(host) {}

  // DIALOGLIST "TOTAL1" names from "W0"; afterwards no page is current.
  void LoadPageSequence();
  void ShowNextPage();
  void ShowPreviousPage();
  // "complete.lcd", outside the list, as the page after the last.
  void ShowCompletePage();
  // The run goes straight to the completion page; only Finish is left.
  void AbortToComplete();
  // What is bound to the page at the current index ("start.lcd" before
  // the first page).
  void RunPageEntryActions();
  // A page's button: Finish, Back (or code 2), Next (or code 1); the rest
  // is the page's own business.
  void OnPageAction(int code, const std::string& action, const std::string& pageName);

  // Display name used by the script for a page, to its layout file.
  static std::string MapPageName(const std::string& displayName);

  int count() const { return count_; }
  // The name at a list position; empty outside the list.
  const std::string& PageAt(int index) const;
  // Whether the list holds this layout.
  bool Lists(const std::string& layoutName) const;

 private:
  RunContext& run_;
  SetupState& state_;
  PageSequenceHost& host_;
  std::array<std::string, kMaxPages> names_;
  int count_ = 0;
};

}  // namespace app
