// Typed errors that the engine survives: thrown by game or engine code, caught at the
// callback boundary (see callback_boundary.h), logged, and the engine goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Reading through an empty handle, or one whose target was destroyed.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// An index outside a list's bounds.
class IndexOutOfRange : public std::out_of_range {
  public:
    explicit IndexOutOfRange(const std::string& what) : std::out_of_range(what) {}
};

// A value of the wrong kind or outside what an operation accepts.
class InvalidArgument : public std::invalid_argument {
  public:
    explicit InvalidArgument(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace platform
