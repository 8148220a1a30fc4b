#include "platform/Form.h"

namespace platform {

void Form::Close() {
  closed_ = true;
}

}  // namespace platform
