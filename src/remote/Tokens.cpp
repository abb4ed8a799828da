#include "remote/Tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace remote {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kTokenBytes = 16;
constexpr std::size_t kTokenCharacters = 22;

}  // namespace

std::string NewToken() {
  // The operating system's generator (getrandom or /dev/urandom; RtlGenRandom on Windows).
  std::random_device source;
  std::array<std::uint8_t, kTokenBytes + 2> bytes{};  // two more: whole groups of three
  for (std::size_t i = 0; i < kTokenBytes; i += 4) {
    const std::uint32_t word = source();
    for (std::size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  std::string token;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) token += kAlphabet[(group >> shift) & 63];
  }
  // 22 characters hold the 128 bits (the last one only two of them); the rest are the zeros.
  token.resize(kTokenCharacters);
  return token;
}

bool IsUsableToken(std::string_view token) {
  return token.size() >= kTokenCharacters && std::all_of(token.begin(), token.end(), [](char c) {
           return kAlphabet.find(c) != std::string_view::npos;
         });
}

bool SameToken(std::string_view given, std::string_view expected) {
  // Every byte of the longer one is looked at, whatever the outcome.
  const std::size_t length = std::max(given.size(), expected.size());
  unsigned difference = given.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < length; ++i) {
    const auto a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
    const auto b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0u;
    difference |= a ^ b;
  }
  // An empty expected token (none stored) never matches.
  return difference == 0 && !expected.empty();
}

}  // namespace remote
