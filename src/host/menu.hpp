// The console choice menu and the number helpers that go with it.
#pragma once
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/helpers.hpp"
#include "scenes/scene_math.hpp"

namespace host {

// Which item the answer line picks: the whole number n it holds when
// 1 <= n <= count, else 1.
int64_t menuChoice(const std::string& answer, size_t count);

// Prints "<k>: <label>" for every item (labels fetched first). No items: the user
// error "no <what>s found". One item: taken without asking. Otherwise prints
// "please select a <what>", reads one line and confirms "<what> #<n> selected.".
// End of input while waiting is an input failure.
template <class T>
T select(const std::vector<T>& items, const std::function<std::string(const T&)>& labelOf,
         const std::string& what, std::istream& in = std::cin, std::ostream& out = std::cout) {
  std::vector<std::string> labels;
  labels.reserve(items.size());
  for (const T& i : items) labels.push_back(labelOf(i));
  for (size_t k = 0; k < items.size(); ++k) out << (k + 1) << ": " << labels[k] << '\n' << std::flush;
  if (items.empty()) base::userError("no " + what + "s found");
  if (items.size() == 1) return items.front();
  out << "please select a " << what << '\n' << std::flush;
  std::string line;
  if (!std::getline(in, line)) throw base::Failure("<stdin>: hGetLine: end of file");
  int64_t n = menuChoice(line, items.size());
  out << what << " #" << n << " selected." << '\n' << std::flush;
  return items[static_cast<size_t>(n - 1)];
}

// x minus the largest whole number not above x (single precision).
float ffrac(float x);
// The floored float remainder a - b * floor(a / b), with the sign of b: the scenes' own.
using scenes::floorRem;

}  // namespace host
