#include "app/RemoteLinks.h"

#include <charconv>
#include <cstdio>

#include "app/Program.h"
#include "forms/FilePath.h"
#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "remote/Server.h"
#include "remote/Tokens.h"
#include "settings/Options.h"
#include "settings/ProgramSettings.h"
#include "settings/SystemFiles.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TalkLength.h"
#include "timer/Timers.h"
#include "tray/OptionsWindow.h"
#include "tray/TrayMenu.h"
#include "tray/TrayWindows.h"

namespace app {
namespace {

// "#RRGGBB" for a colour kept as 0x00BBGGRR.
std::string HtmlColour(forms::OleColor colour) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "#";
  for (const int shift : {0, 8, 16}) {
    const unsigned byte = (colour >> shift) & 0xFF;
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

// The seconds the digits show: "04:59" is 299, "1:02:03" is 3723, "-00:12" is 12.
int ShownSeconds(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  int seconds = 0;
  int part = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      part = part * 10 + (c - '0');
    } else if (c == ':') {
      seconds = (seconds + part) * 60;
      part = 0;
    }
  }
  return seconds + part;
}

// A whole number of minutes from -999 to 999 other than 0 ("1", "+1", "-1"); nullopt otherwise.
std::optional<int> MinutesText(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  int minutes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  if (error != std::errc() || end != text.data() + text.size() || minutes == 0 || minutes < -999 ||
      minutes > 999) {
    return std::nullopt;
  }
  return minutes;
}

}  // namespace

RemoteLinks::RemoteLinks(Program& program) : program_(program) {}

RemoteLinks::~RemoteLinks() = default;

void RemoteLinks::Stop() {
  server_.reset();
}

int RemoteLinks::Port() const {
  return server_ ? server_->Port() : 0;
}

void RemoteLinks::StoreToken(std::string_view key, const std::string& token) {
  settings::WriteIni(program_.Told(), settings::kSettingsSection, key, token,
                     settings::kSettingsFile);
  settings::RestrictToOwner(forms::JoinPath(settings::SettingsFolder(), settings::kSettingsFile));
}

remote::LinkTokens RemoteLinks::StoredTokens() {
  const auto tokenAt = [&](std::string_view key) {
    std::string token = settings::ReadIni(program_.Told(), settings::kSettingsSection, key,
                                          settings::kSettingsFile);
    if (!remote::IsUsableToken(token)) {
      token = remote::NewToken();
      StoreToken(key, token);
    }
    return token;
  };
  remote::LinkTokens tokens;
  tokens.view = tokenAt(settings::kKeyRemoteViewToken);
  tokens.control = tokenAt(settings::kKeyRemoteControlToken);
  return tokens;
}

tray::ShownLinks RemoteLinks::DialogLinks() {
  tray::ShownLinks links;
  if (!server_) {
    links.text = forms::Tr(kLinksOff);
    return links;
  }
  const remote::LinkTokens tokens = StoredTokens();
  const std::string site =
      "http://" + remote::OutwardAddress() + ":" + std::to_string(server_->Port());
  links.view = site + "/v/" + tokens.view;
  links.control = site + "/c/" + tokens.control;
  links.text = forms::Tr("查看:") + links.view + "\r\n" + forms::Tr("控制:") + links.control;
  return links;
}

void RemoteLinks::Renew() {
  remote::LinkTokens tokens{remote::NewToken(), remote::NewToken()};
  StoreToken(settings::kKeyRemoteViewToken, tokens.view);
  StoreToken(settings::kKeyRemoteControlToken, tokens.control);
  if (server_) server_->SetTokens(std::move(tokens));
}

void RemoteLinks::Start() {
  const settings::Options options = settings::ReadOptions(program_.Told());
  if (!options.remote || server_) return;
  // Commands arrive on the server's thread and are carried out on the UI thread.
  auto server =
      std::make_unique<remote::Server>([this](remote::Command command, std::string argument,
                                              std::function<void(remote::Response)> done) {
        forms::RunOnUiThread([this, command, argument = std::move(argument),
                              done = std::move(done)] { done(Carry(command, argument)); });
      });
  server->SetTokens(StoredTokens());
  server->Publish(StateDocument());
  const std::string error = server->Start(static_cast<std::uint16_t>(options.remotePort));
  if (!error.empty()) {
    forms::app::PrintError("Phone links: cannot listen on port " +
                           std::to_string(options.remotePort) + ": " + error);
    return;
  }
  forms::app::PrintError("Phone links: listening on port " + std::to_string(server->Port()) +
                         " of every address of this computer");
  server_ = std::move(server);
}

