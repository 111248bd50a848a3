#pragma once

#include <string>

namespace kanvista {

// How the core speaks to the user. The program shows these as task-modal message boxes
// captioned "Kanvista"; the tests record them.
class Messenger {
 public:
  virtual ~Messenger() = default;
  virtual void Warning(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
  // A Yes/No question; true means Yes.
  virtual bool Ask(const std::string& text) = 0;
};

}  // namespace kanvista
