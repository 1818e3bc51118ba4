// KxException: thrown for states of the board that must not occur; constructing one logs it.
#pragma once

#include <exception>

class KxException : public std::exception {
public:
    // Logs "[KxException] : <message>"; the message itself is not kept.
    explicit KxException(const char* message);

    const char* what() const noexcept override { return "KxException"; }
};
