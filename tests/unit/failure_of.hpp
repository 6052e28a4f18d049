// The message of the failure that an action raises ("" when it raises none).
#pragma once
#include <string>
#include <utility>

#include "host/failure.hpp"

template <class F>
std::string failureOf(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const host::Failure& e) {
    return e.what();
  }
  return "";
}
