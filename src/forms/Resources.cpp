#include "forms/Resources.h"

#include <string>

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

}  // namespace

std::shared_ptr<const forms::Bitmap> LoadPicture(std::string_view name) {
  auto picture = std::make_shared<forms::Bitmap>(forms::DecodePicture(Find(name)));
  const std::span<const unsigned char> doubleBytes = Find(DoubleSizeName(name));
  if (!picture->Empty() && !doubleBytes.empty()) {
    picture->SetDoubleSize([doubleBytes] { return forms::DecodePicture(doubleBytes); });
  }
  return picture;
}

}  // namespace resources
