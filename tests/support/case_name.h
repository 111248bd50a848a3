#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace kanvista::test {

// Names a table row after its `behaviour` text: "half rounds away" -> "HalfRoundsAway".
struct BehaviourName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.behaviour; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (std::isalnum(c)) {
        name += upper ? char(std::toupper(c)) : char(c);
        upper = false;
      } else {
        upper = true;
      }
    }
    return name.empty() ? "Case" + std::to_string(info.index) : name;
  }
};

}  // namespace kanvista::test
