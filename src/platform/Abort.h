// The silent exception: a handler throws it to stop an operation (a post, a run) without
// any message; whoever catches exceptions for the user lets it pass quietly.
#pragma once

#include <exception>

class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }
