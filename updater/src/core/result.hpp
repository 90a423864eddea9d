#pragma once

// Result<T, E>: either a value or an error, in the style of std::expected (which g++ 12 offers
// only under C++23 and clang 14 not at all). Every fallible operation returns one.

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace vanto {

// The error side of a Result, as std::unexpected: `return Err(IoError(...));`.
template <class E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}
  E& error() & { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <class E>
Unexpected<std::decay_t<E>> Err(E&& error) {
  return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  template <class U = T, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                  !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& value) : storage_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G, class = std::enable_if_t<std::is_constructible_v<E, G&&>>>
  Result(Unexpected<G> error) : storage_(std::in_place_index<1>, std::move(error).error()) {}

  bool has_value() const noexcept { return storage_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  T& value() & { return check_value(), std::get<0>(storage_); }
  const T& value() const& { return check_value(), std::get<0>(storage_); }
  T&& value() && { return check_value(), std::get<0>(std::move(storage_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return check_error(), std::get<1>(storage_); }
  const E& error() const& { return check_error(), std::get<1>(storage_); }
  E&& error() && { return check_error(), std::get<1>(std::move(storage_)); }

  template <class U>
  T value_or(U&& fallback) const& {
    return has_value() ? std::get<0>(storage_) : static_cast<T>(std::forward<U>(fallback));
  }

  // The error converted by `f`, the value passed on unchanged.
  template <class F>
  auto map_error(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
    if (has_value()) return std::get<0>(std::move(storage_));
    return Err(std::forward<F>(f)(std::get<1>(std::move(storage_))));
  }

 private:
  void check_value() const { assert(has_value() && "Result holds an error"); }
  void check_error() const { assert(!has_value() && "Result holds a value"); }

  std::variant<T, E> storage_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  template <class G, class = std::enable_if_t<std::is_constructible_v<E, G&&>>>
  Result(Unexpected<G> error) : error_(std::move(error).error()) {}

  bool has_value() const noexcept { return !error_.has_value(); }
  explicit operator bool() const noexcept { return has_value(); }
  void value() const { assert(has_value() && "Result holds an error"); }

  E& error() & { return check_error(), *error_; }
  const E& error() const& { return check_error(), *error_; }
  E&& error() && { return check_error(), std::move(*error_); }

  template <class F>
  auto map_error(F&& f) && -> Result<void, std::invoke_result_t<F, E&&>> {
    if (has_value()) return {};
    return Err(std::forward<F>(f)(std::move(*error_)));
  }

 private:
  void check_error() const { assert(!has_value() && "Result holds a value"); }

  std::optional<E> error_;
};

}  // namespace vanto
