// The message of the failure that an action raises ("" when it raises none).
#pragma once
#include <string>
#include <utility>

#include "base/failure.hpp"

template <class F>
std::string failureOf(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const base::Failure& e) {
    return e.what();
  }
  return "";
}
