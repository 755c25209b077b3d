#include "fuzz/TreeInputs.h"

#include <algorithm>
#include <string_view>

#include "fuzz/SearchModel.h"
#include "tavrix/menu/Catalogue.h"

namespace fuzz {
namespace {

constexpr std::size_t kLongest = 300;  // beyond the 255 of the search entry

std::vector<std::string_view> CatalogueCaptions() {
  std::vector<std::string_view> captions;
  for (const auto& entry : tavrix::AdminCatalogue()) captions.push_back(entry.caption);
  for (const auto& entry : tavrix::HelpCatalogue()) captions.push_back(entry.caption);
  return captions;
}

std::string_view AnyCatalogueCaption(FuzzedDataProvider& data) {
  static const std::vector<std::string_view> captions = CatalogueCaptions();
  return captions[data.ConsumeIntegralInRange<std::size_t>(0, captions.size() - 1)];
}

// One of the queue's captions, or of the catalogue's when the queue is empty
// or, now and then, all the same.
std::string_view SomeCaption(FuzzedDataProvider& data, const std::vector<std::string>& captions) {
  if (captions.empty() || data.ConsumeIntegralInRange(0, 3) == 3) return AnyCatalogueCaption(data);
  return captions[data.ConsumeIntegralInRange<std::size_t>(0, captions.size() - 1)];
}

// Letters in other cases, by a mask of bits, and blanks at the ends.
std::string Disguised(FuzzedDataProvider& data, std::string_view text) {
  std::string out(text);
  const auto mask = data.ConsumeIntegral<std::uint64_t>();
  for (std::size_t i = 0; i < out.size(); ++i) {
    if ((mask >> (i % 64)) & 1) out[i] = out[i] == UpperModel(out[i]) ? LowerModel(out[i]) : UpperModel(out[i]);
  }
  out.insert(0, data.ConsumeIntegralInRange<std::size_t>(0, 3) == 3 ? 1 : 0, ' ');
  out.append(data.ConsumeIntegralInRange<std::size_t>(0, 3), ' ');
  return out;
}

}  // namespace

std::string DrawCaption(FuzzedDataProvider& data) {
  // Bytes run out as zeros: the plain catalogue caption is the default.
  if (data.ConsumeIntegralInRange(0, 3) == 3) return data.ConsumeRandomLengthString(110);
  return Disguised(data, AnyCatalogueCaption(data));
}

std::string DrawSearchText(FuzzedDataProvider& data, const std::vector<std::string>& captions) {
  switch (data.ConsumeIntegralInRange(0, 4)) {
    case 4: return data.ConsumeRandomLengthString(kLongest);
    case 3: {
      // A piece of a caption, repeated at times past the entry's room.
      const std::string_view whole = SomeCaption(data, captions);
      const std::size_t start = data.ConsumeIntegralInRange<std::size_t>(0, whole.size());
      const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, whole.size() - start);
      std::string piece = Disguised(data, whole.substr(start, length));
      const std::size_t repeats = data.ConsumeIntegralInRange<std::size_t>(1, 4);
      std::string text;
      for (std::size_t i = 0; i < repeats && text.size() < kLongest; ++i) text += piece;
      return text;
    }
    default: return Disguised(data, SomeCaption(data, captions));
  }
}

}  // namespace fuzz