void RemoteLinks::Publish() {
  if (server_) server_->Publish(StateDocument());
}

std::string RemoteLinks::StateDocument() const {
  timer::Timers& timers = program_.Timers();
  const timer::TimerWindow* window = timers.RunningTimer();
  const timer::CountdownWindow* countdown =
      window != nullptr && timers.Mode() == timer::TimerMode::Countdown ? timers.CountdownIfLoaded()
                                                                        : nullptr;
  const std::string text = window != nullptr ? window->digits.Caption() : "";
  const int shown = ShownSeconds(text);
  const bool overtime = countdown != nullptr && countdown->OvertimeSeconds.has_value();
  const std::string end = countdown != nullptr ? countdown->EndClock() : "";
  std::string message;
  if (const popup::ReminderPopup* popup = program_.Reminder().PopupIfLoaded();
      popup != nullptr && popup->Visible()) {
    message = popup->message.Caption();
  }
  std::string level = "normal";
  if (overtime) {
    level = "overtime";
  } else if (countdown != nullptr) {
    level = countdown->WarningLevel();
  }
  const char* mode = window == nullptr ? "none" : countdown != nullptr ? "countdown" : "count-up";
  std::string json = "{\"mode\":\"" + std::string(mode) + "\"";
  json += ",\"text\":" + remote::JsonString(text);
  json += ",\"remaining\":" + std::to_string(countdown != nullptr && !overtime ? shown : 0);
  json += ",\"elapsed\":" + std::to_string(window != nullptr && countdown == nullptr ? shown : 0);
  json += ",\"overtimeSeconds\":" + std::to_string(overtime ? shown : 0);
  json += std::string(",\"paused\":") + (window != nullptr && window->Paused() ? "true" : "false");
  json += std::string(",\"hidden\":") +
          (window != nullptr && !window->digits.Visible() ? "true" : "false");
  json += std::string(",\"overtime\":") + (overtime ? "true" : "false");
  json += ",\"end\":" + (end.empty() ? std::string("null") : remote::JsonString(end));
  json += ",\"level\":\"" + level + "\"";
  json += ",\"colour\":\"" +
          HtmlColour(window != nullptr ? window->digits.ForeColor() : forms::kWhite) + "\"";
  json += ",\"message\":" + remote::JsonString(message) + "}";
  return json;
}

void RemoteLinks::StopRunning() {
  timer::Timers& timers = program_.Timers();
  if (timers.RunningTimer() == nullptr) return;
  timers.EndWindowInUse();
}

remote::Response RemoteLinks::Carry(remote::Command command, const std::string& argument) {
  timer::Timers& timers = program_.Timers();
  setup::SetupWindow& setupWindow = program_.Setup();
  timer::TimerWindow* running = timers.RunningTimer();
  const bool needsTimer = command != remote::Command::Start &&
                          command != remote::Command::CountUp && command != remote::Command::Stop;
  if (needsTimer && running == nullptr) return remote::ErrorResponse(409, "no timer is running");
  switch (command) {
    case remote::Command::Start: {
      const std::string length = argument.empty() ? setupWindow.lengthEntry.Text() : argument;
      if (!timer::ReadTalkLength(length))
        return remote::ErrorResponse(400, forms::Tr(setup::kBadLengthMessage));
      StopRunning();
      setupWindow.lengthEntry.SetText(length);
      setupWindow.OnCountdownClicked();
      break;
    }
    case remote::Command::CountUp:
      StopRunning();
      setupWindow.OnCountUpClicked();
      break;
    case remote::Command::Pause:
    case remote::Command::Resume:
      running->SetPaused(command == remote::Command::Pause);
      break;
    case remote::Command::Add: {
      const std::optional<int> minutes = argument.empty() ? 1 : MinutesText(argument);
      if (!minutes)
        return remote::ErrorResponse(400, "minutes: a whole number from -999 to 999, not 0");
      running->AdjustBy(*minutes * 60);
      break;
    }
    case remote::Command::Hide:
    case remote::Command::Show:
      running->digits.SetVisible(command == remote::Command::Show);
      break;
    case remote::Command::Stop:
      if (running != nullptr) {
        StopRunning();
        setupWindow.Show();
      }
      break;
  }
  // The tray menu's items follow what changed here.
  program_.Tray().Menu().ShowTimerState();
  Publish();
  return remote::JsonResponse(200, StateDocument());
}

}  // namespace app
