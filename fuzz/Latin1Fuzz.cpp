// UTF-8 to Latin-1 and back. The input is taken twice: as UTF-8 from outside,
// converted with a random room and compared with the plain model of decoding,
// and as Latin-1 from inside, which must survive the trip out and in again.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/Utf8Model.h"
#include "runtime/text/Latin1.h"

namespace {

constexpr std::size_t kNoLimit = std::string_view::npos;

// What Utf8ToLatin1 must give, from the model's units.
runtime::Latin1Result Expected(const std::vector<fuzz::Utf8Unit>& units, std::size_t max_bytes) {
  runtime::Latin1Result expected;
  for (const fuzz::Utf8Unit& unit : units) {
    if (expected.text.size() >= max_bytes) {
      ++expected.cut;
    } else if (unit.well_formed && unit.code_point <= 0xFF) {
      expected.text.push_back(static_cast<char>(unit.code_point));
    } else {
      expected.text.push_back(runtime::kReplacementChar);
      ++expected.replaced;
    }
  }
  return expected;
}

void CheckFromOutside(std::string_view utf8, std::size_t max_bytes) {
  const std::vector<fuzz::Utf8Unit> units = fuzz::DecodeUtf8Model(utf8);
  const runtime::Latin1Result got = runtime::Utf8ToLatin1(utf8, max_bytes);
  const runtime::Latin1Result expected = Expected(units, max_bytes);
  FUZZ_CHECK(got.text.size() <= max_bytes);
  FUZZ_CHECK(got.text.size() + got.cut == units.size());
  FUZZ_CHECK(got.replaced <= got.text.size());
  FUZZ_CHECK(got.text == expected.text);
  FUZZ_CHECK(got.replaced == expected.replaced);
  FUZZ_CHECK(got.cut == expected.cut);

  std::u32string code_points;
  for (const fuzz::Utf8Unit& unit : units) {
    if (unit.well_formed) code_points.push_back(unit.code_point);
  }
  const bool all_latin1 = std::all_of(code_points.begin(), code_points.end(), [](char32_t c) { return c <= 0xFF; });
  FUZZ_CHECK(runtime::IsLatin1Representable(code_points) == all_latin1);

  // Nothing replaced and nothing cut: the text goes out as it came in.
  if (got.replaced == 0 && got.cut == 0) FUZZ_CHECK(runtime::Latin1ToUtf8(got.text) == utf8);
}

void CheckFromInside(std::string_view latin1, std::size_t max_bytes) {
  const std::string utf8 = runtime::Latin1ToUtf8(latin1);
  const auto high = static_cast<std::size_t>(
      std::count_if(latin1.begin(), latin1.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  FUZZ_CHECK(utf8.size() == latin1.size() + high);

  // Well-formed, one character a byte, each byte's own character.
  const std::vector<fuzz::Utf8Unit> units = fuzz::DecodeUtf8Model(utf8);
  FUZZ_CHECK(units.size() == latin1.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    FUZZ_CHECK(units[i].well_formed);
    FUZZ_CHECK(units[i].code_point == static_cast<unsigned char>(latin1[i]));
  }

  const runtime::Latin1Result back = runtime::Utf8ToLatin1(utf8);
  FUZZ_CHECK(back.text == latin1);
  FUZZ_CHECK(back.replaced == 0);
  FUZZ_CHECK(back.cut == 0);

  // With less room the trip keeps a prefix and counts the rest as cut.
  const runtime::Latin1Result cut = runtime::Utf8ToLatin1(utf8, max_bytes);
  const std::size_t kept = std::min(max_bytes, latin1.size());
  FUZZ_CHECK(cut.text == latin1.substr(0, kept));
  FUZZ_CHECK(cut.replaced == 0);
  FUZZ_CHECK(cut.cut == latin1.size() - kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  // The room is read from the end of the input, the text is the rest.
  const std::size_t max_bytes = data.ConsumeBool() ? kNoLimit : data.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string text = data.ConsumeRemainingBytesAsString();

  CheckFromOutside(text, max_bytes);
  CheckFromInside(text, max_bytes);
  // Whatever came in, what it became goes out and in again unchanged.
  CheckFromInside(runtime::Utf8ToLatin1(text, max_bytes).text, max_bytes);
  return 0;
}
