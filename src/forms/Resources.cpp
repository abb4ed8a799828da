/*
 * Loads embedded pictures, possibly from a decode started earlier on another thread. DecodeAhead
 * puts an asynchronous decode into a name-keyed map guarded by a mutex. LoadPicture removes that
 * entry and waits on it, or else decodes at once. It then attaches a deferred double-size decode
 * when an "@2x" file is embedded.
 */
#include "forms/Resources.h"

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

namespace resources {
namespace {

// "name.png" -> "name@2x.png".
std::string DoubleSizeName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t stem = dot == std::string_view::npos ? name.size() : dot;
  std::string doubled(name.substr(0, stem));
  doubled += "@2x";
  doubled += name.substr(stem);
  return doubled;
}

std::mutex gAheadMutex;
// std::less<> lets lookups take a string_view without building a std::string.
std::map<std::string, std::future<forms::Bitmap>, std::less<>> gDecodedAhead;

// The decoding DecodeAhead started for this name, if any, handed over once.
std::future<forms::Bitmap> TakeDecodedAhead(std::string_view name) {
  const std::lock_guard lock(gAheadMutex);
  const auto found = gDecodedAhead.find(name);
  if (found == gDecodedAhead.end()) return {};
  // Erasing under the lock hands each started decode to one caller only.
  std::future<forms::Bitmap> decoding = std::move(found->second);
  gDecodedAhead.erase(found);
  return decoding;
}

}  // namespace

std::shared_ptr<const forms::Bitmap> LoadPicture(std::string_view name) {
  std::future<forms::Bitmap> ahead = TakeDecodedAhead(name);
  // get() blocks until the background decode ends, outside the lock.
  auto picture = std::make_shared<forms::Bitmap>(ahead.valid() ? ahead.get()
                                                               : forms::DecodePicture(Find(name)));
  const std::span<const unsigned char> doubleBytes = Find(DoubleSizeName(name));
  if (!picture->Empty() && !doubleBytes.empty()) {
    picture->SetDoubleSize([doubleBytes] { return forms::DecodePicture(doubleBytes); });
  }
  return picture;
}

void DecodeAhead(std::string_view name) {
  const std::span<const unsigned char> bytes = Find(name);
  // Absent names start no thread.
  if (bytes.empty()) return;
  const std::lock_guard lock(gAheadMutex);
  // A decode already pending for this name is kept.
  if (gDecodedAhead.contains(name)) return;
  try {
    gDecodedAhead.emplace(std::string(name), std::async(std::launch::async, [bytes] {
                            return forms::DecodePicture(bytes);
                          }));
  } catch (const std::system_error&) {
    // No thread to be had: LoadPicture decodes it when it is wanted.
  }
}

}  // namespace resources
