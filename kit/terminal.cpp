#include "kit/terminal.h"

namespace kit {

std::unique_ptr<Backend> maketerminalbackend(std::string& error) {
  error = "the terminal is not supported by this build";
  return nullptr;
}

}  // namespace kit
