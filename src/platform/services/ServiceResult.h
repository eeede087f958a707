#pragma once
// What a platform request answers with: an error (code and message) or a value.
#include <stdexcept>
#include <string>

namespace plat {

struct PlatformError {
    int code = 0;
    std::string message;
};

template <class T>
struct ServiceResult {
    bool isError = false;
    PlatformError error;
    T value{};
};

// Raised by every call while the platform library is not installed.
class ServicesLibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by a failed initialisation.
class ServicesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace plat
