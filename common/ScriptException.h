#pragma once
#include <cstdarg>
#include <exception>

// The exception of script and resource errors. It carries a formatted message
// of at most 1023 bytes (Shift-JIS) and is caught only by the frame step and by
// initialisation.
class ScriptException : public std::exception {
public:
    ScriptException() { text_[0] = 0; }
    explicit ScriptException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* what() const noexcept override { return text_; }
    const char* Text() const { return text_; }

private:
    char text_[1024];
};
