#pragma once
// The error kinds of the system. Every failure travels as one of these exceptions; its message
// is the text the user reads (a box in the window, "PATH: message" on the command line).

#include <exception>
#include <string>

namespace scrivet::platform {

class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }

 private:
  std::string message_;
};

// Puts name in the place of every mention of detail in the error's message: a temporary file
// that a write went through is named as the file the user asked for.
inline void NameInstead(Error& e, const std::string& detail, const std::string& name) {
  std::string message = e.Message();
  for (size_t at = message.find(detail); at != std::string::npos;
       at = message.find(detail, at + name.size())) {
    message.replace(at, detail.size(), name);
  }
  e.SetMessage(std::move(message));
}

// A file that should be read does not exist or cannot be opened.
class FileOpenError : public Error {
 public:
  using Error::Error;
};

// A read or write failed; carries the operating system's error number.
class InOutError : public Error {
 public:
  InOutError(std::string message, int code) : Error(std::move(message)), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// Picture data that cannot be decoded (raised by image bindings).
class InvalidPictureError : public Error {
 public:
  using Error::Error;
};

// Text that is not a number where a number was asked for.
class ConversionError : public Error {
 public:
  using Error::Error;
};

}  // namespace scrivet::platform
