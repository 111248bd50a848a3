#pragma once

#include "core/base/messenger.h"

class QWidget;

namespace kanvista {

// The core's messages as modal message boxes captioned "Kanvista".
class MessageBoxMessenger : public Messenger {
 public:
  explicit MessageBoxMessenger(QWidget* parent = nullptr) : parent_(parent) {}
  void Warning(const std::string& text) override;
  void Error(const std::string& text) override;
  bool Ask(const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace kanvista
