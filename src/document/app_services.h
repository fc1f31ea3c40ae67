#pragma once

#include <functional>
#include <string>

#include "card/card_transfer.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "ui/host.h"

namespace zelvan {

// What the editor needs from outside its own code, handed in so every behaviour can run
// without a display, a network or the real clock.
struct AppServices {
  ui::Host& host;
  const platform::Clock& clock;
  platform::HttpClient& http;
  // The Wi-Fi SD card's host or host:port, asked afresh for each exchange (see
  // CardAddressSource); nothing for a run that never reaches a card.
  std::function<std::string()> cardHost;

  // Runs before each of the user's exchanges with the card or the robot's drive: an automatic send
  // under way ends first, so two exchanges never overlap. Empty while nothing sends by itself.
  std::function<void()> beforeExchange;
  // Told of each automatic send's end (true: the robot has the record); a script driver
  // prints it, the desktop programs leave it empty.
  std::function<void(bool sent)> autoSendWatch;

  void BeforeExchange() const {
    if (beforeExchange) beforeExchange();
  }

  card::CardTransfer Card() const {
    BeforeExchange();
    return card::CardTransfer({host, http, clock, cardHost ? cardHost() : std::string()});
  }
};

}  // namespace zelvan
