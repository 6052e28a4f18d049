// Generic helpers: fractional parts, the text-to-value reader, optional
// unwrapping, float conversions, tuple mappers, cell replacement, action forms.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/cell.hpp"
#include "base/cmisc.hpp"

namespace base {

// x minus the largest whole number not above x, rounded once to x's type.
// Whole x (including every |x| >= 2^23 resp. 2^52) gives 0; a negative x just
// below a whole number can give exactly 1.0. Not-a-number and infinities give
// not-a-number.
float fracf(float x);
double frac(double x);

// The whole number in `text` in the reader's forms: leading white space, an
// optional minus sign, decimal digits, "0x"/"0X" hex, "0o"/"0O" octal, or such a
// value in parentheses (white space allowed around the tokens inside). Nothing
// may follow (trailing blanks included); a plus sign, fraction, exponent or a
// value outside the type's range gives nothing.
std::optional<int64_t> readWholeNumber(std::string_view text);

template <class T>
std::optional<T> maybeRead(std::string_view text) {
  static_assert(std::is_integral_v<T>, "maybeRead reads whole numbers");
  auto v = readWholeNumber(text);
  if (!v || *v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      (*v > 0 && static_cast<uint64_t>(*v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
    return std::nullopt;
  return static_cast<T>(*v);
}

// The held value; an empty optional raises the fromMaybe failure
// ("Control/Ext:27:...: Non-exhaustive patterns in function fromMaybe").
[[noreturn]] void throw_fromMaybe();
template <class T>
T fromMaybe(std::optional<T> v) {
  if (!v) throw_fromMaybe();
  return std::move(*v);
}

// Tuple selectors and mappers.
template <class A, class B, class C> A fst3(const std::tuple<A, B, C>& t) { return std::get<0>(t); }
template <class A, class B, class C> B snd3(const std::tuple<A, B, C>& t) { return std::get<1>(t); }
template <class A, class B, class C> C thd3(const std::tuple<A, B, C>& t) { return std::get<2>(t); }

template <class F, class A>
auto liftPair(F&& f, const std::pair<A, A>& p) {
  return std::pair{f(p.first), f(p.second)};
}
template <class F, class A>
auto liftTriple(F&& f, const std::tuple<A, A, A>& t) {
  return std::tuple{f(std::get<0>(t)), f(std::get<1>(t)), f(std::get<2>(t))};
}
template <class F, class A> auto liftPair1(F&& f, const std::pair<A, A>& p) { return liftPair(f, p); }
template <class F, class A> auto liftPair2(F&& f, const std::pair<A, A>& p) { return liftPair(f, p); }
template <class F, class A> auto liftTriple1(F&& f, const std::tuple<A, A, A>& t) { return liftTriple(f, t); }
template <class F, class A> auto liftTriple2(F&& f, const std::tuple<A, A, A>& t) { return liftTriple(f, t); }

template <class F, class A>
auto maplift2(F&& f, const std::vector<std::pair<A, A>>& xs) {
  std::vector<decltype(liftPair(f, xs.front()))> out;
  out.reserve(xs.size());
  for (const auto& p : xs) out.push_back(liftPair(f, p));
  return out;
}
template <class F, class A>
auto maplift3(F&& f, const std::vector<std::tuple<A, A, A>>& xs) {
  std::vector<decltype(liftTriple(f, xs.front()))> out;
  out.reserve(xs.size());
  for (const auto& t : xs) out.push_back(liftTriple(f, t));
  return out;
}

// Replacement of a value or of one tuple component held in a cell.
template <class A, class B> void replaceFst2(Cell<std::pair<A, B>>& c, A v) {
  c.modify([&](auto& p) { p.first = std::move(v); });
}
template <class A, class B> void replaceSnd2(Cell<std::pair<A, B>>& c, B v) {
  c.modify([&](auto& p) { p.second = std::move(v); });
}
template <class A, class B, class C> void replaceFst3(Cell<std::tuple<A, B, C>>& c, A v) {
  c.modify([&](auto& t) { std::get<0>(t) = std::move(v); });
}
template <class A, class B, class C> void replaceSnd3(Cell<std::tuple<A, B, C>>& c, B v) {
  c.modify([&](auto& t) { std::get<1>(t) = std::move(v); });
}
template <class A, class B, class C> void replaceThd3(Cell<std::tuple<A, B, C>>& c, C v) {
  c.modify([&](auto& t) { std::get<2>(t) = std::move(v); });
}
template <class T> void replaceMVar(Cell<T>& c, T v) { c.replace(std::move(v)); }
template <class T> void swapMVar1(Cell<T>& c, T v) { c.replace(std::move(v)); }

// Runs f with the raw addresses of two shared buffers, keeping both alive meanwhile.
template <class A, class B, class F>
auto withForeignPtr2(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b, F&& f) {
  auto keepA = a;
  auto keepB = b;
  return f(keepA.get(), keepB.get());
}

// Action forms.
template <class C, class B>
void while_(C&& cond, B&& body) {
  while (cond()) body();
}
template <class A> void when1(bool c, A&& a) {
  if (c) (void)a();
}
template <class A> void unless1(bool c, A&& a) {
  if (!c) (void)a();
}
using Action = std::function<void()>;
inline Action whenWith(bool c, const std::function<Action(Action)>& w, Action a) { return c ? w(std::move(a)) : a; }
inline Action unlessWith(bool c, const std::function<Action(Action)>& w, Action a) { return c ? a : w(std::move(a)); }
inline Action nop() { return [] {}; }

}  // namespace base
