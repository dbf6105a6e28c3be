// Test support: a launch job on an archive written for the test, working in a folder of its
// own, with every message box recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "ArchiveBytes.h"
#include "LaunchJob.h"
#include "support/MessageRecorder.h"

class LaunchJobFixture : public ::testing::Test {
 protected:
  // A job on an archive of these items, working in scratch_/work.
  LaunchJob& Job(const std::vector<archive_test::Item>& items) {
    // The job before holds its archive open, and Windows lets nobody write a file so held.
    job_.reset();
    job_.reset(new LaunchJob(scratch_.Write("launcher.bin", archive_test::Launcher(items))));
    std::filesystem::create_directories(scratch_ / "work");
    job_->SetWorkingFolder(scratch_ / "work");
    return *job_;
  }

  archive_test::Scratch scratch_;
  BoxRecorder boxes_;
  std::unique_ptr<LaunchJob> job_;
};
