#pragma once

namespace kanvista {

// The busy pointer for as long as it lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The busy pointer on or off; calls pair up like BusyCursor's.
void SetBusyCursor(bool busy);

}  // namespace kanvista
