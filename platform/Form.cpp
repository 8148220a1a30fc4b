/*
 * Marks the form closed for good; a repeated call changes nothing.
 */
#include "platform/Form.h"

namespace scrivet::platform {

void Form::Close() {
  closed_ = true;
}

}  // namespace scrivet::platform
