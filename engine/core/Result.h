/*
 * Carries success or failure as a return value that the caller tests before reading on. The
 * constructors are private, so a fresh object comes from Ok or Fail, and [[nodiscard]] makes the
 * compiler warn when a returned one is dropped. The message stays empty on success.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

/// The outcome of a data or I/O operation: a value, or a message saying what went wrong.
template <class T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::move(value)); }
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }
    // Needs HasValue(): dereferencing an empty optional is undefined behaviour, and none of these
    // accessors checks for it.
    T& Value() & { return *value_; }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& Error() const { return error_; }

private:
    Result() = default;
    explicit Result(T value) : value_(std::move(value)) {}
    std::optional<T> value_;
    std::string error_;
};

/// A result without a value.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string error) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(error);
        return s;
    }
    bool IsOk() const { return !failed_; }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
