#pragma once
// An expected-like result: a value or an Error with a message that names what was wrong. Reading
// a save file must never throw into the frame loop, so every fallible call returns one of these.

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine::nrbf {

enum class ErrorCode {
    Malformed,     // the bytes are not a stream we accept
    WrongKind,     // a value was asked for as a kind it is not
    NoSuchMember,  // a class object has no member of that name
    OutOfRange,    // an index past the end of an array or member list
    Invalid,       // an object model that cannot be written (or a value that does not fit a slot)
};

struct Error {
    ErrorCode code = ErrorCode::Malformed;
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        check();
        return std::get<0>(data_);
    }
    T& value() & {
        check();
        return std::get<0>(data_);
    }
    T&& value() && {
        check();
        return std::get<0>(std::move(data_));
    }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Error& error() const {
        if (ok()) throw std::logic_error("nrbf::Result::error() called on a value");
        return std::get<1>(data_);
    }

    // f(const T&) -> Result<U>; an error passes through untouched.
    template <class F>
    auto andThen(F&& f) const -> std::invoke_result_t<F, const T&> {
        if (!ok()) return error();
        return std::invoke(std::forward<F>(f), std::get<0>(data_));
    }

private:
    void check() const {
        if (!ok()) throw std::logic_error("nrbf::Result has no value: " + std::get<1>(data_).message);
    }
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const {
        if (ok_) throw std::logic_error("nrbf::Result::error() called on success");
        return error_;
    }

private:
    Error error_;
    bool ok_ = true;
};

using Status = Result<void>;

inline Error MakeError(ErrorCode code, std::string message) { return Error{code, std::move(message)}; }

}  // namespace engine::nrbf
