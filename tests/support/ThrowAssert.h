#pragma once
// Checks of a thrown exception beyond its type.
//   EXPECT_THROW_MSG(statement, Type, message): the statement throws Type (or a type derived
//     from it) whose what() is message. Another exception fails the test as GoogleTest does.
//   Caught<Type>(function): the Type that function throws, or nothing when it returns; for
//     checks of other parts of the exception (its code, file or line).

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace scrivet::testing_support {

template <class Exception, class Function>
std::optional<Exception> Caught(Function&& function) {
  try {
    function();
  } catch (const Exception& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace scrivet::testing_support

#define EXPECT_THROW_MSG(statement, Type, message)                                \
  do {                                                                            \
    try {                                                                         \
      statement;                                                                  \
      ADD_FAILURE() << "no " #Type " from " #statement;                           \
    } catch (const Type& thrown_) {                                               \
      EXPECT_EQ(std::string(thrown_.what()), std::string(message)) << #statement; \
    }                                                                             \
  } while (false)
