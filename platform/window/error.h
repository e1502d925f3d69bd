#pragma once

#include <exception>

namespace platform {

// Failure numbers follow the classic runtime's numbering, which the program's
// handlers compare against.
enum ErrorNumber : int {
    kNoError = 0,
    kOutOfMemory = 7,
    kInternalError = 51,
    kFileNotFound = 53,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
    kInvalidPicture = 481,
};

// Thrown by every platform call that fails.
class Error : public std::exception {
public:
    explicit Error(int number) noexcept : number_(number) {}
    int number() const noexcept { return number_; }
    const char* what() const noexcept override { return "platform::Error"; }

private:
    int number_;
};

} // namespace platform
