#include "support/screen_case_colours.h"

#include <array>
#include <vector>

namespace travo::testing {
namespace {

constexpr int kSlots = 21;
constexpr std::array<std::string_view, 7> kRoles = {"box",      "info",   "data",   "title",
                                                    "question", "shadow", "warning"};
constexpr std::array<std::string_view, 3> kScreenWide = {"screenAttr", "menuItem", "menuSelect"};

// Not an attribute but the border's colour number; nothing in the cells shows it.
constexpr int kBackgroundColour = 5;

struct Named {
  std::string name;
  int attr;
};

// Counted down from 255: the blinking half first, so that the screen-wide
// colours and the slots the screens use most stay clear of the colour
// editor's chart (attributes 0 to 127), and 0 and 7 (a cell nothing wrote)
// are never reached.
std::vector<Named> Scheme() {
  std::vector<Named> scheme;
  int attr = 255;
  for (std::string_view name : kScreenWide) scheme.push_back({std::string(name), attr--});
  for (int slot = 0; slot < kSlots; ++slot) {
    for (std::string_view role : kRoles)
      scheme.push_back({std::to_string(slot) + "." + std::string(role), attr--});
  }
  return scheme;
}

}  // namespace

std::string DistinctColourFileText() {
  const std::vector<Named> scheme = Scheme();
  std::string text = std::to_string(kBackgroundColour);
  std::size_t next = 0;
  for (; next < kScreenWide.size(); ++next) text += "," + std::to_string(scheme[next].attr);
  text += "\r\n";
  for (int slot = 0; slot < kSlots; ++slot) {
    for (std::size_t role = 0; role < kRoles.size(); ++role, ++next) {
      text += (role == 0 ? "" : ",") + std::to_string(scheme[next].attr);
    }
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> DistinctColourName(int attr) {
  for (const Named& entry : Scheme()) {
    if (entry.attr == attr) return entry.name;
  }
  return std::nullopt;
}

std::optional<int> DistinctColourAttr(std::string_view name) {
  for (const Named& entry : Scheme()) {
    if (entry.name == name) return entry.attr;
  }
  return std::nullopt;
}

}  // namespace travo::testing
