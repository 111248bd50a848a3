#pragma once

#include <ostream>

#include "core/base/messenger.h"

namespace kanvista::cli {

// Prints the program's messages as lines on the error stream; questions are answered No.
class StreamMessenger : public Messenger {
 public:
  explicit StreamMessenger(std::ostream& err) : err_(err) {}
  void Warning(const std::string& text) override { Print(text); }
  void Error(const std::string& text) override { Print(text); }
  bool Ask(const std::string& text) override {
    Print(text);
    return false;
  }
  bool Spoke() const { return spoke_; }

 private:
  void Print(const std::string& text) {
    err_ << text << '\n';
    spoke_ = true;
  }
  std::ostream& err_;
  bool spoke_ = false;
};

}  // namespace kanvista::cli
