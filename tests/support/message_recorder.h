/*
 * Stands in for the user: it keeps messages in the order given and answers questions from a preset
 * field. Tests compare the whole list to prove that nothing else was said, and may clear it
 * between steps.
 */
#pragma once

#include <string>
#include <vector>

#include "core/base/messenger.h"

namespace kanvista::test {

// Records every message the core gives; questions get the answer set beforehand.
class MessageRecorder : public Messenger {
 public:
  struct Message {
    enum Kind { Warning, Error, Question } kind;
    std::string text;
    bool operator==(const Message&) const = default;
  };

  void Warning(const std::string& text) override { messages.push_back({Message::Warning, text}); }
  void Error(const std::string& text) override { messages.push_back({Message::Error, text}); }
  bool Ask(const std::string& text) override {
    messages.push_back({Message::Question, text});
    return answer;
  }

  bool Empty() const { return messages.empty(); }
  // Gives an empty text when nothing was recorded.
  std::string Last() const { return messages.empty() ? std::string() : messages.back().text; }

  std::vector<Message> messages;
  // Stays in force for every question until a test changes it.
  bool answer = true;
};

}  // namespace kanvista::test
