#include "platform/window/psf_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/code_pages/cp437.h"

namespace travo {
namespace {

constexpr std::size_t kGlyphBytes = 16;

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

Glyph GlyphAt(std::string_view bytes, std::size_t at) {
  Glyph glyph{};
  for (std::size_t row = 0; row < kGlyphBytes; ++row) {
    glyph[row] = static_cast<std::uint8_t>(bytes[at + row]);
  }
  return glyph;
}

// A character already given to an earlier glyph keeps that one.
void Give(UnicodeGlyphs& glyphs, char32_t character, const Glyph& glyph) { glyphs.emplace(character, glyph); }

std::optional<UnicodeGlyphs> ParsePsf1(std::string_view bytes, std::string& problem) {
  constexpr std::size_t kHeader = 4;
  const auto mode = static_cast<unsigned char>(bytes[2]);
  const auto charSize = static_cast<unsigned char>(bytes[3]);
  if (charSize != kGlyphBytes) {
    problem = "not an 8x16 font";
    return std::nullopt;
  }
  if ((mode & 0x02) == 0) {
    problem = "the font has no Unicode table";
    return std::nullopt;
  }
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  std::size_t at = kHeader + count * kGlyphBytes;
  if (bytes.size() < at) {
    problem = "the font file is cut short";
    return std::nullopt;
  }
  UnicodeGlyphs glyphs;
  // Each glyph: 16-bit characters up to 0xFFFF; after 0xFFFE come sequences,
  // which a single cell cannot use.
  for (std::size_t glyph = 0; glyph < count && at + 1 < bytes.size(); ++glyph) {
    const Glyph shape = GlyphAt(bytes, kHeader + glyph * kGlyphBytes);
    bool inSequences = false;
    while (at + 1 < bytes.size()) {
      const auto value = static_cast<char32_t>(static_cast<unsigned char>(bytes[at]) |
                                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequences = true;
      if (!inSequences) Give(glyphs, value, shape);
    }
  }
  return glyphs;
}

std::optional<UnicodeGlyphs> ParsePsf2(std::string_view bytes, std::string& problem) {
  constexpr std::size_t kHeader = 32;
  if (bytes.size() < kHeader) {
    problem = "the font file is cut short";
    return std::nullopt;
  }
  const std::size_t headerSize = Little32(bytes, 8);
  const std::uint32_t flags = Little32(bytes, 12);
  const std::size_t count = Little32(bytes, 16);
  const std::size_t charSize = Little32(bytes, 20);
  const std::uint32_t height = Little32(bytes, 24);
  const std::uint32_t width = Little32(bytes, 28);
  if (width != 8 || height != 16 || charSize != kGlyphBytes) {
    problem = "not an 8x16 font";
    return std::nullopt;
  }
  if ((flags & 0x01) == 0) {
    problem = "the font has no Unicode table";
    return std::nullopt;
  }
  if (headerSize < kHeader || count > bytes.size() ||
      bytes.size() - std::min(bytes.size(), headerSize) < count * kGlyphBytes) {
    problem = "the font file is cut short";
    return std::nullopt;
  }
  std::size_t at = headerSize + count * kGlyphBytes;
  UnicodeGlyphs glyphs;
  // Each glyph: UTF-8 characters up to 0xFF; after 0xFE come sequences.
  for (std::size_t glyph = 0; glyph < count && at < bytes.size(); ++glyph) {
    const Glyph shape = GlyphAt(bytes, headerSize + glyph * kGlyphBytes);
    bool inSequences = false;
    while (at < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == 0xFF) {
        ++at;
        break;
      }
      if (byte == 0xFE) {
        inSequences = true;
        ++at;
        continue;
      }
      const Utf8Step step = DecodeUtf8(bytes.substr(at));
      if (step.kind == Utf8Step::Kind::kCharacter && !inSequences) Give(glyphs, step.codePoint, shape);
      at += std::max<std::size_t>(step.length, 1);
    }
  }
  return glyphs;
}

}  // namespace

std::optional<UnicodeGlyphs> ParsePsfFont(std::string_view bytes, std::string& problem) {
  if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0x36 &&
      static_cast<unsigned char>(bytes[1]) == 0x04) {
    return ParsePsf1(bytes, problem);
  }
  if (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\x72\xb5\x4a\x86", 4)) {
    return ParsePsf2(bytes, problem);
  }
  problem = "not a PSF console font";
  return std::nullopt;
}

}  // namespace travo
