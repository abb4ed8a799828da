// A fresh program on the headless backend for each test: its own settings folder, a 1920 x 1080
// screen at 15 twips per pixel, no forms loaded and no timer in use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"
#include "settings/Gbk.h"
#include "timer/TimerWindow.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("speaker-timer-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    sim_.SetAppFolder(folder_);
    sim_.SetPrevInstance(false);
    sim_.ClearMessageBoxes();
    sim_.ClearEventLog();
    sim_.SetScreen(forms::ScreenMetrics{1920, 1080, 15, 15});
    forms::SetPlatform(&sim_);
    program_.emplace();
  }

  void TearDown() override {
    program_.reset();
    forms::SetPlatform(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path SettingsPath() const { return folder_ / "SysSet.ini"; }

  // Raw bytes of the settings file ("" when missing).
  std::string SettingsBytes() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Writes `text` (UTF-8 here) as the settings file, in code page 936 as the program keeps it.
  void WriteSettings(const std::string& text) const {
    std::ofstream(SettingsPath(), std::ios::binary) << settings::Utf8ToGbk(text).value();
  }

  // Runs the start-up routine as the backend does.
  void StartProgram() {
    forms::Dispatch([this] { program_->Main(); });
  }

  // How many times the time-up reminder has risen.
  int Reminders() const {
    int count = 0;
    for (const std::string& line : sim_.EventLog()) {
      if (line.find(timer::kTimeUpMessage) != std::string::npos) ++count;
    }
    return count;
  }

  sim::SimPlatform sim_;
  std::filesystem::path folder_;
  // The program under test, fresh for each test.
  std::optional<app::Program> program_;
};
