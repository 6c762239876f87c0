/*
 * Drives one FDICopy over a test's MemoryFiles and turns each notification into a record. Notify
 * appends an event string, builds a Member at copy-file, fills in its data and stamp at
 * close-file, and answers from the scripted Answers. RunCopy creates the reader and passes a Run
 * as the notification context. It then counts the handles still open, destroys the reader and
 * checks that all memory came back.
 */
#include "extraction.h"

#include <gtest/gtest.h>

namespace archive_test {
namespace {

struct Run {
  MemoryFiles* files;
  const Answers* answers;
  Extraction* result;
  // Only the first enumerate answer may be rewritten; later ones pass through.
  bool first_enumerate = true;
};

intptr_t Notify(archive::FdiNotificationType type, archive::FdiNotification* n) {
  Run& run = *static_cast<Run*>(n->pv);
  Extraction& r = *run.result;
  const Answers& a = *run.answers;
  switch (type) {
    case archive::kFdintCabinetInfo:
      r.events.push_back(std::string("info:") + n->psz1);
      return 0;
    case archive::kFdintEnumerate:
      r.events.push_back("enum:" + std::to_string(n->iFolder));
      // A negative enumerate_count leaves iFolder as the reader set it.
      if (run.first_enumerate && a.enumerate_count >= 0)
        n->iFolder = static_cast<uint16_t>(a.enumerate_count);
      run.first_enumerate = false;
      return 0;
    case archive::kFdintPartialFile:
      r.events.push_back(std::string("partial:") + n->psz1);
      return 0;
    case archive::kFdintCopyFile: {
      r.events.push_back(std::string("copy:") + n->psz1);
      std::string answer = a.copy ? a.copy(n->psz1) : "copy";
      // Returning 0 tells the reader to skip the member and -1 to abort the copy; any other value
      // is the handle it writes to.
      if (answer == "skip") return 0;
      if (answer == "abort") return -1;
      intptr_t h = run.files->NewMemberHandle();
      r.members.push_back(Member{n->psz1, {}, n->date, n->time, n->attribs, false});
      return h;
    }
    case archive::kFdintCloseFileInfo: {
      r.events.push_back(std::string("close:") + n->psz1);
      // Takes the last member, so this relies on each close following its own copy with no other
      // copy in between.
      Member& m = r.members.back();
      m.data = run.files->written[n->hf];
      m.date = n->date;
      m.time = n->time;
      m.attributes = n->attribs;
      // A cb of 1 at close carries the run-after-extraction flag.
      m.execute = n->cb == 1;
      return a.close_answer;
    }
    case archive::kFdintNextCabinet:
      r.events.push_back(std::string("next:") + n->psz1);
      r.next_cabinet_errors.push_back(n->fdie);
      if (a.next_cabinet) return a.next_cabinet(n);
      // With no scripted answer, any nonzero fdie aborts and a request without an error goes on.
      return n->fdie != 0 ? -1 : 0;
  }
  return 0;
}

}  // namespace

Extraction RunCopy(MemoryFiles& files, const std::string& cabinet, const std::string& folder,
                   const Answers& answers) {
  Extraction result;
  archive::FdiContext* fdi = archive::FDICreate(files, archive::kFdiCpu80386, &result.error);
  EXPECT_NE(fdi, nullptr);
  if (fdi == nullptr) return result;
  Run run{&files, &answers, &result};
  result.ok = archive::FDICopy(fdi, cabinet.c_str(), folder.c_str(), 0, Notify, nullptr, &run);
  // Counted before FDIDestroy, so it shows the handles the copy itself left open.
  result.open_handles_after = static_cast<int>(files.open.size());
  EXPECT_TRUE(archive::FDIDestroy(fdi));
  EXPECT_EQ(files.allocated, 0) << "memory left allocated by the reader";
  return result;
}

void LoadCabinet(MemoryFiles& files, const std::string& name) {
  Bytes data = ReadFileBytes(std::string(QN_TEST_DATA) + "/cabinets/" + name);
  // An ASSERT in a void function returns early, so a missing or empty file fails the test and is
  // not stored.
  ASSERT_FALSE(data.empty()) << name;
  files.files[name] = data;
}

}  // namespace archive_test
